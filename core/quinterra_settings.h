#pragma once
// The settings record the launcher hands to the platform manager, and the enumerations it
// carries. The values are stored in the settings asset, so they never change.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/launch_action.h"
#include "core/so_variables.h"
#include "platform/engine/record.h"

namespace uikit {
class Sprite;
}

namespace Quinterra {

class AppSettings;

// Selects the API and object-store hosts, the realtime URL and the configuration folder.
enum class ENVIRONMENT : std::int32_t { SAND_BOX = 0, PRODUCTION = 1, BETA = 2, DEVELOPMENT = 3 };

// Sent to the server when not Full.
enum class BUILD_TYPE : std::int32_t { Full = 0, NoPayments = 1 };

// The game's screen orientation.
enum class ORIENTATION : std::int32_t { PORTRAIT = 0, LANDSCAPE = 1 };

// The value's name as written in code ("SAND_BOX", "NoPayments"); "" for a value outside the
// enumeration.
std::string_view ToString(ENVIRONMENT environment);
std::string_view ToString(BUILD_TYPE buildType);
std::string_view ToString(ORIENTATION orientation);
std::string_view ToString(LaunchAction action);
// The environment's name in lower case ("sand_box"): its settings group and configuration
// folder. "" outside the enumeration.
std::string LowerCaseName(ENVIRONMENT environment);

struct QuinterraSettings {
    static constexpr int ENVIRONMENT_COUNT = 4;

    // The scene switch the scene launcher carries out when "Launcher" is loaded next.
    LaunchAction action = LaunchAction::None;
    ENVIRONMENT Environment = ENVIRONMENT::SAND_BOX;
    BUILD_TYPE BuildType = BUILD_TYPE::Full;
    // The game's own first scene, left for a game and loaded again after it.
    std::string InitialScene;
    std::string GameScene;
    // The quick rules tutorial's scene; empty when the game has none.
    std::string GameRulesScene;
    // Open the platform once the manager is initialised, and again after every exit.
    bool EnterOrvelAutomatically = true;
    ORIENTATION GameOrientation = ORIENTATION::PORTRAIT;
    // The game's id on the platform.
    std::string GameID;
    std::shared_ptr<uikit::Sprite> GameIcon;
    // The launcher scenes' and the platform layout's background.
    std::shared_ptr<uikit::Sprite> LayoutBackground;
    std::int32_t VideoFrameRate = 12;
    // Apple Pay is offered only when not empty; the default is a setting.
    std::string ApplePayMerchantId;
    bool InGameZBBanner = false;

    bool HasGameRules() const { return !GameRulesScene.empty(); }
};

// Pictures (GameIcon, LayoutBackground) are not part of the asset's record form: asset data
// names them by file.
ORVEL_RECORD_UNCOUNTED(QuinterraSettings, action, Environment, BuildType, InitialScene, GameScene, GameRulesScene,
             EnterOrvelAutomatically, GameOrientation, GameID, VideoFrameRate, ApplePayMerchantId, InGameZBBanner)

// Fills the record from the settings group "quinterra", whose keys are the record's field names
// ("quinterra.Environment" is overridden by --quinterra.environment or
// ORVEL_QUINTERRA_ENVIRONMENT). Enumerations are written by name or number, pictures by their
// file in the assets folder. A missing key keeps the field; false, with one line in error and
// the record untouched, when a value does not read. A picture that cannot be loaded is logged
// and left empty.
bool ReadQuinterraSettings(const AppSettings& settings, QuinterraSettings& record, std::string& error);

namespace SO {

// The settings asset: one record shared by every reader and writer for the whole run.
class SO_QuinterraSettings : public CustomDataAsset<QuinterraSettings> {
public:
    // Stores the value and announces it only when its action differs from the stored one. The
    // writers pass the stored record itself, changed in place, so they never announce.
    void SetValue(const QuinterraSettings& value) override;
};

}  // namespace SO

}  // namespace Quinterra
