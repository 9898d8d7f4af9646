// The match result view on the app's own templates over the sandbox: its header, back button,
// error and offline forms, the prompts, the ad rule, "MatchResults", the buttons and the info
// panel, pressed through the driver where a player would press.
#include "results/results_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <filesystem>

#include "analytics/analytics_connector.h"
#include "analytics/mediador.h"
#include "app/manager_parts.h"
#include "app/placeholders.h"
#include "app/testing/hub_fixture.h"
#include "core/events_manager.h"
#include "core/localization_manager.h"
#include "core/ui_events.h"
#include "data/data_manager.h"
#include "data/local_data_manager.h"
#include "data/preferences_data.h"
#include "data/score_records.h"
#include "history/info_panel_rv.h"
#include "platform/engine/application.h"
#include "platform/engine/clipboard.h"
#include "platform/engine/subscriptions.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"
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

constexpr const char* kView = "UIRoot/DeployArea/Views/ResultsView";

class ResultsViewTest : public WithUiRoot<SandboxHubTest> {
protected:
    void SetUp() override {
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        WithUiRoot<SandboxHubTest>::SetUp();
        StartHub();
        ASSERT_TRUE(UntilInitialized());
        SignIn();
        hub->localDataManager->SetTutorialStep("DONE", true);
        hub->SetLocalPlayerId(seeded.playerId, false);
        loadingCalls.Add(UIEvents::OnShowLoading, [this] { ++loading; });
        loadingCalls.Add(UIEvents::OnHideLoading, [this](bool force) { loading = force ? 0 : std::max(0, loading - 1); });
        frontObject = engine::GameObject::Create("Analytics");
        manager->analytics = frontObject->AddComponent<AnalyticsConnector>();
        runtime.RunFrames(2);
    }

    MatchEndData Match(const std::string& status = "E", const std::string& type = "F", const std::string& result = "W") {
        MatchEndData match;
        match.id = "m-7";
        match.status = status;
        match.result = "W";
        match.updated = "2021-03-05T18:02:11.000Z";
        BetDefinition bet;
        bet.id = "bet-1";
        bet.type = type;
        bet.currency = type == "F" ? "ZB" : "EUR";
        bet.amount = 10;
        bet.total = 18;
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
        match.players = std::vector<Player>{own, bot};
        match.winner = result == "W" ? seeded.playerId : "bot-1";
        return match;
    }
    // Opened as new and populated, then the frames until it has drawn.
    ResultsView* Open(PopulateArgs args) {
        views->OpenView(VType::MATCH_RESULT, true, true);
        auto* view = dynamic_cast<ResultsView*>(views->GetView(VType::MATCH_RESULT));
        EXPECT_NE(view, nullptr);
        if (!view) return nullptr;
        view->Populate(std::move(args));
        EXPECT_TRUE(runtime.RunUntil([&] { return view->EndDrawn(); }, 10));
        return view;
    }
    std::size_t MatchResultsSent() const {
        std::size_t n = 0;
        for (const std::string& e : manager->analytics->sentEvents()) n += e == "MatchResults";
        return n;
    }
    std::string Text(const char* key, bool upper = false) const {
        return manager->localizationManager()->GetLocalizedText(key, upper);
    }
    int Loading() const { return loading; }

    engine::GameObject* frontObject = nullptr;
    int loading = 0;
    engine::Subscriptions loadingCalls;
};

TEST_F(ResultsViewTest, TheHeaderFollowsTheStatusAndTheChallengeFlag) {
    struct Row {
        const char* status;
        bool chl;
        const char* key;
    };
    for (const Row& row : {Row{"E", false, "#POP_GAME_RESULT_HEADER_TEXT"}, Row{"e", false, "#POP_GAME_RESULT_HEADER_TEXT"},
                           Row{"W", true, "#POP_GAME_RESULT_WAITING_FRIEND"}, Row{"W", false, "#RESULTS_VIEW_HEADER_TITLE"}}) {
        SCOPED_TRACE(std::string(row.status) + (row.chl ? " chl" : ""));
        MatchEndData match = Match(row.status);
        match.chl = row.chl;
        ResultsView* view = Open({std::any(match), std::any(false)});
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->m_headerTitle->text(), Text(row.key, true));
    }
}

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
    EXPECT_THAT(sent, ElementsAre(1u, 1u, 2u));
}

TEST_F(ResultsViewTest, MatchResultsCarriesTheMatchAndTheHostKindAndGoesAgainOnAReOpen) {
    MatchEndData match = Match("e");
    match.players->pop_back();  // the player alone
    ResultsView* view = Open({std::any(match), std::any(false)});
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(MatchResultsSent(), 1u);
    const AnalyticsProperties& p = manager->analytics->sentPropertiesEvents().back().properties;
    EXPECT_EQ(std::get<std::string>(p.at("host")), "host");
    EXPECT_EQ(std::get<std::string>(p.at("status")), "Waiting");  // "e" is not exactly "E"
    EXPECT_EQ(std::get<std::string>(p.at("type")), "practice");
    EXPECT_EQ(std::get<std::string>(p.at("score")), "1,234");
    EXPECT_EQ(std::get<std::string>(p.at("result")), "W");
    EXPECT_EQ(std::get<std::string>(p.at("playDate")), "05/03/2021");
    EXPECT_EQ(std::get<std::string>(p.at("matchName")), "quick <b>match");
    EXPECT_EQ(std::get<double>(p.at("winValue")), 18.0);
    view->FastInit();
    ASSERT_TRUE(runtime.RunUntil([&] { return view->EndDrawn(); }, 10));
    EXPECT_EQ(MatchResultsSent(), 2u);
}

TEST_F(ResultsViewTest, TheErrorFormAlertsAndItsOkGoesBackLeavingNoHandler) {
    const std::size_t alertHandlers = UIEvents::OnAlertOk.size();
    UIEvents::Trigger_ShowLoading();
    int drawn = 0;
    views->OpenView(VType::MATCH_RESULT, true, true);
    auto* view = dynamic_cast<ResultsView*>(views->GetView(VType::MATCH_RESULT));
    ASSERT_NE(view, nullptr);
    engine::Subscriptions heard;
    heard.Add(view->OnEndDrawn, [&] { ++drawn; });
    view->Populate({std::any(), std::any(false), std::any(true)});
    ASSERT_TRUE(runtime.RunUntil([&] { return view->EndDrawn(); }, 10));
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(Loading(), 0);
    EXPECT_EQ(MatchResultsSent(), 0u);
    ASSERT_EQ(pops->currentType(), PType::ALERT);
    EXPECT_TRUE(pops->current()->useForceClose);
    EXPECT_EQ(UIEvents::OnAlertOk.size(), alertHandlers + 1);
    ASSERT_TRUE(driver.Press("UIRoot/DeployArea/Popups/AlertPopup/Panel/OkButton"));
    runtime.RunFrames(2);
    EXPECT_EQ(UIEvents::OnAlertOk.size(), alertHandlers);
}

TEST_F(ResultsViewTest, OfflineTheViewClosesAndStillEndsItsDrawingInBothForms) {
    for (bool errorForm : {false, true}) {
        SCOPED_TRACE(errorForm ? "error form" : "plain");
        engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
        checker->ResetConnectionStatus();
        UIEvents::Trigger_ShowLoading();
        PopulateArgs args{std::any(Match()), std::any(false)};
        if (errorForm) args.emplace_back(true);
        ResultsView* view = Open(args);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(Loading(), 0);
        EXPECT_NE(views->currentType(), VType::MATCH_RESULT);
        EXPECT_EQ(MatchResultsSent(), 0u);
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        checker->ResetConnectionStatus();
        runtime.RunFrames(2);
    }
}

TEST_F(ResultsViewTest, AMedalRefusalAlertsOverTheDrawnView) {
    ResultsView* view = Open({std::any(Match("E", "F", "")), std::any(false)});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(views->currentType(), VType::MATCH_RESULT);
    EXPECT_EQ(pops->currentType(), PType::ALERT);
}

TEST_F(ResultsViewTest, TheVideoAdGoesByTheWinsAndTheEmailAtMostOncePerEnd) {
    manager->MakeMediador();
    auto* ads = &static_cast<App::AppManagerParts*>(manager->parts())->adService();
    runtime.RunFrames(2);
    struct Row {
        const char* email;
        int won;
        bool ad;
    };
    for (const Row& row : {Row{"", 3, false}, Row{"", 4, true}, Row{"me@example.com", 0, true},
                           Row{"me@example.com", 5, true}, Row{"me@example.com", 10, true}, Row{"me@example.com", 4, false}}) {
        SCOPED_TRACE(std::string(row.email) + " " + std::to_string(row.won));
        manager->preferenceData->SetBool("showAd", false);
        PlayerData& player = hub->GetPlayerData();
        player.email = row.email;
        player.ad = PlayerData::Ad{};
        player.ad->mediation = true;
        player.ad->minMatches = 15;
        Stats stats;
        stats.noFtdMatchesZB = 20;
        stats.noFtdWonMatchesZB = row.won;
        hub->SetStats(stats);
        ads->ClearCalls();
        ResultsView* view = Open({std::any(Match()), std::any(false)});
        ASSERT_NE(view, nullptr);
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

TEST_F(ResultsViewTest, ALevelUpAndAMilestoneOpenTheLevelUpThenTheStarterPackWhenItCloses) {
    // A first load sets the level silently; the next counts bring a level and a milestone at once.
    ConfigData config = hub->GetConfig();
    config.setup.levels = std::vector<Level>{{0, 0}, {1, 5}};
    config.setup.starterPacks = std::vector<StarterPack>{{"AMATEUR", 10}};
    hub->SetConfig(config);
    hub->SetStats(Stats{});
    Stats stats;
    stats.noFtdWonMatchesZB = 40;
    stats.noFtdMatchesZB = 40;
    hub->SetStats(stats);
    ASSERT_GE(hub->IsNewLevelReached(), 1);
    ASSERT_FALSE(hub->IsNewStartedPackMileStoneReached().empty());
    const std::size_t closeHandlers = pops->GetPopup(PType::LEVELUP)->OnClose.size();
    ResultsView* view = Open({std::any(Match()), std::any(false)});
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(pops->currentType(), PType::LEVELUP);
    ASSERT_TRUE(driver.Press("UIRoot/DeployArea/Popups/LevelUpPopUp/Panel/ConfirmButton"));
    runtime.RunFrames(2);
    EXPECT_EQ(pops->currentType(), PType::STARTER_PACK);
    EXPECT_EQ(pops->GetPopup(PType::LEVELUP)->OnClose.size(), closeHandlers);
    EXPECT_FALSE(view->animPanelRV->Anim);
}

// ---- the buttons

TEST_F(ResultsViewTest, TheButtonsFollowTheLayoutTable) {
    struct Row {
        const char* type;
        bool chl;
        float height;
        bool three, challenge, next;
    };
    for (const Row& row : {Row{"R", false, 407, true, false, false}, Row{"R", true, 203, false, true, false},
                           Row{"F", false, 203, false, false, true}, Row{"F", true, 203, false, false, true}}) {
        SCOPED_TRACE(std::string(row.type) + (row.chl ? " chl" : ""));
        MatchEndData match = Match("E", row.type);
        match.chl = row.chl;
        ResultsView* view = Open({std::any(match), std::any(true)});
        ASSERT_NE(view, nullptr);
        ButtonsPanelRV* panel = view->buttonsPanelRV.Get();
        EXPECT_EQ(panel->rectTransform->sizeDelta().y, row.height);
        EXPECT_EQ(panel->playAgainButton->gameObject()->activeSelf(), row.three);
        EXPECT_EQ(panel->homeButton->gameObject()->activeSelf(), row.three);
        EXPECT_EQ(panel->challengeReplayButton->gameObject()->activeSelf(), row.challenge);
        EXPECT_EQ(panel->nextButton->gameObject()->activeSelf(), row.next);
    }
}

TEST_F(ResultsViewTest, WhileTheVideoUploadsReplayIsOffAndSpinsUntilSentAndAHiddenViewStopsIt) {
    hub->isSendingVideo = true;
    ResultsView* view = Open({std::any(Match("E", "R")), std::any(false)});
    ASSERT_NE(view, nullptr);
    ButtonsPanelRV* panel = view->buttonsPanelRV.Get();
    EXPECT_FALSE(panel->replayButton->interactable());
    EXPECT_TRUE(panel->spinning());
    runtime.RunFor(0.3);
    EXPECT_NE(panel->replayAngle(), 0.0f);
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
    std::vector<int> pages;
    engine::Subscriptions heard;
    heard.Add(UIEvents::OnGoLayout, [&](int page) { pages.push_back(page); });
    for (const Row& row : {Row{"games page", true, 5, 0}, Row{"ranking reached", false, 5, 3}, Row{"else", false, 4, 1}}) {
        SCOPED_TRACE(row.name);
        Stats stats;
        stats.noFtdMatchesZB = row.played;
        hub->SetStats(stats);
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
    for (const Row& row : {Row{"deposit, 2 wins, EUR win", true, 2, 0, 0, "R", "W", true},
                           Row{"deposit, 2 wins, EUR draw", true, 2, 5, 0, "R", "D", false},
                           Row{"deposit, 2 wins, ZB win", true, 2, 5, 0, "F", "W", false},
                           Row{"deposit, 2 tournaments", true, 1, 2, 0, "F", "D", true},
                           Row{"deposit, 1 tournament", true, 1, 1, 0, "R", "W", false},
                           Row{"no deposit, 6 ZB, ZB win", false, 0, 0, 6, "F", "W", true},
                           Row{"no deposit, 5 ZB", false, 0, 0, 5, "F", "W", false},
                           Row{"no deposit, 6 ZB, EUR", false, 0, 0, 6, "R", "W", false}}) {
        SCOPED_TRACE(row.name);
        auto* marker = hub->localDataManager->storage().GetStorageItemByID<RatingShowDate>("RatingShowDate");
        ASSERT_NE(marker, nullptr);
        marker->show = false;
        hub->GetPlayerData().depositDone = row.deposit;
        Stats stats;
        stats.ftdWonMatchesEUR = row.ftdWonEUR;
        stats.ftdTournsEUR = row.ftdTourns;
        stats.noFtdMatchesZB = row.noFtdZB;
        hub->SetStats(stats);
        MatchEndData match = Match("E", row.type);
        match.result = row.result;
        match.chl = true;  // one home button for both types
        Open({std::any(match), std::any(false)});
        const char* button = std::string(row.type) == "R" ? "/ButtonsPanelRV/ChallengeHomeButton" : "/ButtonsPanelRV/NextButton";
        ASSERT_TRUE(driver.Press(std::string(kView) + button));
        EXPECT_EQ(marker->show, row.written);
    }
}

// ---- the info panel

TEST_F(ResultsViewTest, TheInfoPanelCutsTheDateAndCopiesTheIdOncePerPress) {
    EXPECT_EQ(InfoPanelRV::DateOf("2021-03-05T18:02:11.000Z"), "05/03/2021");
    EXPECT_EQ(InfoPanelRV::DateOf("05/03/2021 18:02"), "");
    EXPECT_EQ(InfoPanelRV::DateOf("2021-03"), "");
    ResultsView* view = Open({std::any(Match()), std::any(false)});
    ASSERT_NE(view, nullptr);
    InfoPanelRV* info = view->infoPanelRV.Get();
    info->SetUp(Match(), false);
    info->SetUp(Match(), false);
    EXPECT_EQ(info->dateValue, "05/03/2021");
    EXPECT_EQ(info->feeValue, "10 ZB");
    // The title is server text: its tags are shown, not applied.
    EXPECT_EQ(ShownText(info->m_title.Get()), Text("#POP_GAME_RESULT_BOTTOM_INFO_TITLE", true) + " Quick <b>match");
    ASSERT_TRUE(driver.Press(std::string(kView) + "/Info/InfoPanelRV/CopyButton"));
    EXPECT_THAT(engine::Clipboard::copies(), ElementsAre("m-7"));
    MatchEndData odd = Match();
    odd.updated = "yesterday";
    info->SetUp(odd, false);
    EXPECT_EQ(info->dateValue, "");
}

}  // namespace
}  // namespace orvel::testing

namespace orvel::testing {
namespace {

TEST_F(ResultsViewTest, PicturesOfAZBWinAndARealMoneyResultCanBeSavedInBothLanguages) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orvel-results-pictures";
    std::filesystem::create_directories(folder);
    Open({std::any(Match("E", "F")), std::any(false)});
    EXPECT_TRUE(SaveScreenPicture(folder, "result-zb-en.png"));
    engine::Application::SetSystemLanguage(engine::SystemLanguage::Spanish);
    manager->localizationManager()->UpdateLanguage();
    Open({std::any(Match("E", "R")), std::any(true)});
    EXPECT_TRUE(SaveScreenPicture(folder, "result-real-es.png"));
}

}  // namespace
}  // namespace orvel::testing
