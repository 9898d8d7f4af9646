#include "ui/converters.h"

#include "core/language_codes.h"

namespace Quinterra {

std::string Converters::FromSystemLanguageToISO(engine::SystemLanguage l) { return SystemLanguageToISO(l); }

std::string Converters::FromISOToLanguageCode(std::string_view _iso) { return ISOToLanguageCode(_iso); }

}  // namespace Quinterra
