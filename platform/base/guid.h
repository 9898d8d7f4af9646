#pragma once
// GUIDs: random version-4 values and their usual texts ("N" 32 digits, "D" with hyphens, "B"
// in braces, "P" in parentheses; lower-case hex).
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

class Guid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    // The empty GUID (all zero).
    constexpr Guid() = default;
    // Bytes in the order the text shows them.
    constexpr explicit Guid(const Bytes& bytes) : m_bytes(bytes) {}

    static Guid NewGuid();
    static constexpr Guid Empty() { return Guid(); }
    // Any of the four forms, either case, surrounding white space allowed.
    static std::optional<Guid> Parse(std::string_view text);

    // "N", "D" (the default), "B" or "P"; "n" ... are the same. Anything else is "D".
    std::string ToString(std::string_view format = "D") const;
    constexpr const Bytes& GetBytes() const { return m_bytes; }
    constexpr bool IsEmpty() const { return m_bytes == Bytes{}; }

    constexpr auto operator<=>(const Guid&) const = default;

private:
    Bytes m_bytes{};
};

}  // namespace base
