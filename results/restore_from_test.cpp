// The restorers on a UI root over the sandbox: which result view opens with what, the error
// alert and its OK, and the listeners each one leaves behind.
#include "results/restore_from.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>

#include "app/placeholders.h"
#include "app/testing/hub_fixture.h"
#include "core/error_manager.h"
#include "core/events_manager.h"
#include "core/ui_events.h"
#include "data/bracket_records.h"
#include "data/data_manager.h"
#include "data/play_records.h"
#include "platform/engine/subscriptions.h"
#include "ui/testing/ui_root_fixture.h"

namespace orvel::testing {
namespace {

using VType = ViewsManager::Type;
using PType = PopupOpener::Type;

class RestorerTest : public WithUiRoot<SandboxHubTest> {
protected:
    void SetUp() override {
        // A recording stand-in of the result view: what the restorer passes is what is checked.
        app.OverrideTemplate("ResultsView", &PlaceholderView::BuildTemplate<ViewsManagerType::MATCH_RESULT>);
        WithUiRoot<SandboxHubTest>::SetUp();
        manager->errorManager = std::make_unique<ErrorManager>(manager->errorDatabase, manager->errorTranslator);
        StartHub();
        ASSERT_TRUE(UntilInitialized());
        SignIn();
        hub->localDataManager->SetTutorialStep("DONE", true);
        hub->SetLocalPlayerId(seeded.playerId, false);
        runtime.RunFrames(2);
        // The loading's own count, as the overlay keeps it.
        loadingCalls.Add(UIEvents::OnShowLoading, [this] { ++loading; });
        loadingCalls.Add(UIEvents::OnHideLoading, [this](bool force) { loading = force ? 0 : std::max(0, loading - 1); });
    }

    int Loading() const { return loading; }
    template <class V = PlaceholderView>
    V* Shown(VType type) const {
        return views->currentType() == type ? dynamic_cast<V*>(views->current()) : nullptr;
    }
    std::size_t Handlers() const {
        return EventsManager::OnMatchFinished.size() + EventsManager::OnTournamentTurnFinished.size() +
               UIEvents::OnAlertOk.size();
    }
    static MatchEndData Match(bool valid) {
        MatchEndData match;
        match.id = "m-1";
        match.status = "E";
        if (valid) {
            match.bet = BetDefinition{};
            match.players = std::vector<Player>{};
        }
        return match;
    }
    void PlayTournament(const std::string& type) {
        TournamentModeData data;
        data.id = "t-1";
        data.type = type;
        hub->playData.Set(std::make_unique<TournamentModeData>(data));
        hub->tournamentId = "t-1";
        hub->turnId = "b-2";
    }

    int loading = 0;
    int loadingBefore = 0;
    engine::Subscriptions loadingCalls;
};

TEST_F(RestorerTest, AVersusEndOpensTheMatchResultWithTwoArgumentsOrTheErrorFormWithThree) {
    struct Row {
        const char* name;
        std::optional<bool> valid;  // none: the report failed
        std::size_t arguments;
    };
    for (const Row& row : {Row{"valid", true, 2}, Row{"no bet or players", false, 3}, Row{"failed", std::nullopt, 3}}) {
        SCOPED_TRACE(row.name);
        const std::size_t before = Handlers();
        RestoreFromVersus restorer(manager.get());
        runtime.RunFor(1);  // the player's own data, asked with its own loading, has answered
        EXPECT_EQ(Loading(), loadingBefore + 1);
        EXPECT_EQ(Handlers(), before + 1);
        const MatchEndData match = Match(row.valid.value_or(false));
        EventsManager::MatchEnd(row.valid ? &match : nullptr);
        PlaceholderView* view = Shown(VType::MATCH_RESULT);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->populated.back().size(), row.arguments);
        EXPECT_EQ(row.valid.has_value(), view->populated.back()[0].has_value());
        EXPECT_FALSE(std::any_cast<bool>(view->populated.back()[1]));
        EXPECT_EQ(Handlers(), before);
        UIEvents::Trigger_HideLoading(true);  // the result view's part
        loadingBefore = Loading();
    }
}

TEST_F(RestorerTest, DuringTheOnboardingAVersusEndOpensNothingAndTheLoadingStays) {
    hub->localDataManager->SetTutorialStep("STEP_3", true);
    const std::size_t before = Handlers();
    RestoreFromVersus restorer(manager.get());
    runtime.RunFor(1);
    const MatchEndData match = Match(true);
    EventsManager::MatchEnd(&match);
    EXPECT_NE(views->currentType(), VType::MATCH_RESULT);
    EXPECT_EQ(Loading(), loadingBefore + 1);
    EXPECT_EQ(Handlers(), before);
}

TEST_F(RestorerTest, ATournamentTurnOpensItsResultWithSevenArgumentsAndABracketWithFive) {
    struct Row {
        const char* type;
        bool error;
    };
    BracketData bracket;
    bracket.id = "br-1";
    BracketMatch played;
    played.id = "b-2";
    played.round = 2;
    bracket.matches = std::vector<BracketMatch>{played};
    for (const Row& row : {Row{"bracket", false}, Row{"bracket", true}, Row{"daily", false}, Row{"daily", true}}) {
        SCOPED_TRACE(std::string(row.type) + (row.error ? " failed" : ""));
        PlayTournament(row.type);
        hub->bracketData.Set(bracket);
        hub->errorEndingTournament = row.error;
        const std::size_t before = Handlers();
        {
            RestoreFromTournament restorer(manager.get());
            EXPECT_EQ(Handlers(), before + 1);
            EventsManager::OnTournamentTurnFinished();
            EXPECT_EQ(Handlers(), before);
        }
        if (std::string(row.type) == "bracket") {
            PlaceholderView* view = Shown(VType::BRACKET_RESULTS_VIEW);
            ASSERT_NE(view, nullptr);
            const PopulateArgs& args = view->populated.back();
            ASSERT_EQ(args.size(), 5u);
            EXPECT_EQ(std::any_cast<BracketData>(args[0]).id, "br-1");
            EXPECT_EQ(args[1].has_value(), !row.error);
            if (!row.error) {
                EXPECT_EQ(std::any_cast<BracketMatchResult>(args[1]).round, 2);
            }
            EXPECT_FALSE(std::any_cast<bool>(args[2]));
            EXPECT_EQ(std::any_cast<bool>(args[3]), row.error);
            EXPECT_FALSE(std::any_cast<bool>(args[4]));
        } else {
            PlaceholderView* view = Shown(VType::RESULT_TOURNAMENT);
            ASSERT_NE(view, nullptr);
            const PopulateArgs& args = view->populated.back();
            ASSERT_EQ(args.size(), 7u);
            EXPECT_EQ(std::any_cast<std::string>(args[0]), "t-1");
            EXPECT_FALSE(std::any_cast<bool>(args[1]));
            EXPECT_EQ(std::any_cast<bool>(args[2]), row.error);
            EXPECT_FALSE(std::any_cast<bool>(args[3]));
            EXPECT_FALSE(args[4].has_value());
            EXPECT_EQ(std::any_cast<TournamentModeData>(args[5]).id, "t-1");
            EXPECT_EQ(std::any_cast<std::string>(args[6]), "");
        }
    }
}

TEST_F(RestorerTest, AServerErrorAlertsAndItsOkLandsOnThePagesWithTheLoadingHidden) {
    PlayTournament("daily");
    const std::size_t before = Handlers();
    RestoreFromTournament restorer(manager.get());
    ErrorManager::ReleaseError(manager->errorManager->GetError(R"({"code":"boom"})"));
    ASSERT_EQ(pops->currentType(), PType::ALERT);
    ASSERT_TRUE(driver.Press("UIRoot/DeployArea/Popups/AlertPopup/Panel/OkButton"));
    EXPECT_NE(views->currentType(), VType::RESULT_TOURNAMENT);
    EXPECT_EQ(pops->currentType(), std::nullopt);
    EXPECT_EQ(Loading(), loadingBefore);
    EXPECT_EQ(Handlers(), before);
    UIEvents::Trigger_AlertOK();  // a second OK finds no restorer listening
    EXPECT_EQ(Loading(), loadingBefore);
}

TEST_F(RestorerTest, AnAlertDroppedOrRefusedLeavesNoGoBackToHome) {
    PlayTournament("daily");
    const std::size_t alertHandlers = UIEvents::OnAlertOk.size();
    RestoreFromTournament restorer(manager.get());
    ErrorManager::ReleaseError(manager->errorManager->GetError(R"({"code":"boom"})"));
    ASSERT_EQ(UIEvents::OnAlertOk.size(), alertHandlers + 1);
    pops->ForceClose();
    EXPECT_EQ(UIEvents::OnAlertOk.size(), alertHandlers);
    root->SetNoNetworkShown(true);  // the popups refuse under the no-network alert
    ErrorManager::ReleaseError(manager->errorManager->GetError(R"({"code":"boom"})"));
    EXPECT_EQ(UIEvents::OnAlertOk.size(), alertHandlers);
}

TEST_F(RestorerTest, ADroppedRestorerLeavesNoListeners) {
    const std::size_t before = Handlers();
    const std::size_t errorsBefore = ErrorManager::OnServerError.size();
    auto versus = std::make_unique<RestoreFromVersus>(manager.get());
    PlayTournament("daily");
    auto tournament = std::make_unique<RestoreFromTournament>(manager.get());
    EXPECT_EQ(Handlers(), before + 2);
    versus.reset();
    tournament.reset();
    EXPECT_EQ(Handlers(), before);
    runtime.RunFor(2);  // the player data asked for has answered
    EXPECT_EQ(ErrorManager::OnServerError.size(), errorsBefore);
}

}  // namespace
}  // namespace orvel::testing
