/*
 * Drives the sandbox's wallets through direct calls and checks what each balance change leaves
 * behind: the balance itself, the history entry, the copy in the player's account and the message
 * on an open realtime socket. The tests seed a balance through the wallet or the account, apply
 * moves, then read those places back.
 */
#include "sandbox/wallet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "sandbox/sandbox.h"
#include "sandbox/testing/sandbox_fixture.h"
#include "sandbox/testing/wss_client.h"

namespace orvel::testing {
namespace {

class WalletsTest : public SandboxTest {
protected:
    Wallets& wallets() { return sandbox.Wallets(); }
};

TEST_F(WalletsTest, EveryMoveWritesAnEntryAndAnOverdraftMovesNothing) {
    wallets().SetBalance("p1", {10, 100, 2});
    EXPECT_TRUE(wallets().Move("p1", {.currency = "EUR", .amount = -8, .name = "entry", .tournId = "t1"}));
    // The first move left real 2 with bonus 2, so taking 0.5 more would cut into the bonus part
    // and is refused although real stays above zero.
    EXPECT_FALSE(wallets().Move("p1", {.currency = "EUR", .amount = -0.5, .name = "entry"}));  // 2 are bonus
    EXPECT_FALSE(wallets().Move("p1", {.currency = "ZB", .amount = -101, .name = "entry"}));
    EXPECT_TRUE(wallets().Move("p1", {.currency = "ZB", .amount = 50, .name = "prize", .matchId = "m1"}));
    const WalletBalance balance = wallets().Balance("p1");
    EXPECT_DOUBLE_EQ(balance.real, 2);
    EXPECT_DOUBLE_EQ(balance.fake, 150);
    auto entries = wallets().Transactions("p1");
    // Neither the seeding nor the two refused moves leave an entry, so index 0 is the ZB prize and
    // index 1 the EUR entry.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]["type"], "F");
    EXPECT_EQ(entries[0]["matchId"], "m1");
    // An entry carries the balance of its own currency after the move: 100 + 50 ZB, not the 2 EUR.
    EXPECT_EQ(entries[0]["balance"], 150);
    EXPECT_EQ(entries[1]["type"], "R");
    EXPECT_EQ(entries[1]["tournId"], "t1");
    EXPECT_EQ(entries[1]["currency"], "EUR");
}

TEST_F(WalletsTest, AMoveStartsFromTheAccountAndIsMirroredIntoIt) {
    const std::string player = sandbox.Accounts().AddQuickAccount({.playerId = "quick-1", .nickname = "Ana"});
    // This has to come before the first wallet call, because a wallet copies the account's balance
    // once, on first use; 7 + 3 then gives 10.
    ASSERT_TRUE(sandbox.Accounts().MergeUserGame(player, R"({"real":7,"fake":20,"bonus":0})"));
    EXPECT_TRUE(wallets().Move(player, {.currency = "EUR", .amount = 3, .name = "deposit"}));
    EXPECT_DOUBLE_EQ(wallets().Balance(player).real, 10);
    EXPECT_EQ(sandbox.Accounts().FindByPlayer(player)->userGame["real"], 10);
    EXPECT_EQ(sandbox.Accounts().FindByPlayer(player)->userGame["fake"], 20);
}

TEST_F(WalletsTest, ABalanceChangeIsPushedToThePlayersOpenChannel) {
    sandbox::Session session{"AKID1", "secret", "token", "p7"};
    session.realtimeToken = "rt-7";
    sandbox.Sessions().Add(session);
    WssClient ws(sandbox.caFile());
    ASSERT_FALSE(ws.Connect(sandbox.Port(HostKind::Realtime), "/sandbox", {{"Auth", "rt-7"}}));
    // A move made before the server has registered the socket could push to nobody, leaving the
    // read below without its message.
    ASSERT_TRUE(sandbox.Realtime().WaitForConnections(1, std::chrono::seconds(5)));
    wallets().SetBalance("p7", {0, 100, 0});
    // The seeding pushes nothing; a move pushes its currency's change.
    ASSERT_TRUE(wallets().Move("p7", {.currency = "EUR", .amount = 5, .name = "deposit"}));
    EXPECT_EQ(ws.Read().text, R"({"action":"playerRealBalanceChange","balance":{"real":5.0,"fake":100.0,"bonus":0.0,"currency":"EUR"}})");
    ASSERT_TRUE(wallets().Move("p7", {.currency = "ZB", .amount = -40, .name = "entry"}));
    // The action names the balance that changed; the body carries all three amounts, and its
    // currency stays "EUR" even for a ZB move.
    EXPECT_EQ(ws.Read().text, R"({"action":"playerFakeBalanceChange","balance":{"real":5.0,"fake":60.0,"bonus":0.0,"currency":"EUR"}})");
}

}  // namespace
}  // namespace orvel::testing
