// ISO 8601 and ParseExact on any text. The first line is a ParseExact format, the rest the text.
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/base/date_time.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    base::DateTime::ParseIso8601(input);
    if (const auto utc = base::DateTime::ParseIso8601Utc(input)) {
        // The second reading starts from the written "o" form, and ticks are compared because one
        // instant can be written in several ways.
        const auto again = base::DateTime::ParseIso8601Utc(utc->ToString("o"));
        FUZZ_CHECK(again && again->Ticks() == utc->Ticks());
    }
    const std::size_t newline = input.find('\n');
    // Without a newline there is no format to try. For "yyyy", a newline and "2024", the format is
    // "yyyy" and the text is "2024".
    if (newline != std::string_view::npos) {
        const std::string_view format = input.substr(0, newline);
        if (const auto parsed = base::DateTime::ParseExact(input.substr(newline + 1), format)) {
            FUZZ_CHECK(parsed->Year() >= 1 && parsed->Year() <= 9999);
            parsed->ToString(format);
        }
    }
    return 0;
}
