/*
 * Builds the ad settings from the application settings. A default-constructed object supplies the
 * fallbacks for the placement and the test flag when those keys are absent.
 */
#include "lobby/video_ad_settings.h"

#include "core/app_settings.h"

namespace Quinterra {

VideoAdSettings VideoAdSettings::FromSettings(const AppSettings& settings) {
    VideoAdSettings read;
    read.gameIdAndroid = settings.GetString("ads.game-id-android");
    read.gameIdiOS = settings.GetString("ads.game-id-ios");
    read.myPlacementId = settings.GetString("ads.placement", read.myPlacementId);
    read.testMode = settings.GetBool("ads.test-mode", read.testMode);
    return read;
}

}  // namespace Quinterra
