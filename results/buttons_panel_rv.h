#pragma once
// The action buttons under the match result: play the bet again through the play gate, watch
// the replay, and go on to a page. A real-money result after a game keeps its replay buttons off
// while the game video uploads, the replay icon turning meanwhile.
#include <memory>
#include <optional>

#include "data/play_records.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/subscriptions.h"

namespace uikit {
class Button;
class RectTransform;
class Text;
}  // namespace uikit

namespace Quinterra {

class ResultsView;

class ButtonsPanelRV : public engine::Behaviour {
public:
    static constexpr const char* ended = "E";
    static constexpr const char* realMoney = "R";
    static constexpr const char* fakeMoney = "F";
    static constexpr float heightForRealMoney = 407.0f;
    static constexpr float heightForFakeMoney = 203.0f;

    engine::Ref<uikit::Button> playAgainButton, replayButton, homeButton;
    engine::Ref<uikit::Button> challengeReplayButton, challengeHomeButton;
    engine::Ref<uikit::Button> nextButton;
    engine::Ref<uikit::Text> m_playAgain, m_replay, m_smallHome, m_next, m_replayChallenge, m_homeChallenge;
    engine::Ref<engine::GameObject> replayIcon;
    engine::Ref<uikit::RectTransform> rectTransform;
    // The view it belongs to (its coin waves stop when a button leaves the result).
    engine::Ref<ResultsView> resultsView;

    void SetUp(const MatchEndData& match, bool comeFromGames);
    void StopSpinnerAnim();
    // Ends a video wait still running (a hidden view, a new set-up).
    void StopVideoWait();
    void VideoSent();

    bool spinning() const { return m_spinner.isRunning(); }
    bool waitingForVideo() const { return m_videoWait.isRunning(); }
    float replayAngle() const;

    static ButtonsPanelRV* Build(engine::Transform* parent);

private:
    void Localize();
    void SetLayout();
    void AddListeners();
    void SetReplayAvailability();
    void UnsubscribeAll() { m_subscriptions.Clear(); }
    engine::Routine WaitForVideo();
    engine::Routine Spinner();
    void ResetIcon();
    void StopCoinWaves();

    void GoToPlayAgain();
    void PlayAgainFromOneClick();
    void OpenMatching(bool fifth);
    void GoToReplay();
    void GoToGameLayout();
    void TestRating();

    std::optional<MatchEndData> matchEndData;
    bool comeFromGames = false;
    engine::Coroutine m_spinner;
    engine::Coroutine m_videoWait;
    engine::Subscriptions m_subscriptions;
};

}  // namespace Quinterra
