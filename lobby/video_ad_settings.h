#pragma once
// The ad service's settings: its app ids per platform (settings "ads.game-id-android" and
// "ads.game-id-ios"), the rewarded placement and the test-mode flag.
#include <string>

namespace Quinterra {

class AppSettings;

struct VideoAdSettings {
    std::string gameIdAndroid;
    std::string gameIdiOS;
    std::string myPlacementId = "zbVideos";
    bool testMode = true;

    static VideoAdSettings FromSettings(const AppSettings& settings);
};

}  // namespace Quinterra
