#pragma once
// The video-ad relay between the ad service and the screens that offer rewarded videos. One
// provider registers the action that shows a video; a screen adds its handler to FinishedVideo,
// asks WatchVideoAd, and reads GetShowAdResult when the handler runs. Made with the platform
// manager and living as long as it; everything runs on the frame loop's thread.
#include <cstdint>

#include "platform/engine/event.h"

namespace Quinterra {

enum class ShowAdResult : std::int32_t { Failed = 0, Skipped = 1, Finished = 2 };

class Mediador {
public:
    using Action = engine::Delegate<void()>;

    // Called once per video outcome.
    engine::Event<> FinishedVideo;

    // The provider from now on (a later one replaces it); HasAds stays set from then on.
    void SubscribeVideoAd(Action videoAdObtained);
    void UnSubscribeVideoAd();
    // With a provider, checks connectivity through the platform manager's checker (answered within the call) and, on any status but 0,
    // marks a video as requested and asks the provider. Otherwise nothing at all.
    void WatchVideoAd();
    // The provider's outcome: stored, the request cleared, then every listener called.
    void OnVideoAdFinished(ShowAdResult showAdResult);

    ShowAdResult GetShowAdResult() const { return m_result; }
    bool IsShowingAd() const { return m_showingAd; }
    bool HasAds() const { return m_hasAds; }
    // A provider's action is kept (HasAds stays set after it unsubscribes).
    bool HasProvider() const { return static_cast<bool>(SeeVideo); }

private:
    Action SeeVideo;
    ShowAdResult m_result = ShowAdResult::Failed;
    bool m_showingAd = false;
    bool m_hasAds = false;
};

}  // namespace Quinterra
