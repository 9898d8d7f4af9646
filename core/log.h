#pragma once
// The one logging entry of the platform and the game. Lines go to the engine's log as given:
// no prefix, time or level tag is added, and the engine's global switch silences them all.
#include <charconv>
#include <concepts>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace Quinterra {

class Log {
public:
    enum class LogType : int { MESSAGE = 0, ERROR = 1, WARNING = 2 };

    static void Show(std::string_view message, LogType type = LogType::MESSAGE);

    // Non-text values are written in their ordinary text form.
    template <class T>
        requires(!std::convertible_to<const T&, std::string_view>)
    static void Show(const T& message, LogType type = LogType::MESSAGE) {
        if (!IsWritten(type)) return;  // skip formatting when nothing would be written
        Show(TextOf(message), type);
    }

    // The text form Show writes for a value: numbers as the shortest text that reads back,
    // booleans as "True"/"False", records through ToString() or operator<<.
    template <class T>
    static std::string TextOf(const T& value) {
        if constexpr (std::convertible_to<const T&, std::string_view>) {
            return std::string(std::string_view(value));
        } else if constexpr (std::same_as<T, bool>) {
            return value ? "True" : "False";
        } else if constexpr (std::is_arithmetic_v<T>) {
            char buffer[64];
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
            return ec == std::errc() ? std::string(buffer, end) : std::string();
        } else if constexpr (std::is_enum_v<T>) {
            return TextOf(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (requires { { value.ToString() } -> std::convertible_to<std::string>; }) {
            return value.ToString();
        } else if constexpr (requires(std::ostream& os) { os << value; }) {
            std::ostringstream out;
            out << value;
            return out.str();
        } else {
            static_assert(sizeof(T) == 0, "Log::Show needs a value with a text form");
        }
    }

private:
    static bool IsWritten(LogType type);
};

}  // namespace Quinterra
