// The initial data's reads: payout information, the player read, the live tournaments and the
// bracket configurations, and the play data's full refresh over them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "backend/server_bank_calls.h"
#include "backend/server_player_calls.h"
#include "backend/server_tournament_calls.h"
#include "backend/testing/sign_in_replies.h"
#include "backend/testing/transport_fixture.h"
#include "core/events_manager.h"
#include "data/data_manager.h"
#include "data/play_facade.h"

namespace orvel::testing {
using namespace ::Quinterra;

namespace {

using ::testing::ElementsAre;
using std::chrono::milliseconds;

// Runs its tests signed in, with the refresh notices gathered in updates and the answers of load
// callbacks in loads. Both lists only grow, so a test can check the number and the order of what
// came, not just the last value. The subscription is made after SignIn, so a notice raised during
// that call is not recorded.
class PlayDataTest : public TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function only. Without this check
        // the sign-in would go on over a half-built fixture.
        if (HasFatalFailure()) return;
        SignIn();
        facade = data->PlayFacade();
        m_updated = facade->DataUpdated += engine::Delegate<void(bool)>([this](bool ok) { updates.push_back(ok); });
    }
    void TearDown() override {
        // The delegate captures this fixture, so it is removed before the base takes its parts
        // down. facade is still null when SetUp left early.
        if (facade) facade->DataUpdated -= m_updated;
        TransportTest::TearDown();
    }

    // A load callback that keeps its answers.
    std::function<void(bool, const std::string&)> Load() {
        // Appends instead of overwriting, so a callback answered twice leaves a second element and
        // fails the ElementsAre checks.
        return [this](bool ok, const std::string& id) { loads.emplace_back(ok, id); };
    }

    // Keeps the facade's own order, which shows which reply was stored first.
    std::vector<std::string> CompetitionIds() const {
        std::vector<std::string> ids;
        for (const auto& item : facade->Competitions()) ids.push_back(item.id);
        return ids;
    }

    PlayFacade* facade = nullptr;
    std::vector<bool> updates;
    std::vector<std::pair<bool, std::string>> loads;

private:
    engine::DelegateToken m_updated = 0;
};

// ---- payout information

struct PayoutRow {
    const char* name;
    int status;  // 0: offline
    bool ok;
};

class PayoutInfoTest : public PlayDataTest, public ::testing::WithParamInterface<PayoutRow> {};

TEST_P(PayoutInfoTest, OneShowOneHideAndTheRecordOnSuccessOnly) {
    const PayoutRow& row = GetParam();
    // The offline row has status 0, which becomes 200 here. A request that got through in spite of
    // SetOnline(false) would then succeed and fail the row.
    sandbox.Reply("GET", "player/payouts/", R"({"currency":"EUR","email":"ana-payouts@example.com","balance":7.5})",
                  row.status ? row.status : 200);
    if (!row.status) SetOnline(false);
    int loaded = 0;
    // Counts a notice only if its currency was read from the reply, so an event raised with an
    // empty record leaves the count at 0.
    engine::DelegateToken token =
        EventsManager::OnWithdrawDataLoaded += [&](const WithdrawData& info) { loaded += info.currency == "EUR"; };
    data->GetWithdrawInfo(Load(), "withDrawInfo");
    ASSERT_TRUE(runtime.RunUntil([&] { return !loads.empty(); }, 10));
    // The wait above ends at the first answer. These further frames give a second answer or a
    // second hide time to show up in the counts below.
    runtime.RunFrames(3);
    EventsManager::OnWithdrawDataLoaded -= token;

    EXPECT_THAT(loads, ElementsAre(std::pair<bool, std::string>(row.ok, "withDrawInfo")));
    EXPECT_EQ(loadingShown, 1);
    EXPECT_EQ(loadingHidden, 1);
    EXPECT_EQ(loaded, row.ok ? 1 : 0);
    EXPECT_EQ(data->WithdrawData() != nullptr, row.ok);
    // A payout body is never logged.
    EXPECT_TRUE(LogLines("ana-payouts@example.com").empty());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, PayoutInfoTest,
                         ::testing::Values(PayoutRow{"Success", 200, true}, PayoutRow{"ServerError", 500, false},
                                           PayoutRow{"Offline", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the player read

TEST_F(PlayDataTest, ThePlayerReadStoresInItsOrderThenAnswers) {
    sandbox.Reply("GET", "player", UserGameJson("player-0001"));
    std::vector<std::string> order;
    std::vector<engine::DelegateToken> tokens;
    tokens.push_back(EventsManager::OnWalletDataLoaded += [&] { order.push_back("wallet"); });
    tokens.push_back(EventsManager::OnPlayerDataLoaded += [&] { order.push_back("player"); });
    // All three notices and the final answer write to one list, so their order relative to each
    // other is checked, not only that each came.
    tokens.push_back(EventsManager::OnBalanceLoaded += [&] {
        // The local player id is stored just before the balance.
        order.push_back("balance:" + data->GetLocalPlayerId());
    });
    transport->playerCalls()->GetUserGame(
        [&](bool ok, const std::string& id) { order.push_back(std::string(ok ? "true:" : "false:") + id); }, "matches");
    ASSERT_TRUE(runtime.RunUntil([&] { return order.size() >= 4; }, 10));
    runtime.RunFrames(3);
    EventsManager::OnWalletDataLoaded -= tokens[0];
    EventsManager::OnPlayerDataLoaded -= tokens[1];
    EventsManager::OnBalanceLoaded -= tokens[2];

    // Had the balance been raised before the id was stored, the third entry would read "balance:"
    // with nothing after it.
    EXPECT_THAT(order, ElementsAre("wallet", "player", "balance:player-0001", "true:matches"));
    // The bets travel in the player reply itself, so this one read also fills the facade's
    // matches.
    ASSERT_EQ(facade->Matches().size(), 2u);
    EXPECT_EQ(facade->Matches()[0].id, "real-bet");
    EXPECT_EQ(facade->Matches()[1].id, "zb-bet");
    ASSERT_NE(data->PlayerStats(), nullptr);
    EXPECT_EQ(loadingShown, 1);
    EXPECT_EQ(loadingHidden, 1);
    EXPECT_TRUE(updates.empty());  // the bets come without a notice
    EXPECT_TRUE(LogLines("\"nickname\":\"Ana\"").empty());
}

TEST_F(PlayDataTest, AnEmptyPlayerRecordIsAFailureAndStoresNothing) {
    // Valid JSON without a player in it: the read has to judge the content, since neither the
    // transfer nor the parsing fails.
    sandbox.Reply("GET", "player", "{}");
    transport->playerCalls()->GetUserGame(Load(), "matches");
    ASSERT_TRUE(runtime.RunUntil([&] { return !loads.empty(); }, 10));
    EXPECT_THAT(loads, ElementsAre(std::pair<bool, std::string>(false, "matches")));
    EXPECT_EQ(data->GetLocalPlayerId(), "");
    EXPECT_EQ(data->PlayerStats(), nullptr);
    EXPECT_EQ(loadingShown, loadingHidden);
}

// ---- tournaments and brackets

TEST_F(PlayDataTest, TournamentsGetTheirTokenDateBracketsKeepTheirsAndConfigsAreBrackets) {
    ReplyGate(sandbox, "player-0001");
    // Brackets first: the tournaments append to them.
    sandbox.SetFault(HostKind::Api, "GET", "game/tourns/actives", sandbox::Fault::Delay(milliseconds(300)));
    facade->GetPlayData();
    ASSERT_TRUE(runtime.RunUntil([&] { return !updates.empty(); }, 10));
    EXPECT_THAT(updates, ElementsAre(true));
    // The indices below rely on the delay: the bracket configuration is stored first at 0, then
    // the slower tournaments reply adds its two entries at 1 and 2.
    ASSERT_EQ(facade->Competitions().size(), 3u);
    EXPECT_EQ(facade->Competitions()[0].type, "bracket");
    EXPECT_EQ(facade->Competitions()[1].tokenDate, "20240301091542");
    EXPECT_EQ(facade->Competitions()[2].tokenDate, "");  // a bracket among them keeps its own
    EXPECT_EQ(loadingShown, loadingHidden);
}

TEST_F(PlayDataTest, AnEmptyBracketsBodyFails) {
    // An empty body must come out as a failure with a log line, not pass for a player with no
    // brackets to show.
    sandbox.Reply("GET", "brackets/configs", "");
    transport->tournamentCalls()->GetBracketPlayConfigs(Load(), "brackets");
    ASSERT_TRUE(runtime.RunUntil([&] { return !loads.empty(); }, 10));
    EXPECT_THAT(loads, ElementsAre(std::pair<bool, std::string>(false, "brackets")));
    EXPECT_FALSE(LogLines("ERROR GETTING BRACKETS CONFIGS").empty());
}

// ---- the full refresh

TEST_F(PlayDataTest, RepliesInAnyOrderRaiseOneCompleteUpdate) {
    ReplyGate(sandbox, "player-0001");
    // Brackets first, then the player, then the tournaments.
    sandbox.SetFault(HostKind::Api, "GET", "player", sandbox::Fault::Delay(milliseconds(200)));
    sandbox.SetFault(HostKind::Api, "GET", "game/tourns/actives", sandbox::Fault::Delay(milliseconds(400)));
    facade->GetPlayData();
    ASSERT_TRUE(runtime.RunUntil([&] { return !updates.empty(); }, 10));
    // Runs on past the first notice, so that a second one, raised for example once per reply,
    // would be caught.
    runtime.RunFrames(5);
    EXPECT_THAT(updates, ElementsAre(true));
    // The first of the two shared replies started the sections, the second appended.
    EXPECT_THAT(CompetitionIds(), ElementsAre("c1", "t1", "b0"));
}

TEST_F(PlayDataTest, AFailureRaisesFalseAtOnceAndLaterRepliesRaiseNothing) {
    ReplyGate(sandbox, "player-0001");
    sandbox.Reply("GET", "game/tourns/actives", R"({"code":"x"})", 500);
    // Holds this reply back until after the failure, so that it arrives when the refresh has
    // already been reported as failed.
    sandbox.SetFault(HostKind::Api, "GET", "brackets/configs", sandbox::Fault::Delay(milliseconds(300)));
    facade->GetPlayData();
    ASSERT_TRUE(runtime.RunUntil([&] { return !updates.empty(); }, 10));
    // The condition is never true, so this simply runs for 0.8 s, well past the 300 ms delay, and
    // the late reply is handled before the checks.
    runtime.RunUntil([] { return false; }, 0.8);
    EXPECT_THAT(updates, ElementsAre(false));
    // The late reply is still stored; only its notice is withheld.
    EXPECT_THAT(CompetitionIds(), ElementsAre("c1"));
}

TEST_F(PlayDataTest, AnOvertakenRefreshCountsTowardsNoLaterOne) {
    ReplyGate(sandbox, "player-0001");
    facade->GetPlayData();
    // Starts again before any frame has run, so no reply to the first refresh has been handled
    // yet. The generation of 2 shows that each call counts as a refresh of its own.
    facade->GetPlayData();
    EXPECT_EQ(facade->Generation(), 2u);
    ASSERT_TRUE(runtime.RunUntil([&] { return !updates.empty(); }, 10));
    runtime.RunUntil([] { return false; }, 0.5);
    EXPECT_THAT(updates, ElementsAre(true));
    // The overtaken reads must also close their loading display, or it would stay up after the
    // data is complete.
    EXPECT_EQ(loadingShown, loadingHidden);
}

TEST_F(PlayDataTest, TheInitialDataNoticeRaisesOnSuccessOnly) {
    // Unlike a failed refresh, which raises false, a failed initial load raises nothing. No frames
    // are run here, so the notice has to come within the call itself.
    facade->InitialDataLoaded(false);
    facade->InitialDataLoaded(true);
    EXPECT_THAT(updates, ElementsAre(true));
}

}  // namespace
}  // namespace orvel::testing
