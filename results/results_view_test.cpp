// The match result view on the app's own templates over the sandbox: its header, back button,
// error and offline forms, the prompts, the ad rule, "MatchResults", the buttons and the info
// panel, pressed through the driver where a player would press.
#include "results/results_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <filesystem>
#include <optional>

#include "account/social_facade.h"
#include "analytics/analytics_connector.h"
#include "analytics/mediador.h"
#include "app/manager_parts.h"
#include "app/placeholders.h"
#include "app/testing/hub_fixture.h"
#include "core/events_manager.h"
#include "core/localization_manager.h"
#include "core/so_variables.h"
#include "core/ui_events.h"
#include "data/data_manager.h"
#include "data/local_data_manager.h"
#include "data/preferences_data.h"
#include "data/score_records.h"
#include "data/storage_utilities.h"
#include "history/info_panel_rv.h"
#include "lobby/match_mode_data.h"
#include "lobby/validator.h"
#include "platform/base/culture.h"
#include "platform/base/number_format.h"
#include "platform/engine/application.h"
#include "platform/engine/clipboard.h"
#include "platform/engine/debug.h"
#include "platform/engine/subscriptions.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"
#include "platform/uikit/view_kit.h"
#include "results/buttons_panel_rv.h"
#include "results/result_panels.h"
#include "ui/common_popups.h"
#include "ui/testing/screen_picture.h"
#include "ui/testing/ui_root_fixture.h"

namespace orvel::testing {
namespace {

using ::testing::ElementsAre;
using VType = ViewsManager::Type;
using PType = PopupOpener::Type;

// The driver finds a control by its path in the scene, so a press on this view's buttons is this
// prefix plus the button's own path. Moving or renaming the view in its template breaks the
// presses, not the look-ups through the view's fields.
constexpr const char* kView = "UIRoot/DeployArea/Views/ResultsView";

// Each test starts with a signed-in player, a finished tutorial and an analytics component that
// records what it is sent. A test then shapes a match with Match, shows it with Open and reads the
// view, the popups and the recorded events.
class ResultsViewTest : public WithUiRoot<SandboxHubTest> {
protected:
    void SetUp() override {
        // The device language is set before the base fixture starts the app, so whatever reads it
        // during start-up already finds English.
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        WithUiRoot<SandboxHubTest>::SetUp();
        StartHub();
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // hub that has initialised.
        ASSERT_TRUE(UntilInitialized());
        SignIn();
        hub->localDataManager->SetTutorialStep("DONE", true);
        // This is the id Match gives to its first player, which is how the view can tell the own
        // player from the opponent.
        hub->SetLocalPlayerId(seeded.playerId, false);
        // The two handlers keep a count of open loading requests: a show adds one, a plain hide
        // takes one off but not below zero, and a forced hide clears it. Two shows and a plain
        // hide leave 1; a forced hide then leaves 0.
        loadingCalls.Add(UIEvents::OnShowLoading, [this] { ++loading; });
        loadingCalls.Add(UIEvents::OnHideLoading, [this](bool force) { loading = force ? 0 : std::max(0, loading - 1); });
        // The component is put on the manager by hand, and the two frames let it start before a
        // result view sends anything to it.
        frontObject = engine::GameObject::Create("Analytics");
        manager->analytics = frontObject->AddComponent<AnalyticsConnector>();
        runtime.RunFrames(2);
    }

    // The result argument goes to the own player and decides the winner: "W" makes it the seeded
    // player, anything else the bot. The match's own result field is "W" whatever is passed, so a
    // test that needs another value there sets it itself.
    MatchEndData Match(const std::string& status = "E", const std::string& type = "F", const std::string& result = "W") {
        MatchEndData match;
        match.id = "m-7";
        match.status = status;
        match.result = "W";
        match.updated = "2021-03-05T18:02:11.000Z";
        BetDefinition bet;
        bet.id = "bet-1";
        bet.type = type;
        // The currency follows the type once, here. A test that changes bet->type afterwards keeps
        // the old currency unless it changes that too.
        bet.currency = type == "F" ? "ZB" : "EUR";
        bet.amount = 10;
        bet.total = 18;
        // The tag is left open on purpose of the checks: it shows up in the text if the title is
        // written as it stands and vanishes if the label applies it.
        bet.title = {Localization{"en", "Quick <b>match"}};
        match.bet = bet;
        Player own;
        own.id = seeded.playerId;
        own.nickname = seeded.nickname;
        own.score = 1234;
        own.result = result;
        Player bot;
        bot.id = "bot-1";
        bot.nickname = "Bot";
        bot.score = 900;
        // The order matters to the tests: the own player is first and the bot last, so pop_back
        // removes the opponent, erase(begin()) removes the own player, and front() and back() pick
        // one of them.
        match.players = std::vector<Player>{own, bot};
        match.winner = result == "W" ? seeded.playerId : "bot-1";
        return match;
    }
    // Opened as new and populated, then the frames until it has drawn.
    ResultsView* Open(PopulateArgs args) {
        // The view is opened before it is populated, since Populate needs the instance. Drawing
        // goes on over later frames, so nothing about the view should be read until EndDrawn
        // holds.
        views->OpenView(VType::MATCH_RESULT, true, true);
        auto* view = dynamic_cast<ResultsView*>(views->GetView(VType::MATCH_RESULT));
        // An ASSERT macro returns without a value and can't be used in a function that returns a
        // pointer. The helper returns null instead, and callers assert on that. A view that did
        // not finish drawing is still returned, with the failure recorded.
        EXPECT_NE(view, nullptr);
        if (!view) return nullptr;
        view->Populate(std::move(args));
        EXPECT_TRUE(runtime.RunUntil([&] { return view->EndDrawn(); }, 10));
        return view;
    }
    // The count covers the whole test, not the last open, so a test that opens the view several
    // times sees a running total.
    std::size_t MatchResultsSent() const {
        std::size_t n = 0;
        for (const std::string& e : manager->analytics->sentEvents()) n += e == "MatchResults";
        return n;
    }
    // Expected texts come from the same localization manager the app uses, so a check depends on
    // the key and the letter case and not on the wording of a translation.
    std::string Text(const char* key, bool upper = false) const {
        return manager->localizationManager()->GetLocalizedText(key, upper);
    }
    int Loading() const { return loading; }
    // Mediation on for a player with the e-mail given; the stats then decide whether an ad is due.
    services::AdServiceStand* ArmAds(const std::string& email) {
        // Only the first call in a test makes the mediador and waits for it. Later calls, as in a
        // loop over table rows, reuse it and just reset the state below.
        if (!manager->mediador()) {
            manager->MakeMediador();
            runtime.RunFrames(2);
        }
        // The preference, the ad settings and the recorded calls are put back on every call, so a
        // row does not inherit the ad decision of the row before it.
        manager->preferenceData->SetBool("showAd", false);
        PlayerData& player = hub->GetPlayerData();
        player.email = email;
        player.ad = PlayerData::Ad{};
        player.ad->mediation = true;
        // The tests that expect an ad give the player 20 matches, above this minimum, so that the
        // wins and the e-mail are what decides.
        player.ad->minMatches = 15;
        // The stand belongs to the manager's parts; the pointer handed back is only borrowed for
        // reading and clearing the recorded calls.
        auto* ads = &static_cast<App::AppManagerParts*>(manager->parts())->adService();
        ads->ClearCalls();
        return ads;
    }
    // A first load sets the level silently; the next counts bring a level and a milestone at once,
    // on an even number of ZB wins (an ad would be due for a player without an e-mail).
    void LevelAndMilestoneDue() {
        ConfigData config = hub->GetConfig();
        config.setup.levels = std::vector<Level>{{0, 0}, {1, 5}};
        config.setup.starterPacks = std::vector<StarterPack>{{"AMATEUR", 10}};
        hub->SetConfig(config);
        // The empty statistics must be loaded first. Were the 40 wins the first load, they would
        // set the level silently and no level-up would be due. As the second load, 40 passes both
        // the 5 of the level and the 10 of the starter pack.
        hub->SetStats(Stats{});
        Stats stats;
        stats.noFtdWonMatchesZB = 40;
        stats.noFtdMatchesZB = 40;
        hub->SetStats(stats);
        // A fatal failure here leaves only this helper, not the test that called it. The two
        // checks make the cause visible when the setup no longer brings both events about.
        ASSERT_GE(hub->IsNewLevelReached(), 1);
        ASSERT_FALSE(hub->IsNewStartedPackMileStoneReached().empty());
    }

    engine::GameObject* frontObject = nullptr;
    int loading = 0;
    // The handlers held here capture the fixture, so they have to be kept with it and must not
    // outlive it.
    engine::Subscriptions loadingCalls;
};

// A finished match has one header with or without the challenge flag. For an unfinished one the
// flag chooses between the waiting-for-a-friend line and the plain title.
TEST_F(ResultsViewTest, TheHeaderFollowsTheStatusAndTheChallengeFlag) {
    struct Row {
        const char* status;
        bool chl;
        const char* key;
    };
    // The "e" row is there because the header compares the status without regard to case, unlike
    // the status sent with "MatchResults", which wants an exact "E".
    for (const Row& row : {Row{"E", false, "#POP_GAME_RESULT_HEADER_TEXT"}, Row{"e", false, "#POP_GAME_RESULT_HEADER_TEXT"},
                           Row{"E", true, "#POP_GAME_RESULT_HEADER_TEXT"}, Row{"W", true, "#POP_GAME_RESULT_WAITING_FRIEND"}, Row{"W", false, "#RESULTS_VIEW_HEADER_TITLE"}}) {
        SCOPED_TRACE(std::string(row.status) + (row.chl ? " chl" : ""));
        MatchEndData match = Match(row.status);
        match.chl = row.chl;
        // The populate arguments go by position: the match, then whether the result was opened
        // from the games page, then, optionally, the flag for the error form.
        ResultsView* view = Open({std::any(match), std::any(false)});
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->m_headerTitle->text(), Text(row.key, true));
    }
}

// The same view is opened three times, so the third round also shows that the back button is
// hidden again after a round that showed it.
TEST_F(ResultsViewTest, TheBackButtonShowsOnlyFromTheGamesPageAndMatchResultsNeverGoesFromThere) {
    std::vector<bool> back;
    std::vector<std::size_t> sent;
    for (bool fromGames : {false, true, false}) {
        ResultsView* view = Open({std::any(Match()), std::any(fromGames)});
        ASSERT_NE(view, nullptr);
        back.push_back(view->backButton->gameObject()->activeSelf());
        sent.push_back(MatchResultsSent());
    }
    EXPECT_THAT(back, ElementsAre(false, true, false));
    // These are running totals: the first open sends one event, the open from the games page adds
    // none, and the third brings the total to 2.
    EXPECT_THAT(sent, ElementsAre(1u, 1u, 2u));
}

// The event's values and the exact order of its keys are checked, and then that a redraw without a
// new Populate sends the event once more.
TEST_F(ResultsViewTest, MatchResultsCarriesTheMatchAndTheHostKindAndGoesAgainOnAReOpen) {
    MatchEndData match = Match("e");
    match.players->pop_back();  // the player alone
    ResultsView* view = Open({std::any(match), std::any(false)});
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(MatchResultsSent(), 1u);
    // The last recorded event is the one just sent. Its properties are read completely before the
    // redraw below, which records another.
    const AnalyticsProperties& p = manager->analytics->sentPropertiesEvents().back().properties;
    EXPECT_EQ(std::get<std::string>(p.at("host")), "host");
    EXPECT_EQ(std::get<std::string>(p.at("status")), "Waiting");  // "e" is not exactly "E"
    EXPECT_EQ(std::get<std::string>(p.at("type")), "practice");
    // The score goes out as text with a thousands separator, so 1234 becomes "1,234", while the
    // win value further down goes out as a number.
    EXPECT_EQ(std::get<std::string>(p.at("score")), "1,234");
    EXPECT_EQ(std::get<std::string>(p.at("result")), "W");
    EXPECT_EQ(std::get<std::string>(p.at("playDate")), "05/03/2021");
    // The title is sent in lower case with its markup kept; only the letter case differs from the
    // "Quick <b>match" of the bet.
    EXPECT_EQ(std::get<std::string>(p.at("matchName")), "quick <b>match");
    EXPECT_EQ(std::get<double>(p.at("winValue")), 18.0);
    std::vector<std::string> keys;
    // The keys come out in a sequence that is not alphabetical, and ElementsAre checks it in full:
    // an added, dropped or moved property fails here.
    for (const auto& [key, value] : p) keys.push_back(key);
    EXPECT_THAT(keys, ElementsAre("playerID", "nickname", "host", "type", "currency", "entryValue", "winValue",
                                  "matchID", "matchName", "score", "status", "result", "playDate"));
    view->FastInit();
    ASSERT_TRUE(runtime.RunUntil([&] { return view->EndDrawn(); }, 10));
    EXPECT_EQ(MatchResultsSent(), 2u);
}

// The view is opened by hand and not through Open, because the listener on OnEndDrawn has to be in
// place before Populate starts the drawing.
TEST_F(ResultsViewTest, TheErrorFormAlertsAndItsOkGoesBackLeavingNoHandler) {
    // Handler counts are compared with a baseline, since other parts of the app may listen to the
    // same event.
    const std::size_t alertHandlers = UIEvents::OnAlertOk.size();
    // One loading request is opened first, so the zero checked below shows that the error form
    // takes the loading screen away and not that it was never there.
    UIEvents::Trigger_ShowLoading();
    int drawn = 0;
    views->OpenView(VType::MATCH_RESULT, true, true);
    auto* view = dynamic_cast<ResultsView*>(views->GetView(VType::MATCH_RESULT));
    ASSERT_NE(view, nullptr);
    engine::Subscriptions heard;
    heard.Add(view->OnEndDrawn, [&] { ++drawn; });
    // The match is an empty std::any: with the error flag set, the view has to draw without
    // looking at it.
    view->Populate({std::any(), std::any(false), std::any(true)});
    ASSERT_TRUE(runtime.RunUntil([&] { return view->EndDrawn(); }, 10));
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(Loading(), 0);
    EXPECT_EQ(MatchResultsSent(), 0u);
    ASSERT_EQ(pops->currentType(), PType::ALERT);
    EXPECT_TRUE(pops->current()->useForceClose);
    // The view listens for the alert's OK only while its alert is up: one handler more now, back
    // to the baseline once OK has been pressed.
    EXPECT_EQ(UIEvents::OnAlertOk.size(), alertHandlers + 1);
    ASSERT_TRUE(driver.Press("UIRoot/DeployArea/Popups/AlertPopup/Panel/OkButton"));
    runtime.RunFrames(2);
    EXPECT_EQ(UIEvents::OnAlertOk.size(), alertHandlers);
}

// A handler left behind would act on the OK of some later, unrelated alert. Two ways to lose the
// alert without a press are covered: it is closed by force, or it is refused and does not open at
// all.
TEST_F(ResultsViewTest, AnAlertDroppedOrRefusedLeavesNoOkHandler) {
    const std::size_t alertHandlers = UIEvents::OnAlertOk.size();
    ASSERT_NE(Open({std::any(), std::any(false), std::any(true)}), nullptr);
    ASSERT_EQ(UIEvents::OnAlertOk.size(), alertHandlers + 1);
    // The first alert is gone by force before the second open, so the refused case starts from the
    // baseline count.
    pops->ForceClose();
    EXPECT_EQ(UIEvents::OnAlertOk.size(), alertHandlers);
    root->SetNoNetworkShown(true);  // the popups refuse under the no-network alert
    ASSERT_NE(Open({std::any(), std::any(false), std::any(true)}), nullptr);
    EXPECT_EQ(UIEvents::OnAlertOk.size(), alertHandlers);
    root->SetNoNetworkShown(false);
}

// Whoever waits for the end of drawing would hang if the view closed without reporting it. Open
// checks EndDrawn in both rounds, and the checks below add that loading ends and no event is sent.
TEST_F(ResultsViewTest, OfflineTheViewClosesAndStillEndsItsDrawingInBothForms) {
    for (bool errorForm : {false, true}) {
        SCOPED_TRACE(errorForm ? "error form" : "plain");
        engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
        // The checker is reset after each change of reachability, so that the view meets the new
        // state and not one found earlier.
        checker->ResetConnectionStatus();
        UIEvents::Trigger_ShowLoading();
        PopulateArgs args{std::any(Match()), std::any(false)};
        // This builds a third std::any holding true, which turns the same arguments into the error
        // form even though a match is present.
        if (errorForm) args.emplace_back(true);
        ResultsView* view = Open(args);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(Loading(), 0);
        EXPECT_NE(views->currentType(), VType::MATCH_RESULT);
        EXPECT_EQ(MatchResultsSent(), 0u);
        // The connection is brought back and given frames to settle, so the next round again
        // starts online.
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        checker->ResetConnectionStatus();
        runtime.RunFrames(2);
    }
}

TEST_F(ResultsViewTest, AMedalRefusalAlertsOverTheDrawnView) {
    // The match is finished but the own player's result is empty, so the medal panel can't be set
    // up. The rest is still drawn: the result stays the current view with the alert above it.
    ResultsView* view = Open({std::any(Match("E", "F", "")), std::any(false)});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(views->currentType(), VType::MATCH_RESULT);
    EXPECT_EQ(pops->currentType(), PType::ALERT);
}

// Each row opens a result with a ZB win and counts the calls to show an ad, then draws the same
// result again to see that one reported end earns one ad at most.
TEST_F(ResultsViewTest, TheVideoAdGoesByTheWinsAndTheEmailAtMostOncePerEnd) {
    struct Row {
        const char* email;
        int won;
        bool ad;
    };
    // Without an e-mail the rows fit an ad on an even number of wins: 3 gives none, 4 gives one.
    // With an e-mail they fit multiples of five: 0, 5 and 10 give one, 4 does not.
    for (const Row& row : {Row{"", 3, false}, Row{"", 4, true}, Row{"me@example.com", 0, true},
                           Row{"me@example.com", 5, true}, Row{"me@example.com", 10, true}, Row{"me@example.com", 4, false}}) {
        SCOPED_TRACE(std::string(row.email) + " " + std::to_string(row.won));
        services::AdServiceStand* ads = ArmAds(row.email);
        Stats stats;
        stats.noFtdMatchesZB = 20;
        stats.noFtdWonMatchesZB = row.won;
        hub->SetStats(stats);
        ResultsView* view = Open({std::any(Match()), std::any(false)});
        ASSERT_NE(view, nullptr);
        // The ad is asked for some frames after the view has drawn, so the count is read only
        // after a few more.
        runtime.RunFrames(3);
        EXPECT_EQ(ads->CallsTo("Show").size(), row.ad ? 1u : 0u);
        if (row.ad) {
            // Drawn again before the next reported end: no second ad.
            ads->ClearCalls();
            view->FastInit();
            runtime.RunFrames(3);
            EXPECT_EQ(ads->CallsTo("Show").size(), 0u);
        }
    }
}

// Two popups are due at once, and the view chains them: the starter pack waits on the close of the
// level-up. Both take the place of the ad that 40 wins without an e-mail would otherwise earn.
TEST_F(ResultsViewTest, ALevelUpAndAMilestoneOpenTheLevelUpThenTheStarterPackWhenItClosesAndNoAd) {
    services::AdServiceStand* ads = ArmAds("");
    LevelAndMilestoneDue();
    // The popup outlives the result view's use of it, so its listener count is taken before and
    // compared after to show that the chaining listener is gone.
    const std::size_t closeHandlers = pops->GetPopup(PType::LEVELUP)->OnClose.size();
    ResultsView* view = Open({std::any(Match()), std::any(false)});
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(pops->currentType(), PType::LEVELUP);
    ASSERT_TRUE(driver.Press("UIRoot/DeployArea/Popups/LevelUpPopUp/Panel/ConfirmButton"));
    runtime.RunFrames(2);
    EXPECT_EQ(pops->currentType(), PType::STARTER_PACK);
    EXPECT_EQ(pops->GetPopup(PType::LEVELUP)->OnClose.size(), closeHandlers);
    EXPECT_FALSE(view->animPanelRV->Anim);
    // The milestone is written to local data when its step is taken, which the next tests also use
    // as the sign that the step ran.
    EXPECT_EQ(hub->localDataManager->GetStarterPackMilestone(), "AMATEUR");
    runtime.RunFrames(3);
    EXPECT_TRUE(ads->CallsTo("Show").empty());
}

// A forced close is not the player's close, so the chain has to end there. A listener left on the
// popup would open this starter pack at the next level-up that closes.
TEST_F(ResultsViewTest, ADroppedLevelUpLeavesNoCloseListenerAndOpensNoStarterPackLater) {
    LevelAndMilestoneDue();
    PopUp* levelUp = pops->GetPopup(PType::LEVELUP);
    const std::size_t closeHandlers = levelUp->OnClose.size();
    ASSERT_NE(Open({std::any(Match()), std::any(false)}), nullptr);
    ASSERT_EQ(pops->currentType(), PType::LEVELUP);
    ASSERT_EQ(levelUp->OnClose.size(), closeHandlers + 1);
    pops->ForceClose();
    EXPECT_EQ(levelUp->OnClose.size(), closeHandlers);
    // The event is raised by hand to stand for a later close of the same popup; with the listener
    // gone nothing follows it.
    levelUp->OnClose();
    EXPECT_NE(pops->currentType(), PType::STARTER_PACK);
}

// When the level-up can't open, no close will ever come to continue the chain. The view goes on to
// the starter pack step directly: the milestone is stored although no popup shows, and the ad is
// still left out.
TEST_F(ResultsViewTest, ARefusedLevelUpLeavesNoCloseListenerAndTakesTheStarterPackStepAtOnce) {
    services::AdServiceStand* ads = ArmAds("");
    LevelAndMilestoneDue();
    const std::size_t closeHandlers = pops->GetPopup(PType::LEVELUP)->OnClose.size();
    // Under the no-network alert no popup opens.
    root->SetNoNetworkShown(true);
    ResultsView* view = Open({std::any(Match()), std::any(false)});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(pops->GetPopup(PType::LEVELUP)->OnClose.size(), closeHandlers);
    EXPECT_EQ(hub->localDataManager->GetStarterPackMilestone(), "AMATEUR");
    EXPECT_NE(pops->currentType(), PType::LEVELUP);
    runtime.RunFrames(3);
    EXPECT_TRUE(ads->CallsTo("Show").empty());
    root->SetNoNetworkShown(false);
}

TEST_F(ResultsViewTest, WhatTheMatchLacksIsLeftEmptyAndTheAdRuleLogsWhatItMisses) {
    // The own player missing and a date not in ISO form: no score, no result, no play date.
    MatchEndData match = Match();
    // This removes the own player, so the one remaining player is the bot, whose score and result
    // must not be taken for the player's.
    match.players->erase(match.players->begin());
    match.updated = "05/03/2021 18:02";
    ASSERT_NE(Open({std::any(match), std::any(false)}), nullptr);
    ASSERT_EQ(MatchResultsSent(), 1u);
    const AnalyticsProperties& p = manager->analytics->sentPropertiesEvents().back().properties;
    EXPECT_EQ(std::get<std::string>(p.at("score")), "");
    // Missing values are left out in two ways: the score and the play date are sent as empty
    // strings, while the result key is absent altogether.
    EXPECT_EQ(p.count("result"), 0u);
    EXPECT_EQ(std::get<std::string>(p.at("playDate")), "");

    // The error form with the mediation on: the rule finds no match record and says so, no ad.
    services::AdServiceStand* ads = ArmAds("");
    // The capture starts after the ads are armed, so lines logged while the mediador is set up do
    // not count.
    engine::LogCapture logs;
    ASSERT_NE(Open({std::any(), std::any(false), std::any(true)}), nullptr);
    runtime.RunFrames(3);
    EXPECT_EQ(logs.Count(ResultsView::kNoPlayerDataLine), 1u);
    EXPECT_TRUE(ads->CallsTo("Show").empty());
    pops->ForceClose();
    // Without ad settings the rule does not run at all.
    hub->GetPlayerData().ad.reset();
    // Without this the line from the open before would still be counted and the zero below could
    // not hold.
    logs.Clear();
    ASSERT_NE(Open({std::any(), std::any(false), std::any(true)}), nullptr);
    runtime.RunFrames(3);
    EXPECT_EQ(logs.Count(ResultsView::kNoPlayerDataLine), 0u);
}

// A ZB win that would earn an ad, but no statistics were ever loaded: the rule says so and
// shows nothing.
TEST_F(ResultsViewTest, WithoutPlayerStatsTheAdRuleLogsItsErrorLineAndShowsNoAd) {
    // This is the precondition of the test: the statistics stay null until something sets them, so
    // the fixture must not load any during SetUp.
    ASSERT_EQ(hub->PlayerStats(), nullptr);
    services::AdServiceStand* ads = ArmAds("");
    engine::LogCapture logs;
    ASSERT_NE(Open({std::any(Match()), std::any(false)}), nullptr);
    runtime.RunFrames(3);
    EXPECT_EQ(logs.Count(std::string(ResultsView::kNoPlayerDataLine) + "no player stats"), 1u);
    EXPECT_TRUE(ads->CallsTo("Show").empty());
    // Missing statistics stop only the ad rule; the event about the match has gone out all the
    // same.
    EXPECT_EQ(MatchResultsSent(), 1u);
}

// The view keeps a list of flying items and has to cope with entries that are already destroyed,
// as well as with the hidden event of a view other than itself.
TEST_F(ResultsViewTest, AnyHiddenViewStopsTheAnimationsAndDestroysTheItemsStillThere) {
    ResultsView* view = Open({std::any(Match()), std::any(false)});
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->medalPanelRV->animating());
    ASSERT_TRUE(view->animPanelRV->Anim);
    engine::GameObject* flying = engine::GameObject::Create("Coin");
    // One item carries the AnimItem component and stays alive, the other is a bare object that is
    // destroyed after it was listed.
    flying->AddComponent<AnimItem>();
    engine::GameObject* gone = engine::GameObject::Create("Bill");
    view->UpdateAnimList(flying);
    view->UpdateAnimList(gone);
    engine::Object::DestroyImmediate(gone);
    // The Ref tells whether the object still exists after the handler ran; the raw pointer would
    // be left dangling and could not be asked.
    engine::Ref<engine::GameObject> kept(flying);
    UIEvents::Trigger_ViewHidden(VType::LAYOUT_WALLET);  // another view's: the handler runs all the same
    // The frames give a delayed destruction the time to take place before the reference is tested.
    runtime.RunFrames(2);
    EXPECT_FALSE(kept);
    EXPECT_TRUE(view->itemList.empty());
    EXPECT_FALSE(view->medalPanelRV->animating());
    EXPECT_FALSE(view->animPanelRV->Anim);
}

// The unsubscribe event must take away the view's own listeners. The medal still animating after a
// hidden event is the proof, because a live handler would have stopped it.
TEST_F(ResultsViewTest, AfterTheMassUnsubscribeTheViewNoLongerHearsAHiddenViewOrItsBackButton) {
    // Opened from the games page, the back button is in use and has exactly the one listener whose
    // removal is checked.
    ResultsView* view = Open({std::any(Match()), std::any(true)});
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->medalPanelRV->animating());
    ASSERT_EQ(view->backButton->onClick.listenerCount(), 1u);
    EventsManager::Trigger_Unsuscribe();
    EXPECT_EQ(view->backButton->onClick.listenerCount(), 0u);
    // The panels drop only their own subscription: their buttons keep one listener each.
    EXPECT_EQ(view->buttonsPanelRV->nextButton->onClick.listenerCount(), 1u);
    EXPECT_EQ(view->infoPanelRV->copyMatchIDButton->onClick.listenerCount(), 1u);
    UIEvents::Trigger_ViewHidden(VType::LAYOUT_WALLET);
    EXPECT_TRUE(view->medalPanelRV->animating());
}

TEST_F(ResultsViewTest, TheFirstWinPopupOpensAfterItsWaitWithItsThreeTexts) {
    ResultsView* view = Open({std::any(Match()), std::any(false)});
    ASSERT_NE(view, nullptr);
    // The coroutine is started directly, with the view as its owner, so the popup is tested
    // without the conditions that lead to it.
    manager->StartCoroutine(view->ShowFirstWinPopUp(), engine::Ref<engine::Object>(view));
    // The two runs put the wait between 0.2 and 0.4 seconds: nothing after the first, the popup
    // after the second.
    runtime.RunFor(0.2);
    EXPECT_NE(pops->currentType(), PType::FIRST_WIN);
    runtime.RunFor(0.2);
    ASSERT_EQ(pops->currentType(), PType::FIRST_WIN);
    auto* popup = dynamic_cast<PlaceholderPopup*>(pops->current());
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->populated.size(), 1u);
    std::vector<std::string> texts;
    // any_cast throws when the stored type is not exactly std::string, so the loop checks the type
    // of each argument as well as its text.
    for (const std::any& arg : popup->populated.back()) texts.push_back(std::any_cast<std::string>(arg));
    EXPECT_THAT(texts, ElementsAre(Text("#TUTORIAL_X005_CONGRATULATION", true), Text("#TUTORIAL_X005_FIRST_MATCH_WIN"),
                                   Text("#TUTORIAL_X005_CONTINUE", true)));
}

// ---- the buttons

TEST_F(ResultsViewTest, TheButtonsFollowTheLayoutTable) {
    struct Row {
        const char* type;
        bool chl;
        float height;
        bool three, challenge, next;
    };
    // The challenge flag matters only for type "R": without it three buttons share the taller
    // panel, with it the challenge pair replaces them. Type "F" shows the next button either way.
    for (const Row& row : {Row{"R", false, 407, true, false, false}, Row{"R", true, 203, false, true, false},
                           Row{"F", false, 203, false, false, true}, Row{"F", true, 203, false, false, true}}) {
        SCOPED_TRACE(std::string(row.type) + (row.chl ? " chl" : ""));
        MatchEndData match = Match("E", row.type);
        match.chl = row.chl;
        // Opening from the games page keeps the wait for the video upload out of this test, since
        // that wait changes the replay buttons.
        ResultsView* view = Open({std::any(match), std::any(true)});
        ASSERT_NE(view, nullptr);
        ButtonsPanelRV* panel = view->buttonsPanelRV.Get();
        EXPECT_EQ(panel->rectTransform->sizeDelta().y, row.height);
        EXPECT_EQ(panel->playAgainButton->gameObject()->activeSelf(), row.three);
        EXPECT_EQ(panel->homeButton->gameObject()->activeSelf(), row.three);
        EXPECT_EQ(panel->challengeReplayButton->gameObject()->activeSelf(), row.challenge);
        EXPECT_EQ(panel->nextButton->gameObject()->activeSelf(), row.next);
    }
    // The view is fetched again because the one in the loop is out of scope. The last row shows
    // only the next button, yet the labels of the hidden ones hold their texts too.
    ButtonsPanelRV* panel = dynamic_cast<ResultsView*>(views->GetView(VType::MATCH_RESULT))->buttonsPanelRV.Get();
    EXPECT_EQ(panel->m_playAgain->text(), Text("#POP_GAME_RESULT_PLAY_AGAIN_BUTTON_TEXT"));
    EXPECT_EQ(panel->m_replay->text(), Text("#POP_GAME_RESULT_WATCH_REPLAY_BUTTON_TEXT", true));
    EXPECT_EQ(panel->m_replayChallenge->text(), Text("#POP_GAME_RESULT_WATCH_REPLAY_BUTTON_TEXT", true));
    EXPECT_EQ(panel->m_smallHome->text(), Text("#NEXT"));
    EXPECT_EQ(panel->m_homeChallenge->text(), Text("#NEXT"));
    EXPECT_EQ(panel->m_next->text(), Text("#NEXT"));
}

TEST_F(ResultsViewTest, WhileTheVideoUploadsReplayIsOffAndSpinsUntilSentAndAHiddenViewStopsIt) {
    // The flag has to be up before the view opens, because the panel decides at set-up whether it
    // must wait for the video.
    hub->isSendingVideo = true;
    ResultsView* view = Open({std::any(Match("E", "R")), std::any(false)});
    ASSERT_NE(view, nullptr);
    ButtonsPanelRV* panel = view->buttonsPanelRV.Get();
    EXPECT_FALSE(panel->replayButton->interactable());
    EXPECT_TRUE(panel->spinning());
    runtime.RunFor(0.3);
    EXPECT_NE(panel->replayAngle(), 0.0f);
    // The flag is cleared and the handler called with no frame between them, so the end of the
    // spin is the work of Hidden and not of a wait that noticed the upload was over.
    hub->isSendingVideo = false;
    view->Hidden(VType::NONE);
    EXPECT_FALSE(panel->spinning());
    EXPECT_FALSE(panel->waitingForVideo());
    // From the games page no wait at all; the buttons' state is left as it is.
    view = Open({std::any(Match("E", "R")), std::any(true)});
    EXPECT_FALSE(view->buttonsPanelRV->spinning());
    EXPECT_FALSE(view->buttonsPanelRV->waitingForVideo());
    EXPECT_TRUE(view->buttonsPanelRV->replayIcon->activeSelf());
}

// The next button chooses among three pages. The games page wins over the ranking: the first row
// has the same 5 matches as the second but goes to page 0 and not to 3.
TEST_F(ResultsViewTest, NextGoesToTheGamesPageTheLeagueOrThePlayPage) {
    struct Row {
        const char* name;
        bool fromGames;
        int played;  // of totalMatches 5
        int page;
    };
    ConfigData config = hub->GetConfig();
    config.setup.rankingConf = RankingConf{5};
    hub->SetConfig(config);
    // The vector is declared before the subscriptions that capture it, so it is destroyed after
    // them.
    std::vector<int> pages;
    engine::Subscriptions heard;
    heard.Add(UIEvents::OnGoLayout, [&](int page) { pages.push_back(page); });
    for (const Row& row : {Row{"games page", true, 5, 0}, Row{"ranking reached", false, 5, 3}, Row{"else", false, 4, 1}}) {
        SCOPED_TRACE(row.name);
        Stats stats;
        stats.noFtdMatchesZB = row.played;
        hub->SetStats(stats);
        // The pages are cleared after the round's setup, so page changes from the round before do
        // not count.
        pages.clear();
        Open({std::any(Match()), std::any(row.fromGames)});
        ASSERT_TRUE(driver.Press(std::string(kView) + "/ButtonsPanelRV/NextButton"));
        // The shell shows itself first (on the play page), then the page chosen.
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(pages.back(), row.page);
        EXPECT_NE(views->currentType(), VType::MATCH_RESULT);
    }
}

TEST_F(ResultsViewTest, TheRatingMarkerIsWrittenExactlyWhereItsConditionsHold) {
    struct Row {
        const char* name;
        bool deposit;
        int ftdWonEUR, ftdTourns, noFtdZB;
        const char* type;
        const char* result;
        bool written;
    };
    // With a deposit, two EUR wins ask for a EUR win now, and the tournaments do not make up for a
    // draw or a ZB match. With fewer wins two tournaments are enough, even after a ZB draw.
    // Without a deposit it takes more than 5 ZB matches and a ZB win.
    for (const Row& row : {Row{"deposit, 2 wins, EUR win", true, 2, 0, 0, "R", "W", true},
                           Row{"deposit, 2 wins, EUR draw", true, 2, 5, 0, "R", "D", false},
                           Row{"deposit, 2 wins, ZB win", true, 2, 5, 0, "F", "W", false},
                           Row{"deposit, 2 tournaments", true, 1, 2, 0, "F", "D", true},
                           Row{"deposit, 1 tournament", true, 1, 1, 0, "R", "W", false},
                           Row{"no deposit, 6 ZB, ZB win", false, 0, 0, 6, "F", "W", true},
                           Row{"no deposit, 5 ZB", false, 0, 0, 5, "F", "W", false},
                           Row{"no deposit, 6 ZB, EUR", false, 0, 0, 6, "R", "W", false}}) {
        SCOPED_TRACE(row.name);
        // The pointer is to the item the storage keeps in memory, so the press below changes this
        // same object. The marker is reset there and saved at once, which puts the file back to
        // false for each row as well.
        auto* marker = hub->localDataManager->storage().GetStorageItemByID<RatingShowDate>("RatingShowDate");
        ASSERT_NE(marker, nullptr);
        marker->show = false;
        ASSERT_TRUE(hub->localDataManager->storage().SaveStorageItemByID("RatingShowDate"));
        hub->GetPlayerData().depositDone = row.deposit;
        Stats stats;
        stats.ftdWonMatchesEUR = row.ftdWonEUR;
        stats.ftdTournsEUR = row.ftdTourns;
        stats.noFtdMatchesZB = row.noFtdZB;
        hub->SetStats(stats);
        MatchEndData match = Match("E", row.type);
        // The outcome is set here because Match fixes this field at "W"; the own player's result
        // stays "W" even in the drawn rows.
        match.result = row.result;
        match.chl = true;  // one home button for both types
        Open({std::any(match), std::any(false)});
        // With the challenge flag set, type "R" leaves through the challenge layout's home button
        // and type "F" through the next button, as in the layout table.
        const char* button = std::string(row.type) == "R" ? "/ButtonsPanelRV/ChallengeHomeButton" : "/ButtonsPanelRV/NextButton";
        ASSERT_TRUE(driver.Press(std::string(kView) + button));
        EXPECT_EQ(marker->show, row.written);
        // The file is read back on its own, since the object in memory would also show a change
        // that was never saved.
        const auto stored = StorageUtilities::LoadCacheFile<RatingShowDate>("RatingShowDate");
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->show, row.written);
        if (row.written) {
            EXPECT_FALSE(stored->date.empty());
        }
    }
}

// The play gate and the pages the buttons lead to: the matchmaking view and the play page are
// recording stand-ins, so the tests read what they were given, not what they do next.
class ResultButtonsTest : public ResultsViewTest {
protected:
    // The templates have to be replaced before the base SetUp builds the app from them; the
    // validator comes after it, because it needs the manager that SetUp creates.
    void SetUp() override {
        app.OverrideTemplate(std::string(RecordingMatchingViewTemplate.name), RecordingMatchingViewTemplate.build);
        app.OverrideTemplate(std::string(RecordingLayoutPlayTemplate.name), RecordingLayoutPlayTemplate.build);
        ResultsViewTest::SetUp();
        manager->validator = std::make_unique<Validator>(manager.get());
    }
    // A registered adult with this real balance, saved cards and deposit options.
    void Wallet(float real, std::vector<std::string> cards = {}, std::vector<WalletData::Payments> payments = {}) {
        // The player is changed in place through the reference. Against the 10 EUR bet of Match, a
        // balance of 0 without cards is sent to the wallet prompt, 50 passes, and 3 with a saved
        // card and a deposit option gets the one-click offer.
        PlayerData& player = hub->GetPlayerData();
        player.birthDate = "05/31/2000 00:00:00";
        player.cards = std::move(cards);
        PlayerBalance balance;
        balance.real = real;
        hub->SetPlayerBalance(balance, hub->GetPlayerData(), false);
        hub->SetWalletData(WalletData{std::move(payments), {}, 0}, false);
        hub->SetRefreshToken("refresh-1");
    }
    void Orientation(ORIENTATION orientation) { manager->Settings().GetValue().GameOrientation = orientation; }
    PlaceholderView* Shown(VType type) const {
        return views->currentType() == type ? dynamic_cast<PlaceholderView*>(views->current()) : nullptr;
    }
    bool Press(const char* button) { return driver.Press(std::string(kView) + "/ButtonsPanelRV/" + button); }
};

TEST_F(ResultButtonsTest, PlayAgainPassesTheGateToMatchingWithTheBetAndARefusalKeepsTheResult) {
    // The balance is below the stake of 10, so the first press is refused. The result stays open
    // under the prompt, but its animation has already been stopped.
    Wallet(0);
    ResultsView* view = Open({std::any(Match("E", "R")), std::any(false)});
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->animPanelRV->Anim);
    ASSERT_TRUE(Press("PlayAgainButton"));
    EXPECT_EQ(views->currentType(), VType::MATCH_RESULT);
    EXPECT_EQ(pops->currentType(), PType::CONFIRM);  // the gate's own wallet prompt
    EXPECT_FALSE(view->animPanelRV->Anim);
    pops->ForceClose();

    // The view is not opened again: the same button now passes, which shows that the gate looks at
    // the balance at the time of the press.
    Wallet(50);
    ASSERT_TRUE(Press("PlayAgainButton"));
    PlaceholderView* matching = Shown(VType::MATCHING);
    ASSERT_NE(matching, nullptr);
    ASSERT_EQ(matching->populated.size(), 1u);
    // The matching view reads its arguments by position: bet id, stake, total, currency,
    // games-page flag, title and the shared match mode record. The casts also pin the types, since
    // a double in place of a float would throw.
    const PopulateArgs& args = matching->populated.back();
    ASSERT_EQ(args.size(), 7u);
    EXPECT_EQ(std::any_cast<std::string>(args[0]), "bet-1");
    EXPECT_EQ(std::any_cast<float>(args[1]), 10.0f);
    EXPECT_EQ(std::any_cast<float>(args[2]), 18.0f);
    EXPECT_EQ(std::any_cast<std::string>(args[3]), "EUR");
    EXPECT_FALSE(std::any_cast<bool>(args[4]));
    const auto title = std::any_cast<std::vector<Localization>>(args[5]);
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].name, "Quick <b>match");
    const auto record = std::any_cast<std::shared_ptr<MatchModeData>>(args[6]);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->id, "bet-1");
}

TEST_F(ResultButtonsTest, TheOneClickContinuationOpensMatchingWithTheGamesFlagFifthAndLeavesTheWaves) {
    WalletData::Payments option;
    option.id = "pack-20";
    option.amount = 20;
    // The waves as they were when the result was left for the matchmaking view (heard before the
    // view's own handler, which stops them, since every open as new subscribes the view again).
    std::optional<bool> wavesWhenLeft;
    engine::Subscriptions heard;
    heard.Add(UIEvents::OnViewHidden, [&](VType type) {
        // The look-up is made only when the result view itself is hidden, so other views leave the
        // optional empty or as it was.
        if (auto* result = type == VType::MATCH_RESULT ? dynamic_cast<ResultsView*>(views->GetView(type)) : nullptr)
            wavesWhenLeft = result->animPanelRV->Anim;
    });
    for (bool fromGames : {false, true}) {
        SCOPED_TRACE(fromGames ? "from the games page" : "after a game");
        // The balance of 3 is short of the stake of 10, and the 20 of the option would cover it,
        // so the gate offers the one-click deposit instead of the wallet.
        Wallet(3, {"4242"}, {option});
        ResultsView* view = Open({std::any(Match("E", "R")), std::any(fromGames)});
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(Press("PlayAgainButton"));
        ASSERT_EQ(pops->currentType(), PType::ONECLICK);
        EXPECT_EQ(views->currentType(), VType::MATCH_RESULT);
        // The waves run again by the time the deposit went through; the continuation leaves them.
        view->animPanelRV->Anim = true;
        auto* offer = dynamic_cast<ActionPlaceholderPopup*>(pops->current());
        ASSERT_NE(offer, nullptr);
        // The optional is emptied just before the action, so the value read next comes from this
        // round. Comparing with an optional true also fails when the event was not heard at all.
        wavesWhenLeft.reset();
        offer->RunAction();
        EXPECT_EQ(wavesWhenLeft, std::optional<bool>(true));
        PlaceholderView* matching = Shown(VType::MATCHING);
        ASSERT_NE(matching, nullptr);
        ASSERT_FALSE(matching->populated.empty());
        const PopulateArgs& args = matching->populated.back();
        ASSERT_EQ(args.size(), 7u);
        EXPECT_EQ(std::any_cast<std::string>(args[0]), "bet-1");
        EXPECT_EQ(std::any_cast<bool>(args[4]), fromGames);
        // The gate must not go on believing that an offer is open, or a later press on play again
        // could be held back.
        EXPECT_FALSE(manager->validator->promptPending());
        pops->ForceClose();
    }
}

TEST_F(ResultButtonsTest, ReplayOpensByTheStatusAndTheGameOrientation) {
    struct Row {
        const char* status;
        ORIENTATION orientation;
        bool ownListed;
        VType opened;  // NONE: nothing opens
    };
    // A finished match opens the two-player replay in the view of the other orientation, in either
    // letter case of "E". An unfinished one opens the simple replay in the game's own orientation.
    // Without the own player in the list nothing opens.
    for (const Row& row : {Row{"E", ORIENTATION::LANDSCAPE, true, VType::REPLAY_PORTRAIT},
                           Row{"e", ORIENTATION::PORTRAIT, true, VType::REPLAY_LANDSCAPE},
                           Row{"W", ORIENTATION::LANDSCAPE, true, VType::SIMPLE_REPLAY_LANDSCAPE},
                           Row{"M", ORIENTATION::PORTRAIT, true, VType::SIMPLE_REPLAY_PORTRAIT},
                           Row{"W", ORIENTATION::PORTRAIT, false, VType::NONE}}) {
        SCOPED_TRACE(std::string(row.status) + (row.orientation == ORIENTATION::LANDSCAPE ? " landscape" : " portrait") +
                     (row.ownListed ? "" : ", own player missing"));
        Orientation(row.orientation);
        MatchEndData match = Match(row.status, "R");
        match.players->front().video = "https://cdn.example/own.mp4";
        match.players->back().video = "https://cdn.example/bot.mp4";
        // Both videos are set before the own player is removed, so the last row still has the
        // bot's video and shows that it is not played in place of the player's.
        if (!row.ownListed) match.players->erase(match.players->begin());
        ResultsView* view = Open({std::any(match), std::any(false)});
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->buttonsPanelRV->replayButton->interactable());
        ASSERT_TRUE(Press("ReplayButton"));
        if (row.opened == VType::NONE) {
            EXPECT_EQ(views->currentType(), VType::MATCH_RESULT);
            continue;
        }
        PlaceholderView* replay = Shown(row.opened);
        ASSERT_NE(replay, nullptr);
        ASSERT_FALSE(replay->populated.empty());
        const PopulateArgs& args = replay->populated.back();
        ASSERT_EQ(args.size(), 1u);
        // The two kinds of replay get different arguments: the whole player list for a finished
        // match, and just the own video's address in a list of strings otherwise.
        if (Upper(row.status) == "E") {
            const auto players = std::any_cast<std::vector<Player>>(args[0]);
            ASSERT_EQ(players.size(), 2u);
            EXPECT_EQ(players[1].video, "https://cdn.example/bot.mp4");
        } else {
            EXPECT_THAT(std::any_cast<std::vector<std::string>>(args[0]), ElementsAre("https://cdn.example/own.mp4"));
        }
        EXPECT_FALSE(view->animPanelRV->Anim);
    }
}

// Both replay buttons follow the upload, also the one that the challenge layout hides. The hub's
// own call ends the wait, and the icon must come to rest at exactly 0 and not at the angle it had
// reached.
TEST_F(ResultButtonsTest, TheReplayButtonsTurnOnWhenTheUploadIsSentAndTheIconComesToRest) {
    hub->isSendingVideo = true;
    MatchEndData match = Match("E", "R");
    match.chl = true;
    ResultsView* view = Open({std::any(match), std::any(false)});
    ASSERT_NE(view, nullptr);
    ButtonsPanelRV* panel = view->buttonsPanelRV.Get();
    runtime.RunFor(0.5);
    EXPECT_FALSE(panel->challengeReplayButton->interactable());
    EXPECT_FALSE(panel->replayButton->interactable());
    EXPECT_TRUE(panel->spinning());
    EXPECT_TRUE(panel->waitingForVideo());
    hub->ClearSendingVideo();
    runtime.RunFor(0.2);
    EXPECT_TRUE(panel->challengeReplayButton->interactable());
    EXPECT_TRUE(panel->replayButton->interactable());
    EXPECT_FALSE(panel->spinning());
    EXPECT_FALSE(panel->waitingForVideo());
    EXPECT_EQ(panel->replayAngle(), 0.0f);
}

// A turn is 20 steps of 0.05 s, so one second. The angle follows a curve that is slow at both
// ends, and the test checks its start, its top and the first step of the next turn.
TEST_F(ResultButtonsTest, TheSpinnerStepsEveryTwentiethOfASecondAlongASmoothTurnAndStartsOver) {
    hub->isSendingVideo = true;
    ResultsView* view = Open({std::any(Match("E", "R")), std::any(false)});
    ASSERT_NE(view, nullptr);
    ButtonsPanelRV* panel = view->buttonsPanelRV.Get();
    // At t = 0.05 this gives about 2.61 degrees, at 0.5 exactly 180 and at 0.95 about 357.39.
    const auto smooth = [](float t) { return 360.0f * t * t * (3 - 2 * t); };
    // The icon's angles, each time it turns, over a little more than one turn.
    std::vector<float> angles{panel->replayAngle()};
    // An angle is kept only when it differs from the last one, so frames between two steps add
    // nothing and the list holds one entry for each step.
    for (int frame = 0; frame < 90; ++frame) {
        runtime.RunFrames(1);
        if (panel->replayAngle() != angles.back()) angles.push_back(panel->replayAngle());
    }
    ASSERT_GE(angles.size(), 24u);
    EXPECT_LE(angles.size(), 32u);  // 1.5 s in steps of 0.05 s
    // The first five entries should be near 0, 2.61, 10.08, 21.87 and 37.44 degrees.
    for (int step = 0; step < 5; ++step) EXPECT_NEAR(angles[step], smooth(0.05f * step), 0.01f) << step;
    // Near the full turn (360 reads back as 0, and the summed steps may pass 1 just before it),
    // then over again from the first step.
    const auto top = std::max_element(angles.begin(), angles.end());
    EXPECT_GE(*top, smooth(0.95f) - 0.05f);
    auto next = top + 1;
    // The entry after the top may be the full turn itself, read back as 0. It is skipped, so that
    // the comparison below meets the first real step, about 2.61 degrees.
    if (next != angles.end() && std::abs(*next) < 0.05f) ++next;
    ASSERT_NE(next, angles.end());
    EXPECT_NEAR(*next, smooth(0.05f), 0.05f);
}

TEST_F(ResultButtonsTest, ANewSetUpEndsTheEarlierResultsVideoWait) {
    hub->isSendingVideo = true;
    ResultsView* view = Open({std::any(Match("E", "R")), std::any(false)});
    ASSERT_NE(view, nullptr);
    ButtonsPanelRV* panel = view->buttonsPanelRV.Get();
    ASSERT_TRUE(panel->waitingForVideo());
    // The same panel shows another result from the games page, which leaves the buttons as they are.
    panel->SetUp(Match("E", "R"), true);
    EXPECT_FALSE(panel->waitingForVideo());
    EXPECT_FALSE(panel->spinning());
    hub->ClearSendingVideo();
    runtime.RunFrames(5);
    // Had the first wait survived, the end of the upload would have turned this button on for a
    // result that did not ask for it.
    EXPECT_FALSE(panel->replayButton->interactable());
}

TEST_F(ResultButtonsTest, NextOnThePlayPageDrawsThatPageAgain) {
    Open({std::any(Match()), std::any(false)});
    // The play page is looked up after the result has opened, and its count is taken just before
    // the press, because earlier visits may have drawn it already.
    auto* page = dynamic_cast<RecordingLayoutPlay*>(views->GetView(VType::LAYOUT_PLAY));
    ASSERT_NE(page, nullptr);
    const int before = page->fastInitCount;
    ASSERT_TRUE(Press("NextButton"));
    EXPECT_EQ(page->fastInitCount, before + 1);
}

// ---- the info panel

TEST_F(ResultsViewTest, TheInfoPanelWritesTheFeeByTheBetTypeInTheCurrentCulture) {
    struct Row {
        const char* type;
        float amount;
        const char* culture;
        const char* title;
        const char* fee;
    };
    // One view is enough for all rows: SetUp is called on its panel directly and rewrites the
    // texts each time.
    ResultsView* view = Open({std::any(Match()), std::any(false)});
    ASSERT_NE(view, nullptr);
    InfoPanelRV* info = view->infoPanelRV.Get();
    // The culture is shared by everything that formats numbers, so it is kept here and put back at
    // the end. The loop uses only EXPECT checks, which do not leave the test before that.
    const base::Culture before = base::Culture::Current();
    // A whole EUR amount has no decimals and a broken one has two, so 10 gives "10€" and 2.5 gives
    // "2.50€". ZB amounts are grouped the way the culture does it. An unknown type leaves the
    // title and the fee empty.
    for (const Row& row : {Row{"R", 10, "en_US", "Quick <b>match", "10€"}, Row{"r", 2.5f, "en_US", "Quick <b>match", "2.50€"},
                           Row{"F", 1500, "en_US", "Quick <b>match", "1,500 ZB"}, Row{"f", 1500, "es_ES", "Quick <b>match", "1.500 ZB"},
                           Row{"B", 10, "en_US", "", ""}}) {
        SCOPED_TRACE(std::string(row.type) + " " + std::to_string(row.amount) + " " + row.culture);
        base::Culture::SetCurrent(row.culture);
        MatchEndData match = Match();
        match.bet->type = row.type;
        match.bet->amount = row.amount;
        match.bet->currency = Upper(row.type) == "R" ? "EUR" : "ZB";
        match.updated = "2021-03-05T23:30:00Z";  // cut as written: no time zone moves the day
        info->SetUp(match, true);
        EXPECT_EQ(info->titleValue, row.title);
        EXPECT_EQ(info->feeValue, row.fee);
        EXPECT_EQ(info->dateValue, "05/03/2021");
        // The heading is written even when the fee is empty, so the row with type "B" expects the
        // heading followed by a single space.
        EXPECT_EQ(ShownText(info->m_fee.Get()), Text("#BET", true) + " " + row.fee);
    }
    base::Culture::SetCurrent(before);
}

TEST_F(ResultsViewTest, ThePanelsShowTheOpponentAndTheMedalByTheStatus) {
    struct Row {
        const char* name;
        const char* status;
        const char* result;
        bool isFriend;
        std::string opponent;  // the opponent side's name line
        bool nowPlaying, opponentScore;
        const char* prize;  // the amount line shown; "" when neither shows
        bool medalLight;
    };
    const std::string friendLine = base::Format(Text("#POP_GAME_RESULT_WAITING_FRIEND_NICK"), "Bot");
    // This makes sure that the translated line has a place for the nickname; otherwise the friend
    // row would pass without the name being shown.
    ASSERT_NE(friendLine.find("Bot"), std::string::npos);
    // If both calls gave the same flag, the flag checks below could not tell a known opponent from
    // an unknown one.
    ASSERT_NE(manager->localizationManager()->GetCountryFlag("ES"), manager->localizationManager()->GetCountryFlag(""));
    // The opponent stays hidden while waiting, is named while playing, and is named before playing
    // only when a friend. The prize is the total of 18, half of it after a draw, and shows nothing
    // while the opponent plays.
    for (const Row& row : {Row{"waiting", "W", "", false, Text("#POP_VERSUS_RANDOM_HEADER"), false, false, "18€", false},
                           Row{"playing", "M", "", false, "Bot", true, false, "", false},
                           Row{"to play, a stranger", "T", "", false, Text("#POP_VERSUS_MATCH_IN_FUTURE"), false, false, "18€", false},
                           Row{"to play, a friend", "T", "", true, friendLine, false, false, "18€", false},
                           Row{"won", "E", "W", false, "Bot", false, true, "18€", true},
                           Row{"lost", "E", "L", false, "Bot", false, true, "18€", false},
                           Row{"drawn", "E", "D", false, "Bot", false, true, "9€", false}}) {
        SCOPED_TRACE(row.name);
        // The friends list lives in the hub and not in the view, so it is emptied for each row
        // before the one that needs a friend fills it.
        hub->SocialFacade()->friends.clear();
        if (row.isFriend) {
            FriendsData buddy;
            buddy.playerId = "bot-1";
            buddy.nickname = "Bot";
            hub->SocialFacade()->friends.push_back(buddy);
        }
        MatchEndData match = Match(row.status, "R", row.result);
        match.players->back().country = "ES";
        ResultsView* view = Open({std::any(match), std::any(false)});
        ASSERT_NE(view, nullptr);
        // Two player panels exist, and a finished match fills the shareable one; reading the other
        // would check texts of an earlier state.
        PlayersPanelRV* players = match.IsFinished() ? view->playersPanelRVShare.Get() : view->playersPanelRV.Get();
        EXPECT_EQ(ShownText(players->nameOpponentPlayer.Get()), row.opponent);
        EXPECT_EQ(players->nowPlayingText->gameObject()->activeSelf(), row.nowPlaying);
        EXPECT_EQ(ShownText(players->scoreOpponentPlayer.Get()), row.opponentScore ? "900" : "");
        EXPECT_EQ(ShownText(players->scorePlayerText.Get()), "1,234");
        // Every status in the table but "W" gives the opponent's id and flag, even the rows whose
        // name line hides who it is.
        const bool known = std::string(row.status) != "W";
        EXPECT_EQ(players->flagOpponentImage->sprite(),
                  manager->localizationManager()->GetCountryFlag(known ? "ES" : ""));
        EXPECT_EQ(players->OpponentId, known ? "bot-1" : "");
        EXPECT_EQ(players->flagPlayerImage->sprite(),
                  manager->localizationManager()->GetCountryFlag(hub->GetPlayerData().country));
        MedalPanelRV* medal = view->medalPanelRV.Get();
        // Joining both labels checks that exactly one shows: if both did, the text would be
        // "18€18€".
        const std::string shown = ShownText(medal->amountMatchEnded.Get()) + ShownText(medal->amountMatchWaiting.Get());
        EXPECT_EQ(shown, row.prize);
        EXPECT_EQ(medal->animating(), row.medalLight);
        EXPECT_EQ(medal->backGroundPanel->activeSelf(), std::string(row.result) != "L");
    }
}

TEST_F(ResultsViewTest, ThePrizeTakesTheColourOfItsCurrencyAndReadsOnThePanel) {
    struct Row {
        const char* type;
        uikit::Color color;
    };
    // The labels are painted in this colour before each set-up, so the row with type "B" can show
    // that an unknown type leaves the colour alone.
    const uikit::Color unchanged = uikit::Color(0.3f, 0.9f, 0.3f, 1);
    for (const Row& row : {Row{"R", MedalPanelRV::kBrandYellow}, Row{"f", MedalPanelRV::kBrandBlue}, Row{"B", unchanged}}) {
        SCOPED_TRACE(row.type);
        ResultsView* view = Open({std::any(Match()), std::any(false)});
        ASSERT_NE(view, nullptr);
        MedalPanelRV* medal = view->medalPanelRV.Get();
        medal->amountMatchEnded->SetColor(unchanged);
        medal->amountMatchWaiting->SetColor(unchanged);
        MatchEndData match = Match("E", "F");
        match.bet->type = row.type;
        ASSERT_TRUE(medal->SetUp(match));
        EXPECT_EQ(medal->amountMatchEnded->color(), row.color);
        EXPECT_EQ(medal->amountMatchWaiting->color(), row.color);
        EXPECT_GE(uikit::ContrastRatio(row.color, uikit::DefaultTheme().panel), 4.5f);
    }
    // A colour asset wins over the built-in colour.
    SO::SO_ColorVariable gold;
    gold.SetValue(uikit::Color(0.9f, 0.8f, 0.1f, 1));
    MedalPanelRV* medal = dynamic_cast<ResultsView*>(views->GetView(VType::MATCH_RESULT))->medalPanelRV.Get();
    // The panel keeps a plain pointer to a variable that lives on this test's stack, which is why
    // it is cleared again once the colour has been checked.
    medal->yellowQuinterra = &gold;
    ASSERT_TRUE(medal->SetUp(Match("E", "R")));
    EXPECT_EQ(medal->amountMatchEnded->color(), gold.GetValue());
    medal->yellowQuinterra = nullptr;
}

TEST_F(ResultsViewTest, NicknamesAreShownAsWrittenTheirTagsNotApplied) {
    // The match still carries the seeded nickname, so finding this text on the panel shows that
    // the own name is taken from the hub's player data and not from the match.
    hub->GetPlayerData().nickname = "<i>Me</i>";
    for (const char* status : {"E", "M"}) {
        SCOPED_TRACE(status);
        MatchEndData match = Match(status);
        // The tag is not closed: applied as markup it would colour the name and disappear from it.
        match.players->back().nickname = "<color=#ff0000>Bot";
        ResultsView* view = Open({std::any(match), std::any(false)});
        ASSERT_NE(view, nullptr);
        PlayersPanelRV* panel = std::string(status) == "E" ? view->playersPanelRVShare.Get() : view->playersPanelRV.Get();
        ASSERT_TRUE(panel->gameObject()->activeSelf());
        EXPECT_EQ(ShownText(panel->namePlayerText.Get()), "<i>Me</i>");
        EXPECT_EQ(ShownText(panel->nameOpponentPlayer.Get()), "<color=#ff0000>Bot");
    }
}

TEST_F(ResultsViewTest, TheInfoPanelCutsTheDateAndCopiesTheIdOncePerPress) {
    // An ISO date is cut by position and turned into day, month and year. Text in another form or
    // too short, like "2021-03", gives an empty string.
    EXPECT_EQ(InfoPanelRV::DateOf("2021-03-05T18:02:11.000Z"), "05/03/2021");
    EXPECT_EQ(InfoPanelRV::DateOf("05/03/2021 18:02"), "");
    EXPECT_EQ(InfoPanelRV::DateOf("2021-03"), "");
    ResultsView* view = Open({std::any(Match()), std::any(false)});
    ASSERT_NE(view, nullptr);
    InfoPanelRV* info = view->infoPanelRV.Get();
    // The panel is set up again twice on top of the view's own set-up. Listeners that piled up
    // would copy the id several times, and the clipboard check below allows a single copy.
    info->SetUp(Match(), false);
    info->SetUp(Match(), false);
    EXPECT_EQ(info->dateValue, "05/03/2021");
    EXPECT_EQ(info->feeValue, "10 ZB");
    // The title is server text: its tags are shown, not applied.
    EXPECT_EQ(ShownText(info->m_title.Get()), Text("#POP_GAME_RESULT_BOTTOM_INFO_TITLE", true) + " Quick <b>match");
    ASSERT_TRUE(driver.Press(std::string(kView) + "/Info/InfoPanelRV/CopyButton"));
    EXPECT_THAT(engine::Clipboard::copies(), ElementsAre("m-7"));
    MatchEndData odd = Match();
    // The panel already shows a date, so this also checks that an unreadable one clears it and
    // does not leave the old one standing.
    odd.updated = "yesterday";
    info->SetUp(odd, false);
    EXPECT_EQ(info->dateValue, "");
}

}  // namespace
}  // namespace orvel::testing

namespace orvel::testing {
namespace {

TEST_F(ResultsViewTest, PicturesOfAZBWinAndARealMoneyResultCanBeSavedInBothLanguages) {
    // The pictures go into the system's temporary folder; creating a folder that is already there
    // is not an error, so the test can be repeated.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orvel-results-pictures";
    std::filesystem::create_directories(folder);
    Open({std::any(Match("E", "F")), std::any(false)});
    EXPECT_TRUE(SaveScreenPicture(folder, "result-zb-en.png"));
    // The player's own language comes before the device's.
    engine::Application::SetSystemLanguage(engine::SystemLanguage::Spanish);
    hub->GetPlayerData().language = "es";
    // The language is changed in the player's data first and then applied by this call; the view
    // is opened afterwards, so its texts are written in Spanish.
    manager->localizationManager()->UpdateLanguage();
    ResultsView* view = Open({std::any(Match("E", "R")), std::any(true)});
    ASSERT_NE(view, nullptr);
    // These texts are spelled out and not looked up, because a look-up would agree with the view
    // even if the language had not changed.
    EXPECT_EQ(ShownText(view->m_headerTitle.Get()), "RESULTADO DE LA PARTIDA");
    EXPECT_EQ(ShownText(view->buttonsPanelRV->m_playAgain.Get()), "Jugar de nuevo");
    EXPECT_EQ(ShownText(view->infoPanelRV->copyLabel.Get()), "COPIAR");
    // The longer Spanish texts still fit their rectangles, wrapped where they wrap, and read
    // against the nearest image under them (the view's own background at the last).
    for (const uikit::Text* label : view->gameObject()->GetComponentsInChildren<uikit::Text>()) {
        // The text as laid out, with its wraps, is measured against the label's own rectangle, so
        // a translation that grew too long fails here with its text in the message.
        const engine::Rect box = label->gameObject()->GetComponent<uikit::RectTransform>()->rect();
        const uikit::TextLayout& laid = label->Layout();
        EXPECT_LE(laid.width, box.width) << ShownText(label);
        EXPECT_LE(laid.height, box.height) << ShownText(label);
        const uikit::Image* under = nullptr;
        // The walk starts at the label's parent and climbs until it meets an enabled image, which
        // is the surface the text is read against.
        for (engine::Transform* at = label->transform()->parent(); at && !under; at = at->parent())
            if (auto* image = at->gameObject()->GetComponent<uikit::Image>(); image && image->isActiveAndEnabled())
                under = image;
        ASSERT_NE(under, nullptr) << ShownText(label);
        // That image may be translucent, so its colour is first laid over the theme's panel
        // colour, and the contrast is measured against the mix.
        const uikit::Color backdrop = uikit::Composite(under->color(), uikit::DefaultTheme().panel);
        EXPECT_GE(uikit::ContrastRatio(label->color(), backdrop), 4.5f) << ShownText(label);
    }
    EXPECT_TRUE(SaveScreenPicture(folder, "result-real-es.png"));
}

}  // namespace
}  // namespace orvel::testing
