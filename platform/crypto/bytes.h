#pragma once
// Byte buffers, a read-only view that accepts text and bytes alike, and the result type the
// crypto calls return (a failure carries a message instead of throwing).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace crypto {

using Bytes = std::vector<std::uint8_t>;

class ByteView {
public:
    constexpr ByteView() = default;
    constexpr ByteView(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    ByteView(const char* text) : ByteView(std::string_view(text)) {}

    // Any contiguous run of one-byte elements: std::string, std::string_view, Bytes, arrays.
    template <class R>
        requires std::ranges::contiguous_range<R> && std::ranges::sized_range<R> &&
                 (sizeof(std::ranges::range_value_t<R>) == 1) &&
                 (!std::is_array_v<std::remove_cvref_t<R>>)
    ByteView(const R& range)
        : m_data(reinterpret_cast<const std::uint8_t*>(std::ranges::data(range))),
          m_size(std::ranges::size(range)) {}

    template <std::size_t N>
    ByteView(const std::uint8_t (&array)[N]) : m_data(array), m_size(N) {}

    const std::uint8_t* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const std::uint8_t* begin() const { return m_data; }
    const std::uint8_t* end() const { return m_data + m_size; }

private:
    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
};

template <class T>
class Result {
public:
    static Result Ok(T value) {
        Result r;
        r.m_value.emplace(std::move(value));
        return r;
    }
    static Result Fail(std::string message) {
        Result r;
        r.m_error = std::move(message);
        return r;
    }

    bool HasValue() const { return m_value.has_value(); }
    explicit operator bool() const { return HasValue(); }
    // Only valid when HasValue().
    const T& Value() const& { return *m_value; }
    T& Value() & { return *m_value; }
    T&& Value() && { return std::move(*m_value); }
    const T& operator*() const& { return *m_value; }
    T& operator*() & { return *m_value; }
    const T* operator->() const { return &*m_value; }
    // Empty when HasValue().
    const std::string& Error() const { return m_error; }

private:
    Result() = default;
    std::optional<T> m_value;
    std::string m_error;
};

// Lower-case hexadecimal text of the bytes.
std::string ToHex(ByteView bytes);
// Parses hexadecimal text (either case, even length); empty optional on anything else.
std::optional<Bytes> FromHex(std::string_view hex);

inline std::string ToText(ByteView bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace crypto
