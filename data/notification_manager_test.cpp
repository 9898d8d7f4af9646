/*
 * Runs the notification list against a sandbox server that holds the player's notices and journals
 * the requests it gets. A test seeds notices, sets off a fetch with the signed-in event, a channel
 * connection or a push, and runs frames until the answer has been heard. It then compares the held
 * ids, the raises counted in `updates` and the journal's fetch count. The journal counts run on
 * through a whole test, so expected numbers are totals and not differences. The last test needs no
 * hub and checks the badge components on bare UI objects.
 */
#include "data/notification_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/testing/hub_fixture.h"
#include "backend/realtime/testing/channel_wait.h"
#include "backend/realtime/websockets_wrapper.h"
#include "core/events_manager.h"
#include "data/notification_icons.h"
#include "platform/engine/testing/runtime_fixture.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/texture.h"
#include "platform/uikit/view_kit.h"

namespace orvel::testing {
using ::testing::ElementsAre;
using Type = NotificationData::Type;

// A signed-in hub whose channel can be opened on the sandbox's peer; the sandbox keeps the
// player's notices.
class NotificationsTest : public SandboxHubTest {
protected:
    // Watch comes last because it needs the signed-in hub. Signing in here leaves no fetch behind:
    // the tests raise UserLogged themselves and then expect a total of exactly one.
    void SetUp() override {
        SandboxHubTest::SetUp();
        StartSignedIn();
        sandbox.Realtime().RequireSession(true);
        wrapper = manager->WebsocketsWrapper();
        Watch();
    }

    // Counts the raises of the current hub's notification manager.
    void Watch() {
        // Restarts the count and adds a handler to the manager of the hub in place now. A test
        // that replaces the hub has to call this again; a second call on the same manager would
        // count each raise twice.
        updates = 0;
        notifications()->OnNotificationsUpdated += [this] { ++updates; };
    }
    // Looked up through `hub` on each call, so it follows a replaced hub once that pointer has
    // been updated.
    NotificationManager* notifications() const { return hub->NotificationManager(); }

    // The match and tournament ids derive from the notice id: "c1" carries "m-c1" and "t-c1",
    // whatever its type. Entries in `extra` are written last, so they add fields or override the
    // defaults; the default null value has no items and changes nothing.
    void Notice(const std::string& id, const std::string& type, nlohmann::ordered_json extra = {}) {
        nlohmann::ordered_json notice{{"id", id},           {"gameId", "zb21"}, {"playerId", seeded.playerId},
                                      {"matchId", "m-" + id}, {"tournId", "t-" + id}, {"type", type},
                                      {"created", "2026-12-01T10:00:00Z"}};
        for (auto& [key, value] : extra.items()) notice[key] = value;
        sandbox.Social().AddNotification(seeded.playerId, notice);
    }
    // Counts requests whether or not they have been answered, which shows up a surplus fetch that
    // Answered would not count yet.
    std::size_t Fetches() {
        std::size_t count = 0;
        for (const sandbox::JournalEntry& entry : sandbox.Journal().Snapshot(sandbox::HostKind::Api))
            if (entry.method == "GET" && entry.path.ends_with("player/notifications")) ++count;
        return count;
    }
    // A status of 0 marks an entry still waiting for its answer. An error status counts as
    // answered, so a test can wait for a failed fetch too.
    std::size_t Answered() {
        std::size_t count = 0;
        for (const sandbox::JournalEntry& entry : sandbox.Journal().Snapshot(sandbox::HostKind::Api))
            if (entry.path.ends_with("player/notifications") && entry.status != 0) ++count;
        return count;
    }
    // Waits until `fetches` fetches have been answered and their answers heard.
    bool UntilFetched(std::size_t fetches) {
        // `fetches` is the total since the test began. The journal can show an answer before the
        // client has handled it, so more frames are run afterwards to let the manager take it in.
        return RunFramesUntil(runtime, [&] { return Answered() >= fetches; }) &&
               RunFramesUntil(runtime, [] { return true; }) && Settle();
    }
    // Always returns true, so that it can close the condition chain in UntilFetched.
    bool Settle() {
        for (int i = 0; i < 5; ++i) runtime.RunFrame();
        return true;
    }
    std::vector<std::string> Ids() {
        std::vector<std::string> ids;
        if (notifications()->GetNotifications().items)
            for (const NotificationData& item : *notifications()->GetNotifications().items) ids.push_back(item.id);
        return ids;
    }
    // Disconnecting first makes this a new connection even when a channel was open already. It
    // returns once the channel is open; the fetch that the connection sets off must be waited for
    // separately.
    bool Open() {
        wrapper->Disconnect();
        wrapper->Connect({{"Auth", seeded.realtimeToken}});
        return RunFramesUntil(runtime, [&] { return ChannelOpen(*wrapper); });
    }

    WebSockets::WebsocketsWrapper* wrapper = nullptr;
    int updates = 0;
};

TEST_F(NotificationsTest, ASignInFetchesAndAFetchMergesByIdRaisingOnce) {
    Notice("n1", "MATCH_FINISHED", {{"data", {{"score", 40}, {"rivalScore", 30}, {"rivalNickname", "Bot"}}}});
    // This type is not one the list takes: both notices are served, yet only "n1" is held
    // afterwards.
    Notice("n2", "SOMETHING_ELSE");
    EventsManager::UserLogged();
    ASSERT_TRUE(UntilFetched(1));
    EXPECT_EQ(Fetches(), 1u);
    EXPECT_THAT(Ids(), ElementsAre("n1"));
    // One raise for the whole fetch, not one for each notice in it.
    EXPECT_EQ(updates, 1);
    const NotificationData& first = notifications()->GetNotifications().items->front();
    EXPECT_EQ(first.description, "NOTIFICATIONS_MATCH_FINISHED");
    EXPECT_EQ(first.type, Type::MATCH);
    ASSERT_TRUE(first.data);
    EXPECT_FLOAT_EQ(first.data->score, 40);
    EXPECT_TRUE(notifications()->PendingNotifications());

    // The same notice again, a new one, and one without an id.
    Notice("n3", "TOURN_CHANGED");
    // Added to the sandbox directly because Notice always writes an id.
    sandbox.Social().AddNotification(seeded.playerId, {{"type", "MATCH_CHALLENGE"}, {"matchId", "m9"}});
    EventsManager::UserLogged();
    ASSERT_TRUE(UntilFetched(2));
    // The second answer brings "n1" again. It is recognised by its id and keeps its place, and
    // "n3" is appended behind it.
    EXPECT_THAT(Ids(), ElementsAre("n1", "n3"));
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(log.Count("a notification without an id"), 1u);

    // A failed fetch keeps the list and raises nothing.
    sandbox.SetFault(sandbox::HostKind::Api, "GET", "player/notifications", sandbox::Fault::Status(500));
    // The 500 answer has a non-zero status, so the wait for a third answer still ends.
    EventsManager::UserLogged();
    ASSERT_TRUE(UntilFetched(3));
    EXPECT_THAT(Ids(), ElementsAre("n1", "n3"));
    EXPECT_EQ(updates, 2);
}

TEST_F(NotificationsTest, PendingMatchAndTournamentFollowTheTypes) {
    // What each server type must answer to the two pending queries. TOURN_FINISHED is false for
    // both, although its notice carries both ids.
    struct Case {
        const char* type;
        bool match;
        bool tourn;
    };
    const Case cases[] = {{"MATCH_FINISHED", true, false},
                          {"MATCH_CHALLENGE", true, false},
                          {"TOURN_CHANGED", false, true},
                          {"TOURN_REWARD", false, true},
                          {"TOURN_FINISHED", false, false}};
    int n = 0;
    // The ids run from "c0" to "c4" in the order of the table. Resetting `n` before the second
    // loop rebuilds the same ids, so each case is checked against its own notice.
    for (const Case& c : cases) Notice("c" + std::to_string(n++), c.type);
    // The five notices exist only on the server so far; nothing is pending until a fetch has
    // brought them in.
    EXPECT_FALSE(notifications()->PendingNotifications());
    EventsManager::UserLogged();
    ASSERT_TRUE(UntilFetched(1));
    n = 0;
    for (const Case& c : cases) {
        const std::string id = "c" + std::to_string(n++);
        EXPECT_EQ(notifications()->IsPendingMatch("m-" + id), c.match) << c.type;
        EXPECT_EQ(notifications()->IsPendingTourn("t-" + id), c.tourn) << c.type;
    }
    EXPECT_FALSE(notifications()->IsPendingMatch("m-other"));
}

// The running total is the check: the connection makes 1, the two extra InitWebSockets calls make
// 3, the four pushes 7, the reconnection 8 and the push after it 9. A listener registered twice
// would push the total past the expected number.
TEST_F(NotificationsTest, ConnectingAndTheFourPushesFetchWhileConnected) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(UntilFetched(1));
    EXPECT_EQ(Fetches(), 1u);
    // Registered once however often it is asked; on an open channel each asking fetches.
    notifications()->InitWebSockets();
    notifications()->InitWebSockets();
    ASSERT_TRUE(UntilFetched(3));

    std::size_t expected = 3;
    // The payloads show that the action alone decides: the tournEnd push names another player and
    // the last push has no further fields, yet both lead to a fetch.
    for (const char* push : {R"({"action":"challenge","player":{"id":"p2"}})", R"({"action":"matchEnd","match":{"id":"m1"}})",
                             R"({"action":"tournEnd","player":{"id":"someone-else"}})",
                             R"({"action":"onPlayerTournChange"})"}) {
        // A new notice before each push, "p3" to "p6", so the four ids held after the loop show
        // that each fetch was also merged.
        Notice("p" + std::to_string(expected), "TOURN_CHANGED");
        ASSERT_EQ(sandbox.Realtime().PushTo(seeded.playerId, push), 1u) << push;
        ASSERT_TRUE(UntilFetched(++expected)) << push;
        EXPECT_EQ(Fetches(), expected) << push;
    }
    EXPECT_EQ(Ids().size(), 4u);

    // A reconnection fetches once more; after it a push still fetches once.
    bool reconnected = false;
    wrapper->SocketReconnected += [&reconnected] { reconnected = true; };
    sandbox.Realtime().CloseAll(1001, "restart");
    // Waits for the event as well as the open channel, since right after the close the channel may
    // still look open.
    ASSERT_TRUE(RunFramesUntil(runtime, [&] { return reconnected && ChannelOpen(*wrapper); }, 15));
    ASSERT_TRUE(UntilFetched(++expected));
    sandbox.Realtime().PushTo(seeded.playerId, R"({"action":"tournEnd"})");
    ASSERT_TRUE(UntilFetched(++expected));
    EXPECT_EQ(Fetches(), expected);

    // Disconnected: the pushes' listeners are gone.
    notifications()->OnSocketDisconnected();
    // The handler was called directly and the channel itself stays open, so the push below still
    // has a connection to travel on and only the removed listener keeps the count at `before`.
    const std::size_t before = Fetches();
    sandbox.Realtime().PushTo(seeded.playerId, R"({"action":"tournEnd"})");
    Settle();
    // There is no event to wait for when nothing should happen. The pauses give a stray request at
    // least 60 milliseconds of real time to reach the journal.
    for (int i = 0; i < 30; ++i) {
        runtime.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(Fetches(), before);
}

TEST_F(NotificationsTest, MarkAllReadSendsTheIdsInOrderAndAnEmptyListSendsNothing) {
    Notice("a", "MATCH_FINISHED");
    Notice("b", "MATCH_CHALLENGE");
    Notice("c", "TOURN_REWARD");
    EventsManager::UserLogged();
    ASSERT_TRUE(UntilFetched(1));
    const int before = updates;
    notifications()->SetAllNotificationsRead();
    ASSERT_TRUE(RunFramesUntil(runtime, [&] { return updates > before; }));
    // The outer list has one entry per request and the inner one its ids: a single request
    // carrying all three, in the order they were held.
    EXPECT_THAT(sandbox.Social().ReadMarks(seeded.playerId), ElementsAre(ElementsAre("a", "b", "c")));
    EXPECT_TRUE(Ids().empty());
    EXPECT_FALSE(notifications()->PendingNotifications());
    EXPECT_EQ(updates, before + 1);

    // Nothing listed (the emptied list, then none at all): no request, still announced at once.
    notifications()->SetAllNotificationsRead();
    // Checked without running a frame, because with nothing to send the raise happens inside the
    // call.
    EXPECT_EQ(updates, before + 2);
    notifications()->SetNotifications(NotificationListData{});
    notifications()->SetAllNotificationsRead();
    // Two raises since the last check: one from SetNotifications, one from marking the absent list
    // read.
    EXPECT_EQ(updates, before + 4);
    Settle();
    EXPECT_EQ(sandbox.Social().ReadMarks(seeded.playerId).size(), 1u);
}

TEST_F(NotificationsTest, SignOutEmptiesTheListAndAnnouncesIt) {
    Notice("a", "MATCH_FINISHED");
    EventsManager::UserLogged();
    ASSERT_TRUE(UntilFetched(1));
    ASSERT_EQ(Ids().size(), 1u);
    const int before = updates;
    hub->LogOut();
    // No frame is run after LogOut, so the list has to be empty by the time the call returns.
    EXPECT_TRUE(Ids().empty());
    EXPECT_FALSE(notifications()->PendingNotifications());
    EXPECT_GT(updates, before);
}

// Handler counts are taken before a second manager exists and compared again after its scope ends.
// Comparing sizes leaves the hub's own handlers out of the result.
TEST_F(NotificationsTest, ADestroyedManagerLeavesNoHandlerBehind) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(UntilFetched(1));
    const std::size_t reconnected = wrapper->SocketReconnected.size();
    const std::size_t disconnected = wrapper->SocketDisconnected.size();
    const std::size_t logged = EventsManager::OnUserLogged.size();
    {
        // On an open channel it registers and fetches at once.
        NotificationManager extra(hub->ServerManager());
        EXPECT_EQ(wrapper->SocketReconnected.size(), reconnected + 1);
        EXPECT_EQ(wrapper->SocketDisconnected.size(), disconnected + 1);
        EXPECT_EQ(EventsManager::OnUserLogged.size(), logged + 1);
        ASSERT_TRUE(UntilFetched(2));
    }
    EXPECT_EQ(wrapper->SocketReconnected.size(), reconnected);
    EXPECT_EQ(wrapper->SocketDisconnected.size(), disconnected);
    EXPECT_EQ(EventsManager::OnUserLogged.size(), logged);
    // Its push listeners went too: one push, one fetch (the hub's).
    sandbox.Realtime().PushTo(seeded.playerId, R"({"action":"tournEnd"})");
    ASSERT_TRUE(UntilFetched(3));
    Settle();
    // The connection, the extra manager and the last push make 3. A push listener left behind by
    // the extra manager would have made it 4.
    EXPECT_EQ(Fetches(), 3u);
}

TEST_F(NotificationsTest, AfterTheHubIsReplacedASignInAndAConnectReachOnlyTheNewOne) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(UntilFetched(1));
    wrapper->Disconnect();
    Settle();
    // The new hub is constructed before the assignment destroys the old one, so both exist for a
    // moment. `hub` is a plain pointer and must be taken again before it is used.
    manager->dataManager = std::make_unique<DataManager>(manager.get());
    hub = manager->dataManager.get();
    hub->SetParts(std::make_shared<App::AppHubParts>());
    hub->Init(&preferences, &blocks, nullptr);
    ASSERT_TRUE(UntilInitialized());
    SignIn();
    Watch();

    EventsManager::UserLogged();
    ASSERT_TRUE(UntilFetched(2));
    ASSERT_TRUE(Open());
    ASSERT_TRUE(UntilFetched(3));
    sandbox.Realtime().PushTo(seeded.playerId, R"({"action":"tournEnd"})");
    ASSERT_TRUE(UntilFetched(4));
    Settle();
    EXPECT_EQ(Fetches(), 4u);
    // The sign-in, the connection and the push, one raise each. No notice was seeded, so a fetch
    // that brings nothing still raises.
    EXPECT_EQ(updates, 3);
}

}  // namespace orvel::testing

namespace orvel::testing {

using BadgesTest = RuntimeTest;

// The image badge sits on "Dot" and has to find the Image on its child; the number badge finds the
// Text on its own object.
TEST_F(BadgesTest, EachBadgeFindsItsGraphicBelowItAndShowsOrHidesItsObject) {
    engine::GameObject* button = uikit::CreateUIObject("GamesButton");
    engine::GameObject* dot = uikit::CreateUIObject("Dot", button->transform());
    engine::GameObject* picture = uikit::CreateUIObject("Picture", dot->transform());
    picture->AddComponent<uikit::Image>();
    auto* imageBadge = dot->AddComponent<NotificationImageIcon>();
    ASSERT_NE(imageBadge->image(), nullptr);
    EXPECT_EQ(imageBadge->image()->gameObject(), picture);
    auto sprite = uikit::Sprite::Create(std::make_shared<uikit::Texture2D>(2, 2), {0, 0, 2, 2}, {0.5f, 0.5f});
    imageBadge->UpdateNotificationImage(sprite);
    EXPECT_EQ(imageBadge->image()->sprite(), sprite);

    engine::GameObject* counter = uikit::CreateUIObject("Counter", button->transform());
    counter->AddComponent<uikit::Text>();
    auto* numberBadge = counter->AddComponent<NotificationNumberIcon>();
    numberBadge->UpdateNotificationNumber(12);
    EXPECT_EQ(numberBadge->text()->text(), "12");

    // The state is the badge's own object, whatever its parent does.
    EXPECT_TRUE(numberBadge->GetIconState());
    numberBadge->ActiveIcon(false);
    EXPECT_FALSE(numberBadge->GetIconState());
    // Hiding the parent must not change the answer: the badge reports its own active flag, not
    // whether it can be seen on screen.
    button->SetActive(false);
    imageBadge->ActiveIcon(true);
    EXPECT_TRUE(imageBadge->GetIconState());
}

}  // namespace orvel::testing
