/*
 * Runs the player calls against a scripted sandbox server and checks what was sent, what was
 * answered, what the data hub holds and how often the loading indicator was shown and hidden. A
 * typical test scripts the replies, starts a call directly or through the hub, runs the app until
 * a callback, event or log line arrives, and then compares. Callbacks come before a routine has
 * hidden its indicator, so a few more frames run before the counters are read. Counters and the
 * request journal grow through a test, which is why tests with several rows reset what they count
 * in each row.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analytics/analytics_connector.h"
#include "backend/server_player_calls.h"
#include "backend/testing/transport_fixture.h"
#include "core/events_manager.h"
#include "core/orvel_manager.h"
#include "data/data_manager.h"
#include "data/packed_user_data.h"
#include "platform/engine/record.h"
#include "platform/engine/scene_manager.h"

namespace orvel::testing {
using namespace ::Quinterra;

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The tests below compare against these values, chiefly fake 340, real 12.5, multi 2 and the
// single prize, so a change here has to be carried into them.
constexpr const char* kUserGame =
    R"({"playerId":"player-0001","nickname":"Server Nick","email":"p@orvel.test","avatarUrl":"pics/new.png",)"
    R"("real":12.5,"fake":340,"prizes":[{"code":"hourly","lastDate":"2026-12-29"}],"winAmount":3,)"
    R"("stats":{"ftdMatchesZB":7},"multi":2})";

// The player calls on a signed-in sandbox session, with the events they raise.
class PlayerCallsTest : public TransportTest {
protected:
    // A fatal failure in the base SetUp only leaves that function, so it is checked before
    // transport is used.
    void SetUp() override {
        TransportTest::SetUp();
        if (HasFatalFailure()) return;
        SignIn();
        calls = transport->playerCalls();
        // The token order matters: TearDown takes them off by index, 0 for player data and 1 for
        // packed users. Both handlers capture the fixture, while the events are static and outlive
        // it.
        m_tokens.push_back(EventsManager::OnPlayerDataLoaded += [this] { ++playerDataLoaded; });
        m_tokens.push_back(EventsManager::OnPackedUserLoaded += [this](const PackedUserData& pd) {
            packedUsers.push_back(pd);
        });
    }
    void TearDown() override {
        EventsManager::OnPlayerDataLoaded -= m_tokens[0];
        EventsManager::OnPackedUserLoaded -= m_tokens[1];
        // The tutorial test registers this scene. Left in place, it could reach later tests, where
        // a loaded tutorial adds a header to player writes.
        engine::SceneRegistry::Unregister(ServerPlayerCalls::TUTORIAL_SCENE);
        TransportTest::TearDown();
    }

    // The result tells whether done came true within the given time, so callers wrap it in
    // ASSERT_TRUE and stop instead of reading answers that never came.
    bool Until(const std::function<bool()>& done, double seconds = 10) { return runtime.RunUntil(done, seconds); }
    // The loading indicator as the call found it.
    void ExpectBalancedLoading() {
        // A routine answers its callback while its LoadingShown is still alive; these frames let
        // it run to its end and hide.
        runtime.RunFrames(3);
        // Compares the two counters only, so 0 and 0 passes as well. Tests that need a certain
        // number of shows check loadingShown themselves.
        EXPECT_EQ(loadingShown, loadingHidden);
    }
    // Matches the whole path after "/v1/", so asking for "player" does not pick up "player/update"
    // or "player/info/...". The hits keep the order of Requests().
    std::vector<sandbox::JournalEntry> To(std::string_view method, std::string_view path) {
        std::vector<sandbox::JournalEntry> hits;
        for (auto& entry : Requests())
            if (entry.method == method && entry.path == "/v1/" + std::string(path)) hits.push_back(entry);
        return hits;
    }

    ServerPlayerCalls* calls = nullptr;
    int playerDataLoaded = 0;
    std::vector<PackedUserData> packedUsers;

private:
    std::vector<engine::DelegateToken> m_tokens;
};

// Three writes cover the three header states in turn: absent outside the tutorial, "False" inside
// it, and "True" inside it with transparent sign-up.
TEST_F(PlayerCallsTest, ThePlayerWriteAsksToIgnoreNicknameChancesOnlyInTheTutorial) {
    sandbox.Reply("PUT", "player", R"({"playerId":"player-0001","nickname":"Written"})");
    std::vector<bool> answers;
    auto put = [&] {
        // Waits for one answer more than before, so the same lambda serves all three writes and
        // each finishes before the next begins.
        const std::size_t before = answers.size();
        calls->UpdatePlayerData(false, [&](bool ok) { answers.push_back(ok); });
        ASSERT_TRUE(Until([&] { return answers.size() == before + 1; }));
    };

    put();
    // The scene gets an empty builder because the write asks only whether it is loaded.
    engine::SceneRegistry::Register(ServerPlayerCalls::TUTORIAL_SCENE, [](engine::Scene) {});
    // Additive keeps the scenes already loaded, and the frames below give the load time to finish.
    // The assertion after them guards the second write from running too early.
    engine::SceneManager::LoadScene(ServerPlayerCalls::TUTORIAL_SCENE, engine::LoadSceneMode::Additive);
    runtime.RunFrames(3);
    ASSERT_TRUE(engine::SceneManager::GetSceneByName(ServerPlayerCalls::TUTORIAL_SCENE).isLoaded());
    put();
    data->localDataManager->SetTransparentSignUp(true, true);
    put();

    auto puts = To("PUT", "player");
    ASSERT_EQ(puts.size(), 3u);
    EXPECT_EQ(sandbox::FindHeader(puts[0].headers, "ignore-nickname-chances"), std::nullopt);
    EXPECT_EQ(sandbox::FindHeader(puts[1].headers, "ignore-nickname-chances"), "False");
    EXPECT_EQ(sandbox::FindHeader(puts[2].headers, "ignore-nickname-chances"), "True");
    EXPECT_THAT(answers, ElementsAre(true, true, true));
    // The reply's record replaces the held one, nickname included.
    EXPECT_EQ(data->GetPlayerData().nickname, "Written");
    // One event for each write, although all three passed notify as false.
    EXPECT_EQ(playerDataLoaded, 3);
    // The password is never part of the record sent.
    EXPECT_THAT(puts[0].body, HasSubstr(R"("pass":"")"));
    ExpectBalancedLoading();
}

// Each row runs the three writes against one kind of bad reply: a valid but empty object, an error
// status, and a 200 whose body is not JSON. All must answer failure and leave the held record
// alone.
TEST_F(PlayerCallsTest, AnEmptyOrFailedWriteStoresNothing) {
    struct Row {
        const char* name;
        int status;
        const char* body;
    };
    for (const Row& row : {Row{"empty record", 200, "{}"}, Row{"server error", 500, R"({"code":"boom"})"},
                           Row{"not json", 200, "<html>"}}) {
        SCOPED_TRACE(row.name);
        // Seeded anew in each row, so a row that wrongly stored something cannot spoil the next
        // one.
        PlayerData held;
        held.playerId = "player-0001";
        held.nickname = "Held";
        held.avatarUrl = "pics/old.png";
        data->SetPlayerData(held);
        sandbox.Reply("PUT", "player", row.body, row.status);
        sandbox.Reply("POST", "player/update", row.body, row.status);
        // Reset after the seeding above, so an event raised by SetPlayerData is not counted
        // against the calls under test.
        loadingShown = loadingHidden = playerDataLoaded = 0;

        std::vector<bool> written;
        std::vector<std::string> profile;
        std::vector<std::optional<PackedUserData>> social;
        // Through the hub's commands, as the views ask.
        data->UpdatePlayerData(true, [&](bool ok) { written.push_back(ok); });
        data->UpdatePlayerProfileData([&](const std::string& r) { profile.push_back(r); });
        data->UpdateUserSocialMedia({{"Twitch", "https://twitch.tv/x"}},
                                    [&](const std::optional<PackedUserData>& p) { social.push_back(p); });
        // The three requests run side by side, so the wait ends only when the last has answered.
        ASSERT_TRUE(Until([&] { return !written.empty() && !profile.empty() && !social.empty(); }));
        ExpectBalancedLoading();
        // One show for each of the three writes, which also proves that the balance check above
        // did not pass on 0 and 0.
        EXPECT_EQ(loadingShown, 3);
        EXPECT_THAT(written, ElementsAre(false));
        EXPECT_THAT(profile, ElementsAre("ERROR"));
        ASSERT_EQ(social.size(), 1u);
        EXPECT_FALSE(social[0].has_value());
        EXPECT_EQ(data->GetPlayerData().nickname, "Held");
        EXPECT_EQ(data->GetPlayerData().avatarUrl, "pics/old.png");
        EXPECT_EQ(playerDataLoaded, 0);
    }
}

// The reply differs from the held record in id, nickname and level as well as in the picture, so
// storing it whole would fail several checks below.
TEST_F(PlayerCallsTest, AProfileChangeTakesOnlyThePicturePathFromTheReply) {
    PlayerData held;
    held.playerId = "player-0001";
    held.nickname = "Mine";
    held.email = "me@orvel.test";
    held.avatarImage.big = "QkFTRTY0";
    held.avatarUrl = "pics/old.png";
    data->SetPlayerData(held);
    auto route = sandbox.Reply("POST", "player/update",
                               R"({"playerId":"other","nickname":"Theirs","avatarUrl":"pics/new.png","level":9})");

    std::vector<std::string> results;
    calls->UpdatePlayerProfileData([&](const std::string& r) { results.push_back(r); });
    ASSERT_TRUE(Until([&] { return !results.empty(); }));

    EXPECT_THAT(results, ElementsAre("OK"));
    ASSERT_EQ(route->Size(), 1u);
    // Compares the exact text, so field order and the empty "small" count too. The routine does
    // not set "type"; it comes from the model's default.
    EXPECT_EQ(route->Requests()[0].body,
              R"({"nickname":"Mine","avatarImage":{"small":"","big":"QkFTRTY0"},"type":"nickname","email":"me@orvel.test"})");
    const PlayerData& now = data->GetPlayerData();
    EXPECT_EQ(now.avatarUrl, "pics/new.png");
    EXPECT_EQ(now.nickname, "Mine");
    EXPECT_EQ(now.playerId, "player-0001");
    // The held record never set a level, so 1 is the default; a 9 would mean the reply's record
    // had been taken over.
    EXPECT_EQ(now.level, 1);
    EXPECT_EQ(playerDataLoaded, 1);
    // The profile body and reply stay out of the log.
    EXPECT_THAT(LogLines("me@orvel.test"), IsEmpty());
    EXPECT_THAT(LogLines("Theirs"), IsEmpty());
    // Proves the reply was logged in masked form. Without this, the two checks above would also
    // pass if nothing had been logged at all.
    EXPECT_THAT(LogLines("RECIBIDO DE POST FULL = ***"), Not(IsEmpty()));
    ExpectBalancedLoading();
}

TEST_F(PlayerCallsTest, SocialLinksGoPackedAndTheProfileComesBack) {
    auto route = sandbox.Reply("POST", "player/update",
                               R"({"nickname":"Mine","ranking":{"realCrowns":4,"fakePosition":12},)"
                               R"("socialMedia":[{"name":"Youtube","url":"https://youtube.com/x"}]})");
    // A vector of optionals tells "not answered yet" (empty) from "answered with no profile" (one
    // empty optional).
    std::vector<std::optional<PackedUserData>> results;
    calls->UpdateSocialMediaInfo({{"Youtube", "https://youtube.com/x"}},
                                 [&](const std::optional<PackedUserData>& p) { results.push_back(p); });
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    ASSERT_EQ(route->Size(), 1u);
    // The "type" field comes first and names the list that follows; the caller passed only the
    // list.
    EXPECT_EQ(route->Requests()[0].body,
              R"({"type":"socialMedia","socialMedia":[{"name":"Youtube","url":"https://youtube.com/x"}]})");
    ASSERT_TRUE(results[0].has_value());
    // Values inside the nested ranking object show that the reply was read in depth, not just at
    // its top level.
    EXPECT_EQ(results[0]->ranking.realCrowns, 4);
    EXPECT_EQ(results[0]->ranking.fakePosition, 12);
    ASSERT_EQ(results[0]->socialMedia.size(), 1u);
    EXPECT_EQ(results[0]->socialMedia[0].name, "Youtube");
    ExpectBalancedLoading();
}

TEST_F(PlayerCallsTest, AnotherPlayersProfileIsAskedByItsEscapedId) {
    // The wildcard takes any id, so the test can look at the path as it was sent instead of having
    // the route decide.
    auto route = sandbox.Reply("GET", "player/info/*", R"({"nickname":"Other Nick","matches":["W","L"]})");
    data->GetAnyUserData("id with space+plus");
    ASSERT_TRUE(Until([&] { return !packedUsers.empty(); }));
    ASSERT_EQ(route->Size(), 1u);
    EXPECT_EQ(route->Requests()[0].path, "/v1/player/info/id%20with%20space%2Bplus");
    EXPECT_EQ(packedUsers[0].nickname, "Other Nick");
    EXPECT_THAT(packedUsers[0].matches, ElementsAre("W", "L"));
    EXPECT_THAT(LogLines("Other Nick"), IsEmpty());

    // A player the server does not know, or a failure, raises nothing.
    for (auto [status, body] : {std::pair{200, "{}"}, std::pair{500, R"({"code":"x"})"}}) {
        sandbox.Reply("GET", "player/info/*", body, status);
        // These calls have no callback and raise no event on failure, so the log line is the only
        // sign to wait for. Clearing first keeps the previous round's line from ending the wait
        // early.
        log.Clear();
        calls->GetAnyUserData("ghost");
        ASSERT_TRUE(Until([&] {
            return log.Contains("ERROR USER DOESN'T EXIST") || log.Contains("ERROR GETTING ANY PLAYER PACKED PROFILE");
        }));
    }
    // Still the one profile from the first request; neither failure added another.
    EXPECT_EQ(packedUsers.size(), 1u);
    ExpectBalancedLoading();
}

// The held balance is 100 and the server's is 340, so the answer shows which figure is the new one
// and whether it was given before the store changed.
TEST_F(PlayerCallsTest, TheHourlyPrizeAnswersTheNewAndTheHeldBalance) {
    PlayerBalance before;
    before.fake = 100;
    data->SetPlayerBalance(before, data->GetPlayerData(), false);
    // With the tutorial finished the prize event is sent, as checked below.
    data->localDataManager->SetTutorialStep("DONE", true);
    // An empty body with a good status is still a granted prize.
    auto prize = sandbox.Reply("GET", "player/prize", "");
    auto player = sandbox.Reply("GET", "player", kUserGame);
    // Counted from here on, after the balance was seeded, so only what the prize call raises is
    // seen.
    int balanceEvents = 0;
    auto token = EventsManager::OnBalanceLoaded += [&] { ++balanceEvents; };

    std::vector<std::tuple<bool, float, float>> answers;
    data->UpdatePrize("hourly &1", [&](bool ok, float now, float held) { answers.emplace_back(ok, now, held); });
    ASSERT_TRUE(Until([&] { return !answers.empty(); }));
    runtime.RunFrames(3);
    EventsManager::OnBalanceLoaded -= token;

    EXPECT_THAT(answers, ElementsAre(std::tuple{true, 340.0f, 100.0f}));
    ASSERT_EQ(prize->Size(), 1u);
    // Checked both ways: decoded, the code is whole again, and in the raw query its space and "&"
    // are escaped.
    EXPECT_EQ(prize->Requests()[0].QueryParameter("code"), "hourly &1");
    EXPECT_THAT(prize->Requests()[0].query, HasSubstr("code=hourly%20%261"));
    EXPECT_EQ(player->Size(), 1u);
    EXPECT_EQ(data->GetBalance()->fake, 340.0f);
    // The prizes must survive the balance store that follows them in the routine.
    ASSERT_EQ(data->GetPlayerData().prizes.size(), 1u);
    EXPECT_EQ(data->GetPlayerData().prizes[0].code, "hourly");
    EXPECT_EQ(data->GetPlayerData().nickname, "Server Nick");
    // The new balance was stored, yet without a balance event; the caller learned it through the
    // callback.
    EXPECT_EQ(balanceEvents, 0);
    EXPECT_THAT(analytics->sentEvents(), ElementsAre(ServerPlayerCalls::PRIZE_EVENT));
    EXPECT_EQ(loadingShown, 1);
    ExpectBalancedLoading();
}

// The first row fails at the prize request itself; the other three pass it and fail at the player
// read that follows, by status, by empty record or by a field of the wrong type.
TEST_F(PlayerCallsTest, ARefusedPrizeAnswersFalseWithTheHeldBalance) {
    struct Row {
        const char* name;
        int prizeStatus;
        int playerStatus;
        const char* playerBody;
        // Expected reads of the player record: 0 when the prize is refused, since the routine
        // stops there, and 1 in the other rows.
        std::size_t playerReads;
    };
    for (const Row& row : {Row{"prize refused", 400, 200, kUserGame, 0}, Row{"player read fails", 200, 500, "{}", 1},
                           Row{"empty player record", 200, 200, "{}", 1},
                           Row{"mistyped player record", 200, 200, R"({"fake":"lots"})", 1}}) {
        SCOPED_TRACE(row.name);
        PlayerBalance before;
        before.fake = 55;
        data->SetPlayerBalance(before, data->GetPlayerData(), false);
        auto prize = sandbox.Reply("GET", "player/prize", R"({"code":"refused"})", row.prizeStatus);
        auto player = sandbox.Reply("GET", "player", row.playerBody, row.playerStatus);
        loadingShown = loadingHidden = 0;

        std::vector<std::tuple<bool, float, float>> answers;
        calls->UpdatePrize("hourly", [&](bool ok, float now, float held) { answers.emplace_back(ok, now, held); });
        ASSERT_TRUE(Until([&] { return !answers.empty(); }));
        runtime.RunFrames(3);
        // Both figures are the held 55, so the panel has no change to show.
        EXPECT_THAT(answers, ElementsAre(std::tuple{false, 55.0f, 55.0f}));
        EXPECT_EQ(player->Size(), row.playerReads);
        EXPECT_EQ(data->GetBalance()->fake, 55.0f);
        EXPECT_EQ(loadingShown, 1);
        EXPECT_EQ(loadingHidden, 1);
    }
}

// A plain read shows and hides once, a kept-locked one shows and leaves the hide to its caller,
// and a silent one touches neither counter.
TEST_F(PlayerCallsTest, TheBalanceReadStoresTheBalanceAndHidesOnlyWhatItShowed) {
    sandbox.Reply("GET", "player", kUserGame);
    struct Row {
        const char* name;
        bool keepLocked;
        bool silent;
        int shown;
        int hidden;
    };
    for (const Row& row : {Row{"plain", false, false, 1, 1}, Row{"kept locked", true, false, 1, 0},
                           Row{"silent", false, true, 0, 0}}) {
        SCOPED_TRACE(row.name);
        // Puts the balance back to its default, so reaching 340 below proves that this row's read
        // stored it rather than an earlier one.
        data->SetPlayerBalance(PlayerBalance{}, data->GetPlayerData(), false);
        loadingShown = loadingHidden = 0;
        sandbox.Journal().Clear();
        data->UpdateBalance(true, row.keepLocked, row.silent);
        ASSERT_TRUE(Until([&] { return data->GetBalance()->fake == 340.0f; }));
        runtime.RunFrames(3);
        EXPECT_EQ(loadingShown, row.shown);
        EXPECT_EQ(loadingHidden, row.hidden);
        EXPECT_EQ(data->GetBalance()->real, 12.5f);
        EXPECT_EQ(data->GetPlayerData().multi, 2);
    }
    // The record's body never reaches the log.
    EXPECT_THAT(LogLines("p@orvel.test"), IsEmpty());
}

// Another caller's show is pending (one before): a shown or silent read leaves one after a
// success, a 500 and offline alike; only a shown kept-locked success leaves its show to its caller.
TEST_F(PlayerCallsTest, TheBalanceReadLeavesOtherCallersShowsAsItFoundThem) {
    enum class Answer { Success, Error500, Offline };
    struct Row {
        const char* name;
        Answer reply;
        bool keepLocked, silent;
        int pendingAfter;
    };
    // The last number is shows minus hides, starting from the 1 already pending. A plain success
    // goes 1, 2, 1; a kept-locked success stays at 2; a kept-locked failure hides its own show and
    // returns to 1.
    const Row rows[] = {{"shown, success", Answer::Success, false, false, 1},
                        {"shown, 500", Answer::Error500, false, false, 1},
                        {"shown, offline", Answer::Offline, false, false, 1},
                        {"silent, success", Answer::Success, false, true, 1},
                        {"silent, 500", Answer::Error500, false, true, 1},
                        {"silent, offline", Answer::Offline, false, true, 1},
                        {"kept locked, success", Answer::Success, true, false, 2},
                        {"kept locked, 500", Answer::Error500, true, false, 1},
                        {"kept locked, offline", Answer::Offline, true, false, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The 500 carries the same full record as the success, so the status alone has to make the
        // read fail.
        sandbox.Reply("GET", "player", kUserGame, row.reply == Answer::Error500 ? 500 : 200);
        SetOnline(row.reply != Answer::Offline);
        loadingShown = 1;  // the other caller's
        loadingHidden = 0;
        sandbox.Journal().Clear();
        bool done = false;
        const auto token = EventsManager::OnBalanceLoaded += [&done] { done = true; };
        data->UpdateBalance(true, row.keepLocked, row.silent);
        // A success raises the balance event, since notify is true. A failure gives this test
        // nothing to wait for, so time is simply moved on.
        if (row.reply == Answer::Success) ASSERT_TRUE(Until([&] { return done; }));
        else Advance(2);
        runtime.RunFrames(3);
        EventsManager::OnBalanceLoaded -= token;
        // The difference is what matters: a hide too many would give 0 and take down the other
        // caller's indicator.
        EXPECT_EQ(loadingShown - loadingHidden, row.pendingAfter);
    }
}

TEST_F(PlayerCallsTest, TheCallsWithoutACallerAnswerAsTheyShould) {
    sandbox.Reply("GET", "default", R"({"winAmount":2.5})");
    sandbox.Reply("GET", "game/matchesandtourns", R"({"matches":[]})");
    auto pushed = sandbox.Reply("POST", "players/", R"({"ok":true})");
    // GetWalletData() returns a pointer, and the default winAmount read below is looked up in the
    // wallet stored here.
    data->SetWalletData(WalletData{}, false);
    PlayerData player;
    player.playerId = "player-0001";
    player.nickname = "a b";
    data->SetPlayerData(player);

    // These routines are run directly to their end, as they have no starting method to go through.
    ASSERT_TRUE(RunToEnd(calls->GetDefault()));
    EXPECT_EQ(data->GetWalletData()->winAmount, 2.5f);

    std::vector<std::string> results;
    ASSERT_TRUE(RunToEnd(calls->PushPlayerData([&](const std::string& r) { results.push_back(r); })));
    EXPECT_THAT(results, ElementsAre("OK"));
    ASSERT_EQ(pushed->Size(), 1u);
    // The escaped form of "nickname":"a b", quotes, colon and space included.
    EXPECT_THAT(pushed->Requests()[0].body, HasSubstr("%22nickname%22%3A%22a%20b%22"));
    // Comes from PushPlayerData alone; reading the defaults raises no such event.
    EXPECT_EQ(playerDataLoaded, 1);

    std::vector<std::pair<bool, std::string>> play;
    calls->GetPlayData([&](bool ok, const std::string& body) { play.emplace_back(ok, body); });
    ASSERT_TRUE(Until([&] { return !play.empty(); }));
    EXPECT_THAT(play, ElementsAre(std::pair{true, std::string(R"({"matches":[]})")}));

    // An inactive manager sends nothing and answers at once.
    play.clear();
    sandbox.Journal().Clear();
    // Disabled just around the call: the check happens inside GetPlayData, so the answer is there
    // before the manager is enabled again and before any frame runs.
    manager->SetEnabled(false);
    calls->GetPlayData([&](bool ok, const std::string& body) { play.emplace_back(ok, body); });
    manager->SetEnabled(true);
    EXPECT_THAT(play, ElementsAre(std::pair{false, std::string("ERROR")}));
    runtime.RunFrames(3);
    EXPECT_EQ(sandbox.Journal().Size(), 0u);
    // Holds for the whole test: none of the three routines run here shows the indicator.
    EXPECT_EQ(loadingShown, 0);
    EXPECT_EQ(loadingHidden, 0);
}

// All five calls start before any frame is run, so their indicators overlap and each has to hide
// its own.
TEST_F(PlayerCallsTest, OfflineCallsAnswerTheirFailureAndHideWhatTheyShowed) {
    SetOnline(false);
    std::vector<bool> written;
    std::vector<std::string> profile;
    std::vector<std::tuple<bool, float, float>> prizes;
    calls->UpdatePlayerData(false, [&](bool ok) { written.push_back(ok); });
    calls->UpdatePlayerProfileData([&](const std::string& r) { profile.push_back(r); });
    calls->UpdatePrize("hourly", [&](bool ok, float a, float b) { prizes.emplace_back(ok, a, b); });
    calls->GetAnyUserData("someone");
    calls->UpdateBalance(false, false, false);
    // Waits for the three calls that have a callback. The profile and balance reads report failure
    // only in the log, and the frames run by the next check let them finish.
    ASSERT_TRUE(Until([&] { return !written.empty() && !profile.empty() && !prizes.empty(); }));
    ExpectBalancedLoading();
    // One show for each of the five calls, the two without a callback included.
    EXPECT_EQ(loadingShown, 5);
    EXPECT_THAT(written, ElementsAre(false));
    EXPECT_THAT(profile, ElementsAre("ERROR"));
    ASSERT_EQ(prizes.size(), 1u);
    EXPECT_FALSE(std::get<0>(prizes[0]));
    // Nothing reached the server, so the failures came from being offline and not from a reply.
    EXPECT_EQ(sandbox.Journal().Size(), 0u);
}

}  // namespace
}  // namespace orvel::testing
