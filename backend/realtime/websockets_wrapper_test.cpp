/*
 * Runs the wrapper, the manager and the transport against the fixture's sandbox peer, and checks
 * what the peer received, what was logged and which events came in which order. Limits such as the
 * 20 s opening time-out are measured on the virtual clock, which moves with the frames, while
 * frames pushed by the peer arrive in real time; Until therefore runs frames under a real-time
 * limit. The fixture writes each wrapper event as a line into one list, and tests clear that list
 * after their preparations so that a comparison covers only what follows. The back-off and URL
 * tests call static functions and need no connection.
 */
#include "backend/realtime/websockets_wrapper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/testing/hub_fixture.h"
#include "backend/realtime/socket_manager.h"
#include "backend/realtime/testing/channel_wait.h"
#include "backend/realtime/websocket_transport.h"
#include "core/quinterra_settings.h"
#include "platform/engine/application.h"
#include "platform/engine/clock.h"

namespace orvel::testing {
using namespace ::Quinterra::WebSockets;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A signed-in hub over the sandbox, its manager's wrapper, and every wrapper event as a line.
class ChannelTest : public SandboxHubTest {
protected:
    // The wrapper belongs to the signed-in manager, so it can be fetched only after StartSignedIn.
    // The recorders are subscribed before any test body runs and therefore hear an event ahead of
    // subscribers a test adds.
    void SetUp() override {
        SandboxHubTest::SetUp();
        StartSignedIn();
        sandbox.Realtime().RequireSession(true);
        wrapper = manager->WebsocketsWrapper();
        Record(wrapper->SocketConnected, "connected");
        Record(wrapper->SocketConnecting, "connecting");
        Record(wrapper->SocketError, "error");
        Record(wrapper->SocketReconnecting, "reconnecting");
        Record(wrapper->SocketReconnected, "reconnected");
        Record(wrapper->SocketDisconnected, "disconnected");
        Record(wrapper->ConnectSocketError, "connect error");
    }

    void Record(engine::Event<>& event, std::string name) {
        event += [this, name] { events.push_back(name); };
    }

    // Disconnecting first makes an open channel write its "disconnected" line here, before the new
    // "connecting". With no manager, or one already closed, it adds nothing. An empty argument
    // stands for the seeded token.
    void Connect(std::string auth = {}) {
        wrapper->Disconnect();
        wrapper->Connect({{"Auth", auth.empty() ? seeded.realtimeToken : auth}});
    }
    SocketManager& Manager() { return *wrapper->Manager(); }
    // 10000 ticks make one millisecond. The result is on the engine clock, the one the manager's
    // limits use, so it can be compared with the peer's arrivedAt and openedAt.
    static std::int64_t NowMs() { return (engine::Runtime::UtcTicksNow() - engine::Clock::kUnixEpochTicks) / 10000; }

    bool Until(const std::function<bool()>& done, double realSeconds = 10) {
        return RunFramesUntil(runtime, done, realSeconds);
    }
    bool UntilOpen() {
        return Until([&] { return ChannelOpen(*wrapper); });
    }
    // The id of the newest connection, or 0 when there has been none; after a reconnection it
    // differs from the earlier id.
    int LastConnection() {
        const auto all = sandbox.Realtime().Connections();
        return all.empty() ? 0 : all.back().id;
    }
    // Selects by the quoted word in the raw text, in order of arrival. Unless the frames were
    // cleared, the first entry is the transport's probe and the heartbeat's pings follow it.
    std::vector<sandbox::RealtimeFrame> Pings(int connection) {
        std::vector<sandbox::RealtimeFrame> out;
        for (const auto& frame : sandbox.Realtime().Frames())
            if (frame.connection == connection && frame.data.find("\"ping\"") != std::string::npos) out.push_back(frame);
        return out;
    }
    std::size_t Count(const std::string& event) const { return std::count(events.begin(), events.end(), event); }

    WebsocketsWrapper* wrapper = nullptr;
    std::vector<std::string> events;
};

TEST_F(ChannelTest, EachEnvironmentOpensItsStageWithTheSessionsHandshake) {
    const std::pair<ENVIRONMENT, const char*> stages[] = {{ENVIRONMENT::SAND_BOX, "/sandbox"},
                                                          {ENVIRONMENT::PRODUCTION, "/prod"},
                                                          {ENVIRONMENT::BETA, "/beta"},
                                                          {ENVIRONMENT::DEVELOPMENT, "/server"}};
    for (const auto& [environment, path] : stages) {
        // The wrapper is not rebuilt between rounds: Connect reads the environment anew each time.
        manager->Settings().GetValue().Environment = environment;
        // Closed before the lists are cleared, so the previous round's "disconnected" is wiped.
        // The second Disconnect inside Connect then finds a closed manager and raises nothing.
        wrapper->Disconnect();
        events.clear();
        sandbox.Realtime().ClearFrames();
        // A line break inside the token never reaches the wire.
        Connect("test-realtime-\r\ntoken-0001");
        // No frame has run yet: "connecting" is raised within Connect itself.
        EXPECT_THAT(events, ElementsAre("connecting")) << path;
        ASSERT_TRUE(UntilOpen()) << path;
        const auto connection = sandbox.Realtime().Connection(LastConnection());
        ASSERT_TRUE(connection);
        EXPECT_EQ(connection->path, path);
        EXPECT_EQ(connection->query, "EIO=4&transport=websocket");
        EXPECT_EQ(connection->playerId, seeded.playerId);
        EXPECT_EQ(sandbox::FindHeader(connection->headers, "Auth"), seeded.realtimeToken);
        EXPECT_EQ(sandbox::FindHeader(connection->headers, "Cache-Control"), "no-cache");
        EXPECT_EQ(sandbox::FindHeader(connection->headers, "Pragma"), "no-cache");
        EXPECT_TRUE(connection->deflate);
        ASSERT_FALSE(sandbox.Realtime().Frames().empty());
        // The first frame is the probe. It goes from the transport straight to the socket without
        // passing the manager's stamping, hence the zero.
        EXPECT_EQ(sandbox.Realtime().Frames().front().data, R"({"action":"ping","timeStamp":0})");
        EXPECT_THAT(events, ElementsAre("connecting", "connected")) << path;
        EXPECT_FALSE(wrapper->IsClosed());
        EXPECT_FALSE(wrapper->IsOpenning());
    }
    EXPECT_FALSE(log.Contains("test-realtime-"));  // the token is never logged

    // 7 matches no case in Endpoint, so Connect returns before it makes or replaces a manager. The
    // used wrapper keeps its closed one, and the fresh one has none.
    manager->Settings().GetValue().Environment = static_cast<ENVIRONMENT>(7);
    const std::size_t before = sandbox.Realtime().Connections().size();
    Connect();  // the closed manager stays
    WebsocketsWrapper fresh;
    fresh.Connect({{"Auth", seeded.realtimeToken}});
    EXPECT_EQ(fresh.Manager(), nullptr);
    // Gives a wrongly started connection time to show up before the counts are compared.
    RunFor(1, 0.1);
    EXPECT_EQ(sandbox.Realtime().Connections().size(), before);
    EXPECT_TRUE(wrapper->IsClosed());
    EXPECT_TRUE(fresh.IsClosed());
}

TEST_F(ChannelTest, AnUnknownTokenIsRefusedAndEndsInTheOpeningTimeOut) {
    Connect("someone-else");
    // Stops half a second short of the 20 s limit. The 401 is already in the log by then, yet no
    // event has been raised: a refused handshake alone does not end the opening.
    RunFor(19.5, 0.25);
    EXPECT_THAT(events, ElementsAre("connecting"));
    EXPECT_TRUE(log.Contains("Status Code: 401-Unauthorized"));
    EXPECT_TRUE(wrapper->IsClosed());
    // 19.5 + 0.75 = 20.25 s, just past the limit, which raises the three further events together.
    RunFor(0.75, 0.25);
    EXPECT_THAT(events, ElementsAre("connecting", "error", "connect error", "disconnected"));
}

TEST_F(ChannelTest, AnAnsweringPeerIsPingedOnlyAfterEachPongAndMoreThanASecondApart) {
    Connect();
    ASSERT_TRUE(UntilOpen());
    const int id = LastConnection();
    RunFor(10);
    auto pings = Pings(id);
    ASSERT_GE(pings.size(), 8u);
    // Starts at 2 to leave out the gap after the probe, which is not a heartbeat ping. The
    // comparison is strict: a gap of exactly 1000 ms would fail.
    for (std::size_t i = 2; i < pings.size(); ++i) EXPECT_GT(pings[i].arrivedAt - pings[i - 1].arrivedAt, 1000) << i;
    // Pongs carry 64-bit stamps; none of them disturbs the channel.
    EXPECT_EQ(Count("disconnected"), 0u);

    // A pong 1500 ms late is slower than the 1000 ms interval but within the 3000 ms time-out. The
    // gaps must then follow the pongs, at least 1500 ms each, without a disconnect.
    sandbox.Realtime().SetConnectionFault(id, sandbox::RealtimeFault::DelayPongs(1500));
    sandbox.Realtime().ClearFrames();
    RunFor(6);
    pings = Pings(id);
    ASSERT_GE(pings.size(), 3u);
    for (std::size_t i = 2; i < pings.size(); ++i) EXPECT_GE(pings[i].arrivedAt - pings[i - 1].arrivedAt, 1500) << i;
    EXPECT_EQ(Count("disconnected"), 0u);
}

TEST_F(ChannelTest, APeerGoneSilentIsLeftAfterThreeSecondsAndReopenedWithinTheFirstBackOff) {
    Connect();
    ASSERT_TRUE(UntilOpen());
    const int first = LastConnection();
    sandbox.Realtime().SetConnectionFault(first, sandbox::RealtimeFault::Silent());
    std::int64_t disconnectedAt = 0;
    wrapper->SocketDisconnected += [&] { disconnectedAt = NowMs(); };
    ASSERT_TRUE(Until([&] { return Count("disconnected") == 1; }, 20));
    const auto pings = Pings(first);
    // The last ping is the unanswered one, and the time-out counts from it: more than 3000 ms,
    // with 100 ms left for the frames in which it is noticed.
    ASSERT_FALSE(pings.empty());
    EXPECT_GT(disconnectedAt - pings.back().arrivedAt, 3000);
    EXPECT_LT(disconnectedAt - pings.back().arrivedAt, 3100);

    ASSERT_TRUE(Until([&] { return Count("reconnected") == 1; }, 20));
    const auto second = sandbox.Realtime().Connection(LastConnection());
    ASSERT_NE(second->id, first);
    // The first attempt waits 1000 ms plus or minus half, so 500 to 1500 ms; the upper bound adds
    // 100 ms for frames and the handshake.
    EXPECT_GE(second->openedAt - disconnectedAt, 500);
    EXPECT_LT(second->openedAt - disconnectedAt, 1600);
    // A reopening raises "connecting" once more but ends in "reconnected", not in a second
    // "connected". The attempt counter is back at 0 afterwards, so the next loss starts from the
    // shortest delay.
    EXPECT_THAT(events, ElementsAre("connecting", "connected", "disconnected", "reconnecting", "connecting",
                                    "reconnected"));
    EXPECT_EQ(Manager().ReconnectAttempts(), 0);
}

TEST_F(ChannelTest, APeerThatNeverPongsOrRefusesTimesOutAtTwentySecondsAndBacksOff) {
    struct Row {
        sandbox::RealtimeFault fault;
        const char* logged;
    };
    // The two rows fail at different stages: the silent peer lets the socket open and withholds
    // the pong, while the 503 ends the handshake. The events and their timing must be the same for
    // both.
    const Row rows[] = {
        {sandbox::RealtimeFault::Silent(), "[Sockets WebSocketTransport] OnOpen"},
        {sandbox::RealtimeFault::Refuse(503, R"({"message":"down"})"),
         R"(Request Finished Successfully, but the server sent an error. Status Code: 503-Service Unavailable Message: {"message":"down"})"},
    };
    // Each frame waits for the unanswered probe: longer frames pass the 20 s sooner.
    runtime.SetFrameSeconds(0.05);
    for (const Row& row : rows) {
        // Set for the peer as a whole and before Connect, because it has to act on the handshake;
        // SetConnectionFault needs an existing connection.
        sandbox.Realtime().SetFault(row.fault);
        log.Clear();
        Connect();
        events.clear();
        const std::int64_t started = NowMs();
        std::int64_t erroredAt = 0;
        const auto token = wrapper->SocketError += [&] { erroredAt = NowMs(); };
        ASSERT_TRUE(Until([&] { return Count("reconnecting") == 1; }, 30)) << row.logged;
        // The handler writes to erroredAt, which ends with this round, so it must be unsubscribed
        // before the next one.
        wrapper->SocketError -= token;
        EXPECT_THAT(events, ElementsAre("error", "connect error", "disconnected", "reconnecting", "connecting"));
        EXPECT_GE(erroredAt - started, 20000);
        // The 100 ms of slack are two frames of 50 ms.
        EXPECT_LT(erroredAt - started, 20100);
        EXPECT_TRUE(log.Contains("Error: Code: Internal Message: \"Connection timed out!\"")) << row.logged;
        EXPECT_TRUE(log.Contains(row.logged)) << row.logged;
        wrapper->Disconnect();
    }
}

TEST_F(ChannelTest, BackOffDelaysGrowWithTheAttemptAndStopAtTheCap) {
    SocketOptions options;
    for (std::int32_t n = 1; n <= 12; ++n) {
        // The delay is random, so each attempt number is drawn 50 times and held to its bounds.
        // For n = 3 they are 1500 and 4500 ms; for n = 4 the upper one would be 6000, and the cap
        // of 5000 takes over.
        for (int draw = 0; draw < 50; ++draw) {
            const std::int64_t delay = SocketManager::ReconnectDelay(options, n);
            // From n = 10 even the lowest draw, 500 * 10, reaches the cap, so the delay is no
            // longer random.
            if (n >= 10) {
                EXPECT_EQ(delay, 5000) << n;
            } else {
                EXPECT_GE(delay, std::min<std::int64_t>(500 * n, 5000)) << n;
                EXPECT_LT(delay, 1500 * n) << n;
                EXPECT_LE(delay, 5000) << n;
            }
        }
    }
    EXPECT_EQ(SocketManager::ReconnectDelay(options, 2147483647), 5000);  // no overflow
    // Values outside 0 to 1 are clamped. A factor of 0 removes the randomness: 1000, 2000, 3000,
    // 4000, then 5000 from the fifth attempt on.
    options.SetRandomizationFactor(2);
    EXPECT_EQ(options.RandomizationFactor(), 1.0f);
    options.SetRandomizationFactor(-1);
    EXPECT_EQ(options.RandomizationFactor(), 0.0f);
    for (std::int32_t n = 1; n <= 7; ++n) EXPECT_EQ(SocketManager::ReconnectDelay(options, n), std::min(1000 * n, 5000));
}

TEST_F(ChannelTest, AServerCloseOrADropIsNoticedAndTheChannelReopens) {
    // One round has the peer close with code 1001, the other cuts the connection without a close.
    // Both must lead to the same four events and a new connection id.
    for (bool drop : {false, true}) {
        events.clear();
        Connect();
        ASSERT_TRUE(UntilOpen());
        events.clear();
        const int id = LastConnection();
        if (drop) sandbox.Realtime().Drop(id);
        else sandbox.Realtime().Close(id, 1001, "going away");
        ASSERT_TRUE(Until([&] { return Count("disconnected") == 1; }, 10)) << drop;
        ASSERT_TRUE(Until([&] { return Count("reconnected") == 1; }, 10)) << drop;
        EXPECT_THAT(events, ElementsAre("disconnected", "reconnecting", "connecting", "reconnected"));
        EXPECT_NE(LastConnection(), id);
        EXPECT_FALSE(wrapper->IsClosed());
    }
}

TEST_F(ChannelTest, ListenersHearTheirTypeInOrderUntilTheNextConnect) {
    Connect();
    ASSERT_TRUE(UntilOpen());
    std::vector<std::string> heard;
    MessageCallback first = [&](IMessage& m) { heard.push_back("first " + std::string(ToString(m.GetMessageType()))); };
    MessageCallback second = [&](IMessage&) { heard.push_back("second"); };
    wrapper->AddListener(MessageType::tournEnd, first);
    wrapper->AddListener(MessageType::tournEnd, second);
    // The same callback is registered twice on purpose: it must run twice, in its places around
    // the second one, and a later removal must take only one of the two.
    wrapper->AddListener(MessageType::tournEnd, first);
    wrapper->AddListener(MessageType::intersitial, first);
    const int id = LastConnection();
    sandbox.Realtime().Push(id, R"({"action":"tournEnd"})");
    sandbox.Realtime().Push(id, R"({"action":"intersitial","msg":[]})");
    // Three calls for tournEnd and one for intersitial make four.
    ASSERT_TRUE(Until([&] { return heard.size() == 4; }));
    EXPECT_THAT(heard, ElementsAre("first tournEnd", "second", "first tournEnd", "first intersitial"));

    wrapper->RemoveListener(MessageType::tournEnd, first);  // the last one added
    heard.clear();
    sandbox.Realtime().Push(id, R"({"action":"tournEnd"})");
    ASSERT_TRUE(Until([&] { return heard.size() == 2; }));
    // The order shows which entry went: had the earlier one been removed, "second" would come
    // first.
    EXPECT_THAT(heard, ElementsAre("first tournEnd", "second"));

    Connect();
    ASSERT_TRUE(UntilOpen());
    heard.clear();
    sandbox.Realtime().Push(LastConnection(), R"({"action":"tournEnd"})");
    sandbox.Realtime().Push(LastConnection(), R"({"action":"intersitial"})");
    RunFor(0.5);
    // The condition never holds, so this only lets 0.2 real seconds pass for the pushed frames to
    // arrive. Without the wait an empty list would prove nothing.
    Until([] { return false; }, 0.2);
    EXPECT_TRUE(heard.empty());

    // On an open channel the connected action runs at once and is not kept.
    int ran = 0;
    // The recorder of SetUp is already subscribed, so the size is compared with its earlier value
    // and not with zero.
    const std::size_t kept = wrapper->SocketConnected.size();
    wrapper->AddOnConnectedListener([&ran] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(wrapper->SocketConnected.size(), kept);
}

TEST_F(ChannelTest, BadFramesAreLoggedAndDroppedAndThrowingListenersDoNotStopTheReading) {
    Connect();
    ASSERT_TRUE(UntilOpen());
    const int id = LastConnection();
    int heard = 0;
    // Throws on every call, so a second call proves that the reading went on after the first
    // failure.
    wrapper->AddListener(MessageType::tournEnd, [&](IMessage&) {
        ++heard;
        throw std::runtime_error("listener failed");
    });
    // Seven frames: two have an unknown type, three cannot be parsed, and two reach the listener.
    // Those two are the ones whose action is exactly tournEnd; a text time stamp or an extra field
    // does not stop them. Type names are case-sensitive, as TournEnd shows.
    for (const char* frame : {"{", R"({"action":7})", R"({"action":"TournEnd"})", R"({"action":"unknown"})",
                              R"({"action":"connect","playerId":[]})", R"({"action":"tournEnd","timeStamp":"x"})",
                              R"({"action":"tournEnd","extra":1})"})
        sandbox.Realtime().Push(id, frame);
    sandbox.Realtime().PushBinary(id, std::string("\x01\x02", 2));
    ASSERT_TRUE(Until([&] { return heard == 2 && log.Contains("OnBinary"); }));
    // One line for each throw: the exception leaves the wrapper and the manager and is caught in
    // the transport's OnText.
    EXPECT_EQ(log.Count("[Sockets WebSocketTransport] OnMessage: listener failed"), 2u);
    EXPECT_EQ(log.Count("[WebSocket Message] Unknown message type received"), 2u);
    EXPECT_EQ(log.Count("It was not possible parse message"), 3u);
    EXPECT_FALSE(wrapper->IsClosed());
    EXPECT_EQ(Count("disconnected"), 0u);
}

TEST_F(ChannelTest, FailingEventCallbacksRaiseErrorOnceAndAFailingErrorCallbackIsOnlyLogged) {
    Connect();
    ASSERT_TRUE(UntilOpen());
    Socket& root = Manager().GetSocket();
    root.On("custom", Socket::Callback([](Socket&, IMessage*, const std::vector<std::any>&) {
                throw std::runtime_error("boom");
            }));
    int after = 0;
    // Registered after the throwing callback, to show that a failure does not keep later callbacks
    // of the same event from running.
    root.On("custom", Socket::Callback([&after](Socket&, IMessage*, const std::vector<std::any>&) { ++after; }));
    log.Clear();
    root.EmitEvent("custom", {});
    EXPECT_EQ(after, 1);
    EXPECT_EQ(Count("error"), 1u);
    EXPECT_TRUE(log.Contains("[ Sockets EventTable ] Call - custom"));
    EXPECT_TRUE(log.Contains("Error: Code: User Message: \"boom \""));
    EXPECT_TRUE(log.Contains("[Sockets EventDescriptor] Call boom"));

    // Now the error event's own callback fails. Raising another error for it would loop, so the
    // count of one "Call - error" shows that the failure is only logged.
    wrapper->SocketError += [] { throw std::runtime_error("subscriber failed"); };
    log.Clear();
    Manager().EmitError("x");
    EXPECT_EQ(log.Count("[ Sockets EventTable ] Call - error"), 1u);
    EXPECT_EQ(log.Count("[Sockets EventDescriptor] Call subscriber failed"), 1u);
    EXPECT_THROW(Manager().GetSocket(""), std::invalid_argument);
}

TEST_F(ChannelTest, CallbacksThatDisconnectOrConnectAgainRunClean) {
    Connect();
    ASSERT_TRUE(UntilOpen());
    // From a message listener.
    wrapper->AddListener(MessageType::tournEnd, [&](IMessage&) { wrapper->Disconnect(); });
    sandbox.Realtime().Push(LastConnection(), R"({"action":"tournEnd"})");
    ASSERT_TRUE(Until([&] { return wrapper->IsClosed(); }));
    // Frames after the close let the deferred releases run, so a fault in them would show here.
    RunFor(0.5);

    // From the connected event: the manager being replaced is the one raising it.
    bool again = true;
    // std::exchange returns the old value and stores false, so only the first call connects again;
    // without it every "connected" would start another connection.
    const auto token = wrapper->SocketConnected += [&] {
        if (!std::exchange(again, false)) return;
        wrapper->Connect({{"Auth", seeded.realtimeToken}});
    };
    Connect();
    // One "connected" comes from the start of the test, one from the replaced manager and one from
    // its replacement, which makes three.
    ASSERT_TRUE(Until([&] { return Count("connected") == 3 && !wrapper->IsClosed(); }));
    // The handler refers to a local flag and must not outlive it.
    wrapper->SocketConnected -= token;
    // From a listener that connects anew inside the dispatch.
    wrapper->AddListener(MessageType::tournEnd, [&](IMessage&) { wrapper->Connect({{"Auth", seeded.realtimeToken}}); });
    sandbox.Realtime().Push(LastConnection(), R"({"action":"tournEnd"})");
    ASSERT_TRUE(Until([&] { return Count("connected") == 4; }));
    RunFor(1);
    EXPECT_FALSE(wrapper->IsClosed());
    // Every Connect above left a retired manager behind. Exactly one open connection shows that
    // each of them closed its own.
    const auto connections = sandbox.Realtime().Connections();
    EXPECT_EQ(std::count_if(connections.begin(), connections.end(),
                            [](const sandbox::RealtimeConnection& c) { return c.open; }),
              1);
}

TEST_F(ChannelTest, TheManagerQueuesWhatItSendsBeforeATransportAndClosesOnce) {
    const std::string endpoint = "wss://" + sandbox.Authority(sandbox::HostKind::Realtime) + "/sandbox";
    // Made directly, without the wrapper; the local name hides the fixture's manager for the rest
    // of the test.
    SocketManager manager(endpoint, {{"Auth", seeded.realtimeToken}});
    EXPECT_EQ(manager.State(), SocketManager::States::Initial);
    OnConnectMessage queued;
    // Set to show what the queue keeps: the copy carries the action and the time stamp, so this
    // field must not appear in the frame.
    queued.playerId = "not sent";
    manager.SendMessage(queued);  // no transport: its action and stamp wait
    int disconnects = 0, connects = 0;
    manager.GetSocket().On(SocketEventTypes::Disconnect,
                           Socket::Callback([&](Socket&, IMessage*, const std::vector<std::any>&) { ++disconnects; }));
    manager.GetSocket().On(SocketEventTypes::Connect,
                           Socket::Callback([&](Socket&, IMessage*, const std::vector<std::any>&) { ++connects; }));
    manager.Open();
    manager.Open();  // while opening: nothing
    ASSERT_TRUE(Until([&] { return manager.State() == SocketManager::States::Open; }));
    EXPECT_EQ(connects, 1);
    EXPECT_TRUE(manager.GetSocket().IsOpen());
    // The queued record leaves when the channel opens but reaches the peer in real time, so its
    // arrival is polled for.
    ASSERT_TRUE(Until([&] {
        for (const auto& frame : sandbox.Realtime().Frames())
            if (frame.data.find("\"connect\"") != std::string::npos) return true;
        return false;
    }));
    for (const auto& frame : sandbox.Realtime().Frames()) {
        if (frame.data.find("\"connect\"") != std::string::npos) {
            // The whole frame has to match, so a playerId in it would fail the test.
            EXPECT_THAT(frame.data, ::testing::MatchesRegex(R"(\{"action":"connect","timeStamp":[0-9]+\})"));
        }
    }
    manager.Close(false);
    // A second Close on a closed manager raises nothing, hence the single disconnect.
    manager.Close(false);
    EXPECT_EQ(disconnects, 1);
    EXPECT_EQ(manager.State(), SocketManager::States::Closed);
    RunFor(0.5);
}

TEST_F(ChannelTest, QuittingOrRunningOutOfAttemptsTearsTheManagerDown) {
    for (bool quitting : {true, false}) {
        Connect();
        ASSERT_TRUE(UntilOpen());
        // With a limit of 1 the first lost connection already ends in "reconnect_failed", without
        // another opening.
        if (!quitting) Manager().Options().ReconnectionAttempts = 1;
        engine::Application::SetQuitting(quitting);
        bool failed = false;
        Manager().GetSocket().On("reconnect_failed", Socket::Callback([&](Socket&, IMessage*, const std::vector<std::any>&) {
                                     failed = true;
                                 }));
        events.clear();
        sandbox.Realtime().SetConnectionFault(LastConnection(), sandbox::RealtimeFault::Silent());
        ASSERT_TRUE(Until([&] { return Manager().State() == SocketManager::States::Closed; }, 20)) << quitting;
        // Only running out of attempts raises "reconnect_failed"; while quitting, the manager
        // closes without it.
        EXPECT_EQ(failed, !quitting);
        // The sockets went first: nobody hears the last Disconnect, and nothing reopens.
        EXPECT_FALSE(Manager().FindSocket("/"));
        // Three seconds are longer than the 1.5 s a first back-off can last, so a scheduled
        // reopening would have shown by now.
        RunFor(3);
        EXPECT_THAT(events, ::testing::IsEmpty());
        EXPECT_TRUE(wrapper->IsClosed());
        // The flag is shared by the whole application and would otherwise carry over into the next
        // round and other tests.
        engine::Application::SetQuitting(false);
    }
}

TEST(WebSocketTransport, TheConnectionUrlIsTheEndpointWithTheProtocolQuery) {
    EXPECT_EQ(WebSocketTransport::BuildUri("wss://rt.example/sandbox", ""),
              "wss://rt.example/sandbox?EIO=4&transport=websocket");
    // An upper-case scheme still selects wss, and the port stays with the host.
    EXPECT_EQ(WebSocketTransport::BuildUri("HTTPS://rt.example:8443/prod", ""),
              "wss://rt.example:8443/prod?EIO=4&transport=websocket");
    // Without a path a "/" is put before the query, and the extra parameters follow the fixed
    // ones.
    EXPECT_EQ(WebSocketTransport::BuildUri("http://rt.example", "&a=1"), "ws://rt.example/?EIO=4&transport=websocket&a=1");
    SocketOptions options;
    EXPECT_EQ(options.BuildQueryParams(), "");
    // A parameter with an empty value is written as its bare name, without "=". Each one brings
    // its own leading "&", which is what BuildUri relies on.
    options.SetAdditionalQueryParams(std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"flag", ""}});
    EXPECT_EQ(options.BuildQueryParams(), "&a=1&flag");
}

}  // namespace orvel::testing
