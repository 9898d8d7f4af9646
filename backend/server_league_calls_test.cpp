// The ranking, games-history and notification calls against the sandbox's per-player state.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/server_game_history_calls.h"
#include "backend/server_notifications_calls.h"
#include "backend/server_ranking_calls.h"
#include "backend/testing/transport_fixture.h"
#include "core/error_manager.h"
#include "core/orvel_manager.h"
#include "data/data_manager.h"
#include "data/notification_manager.h"
#include "history/games_facade.h"

namespace orvel::testing {
using namespace ::Quinterra;

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

// Fixture for the ranking, history and notification calls of one signed-in player. It keeps
// pointers to the call groups and the notification store, and gathers what the tests count:
// ranking answers and store update events.
class LeagueCallsTest : public TransportTest {
protected:
    void SetUp() override {
        withHubParts = true;
        TransportTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // lines below would use a transport that may not exist.
        if (HasFatalFailure()) return;
        SignIn();
        ranking = transport->rankingCalls();
        history = transport->gameHistoryCalls();
        notifications = transport->notificationsCalls();
        store = data->NotificationManager();
        // Assignments group from the right: += subscribes first and its token then lands in
        // m_token, which TearDown needs to unsubscribe.
        m_token = store->OnNotificationsUpdated += [this] { ++storeUpdates; };
    }
    void TearDown() override {
        // The store is null when SetUp returned early. The handler captures this fixture, so it is
        // removed before the base class takes its parts down.
        if (store) store->OnNotificationsUpdated -= m_token;
        TransportTest::TearDown();
    }
    // Runs on for a while after an answer has come, so that a second callback or a late broadcast
    // would show up in the counts that follow.
    void Settle() { RunFor(1.0, 0.05); }

    // Ranking answers, in order.
    std::vector<std::optional<FullLocalizedError>> rankingAnswers;
    // An empty optional in rankingAnswers stands for success, a filled one for the error that was
    // handed over.
    ServerRankingCalls::RankingCallback Record() {
        return [this](const std::optional<FullLocalizedError>& e) { rankingAnswers.push_back(e); };
    }

    // Ids in store order. A missing list and an empty list both give an empty result, so IsEmpty
    // on it does not tell the two apart.
    std::vector<std::string> StoredIds() {
        std::vector<std::string> ids;
        if (store->GetNotifications().items)
            for (const NotificationData& n : *store->GetNotifications().items) ids.push_back(n.id);
        return ids;
    }

    ServerRankingCalls* ranking = nullptr;
    ServerGameHistoryCalls* history = nullptr;
    ServerNotificationsCalls* notifications = nullptr;
    NotificationManager* store = nullptr;
    int storeUpdates = 0;

private:
    engine::DelegateToken m_token = 0;
};

// ---- ranking

TEST_F(LeagueCallsTest, EachCurrencysRankingIsAskedForAndStored) {
    // With the bot the table has two rows, Ana and the signed-in player, which is the size
    // expected below.
    ASSERT_TRUE(sandbox.Social().AddBot({.playerId = "bot-ana-000001", .nickname = "Ana"}));
    struct Row {
        bool real;
        const char* query;
    };
    // The flag picks both the currency in the query and the slot the table is stored in, so both
    // values are run and read back with the same flag.
    for (const Row& row : {Row{true, "currency=eur"}, Row{false, "currency=zb"}}) {
        SCOPED_TRACE(row.query);
        rankingAnswers.clear();
        // Drops the requests of the previous row; otherwise the second pass would find two where
        // one is expected.
        sandbox.Journal().Clear();
        ranking->GetRanking(Record(), row.real);
        ASSERT_TRUE(runtime.RunUntil([&] { return !rankingAnswers.empty(); }, 10));
        EXPECT_EQ(rankingAnswers[0], std::nullopt);
        ASSERT_THAT(Requests(), SizeIs(1));
        // Checks the beginning only, so parameters that follow the currency do not matter here.
        EXPECT_THAT(Requests()[0].query, StartsWith(row.query));
        const RankingData& held = data->GetRankingData(row.real);
        ASSERT_TRUE(held.IsValidData());
        ASSERT_THAT(*held.players, SizeIs(2));
        EXPECT_EQ((*held.players)[0].nickname, "Ana");
        EXPECT_EQ(held.currentPlayer.id, session.playerId);
        // The query carries the currency in lower case, while the stored record has it in upper
        // case.
        EXPECT_EQ(held.currentPlayer.currency, row.real ? "EUR" : "ZB");
    }
    // Looked at after both rows: neither successful request may have broadcast an error.
    EXPECT_THAT(broadcasts, IsEmpty());
}

// Every failure reaches the ranking's callback once and is never broadcast; the held table
// stays.
TEST_F(LeagueCallsTest, ARankingFailureIsHandedToItsCallbackOnce) {
    // The same text is served by the sandbox and given to the error manager, so the expected error
    // is worked out from the very body the call receives.
    const std::string body = R"({"code":"UserNotFoundException","message":"User not found"})";
    using Row = UnsentMode;
    std::vector<Row> rows = UnsentModes();
    // The unsent modes run first, and SignIn here restores the session after them. The malformed
    // row has no SignIn of its own and relies on this one, so the order of the rows matters.
    rows.push_back({"server error",
                    [&] {
                        SignIn();
                        sandbox.SetFault(HostKind::Api, "GET", "player/ranking", sandbox::Fault::Status(500, body));
                    },
                    manager->errorManager->GetError(body)});
    rows.push_back({"malformed",
                    [&] { sandbox.SetFault(HostKind::Api, "GET", "player/ranking", sandbox::Fault::Malformed(body + "[")); },
                    manager->errorManager->GetError(body + "[")});
    // A recognisable table placed in the real-money slot, the one the requests below ask for; a
    // failure that overwrote it would lose the id "kept".
    RankingData kept;
    RankingData::RankingItem keptItem;
    keptItem.id = "kept";
    kept.players.emplace().push_back(keptItem);
    data->SetRanking(kept, true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared before the row is arranged, so that the wait below ends on this row's answer and
        // not on the previous one.
        rankingAnswers.clear();
        row.arrange();
        ranking->GetRanking(Record(), true);
        ASSERT_TRUE(runtime.RunUntil([&] { return !rankingAnswers.empty(); }, 10));
        // The wait above ends at the first answer. Running on is what gives the size check of one
        // its meaning.
        Settle();
        ASSERT_THAT(rankingAnswers, SizeIs(1));
        ASSERT_TRUE(rankingAnswers[0].has_value());
        // Text and extra information are both compared, so an error of the wrong kind fails even
        // if one of the two happens to match.
        EXPECT_EQ(rankingAnswers[0]->ErrorDescription, row.error.ErrorDescription);
        EXPECT_EQ(rankingAnswers[0]->ExtraInfo, row.error.ExtraInfo);
        EXPECT_THAT(broadcasts, IsEmpty());
        EXPECT_EQ((*data->GetRankingData(true).players)[0].id, "kept");
    }
}

// Covers both outcomes in one test: a stored award is answered as a record, and a server error is
// answered as an empty optional with one broadcast.
TEST_F(LeagueCallsTest, SeasonEndAwardsAnswerTheRecordOrNoneAfterTheBroadcast) {
    // The award has just a "real" part, so the reply has to leave `fake` empty rather than fill it
    // with defaults.
    sandbox.Social().SetRankingEndAward(session.playerId,
                                        R"({"real":{"type":"R","position":2,"crowns":40,"amount":5,"currency":"EUR"}})");
    std::vector<std::optional<RankingEndData>> awards;
    auto record = [&](const std::optional<RankingEndData>& a) { awards.push_back(a); };
    ranking->GetRankingEnd(record);
    ASSERT_TRUE(runtime.RunUntil([&] { return !awards.empty(); }, 10));
    ASSERT_TRUE(awards[0] && awards[0]->real);
    EXPECT_EQ(awards[0]->real->position, 2);
    EXPECT_FALSE(awards[0]->fake);

    sandbox.SetFault(HostKind::Api, "GET", "player/rank/end/award", sandbox::Fault::Status(500, "{}"));
    ranking->GetRankingEnd(record);
    ASSERT_TRUE(runtime.RunUntil([&] { return awards.size() == 2; }, 10));
    EXPECT_FALSE(awards[1]);
    // Nothing clears the list in this test, so a size of one also shows that the successful first
    // call broadcast nothing.
    EXPECT_THAT(broadcasts, SizeIs(1));
}

// ---- games history

TEST_F(LeagueCallsTest, TheHistoryIsStoredNewestFirstByItsSecondsAsWritten) {
    auto item = [](const char* id, const char* updated) {
        return nlohmann::ordered_json{{"id", id}, {"status", "E"}, {"updated", updated}};
    };
    // Cut at the ".", 2 and 3 share a second and keep the reply's order; the unreadable one
    // goes last.
    sandbox.Social().AddHistoryMatch(session.playerId, item("1", "2026-03-01T07:59:59.9Z"));
    // Added second of four, so finding it last in the result can only come from the sort and not
    // from the reply's order.
    sandbox.Social().AddHistoryMatch(session.playerId, item("bad", "yesterday"));
    sandbox.Social().AddHistoryMatch(session.playerId, item("2", "2026-03-01T08:00:00.1Z"));
    sandbox.Social().AddHistoryMatch(session.playerId, item("3", "2026-03-01T08:00:00.75Z"));
    std::vector<std::pair<bool, std::string>> answers;
    history->RefreshGamesHistory([&](bool ok, const std::string& id) { answers.emplace_back(ok, id); }, "gamesHistory",
                                 true);
    // The callback runs after the list has been stored, so the history can be read as soon as an
    // answer is there.
    ASSERT_TRUE(runtime.RunUntil([&] { return !answers.empty(); }, 10));
    EXPECT_THAT(answers, ElementsAre(std::pair{true, std::string("gamesHistory")}));
    std::vector<std::string> order;
    for (const MatchEndData& m : data->GamesFacade()->MatchHistory().items) order.push_back(m.id);
    // After the cut, 2 and 3 both read 08:00:00 and 1 reads 07:59:59. Had the fractions counted, 3
    // with .75 would come before 2 with .1.
    EXPECT_THAT(order, ElementsAre("2", "3", "1", "bad"));
    const MatchEndData& newest = data->GamesFacade()->MatchHistory().items[0];
    ASSERT_TRUE(newest.gameDate);
    // The hour is still the 8 of the text, so no shift to a local time zone took place.
    EXPECT_EQ(newest.gameDate->Hour(), 8);
    // One line for the one bad date; the three readable records must not log it.
    EXPECT_THAT(LogLines("unreadable updated \"yesterday\""), SizeIs(1));
    EXPECT_THAT(LogLines("RESULTADO HISTORICO ="), SizeIs(1));

    // A failure keeps the stored history and is broadcast once.
    sandbox.SetFault(HostKind::Api, "GET", "player/matches/", sandbox::Fault::Status(500, "{}"));
    history->RefreshGamesHistory([&](bool ok, const std::string& id) { answers.emplace_back(ok, id); }, "again", false);
    ASSERT_TRUE(runtime.RunUntil([&] { return answers.size() == 2; }, 10));
    // The id comes back as it was given, also on failure, which lets a caller tell its own answer
    // from others.
    EXPECT_EQ(answers[1], (std::pair{false, std::string("again")}));
    // Still four, with the unreadable record among them: the failed refresh neither cleared nor
    // replaced the list.
    EXPECT_THAT(data->GamesFacade()->MatchHistory().items, SizeIs(4));
    EXPECT_THAT(broadcasts, SizeIs(1));
    // The sum is zero only if the loading screen was neither shown nor hidden, so a refresh stays
    // invisible to the player.
    EXPECT_EQ(loadingShown + loadingHidden, 0);
}

// Offline and without a session the calls that answer no one an error release it once.
TEST_F(LeagueCallsTest, OfflineAndWithoutASessionTheHistoryAndAwardsReleaseOnce) {
    const std::vector<UnsentMode> modes = UnsentModes();
    for (const UnsentMode& mode : modes) {
        mode.arrange();
        // The three calls have different callback types. Each lambda reduces its own to a single
        // bool, so one loop body can check them all.
        struct Call {
            const char* name;
            std::function<void(std::function<void(bool)>)> call;
        };
        for (const Call& call : std::vector<Call>{
                 {"history", [&](auto done) { history->RefreshGamesHistory([done](bool ok, const std::string&) { done(ok); }, "h", false); }},
                 {"awards", [&](auto done) { ranking->GetRankingEnd([done](const auto& a) { done(a.has_value()); }); }},
                 {"notifications", [&](auto done) { notifications->UpdateNotifications(done); }}}) {
            SCOPED_TRACE(std::string(mode.name) + " " + call.name);
            // The broadcasts are counted per call, and the previous call has left one behind.
            broadcasts.clear();
            std::vector<bool> answers;
            call.call([&](bool ok) { answers.push_back(ok); });
            ASSERT_TRUE(runtime.RunUntil([&] { return !answers.empty(); }, 10));
            // Gives a second answer or broadcast time to arrive before the counts of one are
            // checked.
            Settle();
            EXPECT_THAT(answers, ElementsAre(false));
            ASSERT_THAT(broadcasts, SizeIs(1));
            // The callback said no more than false, so the broadcast has to carry the error that
            // belongs to this mode.
            EXPECT_EQ(broadcasts[0].ExtraInfo, mode.error.ExtraInfo);
            EXPECT_EQ(broadcasts[0].ErrorDescription, mode.error.ErrorDescription);
        }
    }
    // The journal is not cleared in this test, so this holds for all the calls in all the modes:
    // they failed before anything was sent.
    EXPECT_THAT(Requests(), IsEmpty());
}

// ---- notifications

TEST_F(LeagueCallsTest, UnreadNoticesAreAddedOnceByTheTypeTable) {
    // The notices differ in id and type alone, so any difference between the stored records comes
    // from how their type is handled.
    auto notice = [](const char* id, const char* type) {
        return nlohmann::ordered_json{{"id", id},
                                      {"type", type},
                                      {"matchId", "m1"},
                                      {"tournId", "t1"},
                                      {"description", "server text"},
                                      {"data", {{"score", 2400}, {"rivalScore", 2100}, {"rivalNickname", "Ana"}, {"status", "E"}}}};
    };
    // The first five types are stored. The lower-case "match_finished" and "BANK" are dropped,
    // which shows that the type is matched with its exact case.
    for (auto [id, type] : {std::pair{"n1", "MATCH_FINISHED"}, {"n2", "TOURN_REWARD"}, {"n3", "MATCH_CHALLENGE"},
                            {"n4", "TOURN_FINISHED"}, {"n5", "TOURN_CHANGED"}, {"n6", "match_finished"},
                            {"n7", "BANK"}})
        sandbox.Social().AddNotification(session.playerId, notice(id, type));
    std::vector<bool> answers;
    notifications->UpdateNotifications([&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(runtime.RunUntil([&] { return !answers.empty(); }, 10));
    EXPECT_THAT(answers, ElementsAre(true));
    EXPECT_THAT(Requests()[0].query, StartsWith("read=0"));
    ASSERT_THAT(StoredIds(), ElementsAre("n1", "n2", "n3", "n4", "n5"));

    // What a stored notice should hold. An empty tournId or a false matchData means that the field
    // was in the reply but is left out for this type.
    struct Row {
        NotificationData::Type type;
        const char* description;
        const char* tournId;
        bool matchData;
    };
    // The descriptions are text keys chosen by type; the "server text" of the reply is not kept.
    const std::vector<Row> rows{{NotificationData::Type::MATCH, "NOTIFICATIONS_MATCH_FINISHED", "", true},
                                {NotificationData::Type::TOURN_REWARD, "NOTIFICATIONS_TOURN_REWARD", "t1", false},
                                {NotificationData::Type::CHALLENGE, "NOTIFICATIONS_MATCH_CHALLENGE", "", false},
                                {NotificationData::Type::TOURN_FINISHED, "NOTIFICATIONS_TOURN_FINISHED", "", false},
                                {NotificationData::Type::TOURN_CHANGED, "NOTIFICATIONS_TOURN_CHANGED", "t1", false}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const NotificationData& held = (*store->GetNotifications().items)[i];
        SCOPED_TRACE(held.id);
        EXPECT_EQ(held.type, rows[i].type);
        EXPECT_EQ(held.description, rows[i].description);
        EXPECT_EQ(held.tournId, rows[i].tournId);
        EXPECT_EQ(held.matchId, "m1");
        // Only the finished match keeps its score data, although all of the notices carried some.
        EXPECT_EQ(held.data.has_value(), rows[i].matchData);
    }
    EXPECT_EQ((*store->GetNotifications().items)[0].data->rivalNickname, "Ana");
    EXPECT_EQ((*store->GetNotifications().items)[0].data->score, 2400.0f);

    // A second fetch merges: nothing is repeated.
    notifications->UpdateNotifications(nullptr);
    // The call was given no callback to wait for, so time is simply run until the second fetch has
    // been merged.
    Settle();
    EXPECT_THAT(StoredIds(), SizeIs(5));
    // Merging known notices must not make the store forget that they are still unread.
    EXPECT_TRUE(store->PendingNotifications());
}

// Goes through four states in order: a successful mark, an empty fetch, a failed mark and a store
// without a list. The counters run on through all of them, so the expected numbers build on the
// earlier steps.
TEST_F(LeagueCallsTest, MarkAllReadSendsTheIdsAndEmptiesTheStoreWhateverTheAnswer) {
    sandbox.Social().AddNotification(session.playerId, {{"id", "n1"}, {"type", "MATCH_FINISHED"}});
    sandbox.Social().AddNotification(session.playerId, {{"id", "n2"}, {"type", "TOURN_FINISHED"}});
    std::vector<bool> answers;
    notifications->UpdateNotifications([&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(runtime.RunUntil([&] { return !answers.empty(); }, 10));

    notifications->SetAllNotificationsAsRead();
    // Marking as read takes no callback, so the store's update event is the sign that it has
    // finished.
    ASSERT_TRUE(runtime.RunUntil([&] { return storeUpdates == 1; }, 10));
    // One inner list with two ids: both notices went out in a single request.
    EXPECT_THAT(sandbox.Social().ReadMarks(session.playerId), ElementsAre(std::vector<std::string>{"n1", "n2"}));
    EXPECT_THAT(StoredIds(), IsEmpty());
    EXPECT_FALSE(store->PendingNotifications());
    EXPECT_EQ(sandbox.Social().UnreadCount(session.playerId), 0u);

    // Nothing unread comes back.
    notifications->UpdateNotifications([&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(runtime.RunUntil([&] { return answers.size() == 2; }, 10));
    EXPECT_THAT(StoredIds(), IsEmpty());

    // A failed PUT still empties the store; the server keeps the notice unread.
    sandbox.Social().AddNotification(session.playerId, {{"id", "n3"}, {"type", "MATCH_CHALLENGE"}});
    notifications->UpdateNotifications([&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(runtime.RunUntil([&] { return answers.size() == 3; }, 10));
    // n1 and n2 do not return, so the one notice that the failing request below can concern is n3.
    ASSERT_THAT(StoredIds(), ElementsAre("n3"));
    sandbox.SetFault(HostKind::Api, "PUT", "player/notifications/readed", sandbox::Fault::Status(500, "{}"));
    notifications->SetAllNotificationsAsRead();
    ASSERT_TRUE(runtime.RunUntil([&] { return storeUpdates == 2; }, 10));
    EXPECT_THAT(StoredIds(), IsEmpty());
    // The one left is n3. The store and the server disagree from here on, since the store was
    // emptied without the server's consent.
    EXPECT_EQ(sandbox.Social().UnreadCount(session.playerId), 1u);
    // Counted over the whole test, so the successful steps before this one broadcast nothing.
    EXPECT_THAT(broadcasts, SizeIs(1));
    EXPECT_THAT(LogLines("ERROR SETTING NOTIFICATION AS READ"), SizeIs(1));

    // With no list at all nothing is sent and the empty list is installed.
    store->SetNotifications(NotificationListData{});
    // Read after SetNotifications, so an update event raised by that call itself is not taken for
    // the one awaited below.
    const int before = storeUpdates;
    // The requests of the earlier steps would otherwise make the empty check below fail.
    sandbox.Journal().Clear();
    notifications->SetAllNotificationsAsRead();
    ASSERT_TRUE(runtime.RunUntil([&] { return storeUpdates == before + 1; }, 10));
    EXPECT_THAT(Requests(), IsEmpty());
}

// The three ways a fetch can fail share one rule: the answer is a single false and the held
// notices stay. They differ in whether the error is broadcast.
TEST_F(LeagueCallsTest, AFailedOrOfflineFetchKeepsTheStoreAndIsReleasedOnce) {
    NotificationData keptNotice;
    keptNotice.id = "kept";
    // Put into the store directly, so it is there without any fetch having succeeded.
    store->AddNotification(keptNotice);
    struct Row {
        const char* name;
        std::function<void()> arrange;
    };
    // Offline comes last because no row brings the connection back; a row after it would not reach
    // the sandbox's faults.
    for (const Row& row : {Row{"server error",
                               [&] {
                                   sandbox.SetFault(HostKind::Api, "GET", "player/notifications",
                                                    sandbox::Fault::Status(500, "{}"));
                               }},
                           Row{"malformed",
                               [&] {
                                   sandbox.SetFault(HostKind::Api, "GET", "player/notifications",
                                                    sandbox::Fault::Malformed());
                               }},
                           Row{"offline", [&] { SetOnline(false); }}}) {
        SCOPED_TRACE(row.name);
        // The expected number is per row, and the server error row leaves a broadcast behind.
        broadcasts.clear();
        row.arrange();
        std::vector<bool> answers;
        notifications->UpdateNotifications([&](bool ok) { answers.push_back(ok); });
        ASSERT_TRUE(runtime.RunUntil([&] { return !answers.empty(); }, 10));
        Settle();
        EXPECT_THAT(answers, ElementsAre(false));
        EXPECT_THAT(StoredIds(), ElementsAre("kept"));
        // A body that does not read is the call's own failure: logged, not broadcast.
        EXPECT_THAT(broadcasts, SizeIs(std::string(row.name) == "malformed" ? 0 : 1));
    }
}

// The notices belong to a player, so the next one to sign in must not find them or the pending
// mark.
TEST_F(LeagueCallsTest, SigningOutClearsTheNotificationStore) {
    NotificationData notice;
    notice.id = "n1";
    store->AddNotification(notice);
    data->LogOut();
    EXPECT_THAT(StoredIds(), IsEmpty());
    EXPECT_FALSE(store->PendingNotifications());
}

}  // namespace
}  // namespace orvel::testing
