/*
 * Picks a text from a server list by trying languages in turn. An entry with an empty name counts
 * as missing, so {"es", ""} followed by {"en", "Hello"} gives "Hello" to a Spanish player.
 */
#include "core/localization.h"

#include "core/language_codes.h"
#include "core/localization_manager.h"
#include "core/log.h"
#include "core/orvel_manager.h"
#include "platform/engine/application.h"

namespace Quinterra {
namespace {

std::string PlayerLanguageCode() {
    ORVELManager* manager = ORVELManager::Instance();
    // Gives a language of the texts table, not the raw player setting: a player on "de" with just
    // "en" and "es" columns gets the fallback's code, even if the server list has a "de" entry.
    if (manager && manager->localizationManager()) return manager->localizationManager()->GetPlayerLanguageCode();
    Log::Show("Localization: no platform localization; using the system language", Log::LogType::WARNING);
    return ISOToLanguageCode(SystemLanguageToISO(engine::Application::systemLanguage()));
}

}  // namespace

std::string Localization::GetText(const std::vector<Localization>* _localizations) {
    if (!_localizations) return std::string();
    std::string text = GetLocalizationByISO(*_localizations, PlayerLanguageCode());
    if (text.empty()) text = GetLocalizationByISO(*_localizations, "en");
    // The emptiness check has to come first, as front() on an empty vector is undefined.
    if (text.empty() && !_localizations->empty()) text = _localizations->front().name;
    return text;
}

std::string Localization::GetLocalizationByISO(const std::vector<Localization>& _localizations, std::string_view _iso) {
    for (const auto& entry : _localizations)
        if (entry.lang == _iso) return entry.name;
    return std::string();
}

std::string Localization::GetTextWithFallbackISO(const std::vector<Localization>& _localizations) {
    std::string text = GetLocalizationByISO(_localizations, "en");
    return text.empty() ? std::string("UnKnown") : text;
}

}  // namespace Quinterra
