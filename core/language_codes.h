#pragma once
// Language codes of the localization: the device language as a culture code and a culture
// code's language part. The views' Converters give the same under their own names.
#include <string>
#include <string_view>

#include "platform/engine/application.h"

namespace Quinterra {

// The device language as a culture code with "_" ("es_ES"); "en_GB" for English and for any
// language without a code of its own.
std::string SystemLanguageToISO(engine::SystemLanguage l);
// The part of a culture code before the first "_" ("es_ES" gives "es"); a code without "_"
// comes back whole.
std::string ISOToLanguageCode(std::string_view iso);

}  // namespace Quinterra
