#pragma once
// Builders registered by name (templates, scenes). Registering a name again replaces it.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine::detail {

template <class Builder>
class NamedRegistry {
public:
    void Register(std::string name, Builder builder) { m_items[std::move(name)] = std::move(builder); }
    void Unregister(std::string_view name) {
        auto it = m_items.find(name);
        if (it != m_items.end()) m_items.erase(it);
    }
    const Builder* Find(std::string_view name) const {
        auto it = m_items.find(name);
        return it == m_items.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Builder, std::less<>> m_items;
};

}  // namespace engine::detail
