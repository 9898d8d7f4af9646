#pragma once
// Numbers as text the way the app's runtime writes them: standard formats ("n0", "N2", "F2",
// "D3", "G", "E", "P", "C", "X", "R"), custom patterns ("0.0", "00", "#,##0.00", "0.##;(0.##)",
// "0%"), composite formats ("{0}", "{0:n0}", "{1,-8:0.0}") and culture-free text for the wire.
//
// Doubles and floats are first written as their shortest round-trip digits (1.005 is "1.005"),
// then rounded in decimal: half away from zero unless half to even is asked. Grouping follows
// the culture and is always applied where the format asks for it (es-ES "1.234,50"). A value
// that rounds to zero is written without a minus sign.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/base/culture.h"
#include "platform/base/date_time.h"

namespace base {

enum class MidpointRounding { ToEven, AwayFromZero };

std::string FormatNumber(double value, std::string_view format, const Culture& culture,
                         MidpointRounding rounding = MidpointRounding::AwayFromZero);
std::string FormatNumber(float value, std::string_view format, const Culture& culture,
                         MidpointRounding rounding = MidpointRounding::AwayFromZero);
std::string FormatInt64(std::int64_t value, std::string_view format, const Culture& culture,
                        MidpointRounding rounding = MidpointRounding::AwayFromZero);
std::string FormatUInt64(std::uint64_t value, std::string_view format, const Culture& culture,
                         MidpointRounding rounding = MidpointRounding::AwayFromZero);

template <std::integral T>
    requires(!std::same_as<T, bool>)
std::string FormatNumber(T value, std::string_view format, const Culture& culture,
                         MidpointRounding rounding = MidpointRounding::AwayFromZero) {
    if constexpr (std::is_signed_v<T>) {
        return FormatInt64(static_cast<std::int64_t>(value), format, culture, rounding);
    } else {
        return FormatUInt64(static_cast<std::uint64_t>(value), format, culture, rounding);
    }
}

// In the current culture.
template <class T>
    requires(std::is_arithmetic_v<T> && !std::same_as<T, bool>)
std::string FormatNumber(T value, std::string_view format = {}) {
    return FormatNumber(value, format, Culture::Current());
}

// Shortest round-trip text with '.' and no grouping or exponent, whatever the culture
// (25.1f is "25.1", 1e6 is "1000000"). NaN and infinities are "NaN", "Infinity", "-Infinity".
std::string ToStringInvariant(double value);
std::string ToStringInvariant(float value);
template <std::integral T>
    requires(!std::same_as<T, bool>)
std::string ToStringInvariant(T value) {
    return std::to_string(value);
}

struct Math {
    // Rounds to a number of decimal places (0..15) in decimal, from the shortest round-trip
    // digits of the value. The default is half to even, as the runtime's Math.Round.
    static double Round(double value, int digits = 0, MidpointRounding mode = MidpointRounding::ToEven);
    static double Round(double value, MidpointRounding mode) { return Round(value, 0, mode); }
};

// One argument of a composite format.
class FormatArg {
public:
    FormatArg(double value) : m_value(value) {}
    FormatArg(float value) : m_value(value) {}
    FormatArg(bool value) : m_value(value) {}
    FormatArg(char value) : m_value(Char{value}) {}
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    FormatArg(T value) {
        if constexpr (std::is_signed_v<T>) {
            m_value = static_cast<std::int64_t>(value);
        } else {
            m_value = static_cast<std::uint64_t>(value);
        }
    }
    FormatArg(std::string_view value) : m_value(value) {}
    FormatArg(const std::string& value) : m_value(std::string_view(value)) {}
    FormatArg(const char* value) : m_value(std::string_view(value ? value : "")) {}
    FormatArg(const DateTime& value) : m_value(value) {}
    FormatArg(TimeSpan value) : m_value(value) {}

    std::string ToString(std::string_view format, const Culture& culture) const;

private:
    struct Char {
        char c;
    };
    std::variant<double, float, std::int64_t, std::uint64_t, bool, Char, std::string_view, DateTime, TimeSpan> m_value;
};

// {index[,alignment][:format]}, with "{{" and "}}" for braces. A malformed or out-of-range
// item is copied as written rather than failing.
std::string FormatComposite(const Culture& culture, std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string Format(const Culture& culture, std::string_view format, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(false)};
    return FormatComposite(culture, format, std::span<const FormatArg>(list, sizeof...(Args)));
}

// In the current culture.
template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    return Format(Culture::Current(), format, args...);
}

}  // namespace base
