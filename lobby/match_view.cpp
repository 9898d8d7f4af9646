/*
 * Runs the screen between choosing a bet and the start of its match. Init resets the view and
 * subscribes, then Populate takes the bet and starts the count, for some real-money visits only
 * after location access is granted. Countdown ends in FinishCountdown, which starts Versus; that
 * sends the request and waits until OnMatchReady clears isMatching, then checks the connection and
 * calls Launch. GoBack is the common way out for the back button, refusals and errors. The
 * analytics values gather in `property`, which is emptied at each send.
 */
#include "lobby/match_view.h"

#include "account/social_facade.h"
#include "core/error_manager.h"
#include "core/events_manager.h"
#include "core/full_localized_error.h"
#include "core/localization.h"
#include "core/localization_manager.h"
#include "core/log.h"
#include "core/onboarding_step.h"
#include "core/orvel_events.h"
#include "core/orvel_manager.h"
#include "core/orvel_random.h"
#include "core/ui_events.h"
#include "data/data_manager.h"
#include "data/geo_localization.h"
#include "data/image_cache.h"
#include "data/local_data_manager.h"
#include "data/network_controller.h"
#include "platform/base/culture.h"
#include "platform/base/number_format.h"
#include "platform/base/strings.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/text.h"
#include "platform/uikit/view_kit.h"
#include "ui/currency_symbols.h"
#include "ui/image_setter.h"
#include "ui/layout_link.h"
#include "ui/pop_up.h"
#include "ui/pops_manager.h"
#include "ui/ui_manager.h"
#include "ui/views_manager.h"

namespace Quinterra {
namespace {

using Action = engine::Delegate<void()>;
// In seconds: the opponent's picture changes twice a second.
constexpr float kAvatarStep = 0.5f;
// In seconds: once isMatching is cleared, Versus may take up to this long to notice.
constexpr float kMatchPoll = 0.5f;
constexpr const char* kTutorialScene = "Tutorial";

// "MatchMaking" and the friend-match event go out only with a front once the onboarding is done.
ORVELManager* AnalyticsManager() {
    ORVELManager* manager = ORVELManager::Instance();
    // Callers take null as "send nothing", so missing analytics never holds up the match.
    if (!manager || !manager->analytics || !manager->parts()) return nullptr;
    return manager->TutorialStep() == ONBOARDING_DONE ? manager : nullptr;
}

bool TutorialLoaded() { return engine::SceneManager::GetSceneByName(kTutorialScene).isLoaded(); }

// The invariant culture keeps the decimal point the same on every device, so 2.5 does not become
// 2,5.
std::string PlainNumber(float value) { return base::FormatNumber(value, "", base::Culture::Invariant()); }

// A missing manager counts as offline, which ends the countdown and the avatar shuffle.
bool Offline() {
    ORVELManager* manager = ORVELManager::Instance();
    return !manager || manager->GetNetworkConnectionStatus() == 0;
}

}  // namespace


bool MatchView::ChallengingFriend() const { return dataManager && dataManager->IsChallengingFriend(); }
bool MatchView::RespondingChallenge() const { return dataManager && dataManager->IsRespondingChallenge(); }

void MatchView::Init() {
    View::Init();
    if (versusPart) versusPart->SetActive(false);
    if (countdownPart) countdownPart->SetActive(true);
    // Routines of an earlier visit must stop before the state is reset, or an old countdown would
    // go on counting down the new value.
    StopCountdownAndRandomAvatar();
    m_currCountdownValue = COUNTDOWN_START;
    m_timerEnded = false;
    playNowTriggered = false;
    m_matchError = false;
    m_launched = false;
    isMatching = true;
    if (backButton) backButton->SetInteractable(true);
    if (playNowButton) playNowButton->SetInteractable(true);
    if (dataManager && localizationManager && flagPlayer)
        flagPlayer->SetSprite(localizationManager->GetCountryFlag(dataManager->GetPlayerData().country));
    // A challenge to a friend has a known opponent, so the name is shown at once and the back
    // button is hidden. If the friend is not in the list, the name stored with the challenge is
    // used.
    if (ChallengingFriend()) {
        if (backButton) backButton->gameObject()->SetActive(false);
        const SocialFacade* social = dataManager->SocialFacade();
        const FriendsData* found = social ? social->GetFriend(dataManager->friendIdToChallenge) : nullptr;
        // Server text: shown as typed.
        if (oponentName)
            oponentName->SetText(uikit::EscapeRichText(found ? found->nickname : dataManager->friendNameToChallenge));
    } else {
        if (backButton) backButton->gameObject()->SetActive(true);
        if (oponentName) oponentName->SetText(Localized("#POP_GAME_RESULT_LOOKING_FOR_OPONENT", false));
    }
    // Must run before Populate, which builds its fee and player-count texts from the words cached
    // here.
    Localize();
    // Init can run again on the same view; without this, one click would call its handler twice.
    ClearListeners();
    if (backButton) backButton->onClick.AddListener(Action::From<&MatchView::GoBack>(this));
    if (playNowButton) playNowButton->onClick.AddListener(Action::From<&MatchView::PlayNow>(this));
    m_events.Clear();
    m_errors.Clear();
    // Errors have their own set so that Versus can swap the handler and leave the other
    // subscriptions alone.
    m_errors.Add(ErrorManager::OnServerError, [this](const FullLocalizedError& error) { OnMatchError(error); });
    m_events.Add(::OrvelEvents::OnMatchReady, [this](bool found) { OnMatchReady(found); });
    m_events.Add(EventsManager::OnStartMatching, [this](const std::string& bet) { DisableButtons(bet); });
    m_events.Add(EventsManager::OnStartChallenge, [this](const std::string& bet) { DisableButtons(bet); });
    m_events.Add(EventsManager::OnUnSubscribe, Action::From<&MatchView::UnsucribeAll>(this));
    if (uiManager) uiManager->HideAllUI();
    if (LayoutLink* layout = uiManager ? uiManager->layoutLink : nullptr)
        SetExtendBottomNavigationBar(true, layout->defaultColor());
}

void MatchView::Localize() {
    admisionFee = Localized("#POP_VERSUS_RANDOM_ADMISION_FEE_TEXT", true);
    if (m_playNow) m_playNow->SetText(Localized("#MATCH_VIEW_PLAY_NOW", true));
    playersMatching = Localized("#PLAYERS", true);
    if (m_garantedPrize) m_garantedPrize->SetText(Localized("#MATCH_VIEW_GARANTED_REWARD", true));
}

// Locks both buttons whatever the bet is, since the request has gone out by then. Init unlocks
// them for the next visit.
void MatchView::DisableButtons(const std::string&) {
    if (backButton) backButton->SetInteractable(false);
    if (playNowButton) playNowButton->SetInteractable(false);
}

// The arguments go by position: bet id, fee, prize, currency, whether the visit came from the
// versus page, the title's translations and the match record. Init must have run before, and the
// count starts from here, directly or through the location callback.
void MatchView::Populate(PopulateArgs args) {
    populateInfo = args;
    m_betId = ArgText(args, 0, "MatchView");
    // any_cast matches the exact type only, so 5, 5.0 and 5.0f each need their own case. A missing
    // item gives 0 silently, one of another type gives 0 with a warning.
    auto number = [&](std::size_t index) {
        if (index >= args.size()) return 0.0f;
        if (const auto* f = std::any_cast<float>(&args[index])) return *f;
        if (const auto* d = std::any_cast<double>(&args[index])) return static_cast<float>(*d);
        if (const auto* i = std::any_cast<int>(&args[index])) return static_cast<float>(*i);
        Log::Show("MatchView: populate item " + std::to_string(index) + " is not a number", Log::LogType::WARNING);
        return 0.0f;
    };
    m_fee = number(1);
    m_prize = number(2);
    m_currency = ArgText(args, 3, "MatchView");
    comeFromVersus = ArgBool(args, 4, false, "MatchView");
    // Points into `args`, so it holds only until this call returns.
    const std::vector<Localization>* title =
        args.size() > 5 ? std::any_cast<std::vector<Localization>>(&args[5]) : nullptr;
    m_title = title ? Localization::GetText(title) : std::string();
    // Cleared first, so that a call without a record does not hand the previous bet's record to
    // the game. A plain record is copied; a shared one stays shared until Launch copies it.
    m_matchModeData.reset();
    if (args.size() > 6) {
        if (const auto* record = std::any_cast<std::shared_ptr<MatchModeData>>(&args[6])) m_matchModeData = *record;
        else if (const auto* plain = std::any_cast<MatchModeData>(&args[6]))
            m_matchModeData = std::make_shared<MatchModeData>(*plain);
    }
    property.clear();
    StopAvatarDownload();
    if (!dataManager) return;
    const PlayerData& player = dataManager->GetPlayerData();

    if (!player.avatarUrl.empty()) ShowAvatar(playerAvatar, player.repoAvatar.small, player.avatarUrl, true);
    else ShowDefaultAvatar(playerAvatar);

    const bool transparent = dataManager->localDataManager && dataManager->localDataManager->hasTransparentSignUp();
    if (playerName) playerName->SetText(transparent ? Localized("#YOU", true) : uikit::EscapeRichText(player.nickname));

    if (m_header) m_header->SetText(ChallengingFriend() ? Localized("#ACHALLENGE", false) : m_title);

    // Only the exact text "ZB" means practice. An empty or other currency takes the real-money
    // mode, colour and location check.
    const bool zb = m_currency == "ZB";
    dataManager->gameMode = zb ? DataManager::GameMode::ZB : DataManager::GameMode::REAL;
    const uikit::Color colour = zb ? zbColorText : realMoneyColorText;
    if (amountText) amountText->SetColor(colour);
    if (m_garantedPrize) m_garantedPrize->SetColor(colour);

    CurrencySymbols* symbols = localizationManager ? localizationManager->currencySymbols : nullptr;
    if (entryFee)
        entryFee->SetText(admisionFee + " " + PlainNumber(m_fee) + " " + (symbols ? symbols->GetSymbolRaw(m_currency) : ""));
    if (numPlayers) numPlayers->SetText("2 " + playersMatching);
    if (amountText) amountText->SetText(PlainNumber(m_prize) + (symbols ? symbols->GetSymbol(m_currency) : ""));

    // Filled before the count starts, because the end of the countdown or a press on play now
    // sends these values and empties the map.
    property["playerID"] = player.playerId;
    property["nickname"] = player.nickname;
    property["level"] = static_cast<std::int64_t>(player.level);
    property["host"] = std::string("host");
    property["type"] = std::string(zb ? "practice" : "real");
    property["currency"] = m_currency;
    property["entryValue"] = static_cast<double>(m_fee);
    property["winValue"] = static_cast<double>(m_prize);
    // Analytics gets the English title whatever language is on screen, in lower case: "Bet V1"
    // goes out as "bet v1", and a title without English text as "unknown".
    std::string english;
    if (title)
        for (const Localization& text : *title)
            if (text.lang == "en") english = text.name;
    property["matchName"] = base::ToLower(english.empty() ? std::string("UnKnown") : english);
    property["tutorial"] = TutorialLoaded();

    GeoLocalization* geo = orvelManager ? orvelManager->geoLocalization.Get() : nullptr;
    // Only a real-money bet of a player with depositDone waits for location access. Others fall
    // through to StartCounting at once.
    if (!zb && player.depositDone) {
        if (!geo) {
            Log::Show("MatchView: no location service; the real-money match is not asked for", Log::LogType::ERROR);
            GoBack();
            return;
        }
        // The answer may come after the view has been destroyed, so the callback holds a reference
        // and checks it before use.
        engine::Ref<MatchView> self(this);
        geo->TakeLocalization([self](bool granted) {
            if (!self) return;
            if (granted) {
                Log::Show("******* I got geo location access");
                self->StartCounting();
            } else {
                Log::Show("*******No geo location access");
                self->GoBack();
            }
        });
        return;
    }
    StartCounting();
}

// Both routines run on orvelManager rather than on this view, so they have to be stopped there.
// The shuffle is for an unknown opponent only; a friend's picture and flag are set once.
void MatchView::StartCounting() {
    if (!orvelManager) return;
    m_countdown = orvelManager->StartCoroutine(Countdown(), engine::Ref<engine::Object>(this));
    if (!ChallengingFriend()) {
        m_randomAvatar = orvelManager->StartCoroutine(RandomAvatar(), engine::Ref<engine::Object>(this));
        return;
    }
    const SocialFacade* social = dataManager ? dataManager->SocialFacade() : nullptr;
    const FriendsData* found = social ? social->GetFriend(dataManager->friendIdToChallenge) : nullptr;
    if (!found) {
        ShowDefaultAvatar(oponentAvatar);
        return;
    }
    if (!found->avatarUrl.empty())
        ShowAvatar(oponentAvatar, dataManager->GetPlayerData().repoAvatar.small, found->avatarUrl, false);
    else ShowDefaultAvatar(oponentAvatar);
    if (flagOpponent && localizationManager) flagOpponent->SetSprite(localizationManager->GetCountryFlag(found->country));
}

// Shows each number for one second: from 3 it shows 3, 2 and 1, and ends at 0 after three seconds.
// The ways to end early are checked between waits, so play now takes effect when the current
// second is over. If it was pressed before the count began, the loop ends at once.
engine::Routine MatchView::Countdown() {
    engine::Ref<MatchView> self(this);
    m_currCountdownValue = COUNTDOWN_START;
    const float wait = playNowTriggered ? 0.0f : 1.0f;
    while (self) {
        if (m_currCountdownValue <= 0 || playNowTriggered || m_matchError || Offline()) break;
        if (timerText) timerText->SetText(std::to_string(m_currCountdownValue));
        co_await engine::WaitForSeconds(wait);
        // The routine runs on the manager and may outlive the view, so no member is touched after
        // a wait until this check.
        if (!self) co_return;
        --m_currCountdownValue;
    }
    if (!self) co_return;
    // Dropped before going on, so that a GoBack reached from FinishCountdown does not try to stop
    // the routine it is called from.
    m_countdown = {};
    FinishCountdown();
}

void MatchView::FinishCountdown() {
    // An error leaves the way out to its alert, and a Versus already running must not be joined by
    // a second one, which would send the request twice.
    if (!m_matchError && !m_versus.isRunning()) m_versus = StartCoroutine(Versus());
    // PlayNow has sent its own event by now; a second one here would report the same match twice.
    if (!playNowTriggered) {
        property["matchMaking"] = std::string("Natural");
        property["playNow"] = static_cast<std::int64_t>(COUNTDOWN_START - m_currCountdownValue);
        SendMatchMaking("Natural");
    }
}

// Empties the map even when analytics is off. A later event of the same visit therefore carries
// only what was added since: "Abandon" after "playNow" no longer has the bet's values.
void MatchView::SendMatchMaking(const std::string&) {
    if (ORVELManager* manager = AnalyticsManager()) manager->parts()->SendAnalyticsPropertiesEvent(*manager, "MatchMaking", property);
    property.clear();
}

// Ends by itself once Versus sets m_timerEnded. The last picture stays up until OnMatchReady puts
// the opponent's own in its place.
engine::Routine MatchView::RandomAvatar() {
    engine::Ref<MatchView> self(this);
    while (self && !m_timerEnded && !m_matchError && !Offline()) {
        const AvatarPictures* avatars = uiManager ? uiManager->ShellAvatarDatabase() : nullptr;
        if (avatars && oponentAvatar && avatars->Lenght() > 0)
            oponentAvatar->SetSprite(avatars->GetAvatar(OrvelRandom::Range(0, avatars->Lenght())));
        co_await engine::WaitForSeconds(kAvatarStep);
    }
}

// Only sets the flag; Countdown reads it and goes on to Versus. The value sent is the time used
// up: with a start of 10 and 7 on the clock it is 3.
void MatchView::PlayNow() {
    playNowTriggered = true;
    property["matchMaking"] = std::string("playNow");
    property["playNow"] = static_cast<std::int64_t>(COUNTDOWN_START - m_currCountdownValue);
    SendMatchMaking("playNow");
}

engine::Routine MatchView::Versus() {
    engine::Ref<MatchView> self(this);
    // An answer to a challenge is tested first, then a challenge to a friend, and what is left is
    // a match with a random opponent.
    if (RespondingChallenge()) {
        // The handler from Init must go first, or one error would run both OnMatchError and
        // OnChallengeError. The new ones are in place before the request, so an immediate answer
        // is not missed.
        m_errors.Clear();
        m_errors.Add(ErrorManager::OnServerError, [this](const FullLocalizedError& error) { OnChallengeError(error); });
        m_challengeResponse.Clear();
        m_challengeResponse.Add(EventsManager::OnChallengeResponseSent,
                                [this](bool accepted) { OnChallengeResponseSent(accepted); });
        const MatchBeginData* match = dataManager ? dataManager->GetMatchData() : nullptr;
        if (dataManager) dataManager->SendChallengeResponse(match ? match->id : std::string(), true);
    } else if (ChallengingFriend()) {
        m_errors.Clear();
        m_errors.Add(ErrorManager::OnServerError, [this](const FullLocalizedError& error) { OnChallengeError(error); });
        EventsManager::StartChallenge(m_betId);
    } else {
        EventsManager::StartMatching(m_betId);
    }
    // The requests above call out to other code, which may have destroyed this view before they
    // return.
    if (!self) co_return;
    // Stops the avatar shuffle at its next step.
    m_timerEnded = true;
    if (countdownPart) countdownPart->SetActive(false);
    if (versusPart) versusPart->SetActive(true);
    // The versus panel stays for at least durationAnim, even if the opponent is already known. The
    // polling after it has no time limit of its own; GoBack or a lost connection ends it through
    // StopAnim.
    co_await engine::WaitForSeconds(durationAnim);
    while (self && isMatching) co_await engine::WaitForSeconds(kMatchPoll);
    if (!self) co_return;
    Quinterra::NetworkController* checker = orvelManager ? orvelManager->NetworkController.Get() : nullptr;
    if (!checker) {
        Log::Show("MatchView: no connectivity checker; the game is not started", Log::LogType::ERROR);
        ClearOrvelGame();
        co_return;
    }
    bool connected = false;
    // Suspends until the check is over. Status 0 means no connection, as in Offline().
    co_await checker->CheckNetworkConnection([&connected](std::int32_t status) { connected = status != 0; }, false);
    if (!self) co_return;
    // Dropped before Launch, so that a StopAnim set off by the game's start finds nothing to stop.
    m_versus = {};
    if (connected) Launch();
    // Offline: the lost-connection handling and the no-network screen take over; the back key
    // must not stay dead behind them.
    else ClearOrvelGame();
}

void MatchView::OnMatchReady(bool found) {
    if (!found) {
        GoBack();
        return;
    }
    const MatchBeginData* match = dataManager ? dataManager->GetMatchData() : nullptr;
    // With fewer than two players there is no opponent to show, but the match still goes ahead.
    if (match && match->players.size() > 1) {
        const std::string own = dataManager->GetPlayerData().playerId;
        for (const PlayerData& other : match->players) {
            if (other.playerId == own) continue;
            if (oponentName) oponentName->SetText(uikit::EscapeRichText(other.nickname));
            // A friend's picture was already set by StartCounting.
            if (!ChallengingFriend()) {
                if (!other.avatarUrl.empty()) ShowAvatar(oponentAvatar, other.repoAvatar.small, other.avatarUrl, false);
                else ShowDefaultAvatar(oponentAvatar);
            }
            if (flagOpponent && localizationManager) flagOpponent->SetSprite(localizationManager->GetCountryFlag(other.country));
            property["host"] = std::string("rival");
        }
    }
    // Does not launch anything itself: it releases the waiting loop in Versus, which goes on to
    // the connection check.
    isMatching = false;
}

void MatchView::OnChallengeResponseSent(bool accepted) {
    // One answer ends the wait for a response, so a later notice cannot run this twice.
    m_challengeResponse.Clear();
    // Only acceptances are sent; a failure comes through the challenge-error handler.
    if (!accepted) return;
    if (orvelManager) orvelManager->isOrvelGame = true;
    OnMatchReady(true);
}

// m_launched is set first because from then on GoBack must leave isOrvelGame alone.
void MatchView::Launch() {
    m_launched = true;
    // The game owns the match from here: a later notice of the hub is not this visit's.
    m_events.Clear();
    m_errors.Clear();
    m_challengeResponse.Clear();
    const MatchBeginData* match = dataManager ? dataManager->GetMatchData() : nullptr;
    if (ORVELManager* manager = AnalyticsManager())
        if (match && match->chl && base::ToLower(m_currency) == "zb")
            manager->parts()->SendAnalyticsEvent(*manager, "2_Social_ZB_Match_Against_Friend");
    // Has to be in place before GameStart, so that its listeners find this match's record.
    // playData gets its own copy, and null clears the record of an earlier match.
    if (dataManager) {
        if (m_matchModeData) dataManager->playData.Set(std::make_unique<MatchModeData>(*m_matchModeData));
        else dataManager->playData.Set(nullptr);
    }
    ::OrvelEvents::GameStart();
}

// The countdown and the shuffle were started on the manager and Versus on this view, so both are
// asked to stop. The emptied handle makes a second call harmless.
void MatchView::StopRoutine(engine::Coroutine& routine) {
    if (routine.isRunning()) {
        if (ORVELManager* manager = ORVELManager::Instance()) manager->StopCoroutine(routine);
        StopCoroutine(routine);
    }
    routine = {};
}

void MatchView::StopCountdownAndRandomAvatar() {
    StopRoutine(m_countdown);
    StopRoutine(m_randomAvatar);
}

void MatchView::StopAnim() { StopRoutine(m_versus); }

void MatchView::RemoveErrorSubscribe() { m_errors.Clear(); }

void MatchView::ClearOrvelGame() {
    if (ORVELManager* manager = ORVELManager::Instance()) manager->isOrvelGame = false;
}

// Leaves for whatever reason: back button, refused location, no match, or an error. The routines
// stop before the navigation, so none of them acts on a view that is being left.
void MatchView::GoBack() {
    StopCountdownAndRandomAvatar();
    StopAnim();
    if (RespondingChallenge()) {
        if (viewsManager) viewsManager->GoBack();
    } else if (comeFromVersus) {
        // This visit does not step back through the views; it only brings the hidden interface
        // back.
        if (uiManager) uiManager->ShowAllUI();
    } else {
        if (uiManager) uiManager->HideAllUI();
        if (viewsManager) viewsManager->GoBack();
    }
    m_events.Clear();
    m_errors.Clear();
    m_challengeResponse.Clear();
    LeaveAlert();
    // After Launch the flag belongs to the running game and must stay set.
    if (!m_launched) ClearOrvelGame();
    property["matchMaking"] = std::string("Abandon");
    property["playNow"] = static_cast<std::int64_t>(COUNTDOWN_START - m_currCountdownValue);
    SendMatchMaking("Abandon");
}

void MatchView::FastInit() {
    if (uiManager) uiManager->HideAllUI();
}

// Only the buttons are let go here. The match and error subscriptions stay until GoBack or one of
// the unsubscribe calls.
void MatchView::Hidden(Type) { ClearListeners(); }

void MatchView::ClearListeners() {
    if (backButton) backButton->onClick.RemoveAllListeners();
    if (playNowButton) playNowButton->onClick.RemoveAllListeners();
}

// Also runs as a handler held in m_events, so Clear has to cope with removing the subscription
// that is being called.
void MatchView::UnsucribeAll() {
    m_events.Clear();
    m_errors.Clear();
    m_challengeResponse.Clear();
    LeaveAlert();
    ClearListeners();
}

void MatchView::UnSuscribe() {
    UnsucribeAll();
    View::UnSuscribe();
}

// Drops everything this visit has under way but does not navigate, and sends no "Abandon" event.
void MatchView::OnNetworkConnectionTurnedOff() {
    View::OnNetworkConnectionTurnedOff();
    StopCountdownAndRandomAvatar();
    StopAnim();
    StopAvatarDownload();
    UnsucribeAll();
    ClearOrvelGame();
}

// The flag keeps a countdown still running from going on to Versus. Clearing the subscription lets
// only the first error open an alert.
void MatchView::OnMatchError(const FullLocalizedError& error) {
    m_matchError = true;
    m_errors.Clear();
    ShowErrorAlert(error, true);
}

// A player answering a challenge leaves on confirming the alert. A challenger leaves at once with
// the alert still up, and it is not hooked, so confirming it does not go back a second time.
void MatchView::OnChallengeError(const FullLocalizedError& error) {
    m_matchError = true;
    m_errors.Clear();
    if (RespondingChallenge()) {
        ShowErrorAlert(error, true);
        return;
    }
    ShowErrorAlert(error, false);
    GoBack();
}

// With goBackOnConfirm the view is left in each case: after the alert if one opens, otherwise at
// once.
void MatchView::ShowErrorAlert(const FullLocalizedError& error, bool goBackOnConfirm) {
    if (!popupsManager) {
        if (goBackOnConfirm) GoBack();
        return;
    }
    const std::string text = error.ErrorDescription.empty() ? Localized("#ERROR_GENERAL", false) : error.ErrorDescription;
    if (!popupsManager->OpenPopup(PopupOpener::Type::ALERT, true)) {
        // Nothing will confirm it: leave at once.
        if (goBackOnConfirm) GoBack();
        return;
    }
    popupsManager->Populate({std::any(Localized("#ERROR", true)), std::any(text)});
    if (!goBackOnConfirm) return;
    // Lets go of an earlier alert first, so that its closing cannot take the player back from
    // under the new one.
    LeaveAlert();
    // Covers the OK button; the OnDropped hook below covers a popup that goes away without it.
    m_alert.Add(UIEvents::OnAlertOk, Action::From<&MatchView::AlertConfirmed>(this));
    if (PopUp* alert = popupsManager->current()) {
        // The popup may go before the view: its event is reached only while it exists.
        m_alertPopup = alert;
        alert->OnDropped += Action::From<&MatchView::AlertConfirmed>(this);
    }
}

void MatchView::AlertConfirmed() {
    // Unhooks both events before leaving, because the popup's closing after OK would otherwise
    // call GoBack again.
    LeaveAlert();
    GoBack();
}

// Removal works only with a delegate of the same object and method as the one added. A popup
// already gone gives null here and needs no unhooking.
void MatchView::LeaveAlert() {
    m_alert.Clear();
    if (PopUp* alert = m_alertPopup.Get()) alert->OnDropped -= Action::From<&MatchView::AlertConfirmed>(this);
    m_alertPopup.Reset();
}

void MatchView::ShowAvatar(engine::Ref<uikit::Image> image, const std::string& repo, const std::string& file, bool fade) {
    ImageCache* images = dataManager ? dataManager->GetImageCache() : nullptr;
    // Goes in first, so that a picture is shown while the load runs and stays if no load can be
    // started.
    ShowDefaultAvatar(image);
    if (!image || !images || !orvelManager || !avatarAddress) {
        if (!avatarAddress) Log::Show("MatchView: no avatar address", Log::LogType::ERROR);
        return;
    }
    StopAvatarDownload();
    avatarLoader = orvelManager->StartCoroutine(
        images->LoadImage(avatarAddress(repo, file), image, fade ? &ImageSetter::SetImageWithFadeIn : &ImageSetter::SetImage));
}

void MatchView::ShowDefaultAvatar(engine::Ref<uikit::Image> image) {
    const AvatarPictures* avatars = uiManager ? uiManager->ShellAvatarDatabase() : nullptr;
    if (image && avatars) image->SetSprite(avatars->GetAvatar(0));
}

void MatchView::StopAvatarDownload() {
    // The loader runs on the manager only, so the view itself has nothing to stop.
    if (avatarLoader.isRunning())
        if (ORVELManager* manager = ORVELManager::Instance()) manager->StopCoroutine(avatarLoader);
    avatarLoader = {};
}

// The popup and the routines on the manager can outlive this view, and the popup's event would
// call into a destroyed object. Versus runs on the view itself and is not stopped here.
void MatchView::OnDestroy() {
    LeaveAlert();
    StopAvatarDownload();
    StopCountdownAndRandomAvatar();
}

// Builds the view's objects in code and wires them to its fields. The paired values are fractions
// of the parent with y counted from the bottom, so the header at 0.86 to 0.94 lies near the top.
void MatchView::BuildTemplate(engine::GameObject& root) {
    const uikit::Theme& theme = uikit::DefaultTheme();
    auto* rect = root.AddComponent<uikit::RectTransform>();
    rect->SetAnchors(engine::Vector2::zero(), engine::Vector2::one());
    rect->SetSizeDelta(engine::Vector2::zero());
    root.AddComponent<uikit::Image>()->SetColor(theme.panel);
    auto* view = root.AddComponent<MatchView>();
    view->type = Type::MATCHING;
    view->zbColorText = uikit::Color(0.98f, 0.78f, 0.2f);
    view->realMoneyColorText = uikit::Color(0.35f, 0.85f, 0.45f);
    engine::Transform* top = root.transform();
    view->m_header = uikit::AddLabel(uikit::Band("Header", top, {0, 0.86f}, {1, 0.94f}, theme.margin), uikit::TextStyle::Title);
    view->entryFee = uikit::AddLabel(uikit::Band("EntryFee", top, {0, 0.80f}, {1, 0.85f}, theme.margin), uikit::TextStyle::Body);
    view->numPlayers = uikit::AddLabel(uikit::Band("NumPlayers", top, {0, 0.75f}, {1, 0.80f}, theme.margin), uikit::TextStyle::Body);
    view->m_garantedPrize =
        uikit::AddLabel(uikit::Band("GarantedPrize", top, {0, 0.69f}, {1, 0.74f}, theme.margin), uikit::TextStyle::Body);
    view->amountText = uikit::AddLabel(uikit::Band("Amount", top, {0, 0.62f}, {1, 0.69f}, theme.margin), uikit::TextStyle::Title);

    // Builds one player's half and fills the three references passed in. The inner fractions are
    // of the half: for the opponent, 0.5 to 1.0, the avatar's 0.2 to 0.8 comes to about 0.6 to 0.9
    // of the full width.
    auto side = [&](const char* name, float left, float right, engine::Ref<uikit::Image>& avatar,
                    engine::Ref<uikit::Image>& flag, engine::Ref<uikit::Text>& label) {
        uikit::RectTransform* panel = uikit::Band(name, top, {left, 0.36f}, {right, 0.60f}, theme.margin);
        avatar = uikit::Band("Avatar", panel, {0.2f, 0.35f}, {0.8f, 1.0f})->gameObject()->AddComponent<uikit::Image>();
        // Overlaps the avatar's lower right corner.
        flag = uikit::Band("Flag", panel, {0.7f, 0.35f}, {0.9f, 0.5f})->gameObject()->AddComponent<uikit::Image>();
        label = uikit::AddLabel(uikit::Band("Name", panel, {0, 0}, {1, 0.33f}), uikit::TextStyle::Body);
    };
    side("Player", 0.0f, 0.5f, view->playerAvatar, view->flagPlayer, view->playerName);
    side("Opponent", 0.5f, 1.0f, view->oponentAvatar, view->flagOpponent, view->oponentName);

    // The countdown and versus parts share the same band, so only one may be active at a time;
    // Versus switches from one to the other.
    uikit::RectTransform* countdown = uikit::Band("Countdown", top, {0, 0.2f}, {1, 0.35f}, theme.margin);
    view->countdownPart = countdown->gameObject();
    view->timerText = uikit::AddLabel(uikit::Band("Timer", countdown, {0, 0}, {1, 1}), uikit::TextStyle::Title);
    uikit::RectTransform* versus = uikit::Band("Versus", top, {0, 0.2f}, {1, 0.35f}, theme.margin);
    view->versusPart = versus->gameObject();
    uikit::AddLabel(uikit::Band("Vs", versus, {0, 0}, {1, 1}), uikit::TextStyle::Title, "VS");
    versus->gameObject()->SetActive(false);

    // The label starts empty, and Localize fills it on Init.
    uikit::ButtonParts play = uikit::AddButton(uikit::Band("PlayNowButton", top, {0.15f, 0.08f}, {0.85f, 0.16f}, theme.margin), "");
    view->playNowButton = play.button;
    view->m_playNow = play.label;
    uikit::ButtonParts back = uikit::AddButton(uikit::Place("BackButton", top, {0, 1}, {0, 1}, {110, -80}, {180, 96}), "<");
    view->backButton = back.button;
}

}  // namespace Quinterra
