#pragma once
// Byte buffers and a read-only view that accepts text and bytes alike.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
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

// Lower-case hexadecimal text of the bytes, on its own or appended to out.
std::string ToHex(ByteView bytes);
void AppendHex(std::string& out, ByteView bytes);
// Parses hexadecimal text (either case, even length); empty optional on anything else.
std::optional<Bytes> FromHex(std::string_view hex);

inline std::string ToText(ByteView bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace crypto
