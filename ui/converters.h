#pragma once
// Formatting helpers of the views. This holds the language-code conversions; the amount and date
// texts join them here.
#include <string>
#include <string_view>

#include "platform/engine/application.h"

namespace Quinterra {

class Converters {
public:
    // The device language as a culture code with "_" ("es_ES"); "en_GB" for English and for any
    // language without a code of its own.
    static std::string FromSystemLanguageToISO(engine::SystemLanguage l);
    // The part of a culture code before the first "_" ("es_ES" gives "es"); a code without "_"
    // comes back whole.
    static std::string FromISOToLanguageCode(std::string_view _iso);
};

}  // namespace Quinterra
