/*
 * Runs the buttons below a finished match's result: which are shown, when the replay may be
 * pressed, and where each press leads. Build creates the objects, and SetUp then has to run for
 * each result, because it stores the match that the layout, the replay wait and the handlers read.
 * While the match video is uploading, two coroutines on the global manager poll the data manager:
 * one enables the replay buttons at the end, the other turns the icon. The handlers put the icon
 * upright and then open matching, a replay or the game layout. Managers are looked up on each use
 * and may be absent, in which case the step is skipped or falls back.
 */
#include "results/buttons_panel_rv.h"

#include <algorithm>
#include <any>

#include "core/events_manager.h"
#include "core/localization_manager.h"
#include "core/log.h"
#include "core/orvel_manager.h"
#include "core/ui_events.h"
#include "data/data_manager.h"
#include "lobby/match_mode_data.h"
#include "lobby/validator.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/mathf.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"
#include "platform/uikit/view_kit.h"
#include "results/result_panels.h"
#include "results/results_view.h"
#include "ui/ui_manager.h"
#include "ui/views_manager.h"

namespace Quinterra {

namespace {

using Action = engine::Delegate<void()>;
using VType = ViewsManager::Type;

// The pointer is borrowed from the manager, which keeps ownership. Callers look it up again
// instead of storing it, and must handle null.
DataManager* Hub() {
    ORVELManager* manager = ORVELManager::Instance();
    return manager ? manager->dataManager.get() : nullptr;
}

// Null if any link from the manager through the UI root is absent, so callers need a single check.
ViewsManager* Views() {
    ORVELManager* manager = ORVELManager::Instance();
    UIManager* root = manager ? manager->uIManager<UIManager>() : nullptr;
    return root ? root->viewManager() : nullptr;
}

void Shown(const engine::Ref<uikit::Button>& button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

void Interactable(const engine::Ref<uikit::Button>& button, bool on) {
    if (button) button->SetInteractable(on);
}

// Removing before adding leaves one listener per button however often SetUp runs; otherwise a
// second result would make one press act twice. This depends on the action comparing equal to the
// earlier one, as delegates built from the same method and object do, so don't pass a lambda here.
void Rewire(const engine::Ref<uikit::Button>& button, Action action) {
    if (!button) return;
    button->onClick.RemoveListener(action);
    button->onClick.AddListener(action);
}

}  // namespace

void ButtonsPanelRV::SetUp(const MatchEndData& match, bool fromGames) {
    // A wait for an earlier result's upload ends here: it would enable this result's buttons.
    StopVideoWait();
    StopSpinnerAnim();
    // Stored before the calls below, since the layout and the replay state are both chosen from
    // it.
    matchEndData = match;
    comeFromGames = fromGames;
    Localize();
    SetLayout();
    AddListeners();
    SetReplayAvailability();
    // Cleared first so that repeated set-ups do not pile up subscriptions to the same event.
    m_subscriptions.Clear();
    m_subscriptions.Add(EventsManager::OnUnSubscribe, Action::From<&ButtonsPanelRV::UnsubscribeAll>(this));
}

void ButtonsPanelRV::Localize() {
    ORVELManager* manager = ORVELManager::Instance();
    LocalizationManager* texts = manager ? manager->localizationManager() : nullptr;
    // Without a localization manager the key itself is shown, so a button still has a caption. The
    // upper-case flag then has no effect.
    auto set = [texts](const engine::Ref<uikit::Text>& label, const char* key, bool upper) {
        if (label) label->SetText(texts ? texts->GetLocalizedText(key, upper) : std::string(key));
    };
    set(m_playAgain, "#POP_GAME_RESULT_PLAY_AGAIN_BUTTON_TEXT", false);
    set(m_replay, "#POP_GAME_RESULT_WATCH_REPLAY_BUTTON_TEXT", true);
    set(m_replayChallenge, "#POP_GAME_RESULT_WATCH_REPLAY_BUTTON_TEXT", true);
    set(m_smallHome, "#NEXT", false);
    set(m_homeChallenge, "#NEXT", false);
    set(m_next, "#NEXT", false);
}

// Picks one of three button sets: play again, replay and home for real money; the challenge replay
// and home pair for real money with `chl` set; a lone next button for fake money. The sets overlap
// on the panel, so each branch sets the visibility of all six buttons instead of relying on the
// previous result.
void ButtonsPanelRV::SetLayout() {
    if (!matchEndData || !matchEndData->bet) return;
    const std::string type = Upper(matchEndData->bet->type);
    float height = 0;
    if (type == realMoney && !matchEndData->chl) {
        height = heightForRealMoney;
        Shown(playAgainButton, true), Shown(replayButton, true), Shown(homeButton, true);
        Shown(challengeReplayButton, false), Shown(challengeHomeButton, false), Shown(nextButton, false);
    } else if (type == realMoney) {
        height = heightForFakeMoney;
        Shown(playAgainButton, false), Shown(replayButton, false), Shown(homeButton, false);
        Shown(challengeReplayButton, true), Shown(challengeHomeButton, true), Shown(nextButton, false);
    } else if (type == fakeMoney) {
        height = heightForFakeMoney;
        Shown(playAgainButton, false), Shown(replayButton, false), Shown(homeButton, false);
        Shown(challengeReplayButton, false), Shown(challengeHomeButton, false), Shown(nextButton, true);
    } else {
        // An unknown bet type leaves both the buttons and the height as they were.
        return;
    }
    // The width is kept. The buttons are anchored by fractions of the panel, so they follow the
    // new height.
    if (rectTransform) rectTransform->SetSizeDelta({rectTransform->sizeDelta().x, height});
}

void ButtonsPanelRV::AddListeners() {
    Rewire(playAgainButton, Action::From<&ButtonsPanelRV::GoToPlayAgain>(this));
    Rewire(replayButton, Action::From<&ButtonsPanelRV::GoToReplay>(this));
    Rewire(challengeReplayButton, Action::From<&ButtonsPanelRV::GoToReplay>(this));
    Rewire(homeButton, Action::From<&ButtonsPanelRV::GoToGameLayout>(this));
    Rewire(nextButton, Action::From<&ButtonsPanelRV::GoToGameLayout>(this));
    Rewire(challengeHomeButton, Action::From<&ButtonsPanelRV::GoToGameLayout>(this));
}

// Applies to real-money bets. A result opened from the games list returns before the buttons are
// touched; otherwise they are disabled and enabled again once no upload is pending.
void ButtonsPanelRV::SetReplayAvailability() {
    if (!matchEndData || !matchEndData->bet || matchEndData->bet->type != realMoney) return;
    if (replayIcon) replayIcon->SetActive(true);
    if (comeFromGames) return;
    Interactable(replayButton, false);
    Interactable(challengeReplayButton, false);
    ORVELManager* manager = ORVELManager::Instance();
    DataManager* hub = Hub();
    // With no upload running, or no manager to run the wait on, nothing would enable the buttons
    // later, so it is done at once.
    if (!manager || !hub || !hub->isSendingVideo) {
        VideoSent();
        return;
    }
    // Both run on the manager, so they have to be stopped through it as well. The handles are kept
    // for that.
    m_spinner = manager->StartCoroutine(Spinner(), engine::Ref<engine::Object>(this));
    m_videoWait = manager->StartCoroutine(WaitForVideo(), engine::Ref<engine::Object>(this));
}

// Checks once a frame until the upload is reported as sent. The data manager is fetched anew on
// each pass, and a missing one just means another frame of waiting.
engine::Routine ButtonsPanelRV::WaitForVideo() {
    while (true) {
        DataManager* hub = Hub();
        if (hub && hub->wasVideoSent()) {
            VideoSent();
            co_return;
        }
        co_await engine::WaitForEndOfFrame();
    }
}

engine::Routine ButtonsPanelRV::Spinner() {
    float t = 0;
    while (true) {
        DataManager* hub = Hub();
        if (hub && hub->wasVideoSent()) {
            // Leaves the icon upright instead of at whatever angle the last step gave it.
            ResetIcon();
            co_return;
        }
        const float angle = uikit::Mathf::SmoothStep(0, 360, std::clamp(t, 0.0f, 1.0f));
        t += 0.05f;
        // Restarts at 0.05 and not 0: 0 and 360 degrees look the same, so showing one after the
        // other would make the icon pause.
        if (t > 1) t = 0.05f;
        if (replayIcon) replayIcon->transform()->SetLocalEulerAngles({0, 0, angle});
        co_await engine::WaitForSeconds(0.05f);
    }
}

float ButtonsPanelRV::replayAngle() const { return replayIcon ? replayIcon->transform()->localEulerAngles().z : 0; }

// The handle is cleared even when nothing was running, so this can be called at any time,
// including before the first start.
void ButtonsPanelRV::StopSpinnerAnim() {
    ORVELManager* manager = ORVELManager::Instance();
    if (manager && m_spinner.isRunning()) manager->StopCoroutine(m_spinner);
    m_spinner = {};
}

void ButtonsPanelRV::StopVideoWait() {
    ORVELManager* manager = ORVELManager::Instance();
    if (manager && m_videoWait.isRunning()) manager->StopCoroutine(m_videoWait);
    m_videoWait = {};
}

// Enables both replay buttons without asking which layout is up; the hidden one is unaffected on
// screen.
void ButtonsPanelRV::VideoSent() {
    Interactable(replayButton, true);
    Interactable(challengeReplayButton, true);
}

void ButtonsPanelRV::ResetIcon() {
    if (replayIcon) replayIcon->transform()->SetLocalEulerAngles({0, 0, 0});
}

void ButtonsPanelRV::StopCoinWaves() {
    if (resultsView && resultsView->animPanelRV) resultsView->animPanelRV->Anim = false;
}

// ---- the buttons

void ButtonsPanelRV::GoToPlayAgain() {
    // Done ahead of the checks, so the icon and the waves settle even if the press leads nowhere.
    ResetIcon();
    StopCoinWaves();
    if (!matchEndData || !matchEndData->bet) return;
    ORVELManager* manager = ORVELManager::Instance();
    Validator* validator = manager ? manager->validator.get() : nullptr;
    if (!validator) {
        Log::Show("ButtonsPanelRV: no play gate; play again does nothing", Log::LogType::WARNING);
        return;
    }
    const BetDefinition& bet = *matchEndData->bet;
    // Whatever is not fake money is validated as real money.
    const auto currency = Upper(bet.type) == fakeMoney ? Validator::CurrencyType::FAKE : Validator::CurrencyType::REAL;
    // The validator is given a continuation, so an answer other than ALL_OK may still lead to
    // matching later, through PlayAgainFromOneClick. Opening matching here as well would bypass
    // the gate.
    const auto answer = validator->ValidatePlay(currency, bet.amount,
                                                Action::From<&ButtonsPanelRV::PlayAgainFromOneClick>(this), Action());
    if (answer != Validator::ValidationResponse::ALL_OK) return;
    OpenMatching(false);
}

// The gate's continuation after a one-click deposit: no second gate, the waves keep running.
void ButtonsPanelRV::PlayAgainFromOneClick() {
    ResetIcon();
    OpenMatching(comeFromGames);
}

void ButtonsPanelRV::OpenMatching(bool fifth) {
    ViewsManager* views = Views();
    if (!views || !matchEndData || !matchEndData->bet) return;
    const BetDefinition& bet = *matchEndData->bet;
    // The view has to be opened first, because the data below goes to whichever view is current
    // afterwards. The values are positional and std::any keeps their exact types, so reordering
    // them or changing a bet field's type must be matched in the view that reads them.
    views->OpenView(VType::MATCHING, true, true);
    if (View* view = views->current())
        view->Populate({std::any(bet.id), std::any(bet.amount), std::any(bet.total), std::any(bet.currency),
                        std::any(fifth), std::any(bet.title), std::any(std::make_shared<MatchModeData>(bet))});
}

void ButtonsPanelRV::GoToReplay() {
    ResetIcon();
    StopCoinWaves();
    ViewsManager* views = Views();
    ORVELManager* manager = ORVELManager::Instance();
    if (!views || !manager || !matchEndData) return;
    const bool landscape = manager->Settings().GetValue().GameOrientation == ORIENTATION::LANDSCAPE;
    // Until the match has ended just the local player's own video is shown, in the orientation of
    // the game.
    if (Upper(matchEndData->status) != ended) {
        // Without a data manager the id is empty. If no player is found, the press ends with a
        // warning before any view is opened.
        const Player* own = LocalPlayerOf(*matchEndData, Hub() ? Hub()->GetLocalPlayerId() : std::string());
        if (!own) {
            Log::Show("ButtonsPanelRV: the local player is not in the match; no replay", Log::LogType::WARNING);
            return;
        }
        views->OpenView(landscape ? VType::SIMPLE_REPLAY_LANDSCAPE : VType::SIMPLE_REPLAY_PORTRAIT, true, true);
        if (View* view = views->current()) view->Populate({std::any(std::vector<std::string>{own->video})});
        return;
    }
    // The two-video replay takes the other orientation than the game.
    views->OpenView(landscape ? VType::REPLAY_PORTRAIT : VType::REPLAY_LANDSCAPE, true, true);
    // A match without a player list passes an empty vector, so the view still gets one argument of
    // the expected type.
    if (View* view = views->current())
        view->Populate({std::any(matchEndData->players.value_or(std::vector<Player>{}))});
}

// Closes the result views, shows the rest of the UI again and then chooses the page to land on. A
// result opened from the games list goes back to layout 0 and skips the rating check.
void ButtonsPanelRV::GoToGameLayout() {
    ResetIcon();
    StopCoinWaves();
    ORVELManager* manager = ORVELManager::Instance();
    UIManager* root = manager ? manager->uIManager<UIManager>() : nullptr;
    if (ViewsManager* views = Views()) views->ForceClose();
    if (root) root->ShowAllUI();
    if (comeFromGames) {
        UIEvents::Trigger_GoLayout(0);
        return;
    }
    DataManager* hub = Hub();
    const Stats* stats = hub ? hub->PlayerStats() : nullptr;
    // The conditional produces a temporary optional, which the const reference keeps alive until
    // the function ends.
    const auto& ranking = hub ? hub->GetConfig().setup.rankingConf : std::nullopt;
    // Equality, not a minimum: with totalMatches at 5, the fifth match leads to layout 3 and the
    // sixth to layout 1 again.
    if (stats && ranking && stats->GetTotalPlayed() == ranking->totalMatches) {
        UIEvents::Trigger_GoLayout(3);
        UIEvents::Trigger_LayoutItemShown(3);
    } else {
        UIEvents::Trigger_GoLayout(1);
        // The active page is the shown view (what the layout's active item answers), also while
        // the shell has no layout of its own.
        engine::GameObject* page = root ? root->ShownViewObject() : nullptr;
        if (View* view = page ? page->GetComponent<View>() : nullptr) view->FastInit();
    }
    TestRating();
}

// Decides whether to ask for a rating. After a deposit, exactly 2 won EUR matches ask if this
// match was in EUR with one winner; for other win counts, 2 or more EUR tournaments are enough.
// The first test shuts out the second: 2 wins, 3 tournaments and a ZB match ask nothing. Before a
// deposit it takes 6 ZB matches and a ZB match with one winner.
void ButtonsPanelRV::TestRating() {
    DataManager* hub = Hub();
    const Stats* stats = hub ? hub->PlayerStats() : nullptr;
    if (!hub || !stats || !matchEndData || !matchEndData->bet) return;
    const std::string& currency = matchEndData->bet->currency;
    // "W" marks a match with one winner, whoever won it.
    const bool oneWinner = matchEndData->result == MatchEndData::MATCH_RESULT_ONE_WIN;
    if (hub->GetPlayerData().depositDone) {
        if (stats->ftdWonMatchesEUR == 2) {
            if (currency == "EUR" && oneWinner) ShowRating();
        } else if (stats->ftdTournsEUR >= 2) {
            ShowRating();
        }
    } else if (stats->noFtdMatchesZB >= 6 && currency == "ZB" && oneWinner) {
        ShowRating();
    }
}

// Creates the panel at the bottom centre of the parent, 24 pixels up, with captions empty and no
// handlers; SetUp supplies both. The panel belongs to its game object, so the returned pointer
// must not be deleted.
ButtonsPanelRV* ButtonsPanelRV::Build(engine::Transform* parent) {
    uikit::RectTransform* area =
        uikit::Place("ButtonsPanelRV", parent, {0.5f, 0}, {0.5f, 0}, {0, 24}, {1000, heightForRealMoney}, {0.5f, 0});
    auto* panel = area->gameObject()->AddComponent<ButtonsPanelRV>();
    panel->rectTransform = area;
    // Creates one button in a band given as fractions of the panel, with a 12 pixel margin, and
    // stores it and its label in the given fields. A band half the panel's width of 1000 gives a
    // button 500 - 24 = 476 wide.
    auto button = [area](const char* name, engine::Vector2 from, engine::Vector2 to, engine::Ref<uikit::Button>& at,
                         engine::Ref<uikit::Text>& label) {
        const uikit::ButtonParts parts = uikit::AddButton(uikit::Band(name, area, from, to, 12), {});
        at = parts.button;
        label = parts.label;
    };
    button("PlayAgainButton", {0, 0.5f}, {1, 1}, panel->playAgainButton, panel->m_playAgain);
    button("ReplayButton", {0, 0}, {0.5f, 0.5f}, panel->replayButton, panel->m_replay);
    button("HomeButton", {0.5f, 0}, {1, 0.5f}, panel->homeButton, panel->m_smallHome);
    // From here on the bands reuse space taken by the three buttons above. SetLayout must hide the
    // sets not in use, or they would cover each other.
    button("ChallengeReplayButton", {0, 0}, {0.5f, 1}, panel->challengeReplayButton, panel->m_replayChallenge);
    button("ChallengeHomeButton", {0.5f, 0}, {1, 1}, panel->challengeHomeButton, panel->m_homeChallenge);
    button("NextButton", {0, 0}, {1, 1}, panel->nextButton, panel->m_next);
    // A child of the normal replay button, so it is hidden along with it. Its centre is 40 pixels
    // from the button's left edge, so it covers 16 to 64.
    panel->replayIcon = uikit::Place("ReplayIcon", panel->replayButton->transform(), {0, 0.5f}, {0, 0.5f}, {40, 0},
                                     {48, 48})->gameObject();
    // Stays hidden until SetReplayAvailability meets a real-money bet.
    panel->replayIcon->SetActive(false);
    return panel;
}

}  // namespace Quinterra
