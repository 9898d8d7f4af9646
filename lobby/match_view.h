#pragma once
// The screen between choosing a versus bet and the game: fee, prize and both players, a
// countdown from 10 with a cycling opponent picture, then the match request (or a challenge
// sent or accepted), the versus animation and the game start with the match's seed.
#include <functional>
#include <memory>
#include <string>

#include "core/analytics_properties.h"
#include "lobby/match_mode_data.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/subscriptions.h"
#include "platform/uikit/color.h"
#include "ui/view.h"

namespace engine {
class GameObject;
}
namespace uikit {
class Button;
class Image;
class Text;
}  // namespace uikit

namespace Quinterra {

struct FullLocalizedError;

class PopUp;

class MatchView : public View {
public:
    static constexpr int COUNTDOWN_START = 10;

    engine::Ref<uikit::Text> m_header, m_playNow, m_garantedPrize, entryFee, numPlayers, amountText, timerText,
        playerName, oponentName;
    engine::Ref<uikit::Image> flagPlayer, flagOpponent, playerAvatar, oponentAvatar;
    engine::Ref<uikit::Button> backButton, playNowButton;
    engine::Ref<engine::GameObject> versusPart, countdownPart;
    float durationAnim = 2.0f;
    uikit::Color zbColorText, realMoneyColorText;
    // The app's one avatar address (repository base, file).
    std::function<std::string(const std::string& repo, const std::string& file)> avatarAddress;

    void Init() override;
    void Localize() override;
    // [bet id, fee, prize, currency, opened from the lobby, title, the bet's record or none]
    void Populate(PopulateArgs args) override;
    void ClearListeners() override;
    void GoBack() override;
    void FastInit() override;
    void Hidden(Type type) override;
    void OnNetworkConnectionTurnedOn() override {}
    void OnNetworkConnectionTurnedOff() override;
    void OnDestroy() override;

    // For the onboarding's guided matches.
    bool IsMatching() const { return isMatching; }
    void StopAnim();
    void StopCountdownAndRandomAvatar();
    void RemoveErrorSubscribe();
    void SetPlayNowTriggered(bool triggered) { playNowTriggered = triggered; }

    void PlayNow();
    void OnMatchReady(bool found);
    void OnChallengeResponseSent(bool accepted);

    int currCountdownValue() const { return m_currCountdownValue; }
    bool timerEnded() const { return m_timerEnded; }
    bool matchError() const { return m_matchError; }
    bool versusRunning() const { return m_versus.isRunning(); }
    const std::string& betId() const { return m_betId; }

    static void BuildTemplate(engine::GameObject& root);

protected:
    void UnSuscribe() override;

private:
    // The countdown, and the random or the challenged friend's picture.
    void StartCounting();
    engine::Routine Countdown();
    void FinishCountdown();
    engine::Routine RandomAvatar();
    engine::Routine Versus();
    void Launch();
    void UnsucribeAll();
    void OnMatchError(const FullLocalizedError& error);
    void OnChallengeError(const FullLocalizedError& error);
    void ShowErrorAlert(const FullLocalizedError& error, bool goBackOnConfirm);
    void AlertConfirmed();
    void LeaveAlert();
    void DisableButtons(const std::string&);
    void SendMatchMaking(const std::string& kind);
    void ShowAvatar(engine::Ref<uikit::Image> image, const std::string& repo, const std::string& file, bool fade);
    void ShowDefaultAvatar(engine::Ref<uikit::Image> image);
    void StopAvatarDownload();
    void StopRoutine(engine::Coroutine& routine);
    bool ChallengingFriend() const;
    bool RespondingChallenge() const;
    // Leaving without a launch: the back key works again.
    void ClearOrvelGame();

    std::string m_betId;
    std::string m_currency;
    std::string m_title;
    float m_fee = 0, m_prize = 0;
    bool comeFromVersus = false;
    std::shared_ptr<MatchModeData> m_matchModeData;
    AnalyticsProperties property;
    bool m_timerEnded = false;
    bool playNowTriggered = false;
    bool isMatching = false;
    bool m_matchError = false;
    bool m_launched = false;
    int m_currCountdownValue = COUNTDOWN_START;
    std::string admisionFee, playersMatching;

    engine::Coroutine m_countdown, m_randomAvatar, m_versus, avatarLoader;
    engine::Subscriptions m_events;
    engine::Subscriptions m_errors;
    engine::Subscriptions m_challengeResponse;
    engine::Subscriptions m_alert;
    engine::Ref<PopUp> m_alertPopup;
};

}  // namespace Quinterra
