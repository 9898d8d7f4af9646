/*
 * Passes a request for a video to the one subscribed action and passes its outcome back to the
 * listeners, with a connectivity check in between.
 */
#include "analytics/mediador.h"

#include <cstdint>

#include "core/log.h"
#include "core/orvel_manager.h"
#include "data/network_controller.h"

namespace Quinterra {

void Mediador::SubscribeVideoAd(Action videoAdObtained) {
    m_hasAds = true;
    SeeVideo = std::move(videoAdObtained);
}

void Mediador::UnSubscribeVideoAd() { SeeVideo = {}; }

void Mediador::WatchVideoAd() {
    if (!SeeVideo) return;
    ORVELManager* manager = ORVELManager::Instance();
    Quinterra::NetworkController* checker = manager ? manager->NetworkController.Get() : nullptr;
    // Starts as offline, so a missing checker also ends at the return below.
    std::int32_t status = 0;
    if (checker) {
        checker->CheckStatusNetworkConnection([&status](std::int32_t answered) { status = answered; });
    } else {
        Log::Show("Mediador: no connectivity checker, no video", Log::LogType::WARNING);
    }
    if (status == 0) return;
    // Set before the action runs, so an outcome reported inside that call still leaves the flag
    // cleared.
    m_showingAd = true;
    // The provider may subscribe another action while it runs.
    Action show = SeeVideo;
    show();
}

void Mediador::OnVideoAdFinished(ShowAdResult showAdResult) {
    m_result = showAdResult;
    m_showingAd = false;
    FinishedVideo();
}

}  // namespace Quinterra
