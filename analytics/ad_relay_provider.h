#pragma once
// The least provider of the video-ad relay: it gives the relay the ad service's show and hands
// the service's outcomes back to it. Its owner keeps it as long as the relay.
#include <memory>
#include <string>

#include "platform/services/ad_service.h"

namespace Quinterra {

class Mediador;

class AdRelayProvider : public services::AdListener {
public:
    AdRelayProvider(Mediador& relay, services::RewardedAds& ads, std::string placementId = "zbVideos");
    // Removes itself as the service's listener; the action the relay keeps does nothing from then.
    ~AdRelayProvider() override;
    AdRelayProvider(const AdRelayProvider&) = delete;
    AdRelayProvider& operator=(const AdRelayProvider&) = delete;

    // Subscribes with the relay, then listens to the service and initialises it unless it is.
    void Start(const std::string& gameId, bool testMode);
    // The placement was reported ready.
    bool initialized() const { return m_initialized; }

    void OnAdReady(const std::string& placementId) override;
    void OnAdStarted(const std::string& placementId) override {}
    // Whatever the placement.
    void OnAdFinished(const std::string& placementId, services::AdShowResult result) override;
    void OnAdError(const std::string& message) override;

private:
    void ShowVideoAd();

    Mediador& m_relay;
    services::RewardedAds& m_ads;
    std::string m_placementId;
    bool m_initialized = false;
    bool m_listening = false;
    std::shared_ptr<AdRelayProvider*> m_self;
};

}  // namespace Quinterra
