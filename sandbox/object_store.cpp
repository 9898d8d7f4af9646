#include "sandbox/object_store.h"

#include <array>
#include <utility>

namespace sandbox {

void ObjectStore::Put(std::string key, StoredObject object) {
    std::lock_guard lock(m_mutex);
    m_objects[std::move(key)] = std::move(object);
}

void ObjectStore::Put(std::string key, std::string body, std::string contentType) {
    Put(std::move(key), StoredObject{std::move(body), std::move(contentType), {}});
}

std::optional<StoredObject> ObjectStore::Get(const std::string& key) const {
    std::lock_guard lock(m_mutex);
    auto it = m_objects.find(key);
    if (it == m_objects.end()) return std::nullopt;
    return it->second;
}

bool ObjectStore::Remove(const std::string& key) {
    std::lock_guard lock(m_mutex);
    return m_objects.erase(key) > 0;
}

std::vector<std::string> ObjectStore::Keys() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> keys;
    for (const auto& [key, object] : m_objects) keys.push_back(key);
    return keys;
}

void ObjectStore::Clear() {
    std::lock_guard lock(m_mutex);
    m_objects.clear();
}

std::string ContentTypeFor(std::string_view path) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kTypes{{
        {".json", "application/json"},
        {".txt", "text/plain"},
        {".html", "text/html"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".mp4", "video/mp4"},
        {".xml", "application/xml"},
    }};
    for (const auto& [ext, type] : kTypes)
        if (path.size() >= ext.size() && path.substr(path.size() - ext.size()) == ext)
            return std::string(type);
    return "application/octet-stream";
}

}  // namespace sandbox
