/*
 * Drives the hub's realtime listeners through a real channel to the sandbox's peer and checks the
 * cached balance, the balance events and the analytics events. The fixture signs in, starts
 * counting balance events and opens the channel. Push() sends a frame and returns once the hub has
 * handled it, so the tests can check the result directly. Handlers that the channel would not
 * reach with a wrong message are called on the hub itself. The last test follows the channel's
 * closing when the session ends.
 */
#include "data/data_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analytics/analytics_connector.h"
#include "app/testing/hub_fixture.h"
#include "backend/realtime/messages.h"
#include "backend/realtime/socket_manager.h"
#include "backend/realtime/testing/channel_wait.h"
#include "backend/realtime/websockets_wrapper.h"
#include "core/events_manager.h"

namespace orvel::testing {
using namespace ::Quinterra::WebSockets;
using ::testing::ElementsAre;

// A signed-in hub (real 25, fake 1000) with its channel open on the sandbox's peer.
class HubRealtimeTest : public SandboxHubTest {
protected:
    void SetUp() override {
        SandboxHubTest::SetUp();
        StartSignedIn();
        sandbox.Realtime().RequireSession(true);
        // Subscribed after the sign-in, so balance loads during the sign-in are not counted. The
        // token is kept because the lambda captures the fixture and has to be removed before the
        // fixture goes.
        m_token = EventsManager::OnBalanceLoaded += [this] { ++balanceUpdates; };
        wrapper = manager->WebsocketsWrapper();
        ASSERT_TRUE(Open());
    }
    void TearDown() override {
        EventsManager::OnBalanceLoaded -= m_token;
        SandboxHubTest::TearDown();
    }

    // Disconnects first, so it opens the first connection and also replaces one that is already
    // open.
    bool Open() {
        wrapper->Disconnect();
        wrapper->Connect({{"Auth", seeded.realtimeToken}});
        return Until([&] { return Opened(); });
    }
    bool Opened() const { return ChannelOpen(*wrapper); }
    bool Until(const std::function<bool()>& done, double realSeconds = 10) {
        return RunFramesUntil(runtime, done, realSeconds);
    }
    // Pushes the frame to the signed-in player and waits until the hub has heard it (the marker
    // after it has come through).
    void Push(const std::string& frame) {
        heardMarker = false;
        // Kept in a named variable because RemoveListener below needs the same callback that was
        // added.
        const MessageCallback marker = [this](IMessage&) { heardMarker = true; };
        wrapper->AddListener(MessageType::tournEnd, marker);
        // Exactly one connection must receive the frame. With none the wait would be pointless,
        // and with two the balance events could be counted twice.
        ASSERT_EQ(sandbox.Realtime().PushTo(seeded.playerId, frame), 1u);
        // Sent second on the same connection, so its arrival means the frame before it has already
        // been dispatched.
        sandbox.Realtime().PushTo(seeded.playerId, R"({"action":"tournEnd"})");
        ASSERT_TRUE(Until([&] { return heardMarker; }));
        wrapper->RemoveListener(MessageType::tournEnd, marker);
    }
    PlayerBalance Balance() { return *hub->GetBalance(); }

    WebsocketsWrapper* wrapper = nullptr;
    int balanceUpdates = 0;
    bool heardMarker = false;

private:
    engine::DelegateToken m_token = 0;
};

TEST_F(HubRealtimeTest, ARealPushSetsRealAndBonusAndAZbPushOnlyFake) {
    // The fields a push must not touch carry different values on purpose: fake 1 here, real 1 and
    // bonus 9 in the next frame. Copying the whole balance would show at once.
    Push(R"({"action":"playerRealBalanceChange","balance":{"real":40.5,"fake":1,"bonus":3}})");
    EXPECT_EQ(balanceUpdates, 1);
    EXPECT_FLOAT_EQ(Balance().real, 40.5f);
    EXPECT_FLOAT_EQ(Balance().bonus, 3);
    EXPECT_FLOAT_EQ(Balance().fake, 1000);

    Push(R"({"action":"playerFakeBalanceChange","balance":{"real":1,"fake":750,"bonus":9}})");
    EXPECT_EQ(balanceUpdates, 2);
    EXPECT_FLOAT_EQ(Balance().real, 40.5f);
    EXPECT_FLOAT_EQ(Balance().bonus, 3);
    EXPECT_FLOAT_EQ(Balance().fake, 750);

    // Without a balance (or a null one) nothing changes: it would have zeroed the cache.
    Push(R"({"action":"playerRealBalanceChange"})");
    Push(R"({"action":"playerFakeBalanceChange","balance":null})");
    EXPECT_EQ(balanceUpdates, 2);
    EXPECT_FLOAT_EQ(Balance().real, 40.5f);
    EXPECT_FLOAT_EQ(Balance().fake, 750);
    EXPECT_EQ(log.Count("a balance message without a balance"), 2u);

    // Another class reaching the handler changes nothing and raises nothing.
    EndTournMessage other;
    // Called directly, because the hub does not listen for this message type on the channel.
    hub->OnBalanceSocketsUpdated(other);
    EXPECT_EQ(balanceUpdates, 2);
}

TEST_F(HubRealtimeTest, AfterConnectsAndReconnectionsEachPushIsHeardOnce) {
    Push(R"({"action":"playerFakeBalanceChange","balance":{"fake":1}})");
    // Two more connections without a push between them: listeners that piled up would raise the
    // count above 2 on the next push.
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Open());
    Push(R"({"action":"playerFakeBalanceChange","balance":{"fake":2}})");
    EXPECT_EQ(balanceUpdates, 2);

    // Counted before the restart so that the check at the end can tell the test's own subscription
    // from any added by reconnecting.
    const int reconnectedBefore = static_cast<int>(wrapper->SocketReconnected.size());
    // The peer closes the channel here, and the wrapper comes back without a call to Open(). The
    // longer limit below leaves time for that.
    sandbox.Realtime().CloseAll(1001, "restart");
    bool reconnected = false;
    wrapper->SocketReconnected += [&reconnected] { reconnected = true; };
    ASSERT_TRUE(Until([&] { return reconnected && Opened(); }, 15));
    Push(R"({"action":"playerFakeBalanceChange","balance":{"fake":3}})");
    EXPECT_EQ(balanceUpdates, 3);
    EXPECT_FLOAT_EQ(Balance().fake, 3);
    // The one extra subscriber is the lambda added above; the reconnection itself added none.
    EXPECT_EQ(static_cast<int>(wrapper->SocketReconnected.size()), reconnectedBefore + 1);
}

TEST_F(HubRealtimeTest, MatchEndsAndChallengesFeedTheAnalyticsFrontWhenThereIsOne) {
    Push(R"({"action":"matchEnd","match":{"id":"m1"}})");
    Push(R"({"action":"challenge","player":{"id":"p2"}})");  // no front: nothing, no failure

    auto* front = engine::GameObject::Create("AnalyticsFront")->AddComponent<AnalyticsConnector>();
    manager->analytics = front;
    Push(R"({"action":"matchEnd","match":{"id":"m1"}})");
    Push(R"({"action":"challenge","player":{"id":"p2"}})");
    // A message of another class must pass through both handlers without an event, so the list
    // below still holds just the two.
    EndTournMessage other;
    hub->OnMatchEndMessage(other);
    hub->OnChallengeReceived(other);
    EXPECT_THAT(front->sentEvents(), ElementsAre("E_Host_Match_Completed", "E_Challenge_Received"));
}

// The rows run in order on one hub and build on each other: real stays 12 after the REAL row, and
// updates is the running total. ALL, BONUS and DEPOSIT leave both balances and the total as they
// were.
TEST_F(HubRealtimeTest, ATransactionSetsTheBalanceOfItsCurrencyOnly) {
    struct Row {
        TransactionData::Type type;
        float real, fake;
        int updates;
    };
    const Row rows[] = {{TransactionData::Type::ALL, 25, 1000, 0},
                        {TransactionData::Type::REAL, 12, 1000, 1},
                        {TransactionData::Type::FAKE, 12, 12, 2},
                        {TransactionData::Type::BONUS, 12, 12, 2},
                        {TransactionData::Type::DEPOSIT, 12, 12, 2}};
    for (const Row& row : rows) {
        TransactionData transaction;
        transaction.type = row.type;
        transaction.balance = 12;
        hub->UpdateBalance(transaction);
        EXPECT_FLOAT_EQ(Balance().real, row.real) << static_cast<int>(row.type);
        EXPECT_FLOAT_EQ(Balance().fake, row.fake) << static_cast<int>(row.type);
        EXPECT_EQ(balanceUpdates, row.updates) << static_cast<int>(row.type);
    }
}

// Signing out, or a player's sign-in that fails, closes the channel once; the peer sees its
// close, and nothing reopens it.
TEST_F(HubRealtimeTest, SigningOutOrAFailedSignInClosesTheChannel) {
    sandbox.Accounts().AddEmailAccount({.email = "ana@example.com", .password = "Secret-1"});
    // Logging out comes first because the fixture starts signed in with an open channel. The
    // second pass has to sign in and open a channel again before its failed sign-in can close it.
    for (bool logOut : {true, false}) {
        SCOPED_TRACE(logOut ? "log out" : "failed sign-in");
        if (!logOut) {
            SignIn();
            ASSERT_TRUE(Open());
        }
        const std::size_t before = sandbox.Realtime().Connections().size();
        // The connection is looked up again by its id below, so the checks keep to this one even
        // if others were opened later.
        const int id = sandbox.Realtime().Connections().back().id;
        int disconnected = 0;
        // Removed again within the pass, because the lambda refers to a local counter that ends
        // with it.
        const auto token = wrapper->SocketDisconnected += [&disconnected] { ++disconnected; };
        bool answered = false;
        if (logOut) {
            hub->LogOut();
        } else {
            hub->Login("ana@example.com", "wrong-password", [&answered](bool ok) {
                EXPECT_FALSE(ok);
                answered = true;
            });
            ASSERT_TRUE(Until([&] { return answered; }));
        }
        // The hub's side closes before the call or its answer is done, so the count is checked
        // without waiting. The peer learns of it later, hence the wait below.
        EXPECT_EQ(disconnected, 1);
        wrapper->SocketDisconnected -= token;
        ASSERT_TRUE(Until([&] { return !sandbox.Realtime().Connection(id)->open; }));
        // 1000 is the WebSocket code for a normal closure.
        EXPECT_EQ(sandbox.Realtime().Connection(id)->closeCode, 1000);
        // Gives an unwanted reconnection time to happen; an unchanged number of connections shows
        // there was none.
        RunFor(3);
        EXPECT_EQ(sandbox.Realtime().Connections().size(), before);
        EXPECT_TRUE(wrapper->IsClosed());
    }
}

}  // namespace orvel::testing
