#pragma once
// A map that iterates in insertion order (header lists, records written in declaration order).
// Lookups are hashed; erasing keeps the order of the rest; assigning to an existing key keeps
// its place. Iterators stay valid until their own element is erased.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <list>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace base {

template <class Key, class Value, class Hash = std::hash<Key>, class KeyEqual = std::equal_to<Key>>
class OrderedMap {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<const Key, Value>;
    using iterator = typename std::list<value_type>::iterator;
    using const_iterator = typename std::list<value_type>::const_iterator;
    using size_type = std::size_t;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> items) {
        for (const auto& item : items) insert(item);
    }
    OrderedMap(const OrderedMap& other) { CopyFrom(other); }
    OrderedMap& operator=(const OrderedMap& other) {
        if (this != &other) {
            clear();
            CopyFrom(other);
        }
        return *this;
    }
    // Moving a std::list keeps its iterators valid, so the index moves along with it.
    OrderedMap(OrderedMap&&) noexcept = default;
    OrderedMap& operator=(OrderedMap&&) noexcept = default;

    iterator begin() { return m_items.begin(); }
    iterator end() { return m_items.end(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    const_iterator cbegin() const { return m_items.cbegin(); }
    const_iterator cend() const { return m_items.cend(); }

    size_type size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    void clear() {
        m_index.clear();
        m_items.clear();
    }

    iterator find(const Key& key) {
        auto it = m_index.find(key);
        return it == m_index.end() ? m_items.end() : it->second;
    }
    const_iterator find(const Key& key) const {
        auto it = m_index.find(key);
        return it == m_index.end() ? m_items.cend() : const_iterator(it->second);
    }
    // Lookups by another type (a string_view for string keys) when hash and equality allow it.
    template <class K>
        requires(requires { typename Hash::is_transparent; typename KeyEqual::is_transparent; })
    iterator find(const K& key) {
        auto it = m_index.find(key);
        return it == m_index.end() ? m_items.end() : it->second;
    }
    template <class K>
        requires(requires { typename Hash::is_transparent; typename KeyEqual::is_transparent; })
    const_iterator find(const K& key) const {
        auto it = m_index.find(key);
        return it == m_index.end() ? m_items.cend() : const_iterator(it->second);
    }
    template <class K>
    bool contains(const K& key) const {
        return find(key) != end();
    }
    template <class K>
    size_type count(const K& key) const {
        return contains(key) ? 1 : 0;
    }

    // Adds at the end; an existing key is left as it is.
    std::pair<iterator, bool> insert(const value_type& item) { return emplace(item.first, item.second); }
    std::pair<iterator, bool> insert(value_type&& item) { return emplace(item.first, std::move(item.second)); }
    template <class K, class... Args>
    std::pair<iterator, bool> emplace(K&& key, Args&&... args) {
        if (auto it = find(key); it != end()) return {it, false};
        m_items.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::forward<K>(key)),
                             std::forward_as_tuple(std::forward<Args>(args)...));
        auto last = std::prev(m_items.end());
        try {
            m_index.emplace(last->first, last);
        } catch (...) {
            m_items.pop_back();
            throw;
        }
        return {last, true};
    }
    template <class V>
    std::pair<iterator, bool> insert_or_assign(const Key& key, V&& value) {
        if (auto it = find(key); it != end()) {
            it->second = std::forward<V>(value);
            return {it, false};
        }
        return emplace(key, std::forward<V>(value));
    }

    Value& operator[](const Key& key) { return emplace(key).first->second; }
    Value& at(const Key& key) {
        auto it = find(key);
        if (it == end()) throw std::out_of_range("OrderedMap has no such key");
        return it->second;
    }
    const Value& at(const Key& key) const {
        auto it = find(key);
        if (it == end()) throw std::out_of_range("OrderedMap has no such key");
        return it->second;
    }

    size_type erase(const Key& key) {
        auto it = m_index.find(key);
        if (it == m_index.end()) return 0;
        auto item = it->second;
        m_index.erase(it);
        m_items.erase(item);
        return 1;
    }
    iterator erase(const_iterator position) {
        m_index.erase(position->first);
        return m_items.erase(position);
    }

    bool operator==(const OrderedMap& other) const { return m_items == other.m_items; }

private:
    void CopyFrom(const OrderedMap& other) {
        for (const auto& item : other.m_items) insert(item);
    }

    std::list<value_type> m_items;
    std::unordered_map<Key, iterator, Hash, KeyEqual> m_index;
};

}  // namespace base
