#pragma once
// The rewarded-video ad service as the app reaches it (RewardedAds), and its stand-in. The SDK
// is initialised with a game id, reports each placement ready, shows a placement and tells its
// listeners when a video started, finished (failed, skipped or watched) or when an error came.
//
//   ads.Script("Show", services::Reply::Outcome("skipped"));   // "finished" by default
//   ads.Script("Show", services::Reply::Outcome("error", {"no fill"}));
//   ads.Script("Show", services::Reply::NoAnswer());            // the video never ends
#include <string>
#include <vector>

#include "platform/services/stand_in.h"

namespace services {

enum class AdShowResult { Failed, Skipped, Finished };

class AdListener {
public:
    virtual ~AdListener() = default;
    virtual void OnAdReady(const std::string& placementId) = 0;
    virtual void OnAdStarted(const std::string& placementId) = 0;
    virtual void OnAdFinished(const std::string& placementId, AdShowResult result) = 0;
    virtual void OnAdError(const std::string& message) = 0;
};

class RewardedAds {
public:
    virtual ~RewardedAds() = default;
    virtual bool IsInitialized() const = 0;
    virtual void AddListener(AdListener* listener) = 0;
    virtual void RemoveListener(AdListener* listener) = 0;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual void Show(const std::string& placementId) = 0;
};

// Initialize answers (by default) with every placement of `placements` ready; Show answers
// "finished", "skipped", "failed" or "error" (values[0] the message), after "started".
class AdServiceStand : public StandIn, public RewardedAds {
public:
    explicit AdServiceStand(std::vector<std::string> placements = {"zbVideos"});
    ~AdServiceStand() override;

    bool IsInitialized() const override { return m_initialized; }
    void AddListener(AdListener* listener) override;
    void RemoveListener(AdListener* listener) override;
    void Initialize(const std::string& gameId, bool testMode) override;
    void Show(const std::string& placementId) override;

    std::size_t listenerCount() const { return m_listeners.size(); }

private:
    // A snapshot: a listener may remove itself while it is told.
    template <class F>
    void Tell(F&& tell);

    std::vector<std::string> m_placements;
    std::vector<AdListener*> m_listeners;
    bool m_initialized = false;
};

}  // namespace services
