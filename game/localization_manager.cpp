/*
 * Loads the text table of the player's language and answers lookups by key. Awake claims the
 * shared slot, then loads at once, or waits for the platform's initialization when there is one;
 * Init then also subscribes to language changes. Each of these paths goes through UpdateLanguage
 * to LoadLanguage, which falls back to English. OnDestroy undoes the subscriptions and frees the
 * slot.
 */
#include "game/localization_manager.h"

#include <cctype>

#include "core/language_codes.h"
#include "core/log.h"
#include "core/orvel_manager.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/process_state.h"
#include "platform/engine/resources.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/text.h"

using Quinterra::Log;
using Quinterra::ORVELManager;

namespace {

engine::Ref<LocalizationManager>& Instance() {
    static engine::Ref<LocalizationManager> instance;
    return instance;
}

const bool kReset = engine::OnProcessReset(&LocalizationManager::ResetForTests);

// The search resumes after the inserted text, so a replacement that itself contains the pattern
// cannot loop forever: "a$$$b" with "5" becomes "a5b" and the next search starts at index 2. An
// empty pattern would match everywhere, hence the early return.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    if (what.empty()) return text;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

}  // namespace

LocalizationManager* LocalizationManager::instance() { return Instance().Get(); }

void LocalizationManager::ResetForTests() { Instance() = nullptr; }

std::string LocalizationManager::Suffix() {
    LocalizationManager* manager = instance();
    return manager ? manager->localizationSufix : std::string("en");
}

std::string LocalizationManager::SystemLanguageCode() {
    return Quinterra::ISOToLanguageCode(Quinterra::SystemLanguageToISO(engine::Application::systemLanguage()));
}

std::string LocalizationManager::CurrentLanguageCode() {
    // A stand-alone game has no platform to ask: it follows the device.
    ORVELManager* manager = ORVELManager::Instance();
    std::string code = manager ? manager->Language() : std::string();
    // An empty code from the platform counts as no answer.
    return code.empty() ? SystemLanguageCode() : code;
}

void LocalizationManager::Awake() {
    // A second manager removes itself before touching the slot or any listener, so the first one
    // keeps its table.
    if (LocalizationManager* kept = instance(); kept && kept != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    Instance() = this;
    if (!transform()->parent()) engine::Object::DontDestroyOnLoad(gameObject());
    if (ORVELManager::Instance())
        ORVELManager::AddOnORVELManagerInitializedOneShootListener(
            ORVELManager::Action::From<&LocalizationManager::Init>(this));
    else
        UpdateLanguage();
}

void LocalizationManager::OnDestroy() {
    // A duplicate destroyed by Awake also comes through here and must not clear the slot of the
    // manager that was kept.
    if (Instance().Get() != this) return;
    Instance() = nullptr;
    ORVELManager::RemoveOnORVELManagerInitializedListener(ORVELManager::Action::From<&LocalizationManager::Init>(this));
    if (ORVELManager* manager = ORVELManager::Instance(); manager && m_listeningToLanguage)
        manager->RemoveOnPlayerLanguageChanged(ORVELManager::Action::From<&LocalizationManager::UpdateLanguage>(this));
}

void LocalizationManager::Init() {
    ORVELManager::RemoveOnORVELManagerInitializedListener(ORVELManager::Action::From<&LocalizationManager::Init>(this));
    UpdateLanguage();
    // The flag keeps a repeated Init from subscribing twice, and tells OnDestroy whether there is
    // something to remove.
    if (ORVELManager* manager = ORVELManager::Instance(); manager && !m_listeningToLanguage) {
        manager->AddOnPlayerLanguageChanged(ORVELManager::Action::From<&LocalizationManager::UpdateLanguage>(this));
        m_listeningToLanguage = true;
    }
}

void LocalizationManager::UpdateLanguage() { LoadLanguage(CurrentLanguageCode()); }

// With "pt" and no such file, the English file is tried and the suffix becomes "en", while
// CurrentLanguageCode still answers "pt". The suffix ends as "en" even if the English file fails
// too.
void LocalizationManager::LoadLanguage(const std::string& isoSuffix) {
    localizationSufix = isoSuffix;
    if (LoadLocalizedText("localizedText_" + isoSuffix + ".json")) return;
    LoadLocalizedText("localizedText_en.json");
    localizationSufix = "en";
    Log::Show("Language file for " + isoSuffix + " not found, loading english (en) by default");
}

bool LocalizationManager::LoadLocalizedText(const std::string& fileName) {
    // Cleared before reading, so a failed load leaves an empty table, not the previous language's
    // terms.
    localizedText.clear();
    std::string name = fileName;
    // The resource is looked up without its extension: "localizedText_en.json" becomes
    // "localizedText_en".
    if (name.size() >= 5 && name.compare(name.size() - 5, 5, ".json") == 0) name.resize(name.size() - 5);
    const std::optional<std::string> text = engine::Resources::TryLoadText("Translations/" + name);
    if (!text) return false;
    std::string error;
    // The file holds a bare list, so it is wrapped as the items field of an object to fit
    // LocalizationData.
    const std::optional<LocalizationData> data = engine::ParseRecord<LocalizationData>("{ \"items\": " + *text + "}", error);
    if (!data) {
        Log::Show("Translations/" + name + " is not a list of terms: " + error, Log::LogType::ERROR);
        return false;
    }
    // With a duplicate term, emplace keeps the first definition.
    for (const LocalizationItem& item : data->items) localizedText.emplace(item.term, item.definition);
    isReady = true;
    return true;
}

std::string LocalizationManager::GetLocalizedValue(const std::string& key) const {
    auto it = localizedText.find(key);
    return it == localizedText.end() ? std::string(missingTextString) : it->second;
}

std::string LocalizationManager::GetLocalizedValueReplacingText(const std::string& key, const std::string& newText) const {
    auto it = localizedText.find(key);
    return it == localizedText.end() ? std::string(missingTextString) : ReplaceAll(it->second, "$$$", newText);
}

// ---- LocalizedText, LocalizedImage -----------------------------------------------------------

void LocalizedText::Start() {
    auto* label = gameObject()->GetComponent<uikit::Text>();
    if (label && LocalizationManager::instance()) label->SetText(LocalizationManager::instance()->GetLocalizedValue(key));
}

void LocalizedImage::Start() {
    std::string code = LocalizationManager::CurrentLanguageCode();
    // Upper case lets "es" and "ES" match alike; the unsigned char cast is needed because toupper
    // is undefined for negative values.
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!targetImage) return;
    // The choice follows the player's code, not the loaded table's suffix; a code such as "PT"
    // gets the English picture.
    if (code == "ES") targetImage->SetSprite(esImage);
    else if (code == "FR") targetImage->SetSprite(frImage);
    else targetImage->SetSprite(enImage);
}
