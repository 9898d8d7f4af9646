/*
 * Connects the video-ad relay with the ad service: the relay's requests become Show calls, and the
 * service's results go back as relay outcomes.
 */
#include "analytics/ad_relay_provider.h"

#include "analytics/mediador.h"
#include "core/log.h"

namespace Quinterra {

AdRelayProvider::AdRelayProvider(Mediador& relay, services::RewardedAds& ads, std::string placementId)
    : m_relay(relay), m_ads(ads), m_placementId(std::move(placementId)),
      m_self(std::make_shared<AdRelayProvider*>(this)) {}

AdRelayProvider::~AdRelayProvider() {
    if (m_listening) m_ads.RemoveListener(this);
}

void AdRelayProvider::Start(const std::string& gameId, bool testMode) {
    // The relay's action holds only a weak pointer. The destructor releases m_self, so a later
    // request finds nothing to lock and does not touch a destroyed provider.
    std::weak_ptr<AdRelayProvider*> self = m_self;
    m_relay.SubscribeVideoAd([self] {
        if (auto alive = self.lock()) (*alive)->ShowVideoAd();
    });
    if (m_ads.IsInitialized()) return;
    // Listening begins before Initialize so that its reports are not missed; the flag prevents a
    // second registration.
    if (!m_listening) m_ads.AddListener(this);
    m_listening = true;
    m_ads.Initialize(gameId, testMode);
}

void AdRelayProvider::ShowVideoAd() {
    // Not ready yet: the request stays open until a later video ends.
    if (m_initialized) m_ads.Show(m_placementId);
}

void AdRelayProvider::OnAdReady(const std::string& placementId) {
    if (placementId == m_placementId) m_initialized = true;
}

void AdRelayProvider::OnAdFinished(const std::string& placementId, services::AdShowResult result) {
    // Failed is the starting value, so a result other than Skipped or Finished still gives the
    // relay an answer.
    ShowAdResult outcome = ShowAdResult::Failed;
    if (result == services::AdShowResult::Skipped) outcome = ShowAdResult::Skipped;
    if (result == services::AdShowResult::Finished) outcome = ShowAdResult::Finished;
    m_relay.OnVideoAdFinished(outcome);
}

void AdRelayProvider::OnAdError(const std::string& message) {
    Log::Show("Video ad error", Log::LogType::WARNING);
    m_relay.OnVideoAdFinished(ShowAdResult::Failed);
}

}  // namespace Quinterra
