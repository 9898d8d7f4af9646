#include "core/error_translator.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace Quinterra {
namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// Lower case without a culture, so a device's culture never changes a match.
std::string LowerInvariant(std::string_view text) {
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

}  // namespace

std::string ErrorTranslator::ReadSource(std::string_view source) {
    // Removal in this order, not replacement by a blank.
    std::string text(source);
    for (char remove : {'"', '\\', '}', '{'}) std::erase(text, remove);
    const auto parts = Split(text, ',');
    if (parts.size() == 1) {
        const auto pieces = Split(text, ':');
        return pieces.size() >= 2 ? std::string(pieces.back()) : text;
    }
    std::string result;
    constexpr std::string_view prefix = "code:";
    for (std::string_view part : parts) {
        if (part.size() > 4 && part.substr(0, prefix.size()) == prefix) result = std::string(part.substr(prefix.size()));
    }
    return result;
}

std::string ErrorTranslator::GetErrorCode(std::string_view source) const {
    const std::string wanted = LowerInvariant(ReadSource(source));
    for (const auto& row : errorDB) {
        for (const auto& entry : row.errorSource) {
            if (LowerInvariant(entry) == wanted) return row.errorCode;
        }
    }
    return "999";
}

}  // namespace Quinterra
