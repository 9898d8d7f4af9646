#pragma once
// The game's own text table (apart from the platform's): one JSON file of {term, definition}
// per language under "Translations/", English when the player's language has none. One table
// lives for the rest of the app; it is reloaded when the player's language changes. The
// language code also picks the pictures that carry words.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/record.h"

namespace uikit {
class Image;
class Sprite;
}  // namespace uikit

struct LocalizationItem {
    std::string term;
    std::string definition;
};
ORVEL_RECORD(LocalizationItem, term, definition)

struct LocalizationData {
    std::vector<LocalizationItem> items;
};
ORVEL_RECORD(LocalizationData, items)

class LocalizationManager : public engine::Behaviour {
public:
    static constexpr const char* missingTextString = "Localized text not found";

    // The one table, or null.
    static LocalizationManager* instance();
    // The suffix of the table, "en" without one.
    static std::string Suffix();
    // The code the game takes without a platform: the system language's ("es", "pt").
    static std::string SystemLanguageCode();
    // The player's language code: the platform's, or the system's without a platform.
    static std::string CurrentLanguageCode();

    void Awake() override;
    void OnDestroy() override;

    void Init();
    void UpdateLanguage();
    void LoadLanguage(const std::string& isoSuffix);
    bool LoadLocalizedText(const std::string& fileName);
    std::string GetLocalizedValue(const std::string& key) const;
    std::string GetLocalizedValueReplacingText(const std::string& key, const std::string& newText) const;
    bool GetIsReady() const { return isReady; }

    // "en", "es", "fr" ...
    std::string localizationSufix = "en";
    std::map<std::string, std::string> localizedText;
    bool isReady = false;

    static void ResetForTests();

private:
    bool m_listeningToLanguage = false;
};

// Puts its key's text on the object's label at start-up (it does not follow later changes).
class LocalizedText : public engine::Behaviour {
public:
    void Start() override;
    std::string key;
};

// Shows the picture of the player's language on its image at start-up.
class LocalizedImage : public engine::Behaviour {
public:
    void Start() override;

    uikit::Image* targetImage = nullptr;
    std::shared_ptr<uikit::Sprite> esImage, enImage, frImage;
};
