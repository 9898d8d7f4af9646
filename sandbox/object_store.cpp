/*
 * Keeps objects in memory by key and answers HTTP requests from them, for a writable bucket and
 * for a read-only content host. Both turn the request path into a key the same way and share one
 * routine for reads. A folder on disk can be loaded into a store, each file keyed by its relative
 * path. The store's mutex guards single operations, so a sequence of calls is not atomic as a
 * whole.
 */
#include "sandbox/object_store.h"

#include "platform/base/encoding.h"
#include "sandbox/message.h"

#include <array>
#include <fstream>
#include <iterator>
#include <utility>

namespace sandbox {

void ObjectStore::Put(std::string key, StoredObject object) {
    std::lock_guard lock(m_mutex);
    m_objects[std::move(key)] = std::move(object);
}

void ObjectStore::Put(std::string key, std::string body, std::string contentType) {
    // The ACL is left empty, so an object put this way is not public-read.
    Put(std::move(key), StoredObject{std::move(body), std::move(contentType), {}});
}

std::optional<StoredObject> ObjectStore::Get(const std::string& key) const {
    std::lock_guard lock(m_mutex);
    auto it = m_objects.find(key);
    if (it == m_objects.end()) return std::nullopt;
    // Returns a copy, which stays valid after the lock is released even if the object is replaced
    // or removed.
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
    // Compares the end of the path with case: "a.json" is JSON, while "a.JSON" falls through to
    // the octet-stream default.
    for (const auto& [ext, type] : kTypes)
        if (path.size() >= ext.size() && path.substr(path.size() - ext.size()) == ext)
            return std::string(type);
    return "application/octet-stream";
}

std::optional<std::size_t> PutFolder(ObjectStore& store, const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::size_t count = 0;
    fs::recursive_directory_iterator it(folder, ec), end;
    // A folder that cannot be opened gives nullopt, while an empty one gives 0.
    if (ec) return std::nullopt;
    for (; it != end; it.increment(ec)) {
        if (ec) return std::nullopt;
        if (!it->is_regular_file(ec)) continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that fails to open sets the fail bit without end-of-file and stops the load;
        // files already put stay in the store.
        if (!in && !in.eof()) return std::nullopt;
        // Generic form uses "/" on every platform, so "conf/a.json" under the folder matches the
        // request path "/conf/a.json".
        std::string key = it->path().lexically_relative(folder).generic_string();
        store.Put(key, std::move(body), ContentTypeFor(key));
        ++count;
    }
    return count;
}

namespace {

std::string KeyOf(const Request& request) {
    std::string_view path = request.path;
    // Drops one leading slash before decoding: "/a%20b.txt" becomes "a b.txt", while an encoded
    // slash at the start stays in the key.
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return base::PercentDecode(path);
}

// The object store's error form: an XML document, as buckets answer.
Response StoreError(int status, std::string_view code, std::string_view message) {
    // Code and message go in without XML escaping, so callers must pass text that needs none.
    std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error><Code>";
    body += code;
    body += "</Code><Message>";
    body += message;
    body += "</Message></Error>";
    return Response::Text(status, std::move(body), "application/xml");
}

Response Serve(const ObjectStore& store, const Request& request) {
    auto object = store.Get(KeyOf(request));
    if (!object) return StoreError(404, "NoSuchKey", "The specified key does not exist.");
    std::string type = object->contentType.empty() ? "binary/octet-stream" : object->contentType;
    return Response::Text(200, object->body, std::move(type));
}

}  // namespace

// True only for reading an existing object whose ACL is exactly "public-read", such as one stored
// by a PUT with that "x-amz-acl" header; a missing key gives false.
bool IsPublicRead(const ObjectStore& store, const Request& request) {
    if (request.method != "GET" && request.method != "HEAD") return false;
    auto object = store.Get(KeyOf(request));
    return object && object->acl == "public-read";
}

Response AnswerObjectStore(ObjectStore& store, const Request& request) {
    if (request.method == "GET" || request.method == "HEAD") return Serve(store, request);
    if (request.method == "PUT") {
        // Absent headers become empty strings: reads then report "binary/octet-stream", and the
        // object is not public.
        StoredObject object{request.body, std::string(request.Header("Content-Type").value_or("")),
                            std::string(request.Header("x-amz-acl").value_or(""))};
        store.Put(KeyOf(request), std::move(object));
        return Response{200, {}, {}};
    }
    if (request.method == "DELETE") {
        // The result is ignored, so deleting a missing key also answers 204.
        store.Remove(KeyOf(request));
        return Response{204, {}, {}};
    }
    return StoreError(405, "MethodNotAllowed", "The specified method is not allowed.");
}

Response AnswerContentHost(const ObjectStore& files, const Request& request) {
    if (request.method == "GET" || request.method == "HEAD") return Serve(files, request);
    return StoreError(405, "MethodNotAllowed", "The specified method is not allowed.");
}

}  // namespace sandbox
