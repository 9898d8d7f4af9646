// The restorers on a UI root over the sandbox: which result view opens with what, the error
// alert and its OK, and the listeners each one leaves behind.
#include "results/restore_from.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <optional>
#include <string>

#include "app/placeholders.h"
#include "app/testing/hub_fixture.h"
#include "core/error_manager.h"
#include "core/events_manager.h"
#include "core/ui_events.h"
#include "data/bracket_records.h"
#include "data/data_manager.h"
#include "data/play_records.h"
#include "data/testing/score_on_disk.h"
#include "core/localization_manager.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/subscriptions.h"
#include "sandbox/matches.h"
#include "sandbox/social.h"
#include "sandbox/wallet.h"
#include "ui/common_popups.h"
#include "ui/testing/ui_root_fixture.h"

namespace orvel::testing {
namespace {

using VType = ViewsManager::Type;
using PType = PopupOpener::Type;

// Gives each test a signed-in player on a sandbox hub with a UI root, and counts event handlers
// and loadings, so that a test can compare the state before and after a restorer.
class RestorerTest : public WithUiRoot<SandboxHubTest> {
protected:
    void SetUp() override {
        // A recording stand-in of the result view: what the restorer passes is what is checked.
        if (standInResultView)
            app.OverrideTemplate("ResultsView", &PlaceholderView::BuildTemplate<ViewsManagerType::MATCH_RESULT>);
        WithUiRoot<SandboxHubTest>::SetUp();
        // Made here because the tests build their errors with it and release them by hand, without
        // a failing request.
        manager->errorManager = std::make_unique<ErrorManager>(manager->errorDatabase, manager->errorTranslator);
        StartHub();
        ASSERT_TRUE(UntilInitialized());
        SignIn();
        // A versus restorer subscribes only once the tutorial is done, so without this step most
        // versus checks would see no view open.
        hub->localDataManager->SetTutorialStep("DONE", true);
        hub->SetLocalPlayerId(seeded.playerId, false);
        runtime.RunFrames(2);
        // The loading's own count, as the overlay keeps it.
        loadingCalls.Add(UIEvents::OnShowLoading, [this] { ++loading; });
        // A plain hide takes one off and stops at zero; a forced one clears the count. From 2, a
        // plain hide leaves 1 and a forced one leaves 0.
        loadingCalls.Add(UIEvents::OnHideLoading, [this](bool force) { loading = force ? 0 : std::max(0, loading - 1); });
    }

    int Loading() const { return loading; }
    // Null both when another view type is current and when the view is not a V, so a test can wait
    // on it as well as assert it.
    template <class V = PlaceholderView>
    V* Shown(VType type) const {
        return views->currentType() == type ? dynamic_cast<V*>(views->current()) : nullptr;
    }
    // The events are static and others may listen too, so only differences from an earlier reading
    // mean anything. ErrorManager::OnServerError is not counted here: a new tournament restorer
    // therefore adds one, not two, and its open alert adds one more.
    std::size_t Handlers() const {
        return EventsManager::OnMatchFinished.size() + EventsManager::OnTournamentTurnFinished.size() +
               UIEvents::OnAlertOk.size();
    }
    // An invalid match still has its id and status; it lacks the bet and the players, which is
    // enough for the restorer to choose the error form.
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
    // Sets what the restorer reads from the hub at the end of a turn. The turn id b-2 is also the
    // id of the match that the bracket test puts in its bracket.
    void PlayTournament(const std::string& type) {
        TournamentModeData data;
        data.id = "t-1";
        data.type = type;
        hub->playData.Set(std::make_unique<TournamentModeData>(data));
        hub->tournamentId = "t-1";
        hub->turnId = "b-2";
    }

    // A match of a sandbox bet against a bot, held by the hub.
    void HoldMatch() {
        // One test holds several matches in turn, so the bot, the bet and the balance are put into
        // the sandbox just once.
        if (!betSeeded) {
            ASSERT_TRUE(sandbox.Social().AddBot({.playerId = "bot-lucia-00001", .nickname = "Lucia21", .country = "ES"}));
            sandbox.Matches().AddBet({"bet-zb-100", "ZB", "f", "ZB 100", 100, 180, 2100});
            sandbox.Wallets().SetBalance(seeded.playerId, {0, 1000, 0});
            betSeeded = true;
        }
        const MatchBeginData* held = hub->GetMatchData();
        // A match from an earlier row may still be held. Waiting for an id other than this one
        // keeps the old match from passing as the new one.
        const std::string last = held ? held->id : std::string();
        hub->NewMatch("bet-zb-100");
        ASSERT_TRUE(runtime.RunUntil([&] { return hub->GetMatchData() && hub->GetMatchData()->id != last; }, 10));
    }
    // The engine's reachability and the checker's own status are separate, so both are changed for
    // the next check to see the new state.
    void SetOnline(bool online) {
        engine::Application::SetInternetReachability(online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                            : engine::NetworkReachability::NotReachable);
        checker->ResetConnectionStatus();
    }
    AlertPopup* Alert() const {
        return pops->currentType() == PType::ALERT ? dynamic_cast<AlertPopup*>(pops->current()) : nullptr;
    }
    std::string Text(const char* key, bool upper = false) const {
        return manager->localizationManager()->GetLocalizedText(key, upper);
    }
    bool PressOk() { return driver.Press("UIRoot/DeployArea/Popups/AlertPopup/Panel/OkButton"); }

    // Read in SetUp, so a derived fixture has to change it in its constructor.
    bool standInResultView = true;
    bool betSeeded = false;
    int loading = 0;
    // The count expected without the restorer under test. It stays zero except in the versus test,
    // which reads it again after each row.
    int loadingBefore = 0;
    engine::Subscriptions loadingCalls;
};

// The same on the app's own match result view.
class RestorerOnTheResultViewTest : public RestorerTest {
protected:
    RestorerOnTheResultViewTest() { standInResultView = false; }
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
        // The refresh has shown and hidden its own loading by now, so the one left over is the
        // restorer's, still waiting for the end.
        EXPECT_EQ(Loading(), loadingBefore + 1);
        EXPECT_EQ(Handlers(), before + 1);
        const MatchEndData match = Match(row.valid.value_or(false));
        EventsManager::MatchEnd(row.valid ? &match : nullptr);
        PlaceholderView* view = Shown(VType::MATCH_RESULT);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->populated.back().size(), row.arguments);
        EXPECT_EQ(row.valid.has_value(), view->populated.back()[0].has_value());
        EXPECT_FALSE(std::any_cast<bool>(view->populated.back()[1]));
        // The restorer is still alive here, so it was the end event that removed its handler, not
        // the destructor.
        EXPECT_EQ(Handlers(), before);
        UIEvents::Trigger_HideLoading(true);  // the result view's part
        loadingBefore = Loading();
    }
}

// At any step but DONE the constructor adds no handler, so the handler count does not move and the
// end passes by. With no end path run, nothing takes the restorer's loading down.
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

// The error flag sits at a different place in each list: index 2 of the seven tournament arguments
// and index 3 of the five bracket ones. A change to either order has to be made here and in the
// view that reads it.
TEST_F(RestorerTest, ATournamentTurnOpensItsResultWithSevenArgumentsAndABracketWithFive) {
    struct Row {
        const char* type;
        bool error;
    };
    BracketData bracket;
    bracket.id = "br-1";
    BracketMatch played;
    played.id = "b-2";
    // The round shows that the right match was found: turn b-2 leads to this match, so the result
    // must carry round 2.
    played.round = 2;
    bracket.matches = std::vector<BracketMatch>{played};
    for (const Row& row : {Row{"bracket", false}, Row{"bracket", true}, Row{"daily", false}, Row{"daily", true}}) {
        SCOPED_TRACE(std::string(row.type) + (row.error ? " failed" : ""));
        PlayTournament(row.type);
        hub->bracketData.Set(bracket);
        // Set before the end is raised, because the restorer reads it from the hub at that moment
        // and the event itself carries nothing.
        hub->errorEndingTournament = row.error;
        const std::size_t before = Handlers();
        {
            // The restorer is gone before the arguments are read, so the view must hold its own
            // copies of them.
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
            // A failed bracket end still passes the bracket, but no match result.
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

// Any server error while it listens, released directly or by the player's own data it asked
// for: its alert, whose OK lands on the pages.
TEST_F(RestorerTest, AServerErrorAlertsAndItsOkLandsOnThePagesWithTheLoadingHidden) {
    for (bool ownCall : {false, true}) {
        SCOPED_TRACE(ownCall ? "player/info 500" : "released");
        PlayTournament("daily");
        // The fault has to be in place before the restorer is made, since the request leaves from
        // its constructor.
        if (ownCall)
            sandbox.SetFault(sandbox::HostKind::Api, "GET", "player/info/{id}",
                             sandbox::Fault::Status(500, R"({"code":"boom"})"));
        const std::size_t before = Handlers();
        RestoreFromTournament restorer(manager.get());
        if (!ownCall) ErrorManager::ReleaseError(manager->errorManager->GetError(R"({"code":"boom"})"));
        ASSERT_TRUE(runtime.RunUntil([&] { return Alert() != nullptr; }, 25));
        EXPECT_EQ(Alert()->header->text(), Text("#OPS", true));
        EXPECT_EQ(Alert()->message->text(), Text("#CRITICAL_ERROR"));
        // Emptied just before the press, so a "show all" found afterwards can only come from the
        // OK.
        layout.calls.clear();
        ASSERT_TRUE(PressOk());
        EXPECT_NE(views->currentType(), VType::RESULT_TOURNAMENT);
        EXPECT_EQ(pops->currentType(), std::nullopt);
        EXPECT_THAT(layout.calls, ::testing::Contains("show all"));
        runtime.RunFrames(2);
        // No result view ever opened, so the restorer had to hide its own loading on the way home.
        EXPECT_EQ(Loading(), loadingBefore);
        EXPECT_EQ(Handlers(), before);
        UIEvents::Trigger_AlertOK();  // a second OK finds no restorer listening
        EXPECT_EQ(Loading(), loadingBefore);
        sandbox.ClearFaults();
    }
}

// The two cases take different paths. Closing the popup raises OnDropped, which removes the OK
// handler; a refused popup makes OnError return before it adds one. The restorer lives through
// both and keeps listening for errors in between.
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
    const std::size_t alertHandlersAtStart = UIEvents::OnAlertOk.size();
    const std::size_t before = Handlers();
    const std::size_t errorsBefore = ErrorManager::OnServerError.size();
    auto versus = std::make_unique<RestoreFromVersus>(manager.get());
    PlayTournament("daily");
    auto tournament = std::make_unique<RestoreFromTournament>(manager.get());
    // One handler each: the match end for the versus restorer and the turn end for the tournament
    // one.
    EXPECT_EQ(Handlers(), before + 2);
    versus.reset();
    tournament.reset();
    EXPECT_EQ(Handlers(), before);
    // The requests outlive the restorers that sent them, so their answers are let in before the
    // error listeners are counted.
    runtime.RunFor(2);  // the player data asked for has answered
    EXPECT_EQ(ErrorManager::OnServerError.size(), errorsBefore);

    // Dropped with its error alert still open: the alert keeps no handler of it, and dropping
    // the alert afterwards reaches nothing freed.
    tournament = std::make_unique<RestoreFromTournament>(manager.get());
    ErrorManager::ReleaseError(manager->errorManager->GetError(R"({"code":"boom"})"));
    PopUp* alert = pops->current();
    ASSERT_NE(alert, nullptr);
    // Read while the restorer's own delegate is on the popup, so dropping the restorer must bring
    // it down by exactly one.
    const std::size_t droppedBefore = alert->OnDropped.size();
    tournament.reset();
    EXPECT_EQ(alert->OnDropped.size(), droppedBefore - 1);
    pops->ForceClose();
    EXPECT_EQ(UIEvents::OnAlertOk.size(), alertHandlersAtStart);
}

// Runs the whole way from the hub's game end to the app's own result view. Three causes fail the
// report on the wire and end in an alert; the fourth is offline, sends nothing, and is checked by
// the score kept on disk and its later upload.
TEST_F(RestorerOnTheResultViewTest, AFailedVersusEndShowsTheErrorFormAndItsOkLeavesNoPopupOrLoading) {
    enum class Cause { Refused, Dropped, Malformed, OfflineAtTheHub };
    const std::size_t before = Handlers();
    for (Cause cause : {Cause::Refused, Cause::Dropped, Cause::Malformed, Cause::OfflineAtTheHub}) {
        SCOPED_TRACE(static_cast<int>(cause));
        // The match is obtained before any fault is set or the connection cut, so only its end can
        // fail.
        HoldMatch();
        if (cause == Cause::Refused)
            sandbox.SetFault(sandbox::HostKind::Api, "POST", "player/matches/{id}/event",
                             sandbox::Fault::Status(500, R"({"code":"boom"})"));
        if (cause == Cause::Dropped)
            sandbox.SetFault(sandbox::HostKind::Api, "POST", "player/matches/{id}/event", sandbox::Fault::Drop());
        if (cause == Cause::Malformed)
            sandbox.SetFault(sandbox::HostKind::Api, "POST", "player/matches/{id}/event", sandbox::Fault::Malformed());
        RestoreFromVersus restorer(manager.get());
        runtime.RunFor(1);
        // Cut only after the restorer's own request has had its second to answer, so that it is
        // the match end that meets the lost connection.
        if (cause == Cause::OfflineAtTheHub) SetOnline(false);
        hub->LocalGameEnds(30);
        if (cause == Cause::OfflineAtTheHub) {
            // The result view's own check finds no connection: it closes, with nothing left up.
            runtime.RunFor(1);
            EXPECT_EQ(pops->currentType(), std::nullopt);
            // Nothing was sent: the final score waits in its file for the next upload.
            const PlayerMatchScore block = ScoreBlockOnDisk();
            EXPECT_EQ(block.MatchId, hub->GetMatchData()->id);
            ASSERT_FALSE(block.Scores.empty());
            EXPECT_EQ(block.Scores.back().S, 30.0f);
            EXPECT_EQ(block.PlayerId, seeded.playerId);
            SetOnline(true);
            // Back online, the upload's retry finds it there and sends that end.
            const auto Ends = [&] {
                // Counts the posts to this match's path whose body holds END. Going from 0 to 1
                // shows that the end was not sent while offline and went out after the connection
                // came back.
                std::size_t n = 0;
                for (const sandbox::JournalEntry& e : sandbox.Journal().Snapshot(sandbox::HostKind::Api))
                    n += e.method == "POST" && e.path.find(block.MatchId) != std::string::npos &&
                         e.body.find("END") != std::string::npos;
                return n;
            };
            EXPECT_EQ(Ends(), 0u);
            EXPECT_TRUE(runtime.RunUntil([&] { return Ends() == 1; }, 10));
            // Its answer's own refresh shows the loading for a moment.
            EXPECT_TRUE(runtime.RunUntil([&] { return Loading() == 0; }, 5));
        } else {
            ASSERT_TRUE(runtime.RunUntil([&] { return Alert() != nullptr; }, 25));
            EXPECT_EQ(Alert()->header->text(), Text("#OPS", true));
            EXPECT_EQ(Alert()->message->text(), Text("#CRITICAL_ERROR"));
            ASSERT_TRUE(PressOk());
            runtime.RunFrames(2);
            EXPECT_EQ(pops->currentType(), std::nullopt);
        }
        EXPECT_EQ(Loading(), 0);
        EXPECT_EQ(Handlers(), before);
        // Faults stay set until cleared, and the next row needs a working sandbox to get its
        // match.
        sandbox.ClearFaults();
        runtime.RunFrames(2);
    }
}

// A failed turn or bracket end: the hub tells the restorer the turn is over with the error
// marked, after a broadcast alert where the call released its error, whose OK then leads
// nowhere.
TEST_F(RestorerTest, AFailedTurnOrBracketEndOpensTheErrorFormAndAnEarlierAlertsOkStaysThere) {
    struct Row {
        const char* name;
        const char* type;
        std::optional<sandbox::Fault> fault;  // none: offline at the hub's check
        const char* method;
        const char* route;
        // True for the refused turn alone: there the restorer, still listening, opens an alert
        // before the turn is reported over. The other rows reach the error form without one.
        bool alerted;  // the call released its error first
    };
    const Row rows[] = {
        {"turn offline", "daily", std::nullopt, "", "", false},
        {"turn refused", "daily", sandbox::Fault::Status(500, R"({"code":"boom"})"), "POST",
         "player/tourns/{t}/turns/{u}/end/{s}", true},
        {"bracket offline", "bracket", std::nullopt, "", "", false},
        {"bracket refused", "bracket", sandbox::Fault::Status(500, R"({"code":"boom"})"), "PUT", "brackets", false},
        {"no bracket", "bracket", sandbox::Fault::Malformed(), "PUT", "brackets", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlayTournament(row.type);
        // An earlier row leaves this set, and a stale true would let the row pass without its own
        // failure.
        hub->errorEndingTournament = false;
        const bool bracket = std::string(row.type) == "bracket";
        const std::size_t before = Handlers();
        RestoreFromTournament restorer(manager.get());
        runtime.RunFor(1);
        // A row without a fault fails by being offline instead. Both come after the restorer's own
        // request has had time to answer.
        if (row.fault) sandbox.SetFault(sandbox::HostKind::Api, row.method, row.route, *row.fault);
        else SetOnline(false);
        hub->LocalGameEnds(30);
        const VType type = bracket ? VType::BRACKET_RESULTS_VIEW : VType::RESULT_TOURNAMENT;
        ASSERT_TRUE(runtime.RunUntil([&] { return Shown(type) != nullptr; }, 25));
        const PopulateArgs& args = Shown(type)->populated.back();
        ASSERT_EQ(args.size(), bracket ? 5u : 7u);
        EXPECT_TRUE(std::any_cast<bool>(args[bracket ? 3 : 2]));
        if (bracket) {
            EXPECT_FALSE(args[1].has_value());
        }
        // The count includes the alert's OK handlers, so even with the alert still on screen the
        // end of the turn has already detached the restorer from it.
        EXPECT_EQ(Handlers(), before);
        ASSERT_EQ(Alert() != nullptr, row.alerted);
        if (row.alerted) {
            ASSERT_TRUE(PressOk());
            runtime.RunFrames(2);
            EXPECT_EQ(pops->currentType(), std::nullopt);
        }
        // The OK closed the alert and nothing more; had its handler survived, it would have closed
        // this result and gone to the pages.
        EXPECT_EQ(views->currentType(), type);
        SetOnline(true);
        sandbox.ClearFaults();
        hub->ResetPlayerMatchData();  // no retry of this row's block in the next
        UIEvents::Trigger_HideLoading(true);  // the result view's part
        views->ForceClose();
        runtime.RunFrames(2);
    }
}

// The root the restorers were made with is destroyed before their ends arrive (the platform
// left again): nothing opens, nothing waits, each one's loading is hidden.
TEST_F(RestorerTest, WithTheirUiRootGoneTheEndsOpenNothingAndHideTheLoading) {
    const std::size_t before = Handlers();
    const std::size_t alertHandlers = UIEvents::OnAlertOk.size();
    RestoreFromVersus versus(manager.get());
    PlayTournament("daily");
    RestoreFromTournament tournament(manager.get());
    runtime.RunFor(1);
    EXPECT_EQ(Loading(), loadingBefore + 2);
    engine::Object::DestroyImmediate(root->gameObject());
    // With no popup manager to open an alert, the error handler returns at once and adds no OK
    // handler.
    ErrorManager::ReleaseError(manager->errorManager->GetError(R"({"code":"boom"})"));
    EXPECT_EQ(UIEvents::OnAlertOk.size(), alertHandlers);
    const MatchEndData match = Match(true);
    EventsManager::MatchEnd(&match);
    EventsManager::OnTournamentTurnFinished();
    // Two loadings were up, one for each restorer. Each end found no views and hid its own, so the
    // count goes from 2 back to 0.
    EXPECT_EQ(Loading(), loadingBefore);
    EXPECT_EQ(Handlers(), before);
    EXPECT_TRUE(log.Contains("RestoreFromVersus: the UI root is gone; no result view"));
    EXPECT_TRUE(log.Contains("RestoreFromTournament: no UI root or data hub; no result view"));
}

}  // namespace
}  // namespace orvel::testing
