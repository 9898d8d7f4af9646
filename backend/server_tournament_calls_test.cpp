/*
 * Runs the tournament and bracket calls against a sandboxed server and checks what leaves (request
 * paths, bodies, upload keys) and what comes back (events, callbacks, broadcasts, wallet
 * balances). One fixture signs in, sets up a tournament and turns hub events into entries of a
 * shared text log; a derived fixture adds a bracket. The calls are asynchronous, so a test starts
 * one, pumps the runtime until an event, callback or counter marks the end, and only then asserts.
 * Turns go through registration, start, partial score and end in that order. Checks that nothing
 * more happens first let the runtime run on a little.
 */
#include "backend/server_tournament_calls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/testing/transport_fixture.h"
#include "core/error_manager.h"
#include "core/events_manager.h"
#include "core/orvel_manager.h"
#include "data/data_manager.h"
#include "history/games_facade.h"
#include "platform/engine/application.h"
#include "platform/engine/subscriptions.h"

namespace orvel::testing {
using namespace ::Quinterra;

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::SizeIs;

constexpr const char* kGameId = "game-21";
constexpr const char* kBot = "bot-lucia-00001";
constexpr const char* kRival = "bot-marco-00001";

// The tournament and bracket calls against the sandbox's competitions, with the turn state the
// events saw and what the hubs raised.
class TournamentCallsTest : public TransportTest {
protected:
    void SetUp() override {
        withHubParts = true;
        TransportTest::SetUp();
        // A fatal assertion ends only the function it stands in, so without this check a failed
        // base set-up would carry on into the sign-in with a half-built fixture.
        if (HasFatalFailure()) return;
        SignIn();
        calls = transport->tournamentCalls();
        manager->Settings().GetValue().GameID = kGameId;
        for (auto [id, nickname] : {std::pair{kBot, "Lucia21"}, {kRival, "MarcoAces"}})
            ASSERT_TRUE(sandbox.Social().AddBot({.playerId = id, .nickname = nickname}));
        // The middle value is the balance that Zb() reads through `fake`. Later sums start from
        // this 1000, as in 1000 - 50 = 950 after the tournament's fee.
        sandbox.Wallets().SetBalance(session.playerId, {10, 1000, 0});
        const std::int64_t now = sandbox.NowUnixSeconds();
        // The window opened 60 s ago and closes 30 s after set-up, so a test can enter at once and
        // pass the end with Advance(31). The bot's 2000 divides the outcomes: a player score of
        // 1500 ranks second, while 2500 ranks first and earns the 500.
        sandbox.Competitions().AddTournament({.id = "t-1",
                                              .title = "Cup",
                                              .fee = 50,
                                              .rewards = {500, 250},
                                              .token = "tok-1",
                                              .date = "2026-03-01T09:15:42.1234567Z",
                                              .start = now - 60,
                                              .end = now + 30,
                                              .botScores = {{kBot, 2000}}});
        // The handler reads data->turnId at the moment of the event, so the log shows what a
        // listener would have seen then and not the value left at the end of the test.
        m_subscriptions.Add(EventsManager::OnTournamentRegistered, [this](const TournamentEndData& turn) {
            registered.push_back(turn);
            heard.push_back("registered turnId=" + data->turnId);
        });
        m_subscriptions.Add(EventsManager::OnTournamentTurnBegin, [this] {
            heard.push_back("begin " + data->tournamentId + "/" + data->turnId);
        });
        m_subscriptions.Add(EventsManager::OnTournamentTurnFinished, [this] { heard.push_back("finished"); });
        m_subscriptions.Add(EventsManager::OnTournamentLoaded,
                            [this](const TournamentModeData& t) { heard.push_back("loaded " + t.tokenDate); });
        m_subscriptions.Add(EventsManager::OnTournamentScore, [this](const TournamentScoreData& s) { scores.push_back(s); });
        m_subscriptions.Add(EventsManager::OnVideoSent, [this] { heard.push_back("video"); });
    }

    // A false answer means that the time ran out with the condition unmet. Wrapped in ASSERT_TRUE,
    // it stops a test before it reads results that never came.
    bool Until(const std::function<bool()>& done, double seconds = 10) { return runtime.RunUntil(done, seconds); }
    // Lets the routines that raise nothing end.
    void Settle() { RunFor(1.0, 0.05); }
    double Zb() { return sandbox.Wallets().Balance(session.playerId).fake; }
    // Needs at least one recorded request, because back() on an empty list is undefined. The entry
    // is returned by value, so later traffic does not change it.
    sandbox::JournalEntry LastApi() { return Requests().back(); }
    GamesFacade& games() { return *data->GamesFacade(); }

    // Registers for and starts a turn of "t-1" as "turn-9".
    void StartTurn() {
        // The id has to be planted before GetTurn, since the registration hands it out. The wait
        // for two log entries further down covers `registered` and `begin`, which assumes that the
        // log was empty on entry.
        sandbox.Competitions().SetNextTurnId("turn-9");
        calls->GetTurn("t-1");
        ASSERT_TRUE(Until([&] { return !registered.empty(); }));
        calls->TurnStart("t-1", "turn-9");
        ASSERT_TRUE(Until([&] { return heard.size() >= 2; }));
    }

    ServerTournamentCalls* calls = nullptr;
    std::vector<TournamentEndData> registered;
    std::vector<TournamentScoreData> scores;
    std::vector<std::string> heard;

private:
    // Declared after the vectors, so it is destroyed before them and the targets of its handlers
    // outlive it.
    engine::Subscriptions m_subscriptions;
};

// German formatting uses a decimal comma, so a conversion that followed the culture would put
// 1234,5 in the score path or a comma in the start date. The expected texts below have a point in
// both places.
TEST_F(TournamentCallsTest, ATurnUnderAGermanCultureRegistersStartsScoresAndEnds) {
    engine::Application::SetDeviceCulture("de_DE");
    // Raised beforehand, so that the later check for false shows that registering or starting the
    // turn clears the flag and not merely that it was never set.
    data->errorEndingTournament = true;
    StartTurn();
    ASSERT_THAT(Requests(), SizeIs(2));
    EXPECT_EQ(Requests()[0].path, "/v1/game/tourns/t-1/turn");
    EXPECT_EQ(Requests()[0].body, "{}");
    EXPECT_EQ(registered[0].id, "turn-9");
    // The token date is the tournament's date with its separators dropped: 2026-03-01, 09:15:42
    // and the fraction 1234567 run together into one string of 21 digits.
    EXPECT_EQ(registered[0].tourn.tokenDate, "202603010915421234567");
    EXPECT_DOUBLE_EQ(Zb(), 950);
    EXPECT_EQ(sandbox.Wallets().Transactions(session.playerId)[0]["tournId"], "t-1");
    // The start writes both ids before its event.
    EXPECT_THAT(heard, ElementsAre("registered turnId=turn-9", "begin t-1/turn-9"));
    EXPECT_FALSE(data->errorEndingTournament);
    EXPECT_EQ(Requests()[1].path, "/v1/player/tourns/t-1/turns/turn-9/start");
    // MatchesRegex has to match the whole body, so the date must be its only field. The value
    // comes from a clock, so just its shape is checked: eight characters for the time, a point,
    // seven fraction digits and Z.
    EXPECT_THAT(Requests()[1].body, MatchesRegex(R"(\{"date":"[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:]{8}\.[0-9]{7}Z"\})"));
    EXPECT_TRUE(manager->isOrvelGame);

    // An empty optional means that no answer has come yet, which keeps a callback that answered
    // false apart from one that has not run.
    std::optional<bool> pushed;
    // 1234.5 has an exact binary form, so it survives the way from float to path text to JSON
    // number and can be compared with plain equality. The push shows no loading indicator, which
    // is why the totals at the end are 4 for five calls.
    calls->PushScore("t-1", "turn-9", 1234.5f, [&](bool ok) { pushed = ok; });
    ASSERT_TRUE(Until([&] { return pushed.has_value(); }));
    EXPECT_TRUE(*pushed);
    EXPECT_EQ(LastApi().path, "/v1/player/tourns/t-1/turns/turn-9/score/1234.5");
    EXPECT_EQ(sandbox.Competitions().Turn("turn-9")["partial"], 1234.5);
    EXPECT_THAT(LogLines("Score pushed for tourname id = t-1 for turn =turn-9"), SizeIs(1));

    calls->TurnEnd("t-1", "turn-9", 1500);
    ASSERT_TRUE(Until([&] { return heard.size() >= 3; }));
    EXPECT_EQ(heard.back(), "finished");
    EXPECT_EQ(LastApi().path, "/v1/player/tourns/t-1/turns/turn-9/end/1500");
    // True since the turn's start; the end takes it back.
    EXPECT_FALSE(manager->isOrvelGame);
    EXPECT_EQ(sandbox.Competitions().Turn("turn-9")["state"], "E");

    calls->GetResults("t-1");
    ASSERT_TRUE(Until([&] { return !scores.empty(); }));
    // The ranking goes by score: the bot's 2000 comes first and the player's 1500 lands at
    // position 2.
    ASSERT_THAT(scores[0].items, SizeIs(2));
    EXPECT_EQ(scores[0].items[0].playerId, kBot);
    EXPECT_EQ(scores[0].items[1].playerId, session.playerId);
    EXPECT_EQ(scores[0].items[1].position, 2);
    // Register, start, end and the ranking each showed the indicator and hid it once.
    EXPECT_EQ(loadingShown, 4);
    EXPECT_EQ(loadingHidden, 4);
    EXPECT_THAT(broadcasts, IsEmpty());
}

TEST_F(TournamentCallsTest, AFailedEndLeavesTheErrorFlagRaisesNothingAndReleasesOnce) {
    StartTurn();
    // Drops the two entries left by StartTurn, so an empty log below means that the failed end
    // raised no event.
    heard.clear();
    sandbox.SetFault(HostKind::Api, "POST", "player/tourns/{t}/turns/{u}/end/{s}", sandbox::Fault::Status(500));
    // Shows and hides are balanced once the turn has started, so a hide count one above this
    // number marks the end of the call. The event log cannot be waited on, because the failure
    // leaves it empty.
    const int shown = loadingShown;
    calls->TurnEnd("t-1", "turn-9", 1500);
    ASSERT_TRUE(Until([&] { return loadingHidden == shown + 1; }));
    Settle();
    EXPECT_TRUE(data->errorEndingTournament);
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_THAT(broadcasts, SizeIs(1));
    EXPECT_EQ(loadingShown, loadingHidden);
    EXPECT_THAT(LogLines("ERROR ENDING FOR TOURNAMENT ID t-1 TURN ID=turn-9 VALUE = 1500"), SizeIs(1));

    // The resend form answers its callback only.
    std::vector<bool> resent;
    // The fault is still in place for the first resend and gone for the second, hence false and
    // then true. Neither shows the loading indicator: the show count stays at the one that TurnEnd
    // added.
    calls->SendTournamentTurnEnd("t-1", "turn-9", 1500, [&](bool ok) { resent.push_back(ok); });
    ASSERT_TRUE(Until([&] { return !resent.empty(); }));
    sandbox.ClearFaults();
    calls->SendTournamentTurnEnd("t-1", "turn-9", 1500, [&](bool ok) { resent.push_back(ok); });
    ASSERT_TRUE(Until([&] { return resent.size() == 2; }));
    EXPECT_THAT(resent, ElementsAre(false, true));
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_EQ(loadingShown, shown + 1);
}

// The calls heard only through events: offline and without a session nothing is sent and the
// error is released once; the indicator shows and hides once.
TEST_F(TournamentCallsTest, SilentCallsOfflineAndWithoutASessionReleaseTheirErrorOnce) {
    struct Call {
        const char* name;
        std::function<void()> call;
    };
    // The trailing underscore keeps the table apart from the `calls` member that its lambdas use.
    // Holding the calls as functions lets the loops below repeat them under each mode.
    const std::vector<Call> calls_{
        {"GetTurn", [&] { calls->GetTurn("t-1"); }},
        {"TurnStart", [&] { calls->TurnStart("t-1", "turn-9"); }},
        {"TurnEnd", [&] { calls->TurnEnd("t-1", "turn-9", 10); }},
        {"GetResults", [&] { calls->GetResults("t-1"); }},
        {"GetTournament", [&] { calls->GetTournament("t-1"); }},
    };
    for (const UnsentMode& mode : UnsentModes()) {
        // Arranged once, outside the inner loop: the mode stays in force for all five calls.
        mode.arrange();
        for (const Call& call : calls_) {
            SCOPED_TRACE(std::string(mode.name) + " " + call.name);
            broadcasts.clear();
            sandbox.Journal().Clear();
            // The indicator counters run on through the whole test, so a call is measured by the
            // difference. The broadcasts and the journal are cleared instead, which allows the
            // absolute counts below.
            const int shown = loadingShown, hidden = loadingHidden;
            call.call();
            ASSERT_TRUE(Until([&] { return !broadcasts.empty(); }));
            // The wait above stops at the first broadcast. Running on gives a second one time to
            // arrive; without it, SizeIs(1) would prove little.
            Settle();
            ASSERT_THAT(broadcasts, SizeIs(1));
            EXPECT_EQ(broadcasts[0].ErrorDescription, mode.error.ErrorDescription);
            EXPECT_EQ(broadcasts[0].ExtraInfo, mode.error.ExtraInfo);
            EXPECT_EQ(loadingShown, shown + 1);
            EXPECT_EQ(loadingHidden, hidden + 1);
            EXPECT_THAT(Requests(), IsEmpty());
            EXPECT_THAT(heard, IsEmpty());
        }
    }
}

// A server refusal is released once, whether the transport broadcast it (POST) or the call kept
// it (GET).
TEST_F(TournamentCallsTest, AServerRefusalIsReleasedOnce) {
    struct Call {
        const char* name;
        const char* method;
        const char* pattern;
        std::function<void()> call;
    };
    for (const Call& c : {Call{"GetTurn", "POST", "game/tourns/{id}/turn", [&] { calls->GetTurn("t-1"); }},
                          Call{"GetResults", "GET", "game/tourns/{id}/players", [&] { calls->GetResults("t-1"); }},
                          Call{"GetTournament", "GET", "game/tourns/{id}", [&] { calls->GetTournament("t-1"); }}}) {
        SCOPED_TRACE(c.name);
        // Without clearing, the faults of earlier rows would pile up and the route under test
        // would not be the only failing one.
        sandbox.ClearFaults();
        sandbox.SetFault(HostKind::Api, c.method, c.pattern, sandbox::Fault::Status(500));
        broadcasts.clear();
        const int hidden = loadingHidden;
        c.call();
        // Waits on the indicator and not on the broadcast, so that a missing broadcast shows up as
        // a wrong count instead of a timeout.
        ASSERT_TRUE(Until([&] { return loadingHidden == hidden + 1; }));
        Settle();
        EXPECT_THAT(broadcasts, SizeIs(1));
        EXPECT_EQ(loadingShown, loadingHidden);
        EXPECT_THAT(heard, IsEmpty());
    }
}

TEST_F(TournamentCallsTest, MalformedBodiesTakeTheFailureBranchOnce) {
    // A tournament read: the error made from the body is released once; nothing is raised.
    sandbox.Reply("GET", "game/tourns/{id}", "not json");
    calls->GetTournament("t-1");
    ASSERT_TRUE(Until([&] { return !broadcasts.empty(); }));
    Settle();
    EXPECT_THAT(broadcasts, SizeIs(1));
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_EQ(loadingShown, loadingHidden);

    // The lobby's list answers false and hands nothing on.
    sandbox.Reply("GET", "game/tourns/actives", R"({"items":{}})");
    std::vector<std::string> answers;
    // The callback gets back the id given to the call, so the joined text shows which load
    // answered and how. The reply is valid JSON, but its `items` is an object and not a list,
    // which is enough for a false answer.
    calls->GetTournamentList([&](bool ok, const std::string& id) { answers.push_back(id + (ok ? " true" : " false")); },
                             "tournaments");
    ASSERT_TRUE(Until([&] { return !answers.empty(); }));
    EXPECT_THAT(answers, ElementsAre("tournaments false"));
    EXPECT_THAT(LogLines("ERROR GETTING TOURNAMENT LIST"), SizeIs(1));

    // A failed history still lets the combined load go on, and keeps the stored history.
    games().SetTournamentHistoryData(TournamentEndDataList{{TournamentEndData{}}});
    // A bare array is no usable history, yet the answer is true: it says that the load is over,
    // not that new data came. The one stored item still being there afterwards shows that the
    // failed read did not replace it with an empty list.
    sandbox.Reply("GET", "player/tourns", "[]");
    calls->GetHistoryTournaments([&](bool ok, const std::string& id) { answers.push_back(id + (ok ? " true" : " false")); },
                                 "tournamentsHistory", false);
    ASSERT_TRUE(Until([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers[1], "tournamentsHistory true");
    EXPECT_THAT(games().TournamentHistory().items, SizeIs(1));
}

TEST_F(TournamentCallsTest, TheTournamentEndPaysTheWinnerWithNotices) {
    StartTurn();
    // 2500 beats the bot's 2000, so the player takes first place and, once the tournament has
    // ended, its reward.
    calls->TurnEnd("t-1", "turn-9", 2500);
    ASSERT_TRUE(Until([&] { return heard.size() >= 3; }));
    EXPECT_FALSE(sandbox.Competitions().Settled("t-1"));
    // The tournament closes 30 s after set-up, so another 31 s passes its end however little time
    // the steps above took.
    Advance(31);

    std::vector<bool> loaded;
    calls->GetHistoryTournaments([&](bool ok, const std::string&) { loaded.push_back(ok); }, "h", false);
    ASSERT_TRUE(Until([&] { return !loaded.empty(); }));
    ASSERT_THAT(games().TournamentHistory().items, SizeIs(1));
    const TournamentEndData& turn = games().TournamentHistory().items[0];
    EXPECT_TRUE(turn.IsFinished());
    EXPECT_EQ(turn.position, 1);
    EXPECT_EQ(turn.score, 2500);
    EXPECT_EQ(turn.tourn.tokenDate, "202603010915421234567");
    EXPECT_TRUE(sandbox.Competitions().Settled("t-1"));
    // The starting 1000, less the fee of 50, plus the first reward of 500, gives 1450.
    EXPECT_DOUBLE_EQ(Zb(), 1000 - 50 + 500);
    const auto entries = sandbox.Wallets().Transactions(session.playerId);
    ASSERT_THAT(entries, SizeIs(2));
    // The newest entry comes first, so the reward stands before the fee that was booked at
    // registration.
    EXPECT_EQ(entries[0]["name"], "tourn_reward");
    EXPECT_EQ(entries[0]["tournId"], "t-1");
    EXPECT_EQ(sandbox.Social().UnreadCount(session.playerId), 2u);

    // Ended: no longer listed, and the turns are no longer active.
    calls->GetActiveTurns([&](bool ok, const std::string&) { loaded.push_back(ok); }, "a", true);
    // `loaded` still holds the history's answer, so this call's answer is the second entry.
    ASSERT_TRUE(Until([&] { return loaded.size() == 2; }));
    EXPECT_TRUE(loaded[1]);
    EXPECT_THAT(games().ActiveTurns().items, IsEmpty());
}

TEST_F(TournamentCallsTest, AnEntryCodeIsOnePathSegment) {
    const std::int64_t now = sandbox.NowUnixSeconds();
    sandbox.Competitions().AddTournament({.id = "t-code", .start = now, .end = now + 600, .code = "friends 21/x"});
    std::vector<std::pair<bool, std::string>> answers;
    // Keeps both arguments: on success the text holds the tournament's JSON, on failure the word
    // ERROR.
    auto record = [&](bool ok, const std::string& text) { answers.emplace_back(ok, text); };
    calls->GetTournamentByCode("friends 21/x", record);
    ASSERT_TRUE(Until([&] { return !answers.empty(); }));
    // The code holds a space and a slash. Escaped as %20 and %2F it stays in one segment; a bare
    // slash would split it in two and address a different path.
    EXPECT_EQ(LastApi().path, "/v1/player/tourns/code/add/friends%2021%2Fx");
    EXPECT_TRUE(answers[0].first);
    EXPECT_THAT(answers[0].second, HasSubstr(R"("id":"t-code")"));

    calls->GetTournamentByCode("nothing", record);
    ASSERT_TRUE(Until([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers[1], std::pair(false, std::string("ERROR")));
    // Found or not, a lookup shows and hides the indicator once.
    EXPECT_EQ(loadingShown, 2);
    EXPECT_EQ(loadingHidden, 2);
}

// ---- brackets

class BracketCallsTest : public TournamentCallsTest {
protected:
    void SetUp() override {
        TournamentCallsTest::SetUp();
        if (HasFatalFailure()) return;
        // Both scripted bot scores lie below the 1500 that the tests finish with, so that score
        // wins. Of the three rewards only the last is not zero, so the balance does not rise
        // before the final is won.
        sandbox.Competitions().AddBracketConfig({.id = "cfg-4",
                                                 .fee = 100,
                                                 .numFees = 4,
                                                 .rewards = {0, 0, 300},
                                                 .token = "tok-b",
                                                 .date = "2026-01-02T03:04:05.6Z",
                                                 .botScores = {1000, 1200}});
        // The signed-in player already belongs to this bracket, so entering it again costs
        // nothing, whereas an entry from the configuration takes the 100.
        ASSERT_TRUE(sandbox.Competitions().AddBracket({"b2", "cfg-4", session.playerId, "O"}));
        TournamentModeData config;
        config.id = "cfg-4";
        config.type = TournamentModeData::TOURNAMENT_TYPE_BRACKET;
        // The mode has to be in place before an entry: PlayData() casts to this type, and the
        // entry's token and token date are read from it afterwards.
        data->playData.Set(std::make_unique<TournamentModeData>(config));
    }

    // Enters and answers the entry.
    std::optional<PlayBracketData> Enter(std::string configId, std::string bracketId, std::string matchId) {
        // The outer optional says that the callback ran, the inner one whether it brought an
        // entry. Assigning an empty inner value still fills the outer one, so a refused entry ends
        // the wait too.
        std::optional<std::optional<PlayBracketData>> entry;
        calls->StartPlayBracket(std::move(configId), std::move(bracketId), std::move(matchId),
                                [&](const auto& e, const auto&) { entry = e; });
        EXPECT_TRUE(Until([&] { return entry.has_value(); }));
        return entry ? *entry : std::nullopt;
    }
    // Finishes with _notify and answers the bracket.
    std::optional<BracketData> Finish(const std::string& matchId, float score) {
        std::optional<std::optional<BracketData>> bracket;
        calls->FinishBracket("b2", matchId, score, [&](const auto& b, const auto&) {
            bracket = b;
            heard.push_back("callback");
        }, true);
        // The callback writes its own log entry, so the last entry becomes `finished` only when
        // the event follows the callback. An event raised earlier would leave `callback` last and
        // run into the timeout.
        EXPECT_TRUE(Until([&] { return bracket.has_value() && !heard.empty() && heard.back() == "finished"; }));
        return bracket ? *bracket : std::nullopt;
    }
    // Casting to a reference throws std::bad_cast if playData holds another type, so a wrong mode
    // cannot go unnoticed.
    const TournamentModeData& PlayData() { return dynamic_cast<const TournamentModeData&>(*data->playData); }
    // The last segment is the player id without its first ten characters; substr throws for an id
    // shorter than that. The key ends without a file name because the upload adds one.
    std::string VideoKey(const std::string& matchId) {
        return std::string("games/") + kGameId + "/brackets/b2/" + matchId + "/" + session.playerId.substr(10);
    }
};

TEST_F(BracketCallsTest, AnOpenBracketIsReEnteredPlayedToTheEndAndPays) {
    // Configuration and match stay empty: the bracket id alone is enough, and the reply supplies
    // the match.
    const std::optional<PlayBracketData> entry = Enter("", "b2", "");
    ASSERT_TRUE(entry);
    EXPECT_EQ(LastApi().method, "POST");
    EXPECT_EQ(LastApi().path, "/v1/brackets");
    EXPECT_EQ(LastApi().body, R"({"configId":"","bracketId":"b2","matchId":""})");
    // The ids come from the reply.
    EXPECT_EQ(data->tournamentId, "b2");
    EXPECT_EQ(data->turnId, entry->matchId);
    EXPECT_EQ(PlayData().token, "tok-b");
    EXPECT_EQ(PlayData().tokenDate, ServerTournamentCalls::TokenDate(entry->date));
    // Backs up the comparison above, which two empty strings would pass as well.
    EXPECT_FALSE(PlayData().tokenDate.empty());
    EXPECT_TRUE(manager->isOrvelGame);
    const std::string first = entry->matchId;

    std::optional<bool> partial;
    calls->BracketPartialScore("b2", first, 900, [&](bool ok) { partial = ok; });
    ASSERT_TRUE(Until([&] { return partial.has_value(); }));
    EXPECT_TRUE(*partial);
    EXPECT_EQ(LastApi().method, "PUT");
    EXPECT_EQ(LastApi().body, R"({"type":"p","matchId":")" + first + R"(","bracketId":"b2","score":900.0})");

    // The score file and the final score side by side, then the video.
    PlayerMatchScore block;
    block.PlayerId = session.playerId;
    // A bracket uses the same score file layout as a tournament: the bracket id takes the
    // tournament's place in the key and the match id takes the turn's.
    block.TournamentId = "b2";
    block.TurnId = first;
    block.Scores = {PlayerScore{{"1767225600000", 1500}, session.playerId}};
    std::optional<bool> fileSent;
    // The answer is not awaited until after Finish, since either of the two may end first.
    calls->SendFullScore(block, [&](bool ok) { fileSent = ok; });
    std::optional<BracketData> bracket = Finish(first, 1500);
    ASSERT_TRUE(Until([&] { return fileSent.has_value(); }));
    EXPECT_TRUE(*fileSent);
    const std::string fileKey = std::string("games/") + kGameId + "/tourns/b2/turns/" + first + "/score.json";
    ASSERT_TRUE(sandbox.Store().Get(fileKey)) << fileKey;
    EXPECT_EQ(sandbox.Store().Get(fileKey)->body,
              R"({"S":[{"T":"1767225600000","S":1500.0,"P":")" + session.playerId + R"("}]})");
    ASSERT_TRUE(bracket);
    EXPECT_EQ(bracket->id, "b2");
    EXPECT_THAT(heard, ElementsAre("callback", "finished"));
    EXPECT_FALSE(manager->isOrvelGame);

    // No callback is passed, so the video event is the sign that the upload is over.
    calls->SendGameVideo({1, 2, 3}, VideoKey(first));
    ASSERT_TRUE(Until([&] { return heard.back() == "video"; }));
    const std::optional<sandbox::StoredObject> video = sandbox.Store().Get(VideoKey(first) + "/video.mp4");
    ASSERT_TRUE(video);
    EXPECT_EQ(video->acl, "public-read");
    EXPECT_EQ(video->contentType, "video/mp4");
    EXPECT_THAT(LogLines("RESULTADO SEND VIDEO =" + Bucket(VideoKey(first)) + "/video.mp4"), SizeIs(1));

    // The winner advances; the final pays the last reward.
    std::vector<bool> loaded;
    calls->GetActiveBrackets([&](bool ok, const std::string&) { loaded.push_back(ok); }, "activedBrackets", true);
    ASSERT_TRUE(Until([&] { return !loaded.empty(); }));
    ASSERT_THAT(games().ActiveBrackets().brackets, SizeIs(1));
    ASSERT_TRUE(games().ActiveBrackets().brackets[0].bracket);
    EXPECT_EQ(games().ActiveBrackets().brackets[0].bracket->state, "F");
    // This entry names its match outright, unlike the first one, whose match id came from the
    // reply.
    const std::string second = "b2-r2t1";
    ASSERT_TRUE(Enter("", "b2", second));
    EXPECT_EQ(LastApi().body, R"({"configId":"","bracketId":"b2","matchId":"b2-r2t1"})");
    EXPECT_EQ(data->turnId, second);
    heard.clear();
    bracket = Finish(second, 1500);
    ASSERT_TRUE(bracket);
    EXPECT_EQ(bracket->state, "E");
    // No fee was taken for this bracket, so the reward comes on top of the full 1000.
    EXPECT_DOUBLE_EQ(Zb(), 1000 + 300);
    EXPECT_EQ(sandbox.Wallets().Transactions(session.playerId)[0]["bracketId"], "b2");

    calls->GetFinishedBrackets([&](bool ok, const std::string&) { loaded.push_back(ok); }, "finishedBrackets", true);
    ASSERT_TRUE(Until([&] { return loaded.size() == 2; }));
    // The list has one item for each match played, so the single bracket shows up twice.
    ASSERT_THAT(games().FinishedBrackets().matches, SizeIs(2));
    EXPECT_EQ(games().FinishedBrackets().matches[0].config.type, "bracket");

    std::optional<std::optional<BracketData>> one;
    calls->GetABracket([&](const auto& b) { one = b; }, "b2");
    ASSERT_TRUE(Until([&] { return one.has_value(); }));
    ASSERT_TRUE(*one);
    EXPECT_EQ((*one)->state, "E");
    // The uploaded video is where the bracket points the replay players.
    ASSERT_TRUE((*one)->matches);
    EXPECT_EQ((*one)->matches->front().id, first);
    EXPECT_EQ((*one)->matches->front().players[0].video, Bucket(VideoKey(first) + "/video.mp4"));
    // No video was uploaded for the second match, so its address stays empty.
    EXPECT_EQ((*one)->matches->back().players[0].video, "");
    EXPECT_THAT(LogLines("[BRACKET GET] : "), SizeIs(1));
    // Brackets show no indicator and broadcast nothing here.
    EXPECT_EQ(loadingShown + loadingHidden, 0);
    EXPECT_THAT(broadcasts, IsEmpty());
}

TEST_F(BracketCallsTest, AnEntryFromAConfigurationTakesTheFee) {
    const std::optional<PlayBracketData> entry = Enter("cfg-4", "", "");
    ASSERT_TRUE(entry);
    EXPECT_EQ(LastApi().body, R"({"configId":"cfg-4","bracketId":"","matchId":""})");
    // The bracket is created by this entry, so its id is known only from the reply.
    EXPECT_EQ(data->tournamentId, entry->bracketId);
    EXPECT_DOUBLE_EQ(Zb(), 900);
    // All four places, as many as numFees, are taken straight after the entry.
    const nlohmann::ordered_json bracket = sandbox.Competitions().Bracket(entry->bracketId);
    EXPECT_EQ(bracket["players"].size(), 4u);
    EXPECT_EQ(bracket["state"], "F");
}

// A failed finish sets the error flag and answers (none, error), whether the server refused it
// (the PUT's error is not broadcast) or nothing could be sent.
TEST_F(BracketCallsTest, AFailedFinishSetsTheErrorFlagAndAnswersTheError) {
    const std::optional<PlayBracketData> entry = Enter("", "b2", "");
    ASSERT_TRUE(entry);
    struct Row {
        const char* name;
        std::function<void()> arrange;
        std::size_t sent;
        std::string code;
    };
    // `sent` is the number of requests expected at the server, and an empty `code` means that the
    // description is not compared. The offline row has to stay last, since nothing restores the
    // connection. The fault left by the first row does not matter there, because no request goes
    // out.
    const std::vector<Row> rows{
        {"500", [&] { sandbox.SetFault(HostKind::Api, "PUT", "brackets", sandbox::Fault::Status(500)); }, 1, ""},
        {"offline", [&] { SetOnline(false); }, 0, manager->errorManager->GetError("no_network_connection").ErrorDescription},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Reset for each row, or the flag set by the first failure would satisfy the second row's
        // check.
        data->errorEndingTournament = false;
        heard.clear();
        sandbox.Journal().Clear();
        row.arrange();
        // The outer level says that the callback ran, the inner one that it brought an error.
        std::optional<std::optional<FullLocalizedError>> error;
        bool gotBracket = false;
        calls->FinishBracket("b2", entry->matchId, 10, [&](const auto& b, const auto& e) {
            gotBracket = b.has_value();
            error = e;
        }, true);
        ASSERT_TRUE(Until([&] { return error.has_value(); }));
        Settle();
        EXPECT_FALSE(gotBracket);
        ASSERT_TRUE(*error);
        if (!row.code.empty()) {
            EXPECT_EQ((*error)->ErrorDescription, row.code);
        }
        EXPECT_TRUE(data->errorEndingTournament);
        // The finish asked for a notification with its last argument, yet a failed one raises no
        // event.
        EXPECT_THAT(heard, IsEmpty());
        EXPECT_THAT(Requests(), SizeIs(row.sent));
        EXPECT_THAT(broadcasts, IsEmpty());
    }
}

// ---- uploads

TEST_F(TournamentCallsTest, UploadKeysEscapeIdsAndAMissingIdSendsNothing) {
    PlayerMatchScore block;
    block.PlayerId = "0a1b2c3d4";
    block.TournamentId = "t 7:x";
    block.TurnId = "u-1";
    std::vector<bool> answers;
    calls->SendFullScore(block, [&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(Until([&] { return !answers.empty(); }));
    EXPECT_TRUE(answers[0]);
    ASSERT_THAT(Requests(HostKind::ObjectStore), SizeIs(1));
    // Object keys are escaped differently from the entry code in a request path: a space turns
    // into + and a colon into lower-case %3a, so `t 7:x` becomes `t+7%3ax`.
    EXPECT_EQ(Requests(HostKind::ObjectStore)[0].path, std::string("/games/") + kGameId + "/tourns/t+7%3ax/turns/u-1/score.json");
    // An empty list still makes a file.
    EXPECT_EQ(Requests(HostKind::ObjectStore)[0].body, R"({"S":[]})");

    struct Row {
        const char* name;
        std::function<void()> arrange;
        const char* line;
    };
    // The rows build on each other: the second puts the player id back before it clears the game
    // id, so just one of them is missing at a time. The game id then stays empty to the end of the
    // test.
    for (const Row& row : {Row{"no player id", [&] { block.PlayerId.clear(); }, "Score file not sent: no player id"},
                           Row{"no game id",
                               [&] {
                                   block.PlayerId = "0a1b2c3d4";
                                   manager->Settings().GetValue().GameID.clear();
                               },
                               "Score file not sent: no game id"}}) {
        SCOPED_TRACE(row.name);
        answers.clear();
        row.arrange();
        calls->SendFullScore(block, [&](bool ok) { answers.push_back(ok); });
        ASSERT_TRUE(Until([&] { return !answers.empty(); }));
        Settle();
        EXPECT_THAT(answers, ElementsAre(false));
        EXPECT_THAT(LogLines(row.line), SizeIs(1));
    }
    std::vector<bool> video;
    // An empty key is refused before anything is sent, and the callback still gets its false.
    calls->SendGameVideo({1}, "", [&](bool ok) { video.push_back(ok); });
    ASSERT_TRUE(Until([&] { return !video.empty(); }));
    EXPECT_THAT(video, ElementsAre(false));
    EXPECT_THAT(LogLines("Video not sent: no key"), SizeIs(1));
    // The one request is the first upload; the count has not moved through the three refused
    // sends.
    EXPECT_THAT(Requests(HostKind::ObjectStore), SizeIs(1));
    EXPECT_THAT(heard, IsEmpty());
}

}  // namespace
}  // namespace orvel::testing
