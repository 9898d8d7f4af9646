#include "core/error_translator.h"

#include "platform/base/strings.h"

namespace Quinterra {

std::string ErrorTranslator::ReadSource(std::string_view source) {
    // Removal in this order, not replacement by a blank.
    std::string text(source);
    for (char remove : {'"', '\\', '}', '{'}) std::erase(text, remove);
    const auto parts = base::Split(text, ',');
    if (parts.size() == 1) {
        const auto pieces = base::Split(text, ':');
        return pieces.size() >= 2 ? pieces.back() : text;
    }
    std::string result;
    constexpr std::string_view prefix = "code:";
    for (const std::string& part : parts) {
        if (part.size() > 4 && part.compare(0, prefix.size(), prefix) == 0) result = part.substr(prefix.size());
    }
    return result;
}

std::string ErrorTranslator::GetErrorCode(std::string_view source) const {
    // Lower case without a culture, so a device's culture never changes a match.
    const std::string wanted = base::ToLowerInvariant(ReadSource(source));
    for (const auto& row : errorDB) {
        for (const auto& entry : row.errorSource) {
            if (base::ToLowerInvariant(entry) == wanted) return row.errorCode;
        }
    }
    return "999";
}

}  // namespace Quinterra
