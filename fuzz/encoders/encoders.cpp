// The percent, form, Base64 and UTF-8/UTF-16 encoders: decoding what was encoded gives the input.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/base/encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    FUZZ_CHECK(base::PercentDecode(base::PercentEncode(input)) == input);
    FUZZ_CHECK(base::PercentDecode(base::PercentEncodePath(input)) == input);
    base::PercentDecode(input);
    std::string form = base::FormUrlEncode(input);
    // These characters separate or end form fields, so one left unescaped would cut a value short.
    FUZZ_CHECK(form.find_first_of(" &=?#;") == std::string::npos);
    // In form encoding a space becomes '+' and a real plus becomes %2B, so each '+' still present
    // means a space. It has to be turned back before percent decoding, which would otherwise mix
    // the two.
    for (char& c : form)
        if (c == '+') c = ' ';
    FUZZ_CHECK(base::PercentDecode(form) == input);

    const auto decoded = base::Base64Decode(base::Base64Encode(std::span(data, size)));
    FUZZ_CHECK(decoded && std::string_view(reinterpret_cast<const char*>(decoded->data()), decoded->size()) == input);
    if (const auto bytes = base::Base64Decode(input)) {
        // The comparison is between decoded bytes, not texts, since the input need not be spelled
        // the way the encoder spells it.
        const auto again = base::Base64Decode(base::Base64Encode(std::span(bytes->data(), bytes->size())));
        FUZZ_CHECK(again && *again == *bytes);
    }

    // Invalid UTF-8 is replaced once; after that the conversion is lossless.
    const std::string once = base::Utf16ToUtf8(base::Utf8ToUtf16(input));
    FUZZ_CHECK(base::Utf16ToUtf8(base::Utf8ToUtf16(once)) == once);
    std::u16string units(size / 2, u'\0');
    // Two bytes make one unit, low byte first: 0x41 0x00 gives 0x0041. An odd last byte is left
    // out by size / 2.
    for (std::size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    const std::string fromUnits = base::Utf16ToUtf8(units);
    // The units may hold unpaired surrogates, which UTF-8 cannot carry, so the check starts from
    // the first UTF-8 text.
    FUZZ_CHECK(base::Utf16ToUtf8(base::Utf8ToUtf16(fromUnits)) == fromUnits);
    return 0;
}
