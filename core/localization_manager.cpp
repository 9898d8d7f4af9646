/*
 * Finds the text for a key in the column of the current language, and chooses that language.
 * Loading the asset fills the manager with its tables; OnEnable then clears the language state and
 * listens for sign-ins. Each lookup first runs UpdateLanguage, which asks the shared accessor for
 * the player's language and turns it into column indexes, and then reads the row through Cell. The
 * indexes, m_language and m_languageCodesCount carry over between calls, so the first lookup after
 * enabling behaves differently from later ones.
 */
#include "core/localization_manager.h"

#include <algorithm>

#include "core/events_manager.h"
#include "core/language_codes.h"
#include "core/log.h"
#include "core/texts_localization.h"
#include "platform/base/strings.h"
#include "platform/engine/application.h"
#include "platform/engine/assets.h"
#include "platform/engine/process_state.h"
#include "platform/engine/record.h"
#include "platform/uikit/sprites.h"

namespace Quinterra {
namespace {

// How the two assets are written: pictures and tables are named by their files and asset names.
struct CountryData {
    // The member names are the keys read from the asset, so renaming one here means changing the
    // asset too.
    std::string fullISO;
    std::string countryName;
    engine::AssetName<uikit::Sprite> countryFlag;
};
struct CountriesData {
    std::vector<CountryData> countries;
};
struct LocalizationManagerData {
    std::string fallbackISO = "en_GB";
    engine::AssetName<uikit::Sprite> defaultFlag;
    std::string Localization;
    std::string countriesFlags;
};

ORVEL_RECORD(CountryData, fullISO, countryName, countryFlag)
ORVEL_RECORD(CountriesData, countries)
ORVEL_RECORD(LocalizationManagerData, fallbackISO, defaultFlag, Localization, countriesFlags)

LocalizationManager::PlayerLanguageAccessor& PlayerLanguage() {
    static LocalizationManager::PlayerLanguageAccessor accessor;
    return accessor;
}
// The constant exists for its initialiser, which registers the callback; without the reset an
// accessor could outlive the objects it captured.
const bool kResetRegistered = engine::OnProcessReset([] { PlayerLanguage() = nullptr; });

std::string PlayerLanguageNow() {
    const auto& accessor = PlayerLanguage();
    return accessor ? accessor() : std::string();
}

std::string SystemLanguageISO() { return SystemLanguageToISO(engine::Application::systemLanguage()); }

// Gives an empty text for column -1 and for rows that are too short, so callers can fall back
// without range checks: column 1 of {"Short"} is "".
const std::string& Cell(const std::vector<std::string>& row, int column) {
    static const std::string empty;
    return column >= 0 && static_cast<std::size_t>(column) < row.size() ? row[static_cast<std::size_t>(column)] : empty;
}

}  // namespace

CountriesInfo& CountriesInfo::LoadAsset(const std::string& name) {
    return engine::Assets::Load<CountriesInfo>(name, [](const engine::AssetJson& json, CountriesInfo& info) {
        CountriesData data;
        if (!engine::AssetParser<CountriesData>::Parse(json, data)) return false;
        for (auto& country : data.countries)
            info.countries.push_back({country.fullISO, country.countryName, country.countryFlag.Get()});
        return true;
    });
}

LocalizationManager& LocalizationManager::LoadAsset(const std::string& name) {
    return engine::Assets::Load<LocalizationManager>(name, [](const engine::AssetJson& json, LocalizationManager& manager) {
        LocalizationManagerData data;
        if (!engine::AssetParser<LocalizationManagerData>::Parse(json, data)) return false;
        manager.fallbackISO = data.fallbackISO;
        manager.defaultFlag = data.defaultFlag.Get();
        // An unnamed table leaves its pointer null; lookups then give "" and flags give
        // defaultFlag.
        if (!data.Localization.empty()) manager.Localization = &TextsLocalization::LoadAsset(data.Localization);
        if (!data.countriesFlags.empty()) manager.countriesFlags = &CountriesInfo::LoadAsset(data.countriesFlags);
        return true;
    });
}

void LocalizationManager::SetPlayerLanguageAccessor(PlayerLanguageAccessor accessor) {
    PlayerLanguage() = std::move(accessor);
}

void LocalizationManager::OnEnable() {
    OnPlayerLanguageChanged = engine::Event<>();
    // -1 makes GetPlayerLanguageCode answer with the device's language until a lookup has matched
    // a column.
    m_currentLanguageIndex = -1;
    m_currentLanguageFallbackIndex = -1;
    m_language.clear();
    EventsManager::OnUserLogged += engine::Delegate<void()>::From<&LocalizationManager::OnUserLogged>(this);
}

void LocalizationManager::OnDisable() {
    m_tempText = nullptr;
    OnPlayerLanguageChanged.Clear();
    // Built from the same method and object as in OnEnable, which is what makes it match the
    // subscribed delegate.
    EventsManager::OnUserLogged -= engine::Delegate<void()>::From<&LocalizationManager::OnUserLogged>(this);
}

void LocalizationManager::OnUserLogged() {
    UpdateLanguage();
    OnPlayerLanguageChanged.Invoke();
}

bool LocalizationManager::HasLanguage(std::string_view code) const {
    if (!Localization) return false;
    const auto& codes = Localization->LanguageCodes;
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

std::string LocalizationManager::GetLocalizedText(std::string_view _key, bool toUpper) {
    // UpdateLanguage searches no more columns than this, so the count must be set before it runs.
    m_languageCodesCount = Localization ? static_cast<int>(Localization->LanguageCodes.size()) : 0;
    UpdateLanguage();
    // A table without language columns has no text for any key.
    if (!Localization || m_languageCodesCount == 0) return std::string();
    if (m_currentLanguageIndex < 0 && m_currentLanguageFallbackIndex < 0) return std::string();
    Localization->OnLoaded();  // a table read without its lookup gets it on first use
    const auto found = Localization->KeyValues.find(_key);
    if (found == Localization->KeyValues.end()) return std::string();
    m_tempText = &found->second;
    // With columns en and es and the row {"Hello", ""}, index 1 is empty and the fallback index 0
    // gives "Hello".
    const std::string* text = &Cell(*m_tempText, m_currentLanguageIndex);
    if (m_currentLanguageIndex < 0 || text->empty()) text = &Cell(*m_tempText, m_currentLanguageFallbackIndex);
    if (text->empty()) text = &Cell(*m_tempText, 0);

    // Turns the two characters backslash and n into a line break. This must come before
    // upper-casing, which would change the n to N and hide the pair from the search.
    std::string result = base::Replace(*text, "\\n", "\n");
    return toUpper ? base::ToUpper(result) : result;
}

void LocalizationManager::UpdateLanguage() {
    // After a sign-out the accessor gives "" and m_language keeps its last value; the device's
    // language is taken when none was chosen yet.
    if (!PlayerLanguageNow().empty()) m_language = GetPlayerLanguageCode();
    else if (m_language.empty()) m_language = GetSystemLanguageCode();

    if (m_languageCodesCount >= 1 && Localization) {
        const auto& codes = Localization->LanguageCodes;
        const int count = std::min(m_languageCodesCount, static_cast<int>(codes.size()));
        // No match leaves the index as it was. With columns fr and es and the code "en" right
        // after enabling, it stays -1 and the text comes from column 0.
        for (int i = 0; i < count; ++i) {
            if (codes[static_cast<std::size_t>(i)] == m_language) {
                m_currentLanguageIndex = i;
                break;
            }
        }
        for (int i = 0; i < count; ++i) {
            if (codes[static_cast<std::size_t>(i)] == "en") {
                m_currentLanguageFallbackIndex = i;
                return;
            }
        }
    }
    // Without an "en" column, or before a lookup has set the count, column 0 is the fallback.
    m_currentLanguageFallbackIndex = 0;
}

std::string LocalizationManager::GetPlayerLanguageCode() const {
    const std::string language = PlayerLanguageNow();
    if (m_currentLanguageIndex == -1 || language.empty()) return GetSystemLanguageCode();
    std::string code = ISOToLanguageCode(language);
    // "es_MX" is cut to "es"; "pt_PT" without a pt column gives "en" from "en_GB".
    return HasLanguage(code) ? code : ISOToLanguageCode(fallbackISO);
}

std::string LocalizationManager::GetSystemLanguageCode() const {
    std::string code = ISOToLanguageCode(SystemLanguageISO());
    return HasLanguage(code) ? code : ISOToLanguageCode(fallbackISO);
}

std::string LocalizationManager::GetSystemLanguageISO() const {
    std::string iso = SystemLanguageISO();
    return HasLanguage(ISOToLanguageCode(iso)) ? iso : fallbackISO;
}

std::shared_ptr<uikit::Sprite> LocalizationManager::GetCountryFlag(std::string_view iso) const {
    if (iso.empty()) return defaultFlag;
    // Cut once: "es_ES" and "ES" both compare as "ES".
    const std::string_view country = iso.size() > 2 ? iso.substr(std::min<std::size_t>(3, iso.size())) : iso;
    if (countriesFlags && !country.empty()) {
        for (const auto& entry : countriesFlags->countries) {
            // On a shorter code substr(3) would throw.
            if (entry.fullISO.size() < 3) continue;
            // The first entry of the country decides, even when it has no picture.
            if (std::string_view(entry.fullISO).substr(3) == country) return entry.countryFlag ? entry.countryFlag : defaultFlag;
        }
    }
    return defaultFlag;
}

}  // namespace Quinterra
