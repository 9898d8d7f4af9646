#pragma once
// The platform's text and language lookup: keys ("#OPS") to texts of the current language, the
// choice of that language (the signed-in player's, else the device's, else the fallback), country
// flags, and the currency table the views format amounts with.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/event.h"

namespace uikit {
class Sprite;
}

namespace Quinterra {

class CurrencySymbols;  // the views' currency table; only held here
class TextsLocalization;

class CountriesInfo {
public:
    struct Country {
        std::string fullISO;  // language_COUNTRY ("es_ES")
        std::string countryName;
        std::shared_ptr<uikit::Sprite> countryFlag;
    };
    std::vector<Country> countries;

    // The asset of that name; flag pictures are files in the assets folder.
    static CountriesInfo& LoadAsset(const std::string& name);
};

class LocalizationManager {
public:
    // Raised after a sign-in has updated the language; made anew on every enable.
    engine::Event<> OnPlayerLanguageChanged;
    std::string fallbackISO = "en_GB";
    std::shared_ptr<uikit::Sprite> defaultFlag;
    TextsLocalization* Localization = nullptr;
    CountriesInfo* countriesFlags = nullptr;
    CurrencySymbols* currencySymbols = nullptr;

    // The asset of that name, with its texts table and countries table.
    static LocalizationManager& LoadAsset(const std::string& name);

    // The signed-in player's language ("" when no player is signed in) is read here; the data hub
    // points it at its player data.
    using PlayerLanguageAccessor = std::function<std::string()>;
    static void SetPlayerLanguageAccessor(PlayerLanguageAccessor accessor);

    // Run when the platform manager takes the asset, and when it lets it go.
    void OnEnable();
    void OnDisable();
    // Subscribed to EventsManager::OnUserLogged while enabled: updates the language, then raises
    // OnPlayerLanguageChanged.
    void OnUserLogged();

    // The key's text in the current language, falling back to the "en" column, then to column 0;
    // "\n" pairs become line breaks; upper-cased in the current culture on request. A key the table
    // lacks gives "".
    std::string GetLocalizedText(std::string_view _key, bool toUpper = false);
    void UpdateLanguage();
    std::string GetPlayerLanguageCode() const;
    std::string GetSystemLanguageCode() const;
    std::string GetSystemLanguageISO() const;
    // The flag of a country by "es_ES" or "ES"; defaultFlag for a missing or unknown one.
    std::shared_ptr<uikit::Sprite> GetCountryFlag(std::string_view iso) const;

private:
    bool HasLanguage(std::string_view code) const;

    std::string m_language;
    int m_currentLanguageIndex = -1;
    int m_currentLanguageFallbackIndex = -1;
    int m_languageCodesCount = 0;
    const std::vector<std::string>* m_tempText = nullptr;
};

}  // namespace Quinterra
