#pragma once
// Texts that come from the server as one entry per language, and the store pages of the app.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/record.h"

namespace Quinterra {

struct Localization {
    std::string lang;  // two-letter language code, compared exactly
    std::string name;  // the text in that language

    // The text for the player's language, else the "en" one, else the first; "" for no list.
    static std::string GetText(const std::vector<Localization>* _localizations);
    static std::string GetText(const std::vector<Localization>& _localizations) { return GetText(&_localizations); }
    // The name of the first entry of that language, or "".
    static std::string GetLocalizationByISO(const std::vector<Localization>& _localizations, std::string_view _iso);
    // The English text, for language-neutral uses; "UnKnown" without one.
    static std::string GetTextWithFallbackISO(const std::vector<Localization>& _localizations);
};
ORVEL_RECORD(Localization, lang, name)

struct MarketsURL {
    std::string android;  // the app's store page on Android
    std::string ios;      // the app's store page on iOS
};
ORVEL_RECORD(MarketsURL, android, ios)

}  // namespace Quinterra
