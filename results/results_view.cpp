/*
 * Drives the match result view from opening to leaving. Populate hides the view and asks for the
 * network status, and the answer leads to Draw, which stores the match, fills the panels,
 * announces the end of drawing and then goes on to prompts, video and analytics in that order. The
 * later steps all read the stored _matchEndData, so it has to be set before them. Handlers on the
 * alert and the level-up popup are attached and released in pairs, because either popup may go
 * away before the view or outlast it.
 */
#include "results/results_view.h"

#include <any>
#include <cctype>
#include <memory>

#include "analytics/analytics_connector.h"
#include "analytics/mediador.h"
#include "core/events_manager.h"
#include "core/localization.h"
#include "core/localization_manager.h"
#include "core/log.h"
#include "core/orvel_manager.h"
#include "core/ui_events.h"
#include "core/version_updater.h"
#include "data/data_manager.h"
#include "data/local_data_manager.h"
#include "data/network_controller.h"
#include "data/preferences_data.h"
#include "history/info_panel_rv.h"
#include "platform/base/number_format.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"
#include "platform/uikit/view_kit.h"
#include "results/buttons_panel_rv.h"
#include "results/result_panels.h"
#include "ui/layout_manager.h"
#include "ui/pop_up.h"
#include "ui/pops_manager.h"
#include "ui/ui_manager.h"
#include "ui/views_manager.h"

namespace Quinterra {

namespace {

using Action = engine::Delegate<void()>;
using PType = PopupOpener::Type;

std::string Lower(std::string text) {
    // The cast avoids passing a negative char to tolower, which is undefined. Conversion is per
    // byte, so in the default C locale only the letters A to Z change.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string ResultsView::LocalId() const { return dataManager ? dataManager->GetLocalPlayerId() : std::string(); }

void ResultsView::Init() {
    View::Init();
    endDrawn = false;
    // Removes the GoBack handler of an earlier Init before it is added again below, so one press
    // goes back once.
    ClearListeners();
    if (LayoutManager* layout = uiManager ? uiManager->layoutManager() : nullptr) layout->HideAll();
    if (backButton) {
        // The button stays hidden until Draw knows whether the view was opened from the games
        // view.
        backButton->gameObject()->SetActive(false);
        backButton->onClick.AddListener(Action::From<&ResultsView::GoBack>(this));
    }
    m_subscriptions.Clear();
    m_subscriptions.Add(EventsManager::OnUnSubscribe, Action::From<&ResultsView::UnsucribeAll>(this));
    m_subscriptions.Add(UIEvents::OnViewHidden, UIEvents::ViewHidden::From<&ResultsView::Hidden>(this));
}

void ResultsView::FastInit() {
    // Redraws with the arguments the last Draw kept in populateInfo. Listeners and subscriptions
    // are left as Init set them.
    endDrawn = false;
    if (LayoutManager* layout = uiManager ? uiManager->layoutManager() : nullptr) layout->HideAll();
    Populate(populateInfo);
}

void ResultsView::ClearListeners() {
    // Takes away only this view's own handler, so other listeners on the button survive.
    if (backButton) backButton->onClick.RemoveListener(Action::From<&ResultsView::GoBack>(this));
}

void ResultsView::UnsucribeAll() {
    m_subscriptions.Clear();
    LeaveAlert();
    LeaveLevelUp();
    ClearListeners();
}

// Runs from several places, among them the alert's own OnDropped, so it has to bear being called
// twice: once the reference is reset, a second call finds nothing to detach. The check also covers
// an alert that was destroyed first.
void ResultsView::LeaveAlert() {
    m_alert.Clear();
    if (m_alertPopup) m_alertPopup->OnDropped -= Action::From<&ResultsView::LeaveAlert>(this);
    m_alertPopup.Reset();
}

void ResultsView::LeaveLevelUp() {
    // Both handlers added in ShowBumpPrompts are removed together. If only one were, the popup
    // could still call into this view later.
    if (m_levelUpPopup) {
        m_levelUpPopup->OnClose -= Action::From<&ResultsView::StarterPackStep>(this);
        m_levelUpPopup->OnDropped -= Action::From<&ResultsView::LeaveLevelUp>(this);
    }
    m_levelUpPopup.Reset();
}

// A popup can outlive the view, and its events would then call a destroyed object. Both are
// detached here for that reason.
void ResultsView::OnDestroy() {
    LeaveAlert();
    LeaveLevelUp();
}

void ResultsView::Localize() {
    auto text = [this](const char* key) { return Localized(key, true); };
    const MatchEndData* match = _matchEndData ? &*_matchEndData : nullptr;
    const char* key = "#RESULTS_VIEW_HEADER_TITLE";
    // An ended match takes precedence over a challenge: with status E and chl both set, the title
    // is the ended one. Without a match the general title stays.
    if (match && Upper(match->status) == "E") key = "#POP_GAME_RESULT_HEADER_TEXT";
    else if (match && match->chl) key = "#POP_GAME_RESULT_WAITING_FRIEND";
    if (m_headerTitle) m_headerTitle->SetText(text(key));
}

void ResultsView::Populate(PopulateArgs args) {
    // Hidden until the status is known, so the previous result does not show while waiting. Draw
    // makes the view active again.
    gameObject()->SetActive(false);
    ORVELManager* manager = orvelManager ? orvelManager : ORVELManager::Instance();
    NetworkConnection* checker = manager ? static_cast<NetworkConnection*>(manager->NetworkController.Get()) : nullptr;
    // A later populate (or the view's end) leaves an earlier check unanswered here.
    auto token = std::make_shared<bool>(true);
    // Only a weak pointer is kept here, and the callback owns the token. If the view is filled
    // with A and then with B before A is answered, m_pendingCheck refers to B's token, so A's
    // answer is dropped and only B is drawn.
    m_pendingCheck = token;
    engine::Ref<ResultsView> self(this);
    // The arguments are captured by copy because the answer may arrive after Populate has
    // returned. The reference to the view is tested for the same reason.
    auto answered = [self, token, args](std::int32_t status) {
        if (!self || self->m_pendingCheck.lock() != token) return;
        self->Draw(status, args);
    };
    // Without a network controller the connection counts as active and the view is drawn at once,
    // within this call.
    if (checker) checker->CheckStatusNetworkConnection(answered);
    else answered(static_cast<std::int32_t>(NetworkConnection::NetworkStatus::ACTIVE));
}

void ResultsView::Draw(std::int32_t status, const PopulateArgs& args) {
    gameObject()->SetActive(true);
    // Only the number of arguments decides: a third item of any value, even false, selects the
    // error form.
    const bool errorForm = args.size() > 2;
    if (status == static_cast<std::int32_t>(NetworkConnection::NetworkStatus::NONE)) {
        // The end of drawing comes in both forms, so nothing waits on it or on the loading.
        if (viewsManager) viewsManager->ForceClose();
        EndDrawing();
        return;
    }
    populateInfo = args;
    comeFromGamesView = ArgBool(args, 1, false, "ResultsView");
    // Reset first, so that a missing match or an item of another type leaves no record rather than
    // the previous one. The pointer form of any_cast returns null on a wrong type instead of
    // throwing.
    _matchEndData.reset();
    if (!args.empty()) {
        if (const auto* match = std::any_cast<MatchEndData>(&args[0])) _matchEndData = *match;
    }
    if (errorForm) {
        if (viewsManager) viewsManager->ForceClose();
        LaunchError(true);
    } else {
        // The panels need a match to read, so an empty one is used when no record came.
        // _matchEndData itself stays unset, which is how the later steps tell the difference.
        const MatchEndData empty;
        const MatchEndData& match = _matchEndData ? *_matchEndData : empty;
        Localize();
        if (backButton) backButton->gameObject()->SetActive(comeFromGamesView);
        // An inconsistent medal raises the alert, but drawing continues, so the remaining panels
        // are still filled behind it.
        if (medalPanelRV && !medalPanelRV->SetUp(match)) LaunchError(true);
        const bool finished = match.IsFinished();
        // Two panels of the same class share one place: the Share panel serves finished matches,
        // the other one open matches. Only the shown one is set up, and the other is switched off.
        PlayersPanelRV* shown = finished ? playersPanelRVShare.Get() : playersPanelRV.Get();
        PlayersPanelRV* hidden = finished ? playersPanelRV.Get() : playersPanelRVShare.Get();
        if (shown) shown->SetUp(match);
        if (hidden) hidden->gameObject()->SetActive(false);
        if (shown) shown->gameObject()->SetActive(true);
        if (buttonsPanelRV) buttonsPanelRV->SetUp(match, comeFromGamesView);
        if (infoPanelRV) infoPanelRV->SetUp(match, comeFromGamesView);
        if (animPanelRV) animPanelRV->SetUp(match);
    }
    EndDrawing();
    const bool prompted = ShowBumpPrompts();
    const PlayerData* player = dataManager ? &dataManager->GetPlayerData() : nullptr;
    const bool mediation = player && player->ad && player->ad->mediation;
    const bool adShown = orvelManager && orvelManager->preferenceData && orvelManager->preferenceData->GetBool("showAd");
    // The video comes only if no prompt was opened in this draw, so the two do not compete for the
    // screen. The "showAd" preference, set in VideoAdRule once a video has started, blocks further
    // ones while it stays true.
    if (!prompted && mediation && !adShown && !comeFromGamesView) VideoAdRule();
    // Results opened from the games view are not reported, which keeps looking at an old match
    // from counting as a new result. The error form does report if its first item holds a match.
    if (!comeFromGamesView && _matchEndData) SendMatchResults();
}

void ResultsView::EndDrawing() {
    // Listeners run before endDrawn is set, so one that asks EndDrawn() during the event still
    // gets the earlier value.
    OnEndDrawn();
    endDrawn = true;
    UIEvents::Trigger_HideLoading(false);
}

bool ResultsView::ShowBumpPrompts() {
    if (!dataManager) return false;
    if (dataManager->IsNewLevelReached() >= 1) {
        dataManager->UpdateLevelReached();
        // The coins stop before the popup is opened, so they do not run on behind it.
        if (animPanelRV) animPanelRV->Anim = false;
        PopUp* levelUp = nullptr;
        if (popupsManager && popupsManager->OpenPopup(PType::LEVELUP, true)) levelUp = popupsManager->current();
        if (!levelUp) {
            // A refused level-up leaves no close listener: the milestone comes at once.
            StarterPackStep();
            return true;
        }
        // Lets go of an earlier level-up popup before taking the new one. If the manager hands out
        // the same popup again, this prevents StarterPackStep from being attached twice.
        LeaveLevelUp();
        m_levelUpPopup = levelUp;
        // Closing the popup leads on to the starter-pack step, while dropping it only releases the
        // handlers and opens nothing further.
        levelUp->OnClose += Action::From<&ResultsView::StarterPackStep>(this);
        levelUp->OnDropped += Action::From<&ResultsView::LeaveLevelUp>(this);
        return true;
    }
    return OpenMilestone();
}

void ResultsView::StarterPackStep() {
    // Detached first, so one level-up popup leads to the starter-pack step at most once.
    LeaveLevelUp();
    OpenMilestone();
}

bool ResultsView::OpenMilestone() {
    const std::string milestone = dataManager ? dataManager->IsNewStartedPackMileStoneReached() : std::string();
    if (milestone.empty()) return false;
    // The milestone is recorded before the popup is requested, so it counts as handled even if the
    // popup is refused. dataManager needs no check here, since a non-empty milestone can only have
    // come from it.
    if (dataManager->localDataManager) dataManager->localDataManager->SetStarterPackMilestone(milestone, true);
    if (popupsManager) popupsManager->OpenPopup(PType::STARTER_PACK, true);
    // True even when the popup did not open, which also holds back the video in this draw.
    return true;
}

void ResultsView::VideoAdRule() {
    const PlayerData* player = dataManager ? &dataManager->GetPlayerData() : nullptr;
    const Stats* stats = dataManager ? dataManager->PlayerStats() : nullptr;
    if (!player || !stats || !_matchEndData) {
        // Names the first missing piece in the order match, stats, player, so the log gives one
        // cause even if several are missing.
        const char* why = !_matchEndData ? "no match record" : !stats ? "no player stats" : "no player data";
        Log::Show(std::string(kNoPlayerDataLine) + why, Log::LogType::ERROR);
        return;
    }
    const MatchEndData& match = *_matchEndData;
    // From here each line is a condition for the video: a match of type F, won by the local
    // player, with at least minMatches such matches played. With a minimum of 10, a count of 9
    // still shows nothing.
    if (!match.bet || match.bet->type != "F") return;
    if (match.winner != LocalId()) return;
    if (!player->ad || stats->noFtdMatchesZB < player->ad->minMatches) return;
    const int won = stats->noFtdWonMatchesZB;
    // Without an email every second win qualifies, with one every fifth. At 4 wins only the player
    // without an email passes, at 5 only the one with an email, and at 10 both.
    if (player->email.empty() ? won % 2 != 0 : won % 5 != 0) return;
    Mediador* relay = orvelManager ? orvelManager->mediador() : nullptr;
    if (!relay || !relay->HasAds()) return;
    relay->WatchVideoAd();
    // Stored only if the video is really showing, so a failed start leaves the chance open for a
    // later result.
    if (relay->IsShowingAd() && orvelManager->preferenceData) orvelManager->preferenceData->SetBool("showAd", true);
}

void ResultsView::SendMatchResults() {
    AnalyticsConnector* analytics = orvelManager ? orvelManager->analytics.Get() : nullptr;
    if (!analytics || !_matchEndData) return;
    const MatchEndData& match = *_matchEndData;
    // A match without a bet is still reported, with the values of a default BetDefinition.
    const BetDefinition bet = match.bet.value_or(BetDefinition{});
    const std::string localId = LocalId();
    AnalyticsProperties properties;
    properties["playerID"] = localId;
    properties["nickname"] = dataManager ? dataManager->GetPlayerData().nickname : std::string();
    // Depends only on the number of entries: two or more give "rival", while one, none or an
    // absent list gives "host".
    properties["host"] = std::string(match.players && match.players->size() >= 2 ? "rival" : "host");
    properties["type"] = std::string(bet.type == "F" ? "practice" : "real");
    properties["currency"] = bet.currency;
    properties["entryValue"] = static_cast<double>(bet.amount);
    properties["winValue"] = static_cast<double>(bet.total);
    properties["matchID"] = match.id;
    properties["matchName"] = Lower(Localization::GetTextWithFallbackISO(bet.title));
    const Player* own = LocalPlayerOf(match, localId);
    properties["score"] = own ? base::FormatNumber(own->score, "n0") : std::string();
    properties["status"] = std::string(match.status == "E" ? "End" : "Waiting");
    // The property is left out altogether for any other result, so an open match carries no
    // "result" key rather than an empty one.
    if (own && (own->result == "W" || own->result == "L" || own->result == "D")) properties["result"] = own->result;
    properties["playDate"] = InfoPanelRV::DateOf(match.updated);
    analytics->SendCustomNameWithPropertiesEvent("MatchResults", properties);
}

void ResultsView::Hidden(Type) {
    if (buttonsPanelRV) {
        buttonsPanelRV->StopSpinnerAnim();
        buttonsPanelRV->StopVideoWait();
    }
    if (medalPanelRV) medalPanelRV->StopAnim();
    if (animPanelRV) animPanelRV->StopAnim();
    // Each item's flight is stopped before the item is destroyed, and items that are already gone
    // are skipped. The list is emptied afterwards, so a second Hidden has nothing left to do.
    for (const engine::Ref<engine::GameObject>& item : itemList) {
        if (!item) continue;
        if (AnimItem* flight = item->GetComponent<AnimItem>()) flight->StopAnimate();
        engine::Object::Destroy(item.Get());
    }
    itemList.clear();
}

bool ResultsView::IsPlayerWinner() const { return _matchEndData && _matchEndData->winner == LocalId(); }

engine::Routine ResultsView::ShowFirstWinPopUp() {
    co_await engine::WaitForSeconds(0.3f);
    // The popup manager is looked at only after the wait, because it may have changed in the
    // meantime. The texts follow a successful opening, since Populate would otherwise reach
    // whatever popup is current.
    if (!popupsManager || !popupsManager->OpenPopup(PType::FIRST_WIN, true)) co_return;
    popupsManager->Populate({std::any(Localized("#TUTORIAL_X005_CONGRATULATION", true)),
                             std::any(Localized("#TUTORIAL_X005_FIRST_MATCH_WIN")),
                             std::any(Localized("#TUTORIAL_X005_CONTINUE", true))});
}

void ResultsView::LaunchError(bool loading) {
    // The forced-update notice shares the alert: it stays, since the app cannot go on anyway.
    if (VersionUpdater* updater = orvelManager ? orvelManager->versionUpdater() : nullptr; updater && updater->armed()) {
        Log::Show("ResultsView: the update notice is shown; no error alert over it", Log::LogType::WARNING);
        return;
    }
    if (!popupsManager || !popupsManager->OpenPopup(PType::ALERT, true)) return;
    PopUp* alert = popupsManager->current();
    if (alert) alert->useForceClose = true;
    // Only with loading set does OK on the alert also leave the result view. Otherwise the alert
    // is shown without any handler of this view.
    if (loading && alert) {
        LeaveAlert();
        m_alert.Add(UIEvents::OnAlertOk, UIEvents::AlertOK::From<&ResultsView::GoBack>(this));
        m_alertPopup = alert;
        // OnAlertOk belongs to no particular alert. Without this release, OK on a later, unrelated
        // alert would send this view back.
        alert->OnDropped += Action::From<&ResultsView::LeaveAlert>(this);
    }
    popupsManager->Populate({std::any(Localized("#OPS", true)), std::any(Localized("#CRITICAL_ERROR"))});
}

void ResultsView::GoBack() {
    // Released before leaving, so the same OK event cannot call GoBack a second time.
    LeaveAlert();
    if (animPanelRV) animPanelRV->Anim = false;
    if (viewsManager) viewsManager->GoBack(false);
}

void ResultsView::BuildTemplate(engine::GameObject& root) {
    using uikit::TextStyle;
    auto* rect = root.AddComponent<uikit::RectTransform>();
    rect->SetAnchors(engine::Vector2::zero(), engine::Vector2::one());
    rect->SetSizeDelta(engine::Vector2::zero());
    root.AddComponent<uikit::Image>()->SetColor(uikit::DefaultTheme().panel);
    engine::Transform* at = root.transform();
    auto* view = root.AddComponent<ResultsView>();
    view->type = Type::MATCH_RESULT;
    view->m_headerTitle = uikit::AddLabel(uikit::Band("Header", at, {0.12f, 0.88f}, {0.88f, 0.98f}, 8), TextStyle::Title);
    view->backButton = uikit::AddButton(uikit::Band("BackButton", at, {0.01f, 0.91f}, {0.11f, 0.96f}, 4), "<").button;
    view->medalPanelRV = MedalPanelRV::Build(uikit::Band("Medal", at, {0.1f, 0.68f}, {0.9f, 0.88f}));
    engine::Transform* players = uikit::Band("Players", at, {0.04f, 0.46f}, {0.96f, 0.66f});
    // Both players panels are built into the same band and overlap until Draw switches one of them
    // off.
    view->playersPanelRV = PlayersPanelRV::Build(players, "PlayersPanelRV");
    view->playersPanelRVShare = PlayersPanelRV::Build(players, "PlayersPanelRVShare");
    view->infoPanelRV = InfoPanelRV::Build(uikit::Band("Info", at, {0.04f, 0.3f}, {0.96f, 0.45f}));
    view->buttonsPanelRV = ButtonsPanelRV::Build(at);
    // The buttons panel gets a pointer back to its view, which has to be set here because Build
    // receives only the parent transform.
    view->buttonsPanelRV->resultsView = view;
    view->animPanelRV = uikit::Stretch("AnimPanelRV", at)->gameObject()->AddComponent<AnimPanelRV>();
}

}  // namespace Quinterra
