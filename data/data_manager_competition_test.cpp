/*
 * Drives the data hub through versus games, tournament turns and brackets on a sandboxed server,
 * and checks the requests that leave, the score block on disk and the events that listeners hear.
 * The fixture builds a signed-in hub, and Restart swaps it for a new one over the same folder,
 * which is how a score left by an earlier run is tested. Routes answer what a test registers, and
 * the sandbox's journal records the traffic that Puts and ApiRequests read back. Waits pass in
 * engine time, frame by frame, so retry delays can be measured.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "analytics/analytics_connector.h"
#include "app/testing/hub_fixture.h"
#include "backend/server_match_calls.h"
#include "core/error_manager.h"
#include "core/events_manager.h"
#include "core/orvel_events.h"
#include "core/time_utils.h"
#include "data/data_manager.h"
#include "data/local_data_manager.h"
#include "data/network_controller.h"
#include "data/testing/score_on_disk.h"
#include "platform/engine/time.h"

namespace orvel::testing {
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using Json = nlohmann::json;

// A checker whose quick check (the hub's) always says connected, while the request gate reads
// the device: a connection lost between the two.
class QuickCheckOnline : public Quinterra::NetworkController {
public:
    void CheckStatusNetworkConnection(StatusResponse response) override {
        if (response) response(3);
    }
};

// A signed-in hub on the sandbox, the player's id longer than the 10 characters the object
// paths leave out, an analytics front and a seed.
class CompetitionTest : public SandboxHubTest {
protected:
    // The first ten characters, "eu-west-1:", are the part left out, so versus score paths show
    // "7c1d-player".
    static constexpr const char* kPlayer = "eu-west-1:7c1d-player";
    // Differs from the 77 in StoreScore, so an end's body shows whether its seed came from the
    // running game or from the stored block.
    static constexpr int kSeed = 4242;

    void SetUp() override {
        SandboxHubTest::SetUp();
        analytics = engine::GameObject::Create("AnalyticsConnector")->AddComponent<AnalyticsConnector>();
        manager->analytics = analytics;
        Restart();
        finishedToken = EventsManager::OnTournamentTurnFinished += [this] { ++turnsFinished; };
        // A null end is how a failed or repeated one arrives, so matchEnds holds false for it and
        // true for an end with data.
        matchEndToken = EventsManager::OnMatchFinished += [this](const MatchEndData* end) {
            matchEnds.push_back(end != nullptr);
        };
    }
    void TearDown() override {
        // The events outlive the test and the listeners capture this, so both come off before the
        // fixture goes.
        EventsManager::OnTournamentTurnFinished -= finishedToken;
        EventsManager::OnMatchFinished -= matchEndToken;
        if (analytics) engine::Object::DestroyImmediate(analytics->gameObject());
        SandboxHubTest::TearDown();
    }

    // A new hub over the same data folder, signed in as `player`: a restart of the app.
    void Restart(std::string player = kPlayer) {
        StartHub();
        ASSERT_TRUE(UntilInitialized());
        SeededPlayer seededPlayer;
        seededPlayer.playerId = std::move(player);
        SignIn(seededPlayer);
        // The login flag is set by hand, and a test that wants the sign-in's upload calls
        // OnUserLogged itself. That leaves room to store a score first.
        hub->userIsLogged = true;
        manager->CurrentSeed = kSeed;
        SetOnline(true);
        // Start-up and sign-in traffic is dropped, so later counts hold the test's own requests.
        sandbox.Journal().Clear();
    }

    void SetOnline(bool online) {
        engine::Application::SetInternetReachability(online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                            : engine::NetworkReachability::NotReachable);
        // The checker's status is reset along with the device's reachability, so the hub's next
        // check does not rest on the earlier state.
        manager->NetworkController->ResetConnectionStatus();
    }

    // The match of a bet, as the server hands it out.
    void StartMatch(const std::string& matchId = "m-1") {
        sandbox.Reply("GET", "player/matches/bet/{id}",
                      R"({"id":")" + matchId + R"(","status":"W","token":"tok-9","date":"2026-12-29T10:00:00Z","players":[]})");
        hub->NewMatch("bet-1");
        ASSERT_TRUE(runtime.RunUntil([&] { return hub->GetMatchData() != nullptr; }, 10));
        // The start's request is cleared away, so tests can expect an empty journal or count from
        // their first score or end.
        sandbox.Journal().Clear();
    }
    // The match's SCORE and END route; END answers the settled match with the player's counts.
    std::shared_ptr<sandbox::RouteJournal> EventRoute(int status = 200) {
        // The journal returned covers this one route, so its Size counts SCORE and END requests
        // alone.
        return sandbox.Reply("POST", "player/matches/{id}/event",
                             status != 200 ? R"({"code":"boom"})" : R"({"id":"m-1","status":"E","result":"W","playerStats":{
                                 "ftdMatchesEUR":4,"ftdWonMatchesEUR":1,"ftdLostMatchesEUR":2,"noFtdLostMatchesEUR":1,
                                 "noFtdMatchesEUR":3,"ftdMatchesZB":5,"ftdWonMatchesZB":2,"ftdLostMatchesZB":3,
                                 "noFtdMatchesZB":6,"noFtdWonMatchesZB":4,"noFtdLostMatchesZB":1}})",
                             status);
    }

    std::vector<sandbox::JournalEntry> Puts() {
        std::vector<sandbox::JournalEntry> puts;
        // Score files are the object store's PUTs, so this count doubles as a count of upload
        // attempts.
        for (auto& entry : sandbox.Journal().Snapshot(sandbox::HostKind::ObjectStore))
            if (entry.method == "PUT") puts.push_back(std::move(entry));
        return puts;
    }
    std::vector<sandbox::JournalEntry> ApiRequests() { return sandbox.Journal().Snapshot(sandbox::HostKind::Api); }

    // A stored versus score `age` seconds old.
    void StoreScore(double age, const std::string& player = kPlayer, const std::string& tournament = "",
                    const std::string& type = "") {
        // Changes the block in memory; a test that needs it on disk has to have the hub save it,
        // as OnAppPause does.
        PlayerMatchScore& block = *hub->StoredScore();
        block.Reset();
        block.PlayerId = player;
        block.MatchId = "m-9";
        block.TournamentId = tournament;
        block.TurnId = tournament.empty() ? "" : "turn-9";
        block.TournamentType = type;
        block.CurrentSeed = 77;
        PlayerScore entry;
        // Milliseconds, the unit the hub reads: an age of 3599 puts the stamp 3599000 before now.
        // The entry is built by hand because the test chooses its age.
        entry.T = std::to_string(static_cast<std::int64_t>(TimeUtils::GetUtcTimeStamp() - age * 1000));
        entry.S = 44;
        entry.P = player;
        block.Scores.push_back(entry);
    }
    bool Until(const std::function<bool()>& done, double seconds = 10) { return runtime.RunUntil(done, seconds); }
    // Engine seconds, from `from`, at which `count` grew while `seconds` pass in 0.05 s frames.
    std::vector<double> GrowthTimes(const std::function<std::size_t()>& count, double seconds, double from) {
        std::vector<double> times;
        // Starts from the present count, so requests made before the call are left out. Two
        // arriving within one frame give one time.
        std::size_t seen = count();
        const double end = engine::Time::unscaledTimeAsDouble() + seconds;
        const double kept = runtime.frameSeconds();
        // Short frames keep each time within about 0.05 s of the real moment, well inside the 0.3
        // s the tests allow; the old length is put back at the end.
        runtime.SetFrameSeconds(0.05);
        while (engine::Time::unscaledTimeAsDouble() < end) {
            runtime.RunFrame();
            if (std::size_t now = count(); now > seen) {
                times.push_back(engine::Time::unscaledTimeAsDouble() - from);
                seen = now;
            }
        }
        runtime.SetFrameSeconds(kept);
        return times;
    }

    AnalyticsConnector* analytics = nullptr;
    int turnsFinished = 0;
    std::vector<bool> matchEnds;
    engine::DelegateToken finishedToken = 0;
    engine::DelegateToken matchEndToken = 0;
};

// Plays a whole versus game: a partial score of 10.5, an end of 30, then a second end of 31 that
// must change nothing.
TEST_F(CompetitionTest, VersusGameSendsScoreEndAndFileThenTheBlockResetsAndASecondEndIsFinal) {
    auto events = EventRoute();
    StartMatch();
    EXPECT_TRUE(hub->tournamentId.empty());
    EXPECT_EQ(hub->GetSeedData().token, "tok-9");
    // The server's date keeps just its digits: 2026-12-29T10:00:00Z becomes 20261229100000.
    EXPECT_EQ(hub->GetSeedData().tokenDate, "20261229100000");

    std::vector<bool> pushed;
    hub->PushPartialScoreToServer(10.5f, [&](bool ok) { pushed.push_back(ok); });
    // Saved before it was sent.
    ASSERT_EQ(ScoreBlockOnDisk().Scores.size(), 1u);
    EXPECT_EQ(ScoreBlockOnDisk().Scores[0].S, 10.5f);
    ASSERT_TRUE(Until([&] { return !pushed.empty(); }));
    EXPECT_THAT(pushed, ElementsAre(true));

    hub->LocalGameEnds(30);
    // The event, the reset and the file do not all hang on the same answer, so all three are
    // awaited.
    ASSERT_TRUE(Until([&] { return !matchEnds.empty() && hub->StoredScore()->Scores.empty() && Puts().size() == 1; }));
    ASSERT_EQ(events->Size(), 2u);
    const Json score = Json::parse(events->Requests()[0].body);
    const Json end = Json::parse(events->Requests()[1].body);
    EXPECT_EQ(score["type"], "SCORE");
    EXPECT_EQ(score["score"], 10.5);
    EXPECT_EQ(end["type"], "END");
    EXPECT_EQ(end["score"], 30);
    EXPECT_EQ(end["seed"], kSeed);
    EXPECT_EQ(Puts()[0].path, "/games/zb21/matches/m-1/players/7c1d-player/score.json");
    const Json file = Json::parse(Puts()[0].body);
    // 10.5 and 30 were both added to the block, yet the file holds one entry, the last.
    ASSERT_EQ(file["S"].size(), 1u);
    EXPECT_EQ(file["S"][0].size(), 2u);
    EXPECT_EQ(file["S"][0]["S"], 30);
    EXPECT_TRUE(file["S"][0]["T"].is_string());
    EXPECT_THAT(matchEnds, ElementsAre(true));
    EXPECT_TRUE(ScoreBlockOnDisk().Scores.empty());
    EXPECT_FALSE(hub->IsScoreRetryWaiting());

    ASSERT_EQ(analytics->sentPropertiesEvents().size(), 1u);
    EXPECT_EQ(analytics->sentPropertiesEvents()[0].name, "MatchesCount");
    // Played and lost counts add the two kinds of match: practicePlayed is 5 + 6 = 11 and
    // practiceLost 3 + 1 = 4. Totals add real and practice, as in 7 + 11 = 18.
    const AnalyticsProperties counts{
        {"practicePlayed", std::int64_t{11}}, {"practiceWin", std::int64_t{6}}, {"realPlayed", std::int64_t{7}},
        {"realWin", std::int64_t{3}},         {"totalPlayed", std::int64_t{18}}, {"totalWin", std::int64_t{9}},
        {"realLost", std::int64_t{3}},        {"practiceLost", std::int64_t{4}}, {"totalLost", std::int64_t{7}}};
    EXPECT_EQ(analytics->sentPropertiesEvents()[0].properties, counts);
    // The names are collected on their own to check the order in which the properties are sent.
    std::vector<std::string> keys;
    for (const auto& [key, value] : analytics->sentPropertiesEvents()[0].properties) keys.push_back(key);
    EXPECT_THAT(keys, ElementsAre("practicePlayed", "practiceWin", "realPlayed", "realWin", "totalPlayed", "totalWin",
                                  "realLost", "practiceLost", "totalLost"));

    // The same game ended again: nothing goes, the result view is answered, nothing waits.
    sandbox.Journal().Clear();
    // The END closed the match, so this call takes the branch for a match that is not open and
    // reports nothing to the server.
    hub->LocalGameEnds(31);
    RunFor(2, 0.1);
    EXPECT_TRUE(sandbox.Journal().Snapshot().empty());
    EXPECT_THAT(matchEnds, ElementsAre(true, false));
    EXPECT_TRUE(hub->StoredScore()->Scores.empty());
    EXPECT_FALSE(hub->IsScoreRetryWaiting());
}

TEST_F(CompetitionTest, OnTheSandboxsMatchesAGameSettlesOnceAndARestoredEndOfItIsRefused) {
    // The sandbox plays the match itself here, with a bot, a bet and a balance set up first, so
    // the settled state and the refusal come from its rules and not from canned replies.
    ASSERT_TRUE(sandbox.Social().AddBot({.playerId = "bot-lucia-00001", .nickname = "Lucia21", .country = "ES"}));
    sandbox.Matches().AddBet({"bet-zb-100", "ZB", "f", "ZB 100", 100, 180, 2100});
    sandbox.Wallets().SetBalance(kPlayer, {0, 1000, 0});
    hub->NewMatch("bet-zb-100");
    ASSERT_TRUE(Until([&] { return hub->GetMatchData() != nullptr; }));
    const std::string matchId = hub->GetMatchData()->id;
    bool pushed = false;
    hub->PushPartialScoreToServer(500, [&](bool ok) { pushed = ok; });
    ASSERT_TRUE(Until([&] { return pushed; }));
    EXPECT_THAT(sandbox.Matches().PartialScores(matchId), ElementsAre(500));
    hub->LocalGameEnds(2500);
    ASSERT_TRUE(Until([&] { return !matchEnds.empty() && hub->StoredScore()->Scores.empty() && Puts().size() == 1; }));
    EXPECT_THAT(matchEnds, ElementsAre(true));
    EXPECT_EQ((*sandbox.Matches().Match(matchId))["status"], "E");
    // Every reply handled before this hub goes.
    RunFor(1, 0.1);

    // The same score found again at the next run's sign-in: the file goes, the end is refused.
    StoreScore(10);
    hub->StoredScore()->MatchId = matchId;
    // Pausing makes the hub save the block, which the next hub then loads; the check after Restart
    // confirms it got to disk.
    hub->OnAppPause(true);
    Restart();
    ASSERT_EQ(ScoreBlockOnDisk().MatchId, matchId);
    hub->OnUserLogged();
    // A status of 0 stands for a request not yet answered, so the wait goes on until the refusal
    // is in.
    ASSERT_TRUE(Until([&] { return ApiRequests().size() == 1 && ApiRequests()[0].status != 0 && Puts().size() == 1; }));
    EXPECT_EQ(ApiRequests()[0].status, 409);
    // The accepted file is enough to reset the block. The refused end starts no retry, as
    // OnEndScoreSent does not schedule one.
    ASSERT_TRUE(Until([&] { return hub->StoredScore()->Scores.empty(); }));
    RunFor(2, 0.1);
    EXPECT_FALSE(hub->IsScoreRetryWaiting());
    EXPECT_EQ(ApiRequests().size(), 1u);
    EXPECT_EQ((*sandbox.Matches().Match(matchId))["status"], "E");
}

TEST_F(CompetitionTest, ASecondEndLeavesABlockWhoseReportIsStillOutToThatReport) {
    StartMatch();
    SetOnline(false);
    hub->LocalGameEnds(30);
    ASSERT_TRUE(hub->IsScoreRetryWaiting());
    // Offline the end is told failed at once, so no result view waits on it.
    EXPECT_THAT(matchEnds, ElementsAre(false));
    // The live end never went, so the match is still open: close it as a sent end would.
    hub->ServerManager()->matchCalls()->matchIsOpen = false;
    // No report is in flight, but a retry is waiting, and that alone must keep the closed-match
    // branch from resetting the block. The stored 30 stays and 31 is not saved.
    hub->LocalGameEnds(31);
    EXPECT_THAT(matchEnds, ElementsAre(false, false));
    ASSERT_EQ(hub->StoredScore()->Scores.size(), 1u);
    EXPECT_EQ(hub->StoredScore()->Scores[0].S, 30.0f);
    EXPECT_TRUE(hub->IsScoreRetryWaiting());
}

TEST_F(CompetitionTest, AFailedEndIsRetriedOnAGrowingPausedWaitUntilAccepted) {
    auto events = EventRoute(500);
    // Both the end and the file must fail: an accepted file would reset the block and end the
    // retries.
    sandbox.SetFault(sandbox::HostKind::ObjectStore, sandbox::Fault::Status(500));
    StartMatch();
    SetOnline(false);
    hub->LocalGameEnds(30);
    ASSERT_TRUE(hub->IsScoreRetryWaiting());
    ASSERT_EQ(ScoreBlockOnDisk().Scores.size(), 1u);
    EXPECT_EQ(ScoreBlockOnDisk().MatchId, "m-1");

    // No attempt while offline, however long.
    RunFor(20, 0.25);
    // Wait time does not add up offline, so 20 s pass without using up the first second.
    EXPECT_TRUE(sandbox.Journal().Snapshot().empty());
    EXPECT_TRUE(hub->IsScoreRetryWaiting());

    // Back online: 1 s, then 2 s, then 4 s between attempts; each sends the file and the end.
    SetOnline(true);
    const double online = engine::Time::unscaledTimeAsDouble();
    // Attempts fall at about 1, 3 and 7 s; the next would come at 15, so a window of 7.6 s holds
    // three.
    const std::vector<double> times = GrowthTimes([&] { return Puts().size(); }, 7.6, online);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[0], 1, 0.3);
    EXPECT_NEAR(times[1] - times[0], 2, 0.3);
    EXPECT_NEAR(times[2] - times[1], 4, 0.3);
    EXPECT_EQ(events->Size(), 3u);
    EXPECT_EQ(Json::parse(events->Requests()[0].body)["seed"], kSeed);
    EXPECT_EQ(ScoreBlockOnDisk().Scores.size(), 1u);
    // The third failure started a wait of 8 s and doubled the delay for the one after it.
    EXPECT_EQ(hub->NextScoreRetrySeconds(), 16);

    // A sign-in's upload in a wait takes its place: the wait it ends sends nothing more.
    const std::size_t before = Puts().size();
    const double signIn = engine::Time::unscaledTimeAsDouble();
    hub->UploadScores();
    // Its own attempt goes at once (it may be in the journal already), the next 16 s later.
    const std::vector<double> after = GrowthTimes([&] { return Puts().size(); }, 17, signIn);
    // One attempt goes at once and one 16 s later. A surviving 8 s wait would have added a third.
    EXPECT_EQ(Puts().size(), before + 2);
    ASSERT_FALSE(after.empty());
    EXPECT_NEAR(after.back(), 16, 0.5);
    if (after.size() == 2) {
        EXPECT_LT(after[0], 0.3);
    }
    // The first failure waits 16 and leaves 32; the one at 16 s waits 32 and leaves 60, the cap in
    // place of 64.
    EXPECT_EQ(hub->NextScoreRetrySeconds(), 60);

    // Accepted: reset in memory and on disk, the next failure waits 1 s again.
    sandbox.ClearFaults();
    sandbox.Reply("POST", "player/matches/{id}/event", "{}");
    // A 32 s wait is under way, so 40 s are allowed.
    ASSERT_TRUE(Until([&] { return hub->StoredScore()->Scores.empty(); }, 40));
    EXPECT_TRUE(ScoreBlockOnDisk().Scores.empty());
    EXPECT_FALSE(hub->IsScoreRetryWaiting());
    EXPECT_EQ(hub->NextScoreRetrySeconds(), 1);
}

TEST_F(CompetitionTest, TheRetryWaitStopsGrowingAtAMinute) {
    StartMatch();
    SetOnline(false);
    hub->LocalGameEnds(30);
    // Already 2: the offline end began a 1 s wait and doubled the delay.
    std::vector<double> next{hub->NextScoreRetrySeconds()};
    for (int i = 0; i < 7; ++i) {
        // Each upload cancels the wait before it and fails again offline, so the delay grows
        // without the waits being sat through.
        hub->UploadScores();
        runtime.RunFrame();
        next.push_back(hub->NextScoreRetrySeconds());
    }
    EXPECT_THAT(next, ElementsAre(2, 4, 8, 16, 32, 60, 60, 60));
    EXPECT_TRUE(hub->IsScoreRetryWaiting());
}

TEST_F(CompetitionTest, AnEndAnswered500IsSentAgainASecondLater) {
    auto events = EventRoute(500);
    StartMatch();
    hub->LocalGameEnds(30);
    ASSERT_TRUE(Until([&] { return hub->IsScoreRetryWaiting(); }));
    EXPECT_THAT(matchEnds, ElementsAre(false));
    EXPECT_EQ(ScoreBlockOnDisk().Scores.size(), 1u);
    const double failed = engine::Time::unscaledTimeAsDouble();
    // The retry's file is accepted: the block goes, whatever its end report hears.
    const std::vector<double> times = GrowthTimes([&] { return events->Size(); }, 2, failed);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_NEAR(times[0], 1, 0.3);
    ASSERT_TRUE(Until([&] { return hub->StoredScore()->Scores.empty(); }));
    EXPECT_TRUE(ScoreBlockOnDisk().Scores.empty());
    // The live game's file was accepted too, but it carries no report, so the first end's failure
    // kept the block for a second round.
    EXPECT_EQ(Puts().size(), 2u);
    EXPECT_FALSE(hub->IsScoreRetryWaiting());
}

TEST_F(CompetitionTest, AScoreKeptThroughASignOutIsUploadedAtTheNextRunsSignIn) {
    auto events = EventRoute();
    StartMatch();
    SetOnline(false);
    hub->LocalGameEnds(30);
    ASSERT_TRUE(hub->IsScoreRetryWaiting());
    hub->LogOut();
    SetOnline(true);
    RunFor(3, 0.1);
    // The wait ran out once the device was back, found nobody signed in and stopped without
    // sending or waiting again.
    EXPECT_FALSE(hub->IsScoreRetryWaiting());
    EXPECT_TRUE(sandbox.Journal().Snapshot().empty());
    EXPECT_EQ(ScoreBlockOnDisk().Scores.size(), 1u);

    Restart();
    hub->OnUserLogged();
    ASSERT_TRUE(Until([&] { return hub->StoredScore()->Scores.empty() && events->Size() == 1 && Puts().size() == 1; }));
    EXPECT_EQ(events->Requests()[0].path, "/v1/player/matches/m-1/event");
    EXPECT_TRUE(ScoreBlockOnDisk().Scores.empty());
}

TEST_F(CompetitionTest, AScoreWithoutAKeyIsNeitherSentNorRetried) {
    for (int status : {0, 500}) {
        SCOPED_TRACE(status == 0 ? "offline" : "END 500");
        // Nine characters, fewer than the ten left out, so the versus path would have no player
        // part.
        Restart("player-09");
        auto events = EventRoute(status == 0 ? 200 : status);
        StartMatch();
        if (status == 0) SetOnline(false);
        hub->LocalGameEnds(30);
        // Three seconds outlast the first wait of 1 s, so a retry started by mistake would show
        // up.
        RunFor(3, 0.1);
        EXPECT_FALSE(hub->IsScoreRetryWaiting());
        EXPECT_TRUE(Puts().empty());
    }
}

TEST_F(CompetitionTest, SignInUploadsARecentScoreWithItsEndAndResetsAnOldOneAtOnce) {
    struct Case {
        const char* name;
        double age;
        std::string player;
        std::size_t puts;
        std::size_t ends;
        // True when the block must be empty as soon as OnUserLogged returns; false when it has to
        // wait for an answer.
        bool resetAtOnce;
        std::string stamp = "";
    };
    // 3599 and 3600 sit on either side of the strict limit. An old score still sends its file but
    // no end, and "12x" is treated the same way. A block of another player, or of none, sends
    // nothing.
    for (const Case& c : {Case{"recent", 3599, kPlayer, 1, 1, false}, Case{"an hour old", 3600, kPlayer, 1, 0, true},
                          Case{"stamped with no number", 10, kPlayer, 1, 0, true, "12x"},
                          Case{"another player's", 10, "eu-west-1:someone-else", 0, 0, true},
                          Case{"nobody's", 10, "", 0, 0, true}}) {
        SCOPED_TRACE(c.name);
        Restart();
        auto events = EventRoute();
        StoreScore(c.age, c.player);
        if (!c.stamp.empty()) hub->StoredScore()->Scores[0].T = c.stamp;
        hub->OnUserLogged();
        EXPECT_EQ(hub->StoredScore()->Scores.empty(), c.resetAtOnce);
        ASSERT_TRUE(Until([&] { return hub->StoredScore()->Scores.empty(); }));
        RunFor(1, 0.1);
        EXPECT_EQ(Puts().size(), c.puts);
        ASSERT_EQ(events->Size(), c.ends);
        if (c.ends) {
            const Json end = Json::parse(events->Requests()[0].body);
            EXPECT_EQ(events->Requests()[0].path, "/v1/player/matches/m-9/event");
            // The stored 77 rather than kSeed: a restored end reports the game that was played.
            EXPECT_EQ(end["seed"], 77);
            EXPECT_EQ(end["score"], 44);
        }
        EXPECT_TRUE(ScoreBlockOnDisk().Scores.empty());

        // Once an end was answered or a block dropped, a second sign-in in the run sends nothing.
        if (c.ends == 0 && c.puts == 1) continue;
        // Old scores were skipped above because their path leaves the upload flag unset, so a
        // second sign-in would still send. In the cases left the flag is up and nothing may go.
        sandbox.Journal().Clear();
        StoreScore(10);
        hub->OnUserLogged();
        RunFor(1, 0.1);
        EXPECT_TRUE(sandbox.Journal().Snapshot().empty());
    }
}

TEST_F(CompetitionTest, OfflineStartsAnswerOnce) {
    SetOnline(false);
    std::vector<bool> ready;
    const auto token = ::OrvelEvents::OnMatchReady += [&](bool found) { ready.push_back(found); };
    hub->NewMatch("bet-1");
    hub->StartNewChallengeProcess("friend-1", "Friend");
    hub->SendChallenge("bet-1");
    ::OrvelEvents::OnMatchReady -= token;
    // Both starts are answered with no match before any frame runs; StartNewChallengeProcess adds
    // no answer of its own.
    EXPECT_THAT(ready, ElementsAre(false, false));

    TournamentModeData bracket;
    bracket.id = "config-1";
    bracket.type = TournamentModeData::TOURNAMENT_TYPE_BRACKET;
    std::vector<std::string> answers;
    auto record = [&](const std::optional<PlayBracketData>& entry, const std::optional<FullLocalizedError>& error) {
        answers.push_back(entry ? "entry" : error ? error->ExtraInfo : "none");
    };
    hub->PlayABracket(bracket, "b-1", "bm-1", record);
    hub->PlayNextBracket(bracket, "b-1", "bm-1", record);
    hub->ReEngageBracket(bracket, "b-1", record);
    EXPECT_THAT(answers, ElementsAre("no_network_connection", "no_network_connection", "no_network_connection"));

    std::vector<std::string> released;
    // A turn start has no callback, so its offline error reaches the view through this event.
    const auto errors = ErrorManager::OnServerError += [&](const FullLocalizedError& e) { released.push_back(e.ExtraInfo); };
    hub->TournamentTurnStart(TournamentModeData{}, "t-1", "turn-1");
    ErrorManager::OnServerError -= errors;
    EXPECT_THAT(released, ElementsAre("no_network_connection"));
    RunFor(1, 0.1);
    EXPECT_TRUE(sandbox.Journal().Snapshot().empty());
}

TEST_F(CompetitionTest, BracketStartsSendTheirThreeBodiesAndTheSeedIsTheStartsTokenAndDate) {
    auto starts = sandbox.Reply("POST", "brackets",
                                R"({"bracketId":"b-1","matchId":"bm-1","token":"btok","date":"2026-12-29T10:11:12Z"})");
    TournamentModeData bracket;
    bracket.id = "config-1";
    bracket.type = TournamentModeData::TOURNAMENT_TYPE_BRACKET;
    int answered = 0;
    auto count = [&](const std::optional<PlayBracketData>& entry, const std::optional<FullLocalizedError>&) {
        // An answer without an entry adds 100, so the sum reaches 3 just when all three starts
        // succeeded.
        answered += entry ? 1 : 100;
    };
    hub->PlayABracket(bracket, "b-0", "bm-0", count);
    hub->PlayNextBracket(bracket, "b-0", "bm-0", count);
    hub->ReEngageBracket(bracket, "b-0", count);
    ASSERT_TRUE(Until([&] { return answered == 3; }));
    // The three go at once and may arrive in any order.
    std::vector<Json> bodies;
    for (const auto& request : starts->Requests()) bodies.push_back(Json::parse(request.body));
    EXPECT_THAT(bodies, UnorderedElementsAre(Json::parse(R"({"configId":"config-1","bracketId":"b-0","matchId":"bm-0"})"),
                                             Json::parse(R"({"configId":"","bracketId":"b-0","matchId":"bm-0"})"),
                                             Json::parse(R"({"configId":"","bracketId":"b-0","matchId":""})")));
    // The ids come from the reply, b-1 and bm-1, not from the b-0 and bm-0 that were asked for.
    EXPECT_EQ(hub->tournamentId, "b-1");
    EXPECT_EQ(hub->turnId, "bm-1");
    EXPECT_EQ(hub->GetSeedData().token, "btok");
    EXPECT_EQ(hub->GetSeedData().tokenDate, "20261229101112");
}

TEST_F(CompetitionTest, SeedDataIsEmptyWithoutTheRecordTheGameNeeds) {
    EXPECT_EQ(hub->GetSeedData().token, "");
    // An id with no play record behind it: the seed stays empty, and each of the two lookups logs
    // its own error.
    hub->tournamentId = "t-1";
    EXPECT_EQ(hub->GetSeedData().tokenDate, "");
    EXPECT_GE(LogCount("no seed data"), 2u);
    hub->SaveScore(3);
    EXPECT_EQ(hub->StoredScore()->TournamentType, "");
    EXPECT_EQ(hub->StoredScore()->TournamentId, "t-1");
    EXPECT_EQ(hub->GetTopicId(), "");
}

TEST_F(CompetitionTest, ATurnStartsPushesItsScoreAndEndsWithItsScoreFile) {
    sandbox.Reply("POST", "player/tourns/{t}/turns/{u}/start", "{}");
    auto pushes = sandbox.Reply("POST", "player/tourns/{t}/turns/{u}/score/{s}", "{}");
    auto ends = sandbox.Reply("POST", "player/tourns/{t}/turns/{u}/end/{s}", "{}");
    int begun = 0;
    const auto token = EventsManager::OnTournamentTurnBegin += [&] { ++begun; };
    TournamentModeData tournament;
    tournament.type = TournamentModeData::TOURNAMENT_TYPE_TOURNAMENT;
    tournament.topicId = "topic-3";
    tournament.token = "ttok";
    tournament.tokenDate = "20261229";
    hub->TournamentTurnStart(tournament, "t-1", "turn-1");
    ASSERT_TRUE(Until([&] { return begun == 1; }));
    EventsManager::OnTournamentTurnBegin -= token;
    // The record handed in had no id; the hub put the argument's on its copy.
    EXPECT_EQ(hub->playData->id, "t-1");
    EXPECT_EQ(hub->GetTopicId(), "topic-3");
    EXPECT_EQ(hub->GetSeedData().token, "ttok");
    EXPECT_TRUE(manager->isOrvelGame);

    bool pushed = false;
    hub->PushPartialScoreToServer(12.5f, [&](bool ok) { pushed = ok; });
    ASSERT_TRUE(Until([&] { return pushed; }));
    // The score is part of the path: 12.5 appears as it is, and the end's 20 has no decimals.
    EXPECT_EQ(pushes->Requests()[0].path, "/v1/player/tourns/t-1/turns/turn-1/score/12.5");

    hub->LocalGameEnds(20);
    // The event comes from the end's answer and the reset from the file's, so either can be last.
    ASSERT_TRUE(Until([&] { return turnsFinished == 1 && hub->StoredScore()->Scores.empty(); }));
    EXPECT_EQ(ends->Requests()[0].path, "/v1/player/tourns/t-1/turns/turn-1/end/20");
    ASSERT_EQ(Puts().size(), 1u);
    // A tournament file's path holds no player id, which fits HasScoreKey asking for the longer id
    // in versus games alone.
    EXPECT_EQ(Puts()[0].path, "/games/zb21/tourns/t-1/turns/turn-1/score.json");
    EXPECT_FALSE(hub->errorEndingTournament);
    EXPECT_FALSE(manager->isOrvelGame);
}

TEST_F(CompetitionTest, ATurnsScoreFileAnswered500WaitsOnDiskForItsRetry) {
    sandbox.Reply("POST", "player/tourns/{t}/turns/{u}/end/{s}", "{}");
    // The end itself is accepted; the file alone fails, and that is enough to keep the block and
    // start the wait.
    sandbox.SetFault(sandbox::HostKind::ObjectStore, sandbox::Fault::Status(500));
    auto tournament = std::make_unique<TournamentModeData>();
    tournament->type = TournamentModeData::TOURNAMENT_TYPE_TOURNAMENT;
    hub->playData.Set(std::move(tournament));
    hub->tournamentId = "t-1";
    hub->turnId = "turn-1";
    hub->LocalGameEnds(20);
    ASSERT_TRUE(Until([&] { return hub->IsScoreRetryWaiting(); }));
    EXPECT_EQ(ScoreBlockOnDisk().TournamentId, "t-1");
    EXPECT_EQ(ScoreBlockOnDisk().TournamentType, TournamentModeData::TOURNAMENT_TYPE_TOURNAMENT);
    const std::vector<double> times = GrowthTimes([&] { return Puts().size(); }, 1.5, engine::Time::unscaledTimeAsDouble());
    ASSERT_EQ(times.size(), 1u);
    EXPECT_NEAR(times[0], 1, 0.3);
    // The restored end tells the restorer nothing.
    ASSERT_TRUE(Until([&] { return ApiRequests().size() == 2; }));
    EXPECT_EQ(turnsFinished, 1);
}

TEST_F(CompetitionTest, EveryTurnAndBracketEndTellsTheRestorerOnce) {
    // OfflineAtTheHub fails CheckOnline, before any call. OfflineAtTheGate passes it through
    // QuickCheckOnline and fails inside the call. Refused is the server's 500.
    enum class Way { OfflineAtTheHub, OfflineAtTheGate, Refused, Accepted };
    const char* kBracketReply =
        R"({"id":"b-1","state":"O","players":[]})";
    for (bool bracket : {false, true}) {
        for (Way way : {Way::OfflineAtTheHub, Way::OfflineAtTheGate, Way::Refused, Way::Accepted}) {
            SCOPED_TRACE(std::string(bracket ? "bracket " : "turn ") + std::to_string(static_cast<int>(way)));
            Restart();
            turnsFinished = 0;
            const int status = way == Way::Refused ? 500 : 200;
            sandbox.Reply("POST", "player/tourns/{t}/turns/{u}/end/{s}", status == 200 ? "{}" : R"({"code":"x"})", status);
            sandbox.Reply("PUT", "brackets", status == 200 ? kBracketReply : R"({"code":"x"})", status);
            auto record = std::make_unique<TournamentModeData>();
            record->type = bracket ? TournamentModeData::TOURNAMENT_TYPE_BRACKET : TournamentModeData::TOURNAMENT_TYPE_TOURNAMENT;
            hub->playData.Set(std::move(record));
            // A bracket with a known id is held first, so the end shows whether it was replaced or
            // left.
            BracketData held;
            held.id = "held";
            hub->bracketData.Set(held);
            hub->tournamentId = bracket ? "b-1" : "t-1";
            hub->turnId = "bm-1";
            // Raised by hand, since no start ran; the end has to lower it whichever way it goes.
            manager->isOrvelGame = true;
            QuickCheckOnline* quick = nullptr;
            Quinterra::NetworkController* kept = checker;
            if (way == Way::OfflineAtTheGate) {
                quick = engine::GameObject::Create("QuickCheck")->AddComponent<QuickCheckOnline>();
                quick->Initialize();
                quick->InjectDependencies(nullptr);
                manager->NetworkController = quick;
            }
            // Done after the swap, so the status reset goes to the checker in use.
            if (way == Way::OfflineAtTheHub || way == Way::OfflineAtTheGate) SetOnline(false);

            std::vector<std::string> released;
            const auto errors = ErrorManager::OnServerError += [&](const FullLocalizedError& e) {
                released.push_back(e.ExtraInfo);
            };
            hub->LocalGameEnds(20);
            RunFor(2, 0.1);
            ErrorManager::OnServerError -= errors;
            EXPECT_EQ(turnsFinished, 1);
            // A turn end the gate or the server refused is released once; a bracket finish and
            // the hub's own offline answer are not broadcast.
            const bool releasedOnce = !bracket && (way == Way::OfflineAtTheGate || way == Way::Refused);
            EXPECT_EQ(released.size(), releasedOnce ? 1u : 0u);
            if (releasedOnce && !released.empty() && way == Way::OfflineAtTheGate) {
                EXPECT_EQ(released[0], "no_network_connection");
            }
            EXPECT_FALSE(manager->isOrvelGame);
            EXPECT_EQ(hub->errorEndingTournament, way != Way::Accepted);
            ASSERT_NE(hub->bracketData.Get(), nullptr);
            EXPECT_EQ(hub->bracketData->id, bracket && way == Way::Accepted ? "b-1" : "held");
            if (quick) {
                // The fixture's checker goes back before the temporary one is destroyed, so the
                // manager is not left with a pointer to it.
                manager->NetworkController = kept;
                engine::Object::DestroyImmediate(quick->gameObject());
            }
        }
    }
}

TEST_F(CompetitionTest, RestoredTurnAndBracketEndsRaiseNothing) {
    auto ends = sandbox.Reply("POST", "player/tourns/{t}/turns/{u}/end/{s}", "{}");
    auto finishes = sandbox.Reply("PUT", "brackets", R"({"id":"b-1","state":"O","players":[]})");
    for (const char* type : {"tournament", "bracket"}) {
        SCOPED_TRACE(type);
        Restart();
        // Stored as if an earlier run had left it: no play record is set, so the stored type alone
        // chooses between the turn's end and the bracket's finish.
        StoreScore(10, kPlayer, "t-1", type);
        hub->OnUserLogged();
        ASSERT_TRUE(Until([&] { return hub->StoredScore()->Scores.empty() && Puts().size() == 1; }));
        RunFor(1, 0.1);
        EXPECT_EQ(turnsFinished, 0);
        EXPECT_FALSE(hub->errorEndingTournament);
    }
    EXPECT_EQ(ends->Size(), 1u);
    ASSERT_EQ(finishes->Size(), 1u);
    EXPECT_EQ(Json::parse(finishes->Requests()[0].body)["type"], "f");
}

}  // namespace orvel::testing
