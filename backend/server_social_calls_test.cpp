/*
 * Runs the friends calls against a sandbox server and checks what was sent, what the sandbox then
 * holds and which events came back. The fixture signs in, adds three bots and subscribes to the
 * friends events, which land in two vectors: lists for the reads and the search, answers for the
 * writes. A test makes a call, runs the runtime until enough events are heard, then compares.
 * Error broadcasts and the loading counters come from the base fixture. The last test needs no
 * sandbox and checks how two players are ordered.
 */
#include "backend/server_social_calls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backend/testing/transport_fixture.h"
#include "core/error_manager.h"
#include "core/events_manager.h"
#include "core/orvel_manager.h"
#include "data/friends_records.h"

namespace orvel::testing {
using namespace ::Quinterra;

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

constexpr const char* kAna = "bot-ana-000001";
constexpr const char* kBo = "bot-bo-0000001";
constexpr const char* kCy = "bot-cy-0000001";

// Reduces a list to its ids in the order received, so one comparison checks both content and
// order.
std::vector<std::string> Ids(const FriendsDataList& list) {
    std::vector<std::string> ids;
    for (const FriendsData& f : list.items) ids.push_back(f.friendId);
    return ids;
}

// The friends calls against the sandbox's bots, with every friends event they raised.
class SocialCallsTest : public TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the code below would go on with a half-made fixture.
        if (HasFatalFailure()) return;
        SignIn();
        social = transport->socialCalls();
        // The first two nicknames contain "ana & bo" in different letter case and the third does
        // not, which is what the search test relies on.
        for (auto [id, nickname] : {std::pair{kAna, "Ana & Bo Silva"}, {kBo, "ANA & BOB"}, {kCy, "Cyril"}})
            ASSERT_TRUE(sandbox.Social().AddBot({.playerId = id, .nickname = nickname}));
        // Each list handler adds a tag, so a test can tell which event brought a list even though
        // the four carry the same type.
        m_subscriptions.Add(EventsManager::OnFriendsLoaded, [this](const FriendsDataList& l) { lists.push_back({"friends", l}); });
        m_subscriptions.Add(EventsManager::OnFriendsRequestLoaded,
                            [this](const FriendsDataList& l) { lists.push_back({"received", l}); });
        m_subscriptions.Add(EventsManager::OnFriendsRequestSentLoaded,
                            [this](const FriendsDataList& l) { lists.push_back({"sent", l}); });
        m_subscriptions.Add(EventsManager::OnFriendSearchResultLoaded,
                            [this](const FriendsDataList& l) { lists.push_back({"search", l}); });
        // This event reports whether one request went out; OnFriendsRequestSentLoaded above brings
        // the list of requests already sent.
        m_subscriptions.Add(EventsManager::OnFriendRequestSent, [this](bool ok, const std::string& id) {
            answers.push_back("request " + id + (ok ? " true" : " false"));
        });
        m_subscriptions.Add(EventsManager::OnFriendResponseSent,
                            [this](bool ok, const std::string& id, const std::string& action) {
                                answers.push_back("response " + id + " " + action + (ok ? " true" : " false"));
                            });
        m_subscriptions.Add(EventsManager::OnFriendDeleted, [this](bool ok, const std::string& id) {
            answers.push_back("delete " + id + (ok ? " true" : " false"));
        });
    }

    // Counts both vectors together and from the last clear, so a test that clears nothing asks for
    // 1, then 2, then 3. It returns as soon as the count is reached; a surplus event shows up only
    // if the test runs on with Settle.
    bool Heard(std::size_t count) {
        return runtime.RunUntil([&] { return lists.size() + answers.size() >= count; }, 10);
    }
    // Lets the routines that raise nothing end.
    void Settle() { RunFor(1.0, 0.05); }

    struct Heard_ {
        std::string event;
        FriendsDataList list;
    };

    ServerSocialCalls* social = nullptr;
    std::vector<Heard_> lists;
    // Write outcomes as text, for example "request bot-ana-000001 true", so one string checks the
    // event, the id, the action if there is one, and the flag.
    std::vector<std::string> answers;

private:
    // Declared after the vectors, so it is destroyed before them; its handlers write to both.
    engine::Subscriptions m_subscriptions;
};

TEST_F(SocialCallsTest, EachListReadRaisesItsEventWithTheSandboxsPlayers) {
    // One different bot per relation, so a call that read the wrong path would show the wrong id.
    // AddRequest takes the sender first: Bo asked the player, and the player asked Cy.
    sandbox.Social().MakeFriends(session.playerId, kAna);
    sandbox.Social().AddRequest(kBo, session.playerId);
    sandbox.Social().AddRequest(session.playerId, kCy);
    struct Row {
        const char* event;
        std::function<void()> call;
        std::vector<std::string> ids;
    };
    for (const Row& row : {Row{"friends", [&] { social->GetFriendsList(); }, {kAna}},
                           Row{"received", [&] { social->GetFriendshipRequestList(); }, {kBo}},
                           Row{"sent", [&] { social->GetRequestSentList(); }, {kCy}}}) {
        SCOPED_TRACE(row.event);
        // Emptied for each row, so that Heard(1) waits for this row's event and lists[0] is its
        // list.
        lists.clear();
        row.call();
        ASSERT_TRUE(Heard(1));
        EXPECT_EQ(lists[0].event, row.event);
        EXPECT_EQ(Ids(lists[0].list), row.ids);
    }
    // The list left from the last row, "sent", whose one player is Cy.
    EXPECT_EQ(lists[0].list.items[0].nickname, "Cyril");
    EXPECT_THAT(broadcasts, IsEmpty());
    EXPECT_EQ(loadingShown + loadingHidden, 0);
}

TEST_F(SocialCallsTest, ASearchTextReachesTheServerAsOneQueryValue) {
    social->SearchForFriends("ana & bo");
    ASSERT_TRUE(Heard(1));
    EXPECT_EQ(lists[0].event, "search");
    EXPECT_THAT(Ids(lists[0].list), ElementsAre(kAna, kBo));
    auto sent = Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].path, "/v1/player/players");
    // Space and "&" arrive encoded inside q. The prefix match leaves whatever may follow the value
    // unchecked.
    EXPECT_THAT(sent[0].query, StartsWith("q=ana%20%26%20bo"));
    EXPECT_THAT(LogLines("PLAYERS FOUND Data = "), ::testing::SizeIs(1));
}

TEST_F(SocialCallsTest, ARequestAnAnswerAndADeleteReachTheOtherSide) {
    social->SendFriendshipRequest(kAna);
    ASSERT_TRUE(Heard(1));
    EXPECT_TRUE(sandbox.Social().HasRequest(session.playerId, kAna));
    // Requests are indexed in sending order, and nothing is cleared in this test: 0 is the
    // request, 1 the response, 2 the delete.
    EXPECT_EQ(Requests()[0].body, R"({"friendId":"bot-ana-000001"})");

    // Bo has to have asked first, as a response needs a pending request; the "no such request" row
    // below shows the false answer without one.
    sandbox.Social().AddRequest(kBo, session.playerId);
    social->SendFriendshipResponse(kBo, "A");
    ASSERT_TRUE(Heard(2));
    EXPECT_TRUE(sandbox.Social().AreFriends(session.playerId, kBo));
    EXPECT_EQ(Requests()[1].body, R"({"friendId":"bot-bo-0000001","action":"A"})");

    // An id with a "/" stays one path segment.
    const std::string slashed = "u/9-bot-00001";
    ASSERT_TRUE(sandbox.Social().AddBot({.playerId = slashed, .nickname = "Slash"}));
    sandbox.Social().MakeFriends(session.playerId, slashed);
    social->DeleteFriendship(slashed);
    ASSERT_TRUE(Heard(3));
    EXPECT_EQ(Requests()[2].path, "/v1/player/friends/u%2F9-bot-00001");
    EXPECT_FALSE(sandbox.Social().AreFriends(session.playerId, slashed));

    // The delete event names the id with its plain "/", although the path carried "%2F".
    EXPECT_THAT(answers, ElementsAre("request bot-ana-000001 true", "response bot-bo-0000001 A true",
                                     "delete u/9-bot-00001 true"));
    EXPECT_THAT(broadcasts, IsEmpty());
}

TEST_F(SocialCallsTest, FailedWritesAnswerFalseOnceAndAreBroadcastOnce) {
    struct Row {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> call;
        std::string answer;
    };
    for (const Row& row : {
             Row{"unknown player", [] {}, [&] { social->SendFriendshipRequest("nobody-at-all"); },
                 "request nobody-at-all false"},
             Row{"no such request", [] {}, [&] { social->SendFriendshipResponse(kCy, "R"); },
                 "response bot-cy-0000001 R false"},
             Row{"dropped delete",
                 [&] {
                     // The friendship is made first so that there is something to delete; the
                     // check after the loop finds it still there, since the dropped call changed
                     // nothing.
                     sandbox.Social().MakeFriends(session.playerId, kAna);
                     sandbox.SetFault(HostKind::Api, "DELETE", "player/friends/{id}", sandbox::Fault::Drop());
                 },
                 [&] { social->DeleteFriendship(kAna); }, "delete bot-ana-000001 false"},
         }) {
        SCOPED_TRACE(row.name);
        answers.clear();
        broadcasts.clear();
        row.arrange();
        row.call();
        ASSERT_TRUE(Heard(1));
        // Heard returns at the first event, so time is given for a second answer or broadcast to
        // appear before the counts are checked.
        Settle();
        EXPECT_THAT(answers, ElementsAre(row.answer));
        EXPECT_EQ(broadcasts.size(), 1u);
        EXPECT_EQ(loadingShown + loadingHidden, 0);
    }
    EXPECT_TRUE(sandbox.Social().AreFriends(session.playerId, kAna));
}

// Offline and without a session nothing is sent; the error is released once, the writes answer
// false, the search answers the empty list and the list reads raise nothing.
TEST_F(SocialCallsTest, OfflineAndWithoutASessionEveryCallReleasesItsErrorOnce) {
    const std::vector<UnsentMode> modes = UnsentModes();
    struct Call {
        const char* name;
        std::function<void()> call;
        // How many friends events the call raises when nothing can be sent: 0 for the list reads,
        // 1 for the search and the writes.
        std::size_t heard;
    };
    const std::vector<Call> calls{
        {"friends", [&] { social->GetFriendsList(); }, 0},
        {"sent", [&] { social->GetRequestSentList(); }, 0},
        {"received", [&] { social->GetFriendshipRequestList(); }, 0},
        {"search", [&] { social->SearchForFriends("ana"); }, 1},
        {"request", [&] { social->SendFriendshipRequest(kAna); }, 1},
        {"response", [&] { social->SendFriendshipResponse(kAna, "A"); }, 1},
        {"delete", [&] { social->DeleteFriendship(kAna); }, 1},
    };
    for (const UnsentMode& mode : modes) {
        mode.arrange();
        for (const Call& call : calls) {
            SCOPED_TRACE(std::string(mode.name) + " " + call.name);
            lists.clear();
            answers.clear();
            broadcasts.clear();
            call.call();
            // Waits for the broadcast and not for Heard, because the list reads raise no event
            // here and would never reach a count of 1.
            ASSERT_TRUE(runtime.RunUntil([&] { return !broadcasts.empty(); }, 10));
            Settle();
            ASSERT_EQ(broadcasts.size(), 1u);
            EXPECT_EQ(broadcasts[0].ErrorDescription, mode.error.ErrorDescription);
            EXPECT_EQ(broadcasts[0].ExtraInfo, mode.error.ExtraInfo);
            EXPECT_EQ(lists.size() + answers.size(), call.heard);
            // Of these calls only the search may fill lists, and then with an empty list; a
            // write's event goes to answers.
            if (!lists.empty()) {
                EXPECT_THAT(lists[0].list.items, IsEmpty());
            }
        }
    }
    // Checked once after both loops, so it covers all the calls in all the modes.
    EXPECT_THAT(Requests(), IsEmpty());
}

TEST_F(SocialCallsTest, AListThatDoesNotReadRaisesNothingAndASearchAnswersEmpty) {
    sandbox.SetFault(HostKind::Api, "GET", "player/friends", sandbox::Fault::Malformed());
    sandbox.SetFault(HostKind::Api, "GET", "player/players", sandbox::Fault::Malformed());
    social->GetFriendsList();
    social->SearchForFriends("ana");
    // The search's event alone meets this count. Settle then gives the friends read time to end,
    // so the size check below would catch an event from it.
    ASSERT_TRUE(Heard(1));
    Settle();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].event, "search");
    EXPECT_THAT(lists[0].list.items, IsEmpty());
    // A reply that arrives but cannot be read is not broadcast, unlike the dropped delete above,
    // which is broadcast once.
    EXPECT_THAT(broadcasts, IsEmpty());
}

TEST(FriendsDataTest, OnlinePlayersComeFirstThenByNickname) {
    // The last argument is the online flag: ana is offline, bob and cy are online.
    const FriendsData ana("f1", "p1", "ana", 0, "", "ES", 0, 0, false);
    const FriendsData bob("f2", "p2", "Bob", 0, "", "ES", 0, 0, true);
    const FriendsData cy("f3", "p3", "cy", 0, "", "ES", 0, 0, true);
    EXPECT_EQ(ana.friendId, "f1");
    EXPECT_EQ(ana.playerId, "p1");
    // Online wins over the name: bob comes first (-1) although "ana" precedes "Bob" in the
    // alphabet. With the arguments swapped the sign flips to 1.
    EXPECT_EQ(FriendsData::CompareStateAndNickname(bob, ana), -1);
    EXPECT_EQ(FriendsData::CompareStateAndNickname(ana, bob), 1);
    // Both are online, so the state ties and the nickname decides.
    EXPECT_EQ(FriendsData::CompareStateAndNickname(bob, cy), FriendsData::CompareNickname(bob, cy));
    EXPECT_EQ(FriendsData::CompareNickname(ana, ana), 0);
    // Swapping the arguments must negate the result, and a player compared with itself gives 0; a
    // sort needs both to get a consistent order.
    EXPECT_EQ(FriendsData::CompareNickname(ana, bob), -FriendsData::CompareNickname(bob, ana));
}

}  // namespace
}  // namespace orvel::testing
