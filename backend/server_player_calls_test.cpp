/*
 * Runs the sign-in calls from request to callback and checks what each leaves behind: the answer
 * and its count, the stored session and tokens, the headers sent, the errors broadcast and the
 * loading indicator. A test registers a session route, starts a call and turns frames until the
 * callback answers; the initial data's reads then complete or fail the run. SignInTest does this
 * against the sandbox server, while FederatedTest swaps in a scripted transport and must script
 * those reads itself. The counters belong to the fixture, so a second call within one test needs
 * them reset or needs its own.
 */
#include "backend/server_player_calls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "analytics/analytics_connector.h"
#include "backend/testing/scripted_transport.h"
#include "backend/testing/sign_in_replies.h"
#include "backend/testing/transport_fixture.h"
#include "core/events_manager.h"
#include "core/orvel_manager.h"
#include "data/data_manager.h"
#include "platform/base/date_time.h"
#include "platform/uikit/text.h"

namespace orvel::testing {
using namespace ::Quinterra;

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using std::chrono::milliseconds;

// One account the sandbox issues credentials for, its sign-in routes answered and the initial
// data's reads ready; what the callbacks and the hubs answered is counted.
class SignInTest : public TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        // A fatal assertion in the base setup returns from the base function only. Without this
        // check the lines below would go on with a transport that may not be built.
        if (HasFatalFailure()) return;
        account.accessKeyId = "AKIDORVELTEST0003";
        account.secretKey = "test-secret-key-0003";
        account.sessionToken = "test-session-token-0003";
        account.playerId = "player-0003";
        // The sandbox has to know these credentials before a sign-in reply hands them out, because
        // the gate's reads that follow are signed with them and checked.
        sandbox.Sessions().Add({account.accessKeyId, account.secretKey, account.sessionToken, account.playerId});
        gate = ReplyGate(sandbox, account.playerId);
        // The mixed-provider error takes its text from this key, with the other provider's name
        // put in place of {0}; the test on an Apple try compares the finished sentence.
        texts.ImportFromTSV({"KEY", "en"}, {{"#ERROR_MULTIPLE_PLATFORMS", "Already signed in with {0}"}});
        calls = transport->playerCalls();
        // The event is static and outlives the fixture, so the token is kept for TearDown to
        // remove the handler.
        m_logged = EventsManager::OnUserLogged += [this] { ++userLogged; };
    }
    void TearDown() override {
        // Goes before the base teardown: the handler holds this fixture's pointer and must not
        // stay on the static event.
        EventsManager::OnUserLogged -= m_logged;
        TransportTest::TearDown();
    }

    // The route is registered as unsigned because the sign-in family sends no signature. A test
    // may register the same pattern again and then expects the newest reply. The returned journal
    // lists the requests this route received.
    std::shared_ptr<sandbox::RouteJournal> ReplySignIn(const std::string& pattern, std::string json, int status = 200,
                                                       const std::string& method = "POST") {
        return sandbox.Reply(method, pattern, std::move(json), status, sandbox::Signing::Unsigned);
    }

    // A callback that counts its answers.
    ServerPlayerCalls::InitialDataLoaded Callback(int& count, bool& value) {
        // Holds references, so the two variables must live as long as any run that may still
        // answer; tests that use locals therefore wait for the answer before they return.
        return [&count, &value](bool success) {
            ++count;
            value = success;
        };
    }
    ServerPlayerCalls::InitialDataLoaded Callback() { return Callback(answers, answer); }

    // Frames until the callback answered, then a few more for anything late.
    bool Answered(double seconds = 10) {
        // Gives false on a time-out rather than failing, hence the ASSERT_TRUE around each use. It
        // waits for answers above zero, so with an old count it would return at once: reset
        // answers before the next call.
        const bool done = runtime.RunUntil([&] { return answers > 0; }, seconds);
        runtime.RunFrames(3);
        return done;
    }

    // Matches the end of the path, so "/player" finds the player read but not "/player/payouts/".
    std::vector<sandbox::JournalEntry> RequestsTo(std::string_view method, std::string_view pathEnd) {
        std::vector<sandbox::JournalEntry> found;
        for (auto& entry : Requests())
            if (entry.method == method && entry.path.ends_with(pathEnd)) found.push_back(std::move(entry));
        return found;
    }

    // Also holds when nothing was shown (0 and 0), so a test that expects the indicator checks
    // loadingShown as well.
    void ExpectBalancedLoading() {
        EXPECT_EQ(loadingShown, loadingHidden);
    }

    TestSession account;
    GateRoutes gate;
    ServerPlayerCalls* calls = nullptr;
    int answers = 0;
    // The last value answered. It starts false, so an expected false means something only together
    // with the count in answers.
    bool answer = false;
    // Counts completed gates, including those of runs without a callback, which answers cannot
    // see.
    int userLogged = 0;

private:
    engine::DelegateToken m_logged = 0;
};

// ---- e-mail sign-in

TEST_F(SignInTest, EmailSignInSendsItsBodyAndHeadersThenCompletesTheGate) {
    auto signIn = ReplySignIn("auth/quinterra/sign-in", SignInReplyJson(account));
    // The stored id holds a line break, which in a header value would begin a new header. The
    // expected value further down is the same text with the two break characters gone, still one
    // header.
    data->localDataManager->SetPlayerId("quick-id\r\nX-Injected: 1", false);
    // The quote in the password shows that the body is written with JSON escaping rather than
    // joined from strings.
    calls->Login("ana@example.com", "pa\"ss", Callback());
    ASSERT_TRUE(Answered());

    ASSERT_EQ(signIn->Size(), 1u);
    const sandbox::Request sent = signIn->Requests()[0];
    EXPECT_EQ(sent.body, R"({"username":"ana@example.com","password":"pa\"ss"})");
    // Compared as a list, so the order of the headers counts and not just their presence. The
    // attribution and build type headers are optional: each is added at its place in the order
    // only if it was sent.
    std::vector<std::string> expected{"Content-Type",     "X-Zun-Game-Id",      "X-Zun-Version",
                                      "X-Zun-Game-Version", "X-Zun-Instance-Id", "X-Zun-Os",
                                      "X-Zun-Analytics-Player-Id"};
    if (sent.Header("X-Zun-Attribution")) expected.push_back("X-Zun-Attribution");
    expected.push_back("X-Zun-Identity-Id");
    if (sent.Header("X-Zun-Build-Type")) expected.push_back("X-Zun-Build-Type");
    EXPECT_EQ(Names(Listed(sent.headers)), expected);
    EXPECT_EQ(sent.Header("X-Zun-Identity-Id").value_or(""), "quick-idX-Injected: 1");
    EXPECT_EQ(sent.Header("X-Zun-Version").value_or(""), "3.5.2");
    EXPECT_FALSE(sent.Header("Authorization"));

    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(answer);
    EXPECT_EQ(calls->LastLoginFailure(), LoginFailure::NONE);
    EXPECT_EQ(userLogged, 1);
    EXPECT_TRUE(data->userIsLogged);
    ASSERT_TRUE(transport->serverSessionData);
    // Transport and data hub must share one session object, not hold two equal ones, so that both
    // see the same credentials.
    EXPECT_EQ(transport->serverSessionData, data->GetServerSessionData());
    EXPECT_EQ(transport->serverSessionData->Auth, "realtime-auth-1");
    EXPECT_EQ(transport->authenticationResult.AccessToken, "access-token-1");
    EXPECT_EQ(data->localDataManager->GetRefreshToken(), "refresh-token-1");
    // The reply gives a lifetime in seconds and the hub keeps a point in time. The 30 seconds of
    // tolerance cover the time between storing the expiry and reading it here.
    const base::TimeSpan ahead = *data->GetExpireTimeUtc() - base::DateTime::UtcNow();
    EXPECT_NEAR(ahead.TotalSeconds(), 3600, 30);
    // The quick id went with the sign-in; the player read wrote the account's.
    EXPECT_EQ(data->GetLocalPlayerId(), account.playerId);
    EXPECT_EQ(data->GetPlayerData().nickname, "Ana");
    ASSERT_NE(data->WithdrawData(), nullptr);
    EXPECT_EQ(data->WithdrawData()->currency, "EUR");
    // The gate's signed reads passed the signature check with the new session.
    auto player = RequestsTo("GET", "/player");
    ASSERT_EQ(player.size(), 1u);
    EXPECT_EQ(player[0].status, 200);
    ExpectBalancedLoading();
    // Balance alone would also pass with no show at all, so this asks for at least one.
    EXPECT_GT(loadingShown, 0);
    EXPECT_TRUE(broadcasts.empty());
    // Neither the password nor the tokens reached the log.
    EXPECT_TRUE(LogLines("pa\"ss").empty());
    EXPECT_TRUE(LogLines("refresh-token-1").empty());
}

// Both answers come inside the call itself, before a frame has run. The frames afterwards only
// give a request that should not exist the chance to appear.
TEST_F(SignInTest, EmptyEmailOrPasswordAnswersFalseAndSendsNothing) {
    calls->Login("", "secret", Callback());
    calls->Login("ana@example.com", "", Callback());
    EXPECT_EQ(answers, 2);
    EXPECT_FALSE(answer);
    runtime.RunFrames(3);
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(loadingShown, 0);
}

TEST_F(SignInTest, ARefreshWithoutATokenInTheReplyKeepsTheStoredOneAnEmptyOneDeletesIt) {
    for (const std::optional<std::string>& token : {std::optional<std::string>(), std::optional<std::string>("")}) {
        // Answered waits for a count above zero, so the second pass would not wait at all without
        // this reset.
        answers = 0;
        // Stored anew in each pass, so the pass with the empty token starts with something to
        // delete.
        data->localDataManager->SetRefreshToken("stored-token", false);
        ReplySignIn("auth/quinterra/refresh", SignInReplyJson(account, 600, token));
        calls->LoginAuto(Callback());
        ASSERT_TRUE(Answered());
        EXPECT_TRUE(answer);
        // Without a token in the reply "stored-token" stays; with an empty one the store ends up
        // empty.
        EXPECT_EQ(data->localDataManager->GetRefreshToken(), token ? "" : "stored-token");
    }
}

TEST_F(SignInTest, LoginAutoSendsTheStoredTokenAsJson) {
    auto refresh = ReplySignIn("auth/quinterra/refresh", SignInReplyJson(account));
    // Quotes and a backslash in the token would break a body put together by hand; it is parsed
    // below and must give back the same text, as its one member.
    const std::string token = "to\"ken\\with \"quotes\"";
    data->localDataManager->SetRefreshToken(token, false);
    calls->LoginAuto(Callback());
    ASSERT_TRUE(Answered());
    EXPECT_TRUE(answer);
    ASSERT_EQ(refresh->Size(), 1u);
    const engine::Json body = engine::Json::parse(refresh->Requests()[0].body);
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body["refreshToken"], token);
}

// ---- the gate

struct GateOrderRow {
    const char* name;
    // Names one read, not one of the gate's flags: a run has three flags, one of them for the
    // session call, so the four reads in the rows share the other two.
    const char* delayed;  // the part that answers last
};

class GateOrderTest : public SignInTest, public ::testing::WithParamInterface<GateOrderRow> {};

TEST_P(GateOrderTest, CompletesOnceWhicheverPartIsLast) {
    ReplySignIn("auth/quinterra/sign-in", SignInReplyJson(account));
    // The named read answers 400 ms late, so the other parts are normally in first and the gate
    // has to hold the callback back for it.
    sandbox.SetFault(HostKind::Api, "GET", GetParam().delayed, sandbox::Fault::Delay(milliseconds(400)));
    calls->Login("ana@example.com", "secret", Callback());
    ASSERT_TRUE(Answered());
    // More frames after the answer, so that a second completion would show up in answers or
    // userLogged.
    runtime.RunFrames(10);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(answer);
    EXPECT_EQ(userLogged, 1);
    ExpectBalancedLoading();
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Parts, GateOrderTest,
                         ::testing::Values(GateOrderRow{"PayoutsLast", "player/payouts/"},
                                           GateOrderRow{"PlayerLast", "player"},
                                           GateOrderRow{"TournamentsLast", "game/tourns/actives"},
                                           GateOrderRow{"BracketsLast", "brackets/configs"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One route replaced by a bad reply, with the reason the run must then report.
struct GateFailureRow {
    const char* name;
    const char* method;
    const char* path;
    int status;
    const char* body;
    LoginFailure failure;
};

class GateFailureTest : public SignInTest, public ::testing::WithParamInterface<GateFailureRow> {};

TEST_P(GateFailureTest, AnswersFalseOnceClearsTheHubAndShowsOneError) {
    const GateFailureRow& row = GetParam();
    ReplySignIn("auth/quinterra/sign-in", SignInReplyJson(account));
    // A session row replaces the sign-in route registered just above, the others replace a read of
    // the initial data. The two kinds differ in signing, so the replacement must be registered
    // with the matching one.
    const bool session = std::string_view(row.path).starts_with("auth/");
    sandbox.Reply(row.method, row.path, row.body, row.status,
                  session ? sandbox::Signing::Unsigned : sandbox::Signing::Signed);
    calls->Login("ana@example.com", "secret", Callback());
    ASSERT_TRUE(Answered());
    // The remaining parts may still be on their way when the run fails; these frames let them
    // arrive, and they must neither answer again nor raise a second error.
    runtime.RunFrames(20);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(answer);
    EXPECT_EQ(calls->LastLoginFailure(), row.failure);
    EXPECT_EQ(userLogged, 0);
    EXPECT_FALSE(data->userIsLogged);
    // Either no session or one without a player id counts as cleared.
    EXPECT_TRUE(!data->GetServerSessionData() || data->GetServerSessionData()->playerId.empty());
    ExpectBalancedLoading();
    ASSERT_EQ(broadcasts.size(), 1u);
    // A refusal keeps the reply's text for the view; an unreadable 200 is the general error.
    if (session && row.status >= 400) EXPECT_EQ(broadcasts[0].ExtraInfo, row.body);
}

// REFUSED is kept for an error status from the session call itself. A failed read of the initial
// data, or a session reply that cannot be used, gives NO_REPLY. A status of 200 is not enough: the
// empty brackets body and the empty player record fail the run too.
INSTANTIATE_TEST_SUITE_P(
    Parts, GateFailureTest,
    ::testing::Values(
        GateFailureRow{"Payouts500", "GET", "player/payouts/", 500, R"({"code":"x"})", LoginFailure::NO_REPLY},
        GateFailureRow{"Tournaments500", "GET", "game/tourns/actives", 500, R"({"code":"x"})", LoginFailure::NO_REPLY},
        GateFailureRow{"EmptyBrackets", "GET", "brackets/configs", 200, "", LoginFailure::NO_REPLY},
        GateFailureRow{"EmptyPlayer", "GET", "player", 200, "{}", LoginFailure::NO_REPLY},
        GateFailureRow{"Session400", "POST", "auth/quinterra/sign-in", 400, R"({"code":"UserNotFoundException"})",
                       LoginFailure::REFUSED},
        GateFailureRow{"SessionNotJson", "POST", "auth/quinterra/sign-in", 200, "not JSON", LoginFailure::NO_REPLY},
        GateFailureRow{"SessionWithoutCredentials", "POST", "auth/quinterra/sign-in", 200, "{}",
                       LoginFailure::NO_REPLY}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SignInTest, LatePartsOfAFailedRunDoNotCompleteTheNext) {
    ReplySignIn("auth/quinterra/sign-in", SignInReplyJson(account));
    // The first run's payouts answer late; the second run's wait until released.
    auto payouts = std::make_shared<std::atomic<int>>(0);
    // Shared and atomic because the sandbox's handler reads it while the test goes on turning
    // frames.
    auto release = std::make_shared<std::atomic<bool>>(false);
    sandbox.AddRoute(
        "GET", "player/payouts/",
        [payouts, release](const sandbox::Request&) {
            // The first request answers after 500 ms, when its run should already have failed on
            // the tournaments. Later requests poll for the release, at most 100 times 50 ms or
            // about 5 seconds, so a failing test does not leave the handler waiting for good.
            if (++*payouts == 1) {
                std::this_thread::sleep_for(milliseconds(500));
            } else {
                for (int i = 0; i < 100 && !*release; ++i) std::this_thread::sleep_for(milliseconds(50));
            }
            return sandbox::Response{200, {{"Content-Type", "application/json"}}, R"({"currency":"EUR"})"};
        },
        sandbox::Signing::Signed);
    // Fails the first run early while its payouts are still pending, which makes that part a late
    // one.
    sandbox.SetFault(HostKind::Api, "GET", "game/tourns/actives", sandbox::Fault::Status(500, R"({"code":"x"})"));
    calls->Login("ana@example.com", "secret", Callback());
    ASSERT_TRUE(Answered());
    EXPECT_FALSE(answer);

    sandbox.ClearFault(HostKind::Api, "GET", "game/tourns/actives");
    // Separate counters keep the second run's answer apart from any extra answer of the first.
    int second = 0;
    bool secondValue = false;
    calls->Login("ana@example.com", "secret", Callback(second, secondValue));
    // The first run's payouts arrive while the second's are held.
    ASSERT_TRUE(runtime.RunUntil([&] { return !RequestsTo("GET", "/player/payouts/").empty() &&
                                              RequestsTo("GET", "/player/payouts/")[0].status == 200; },
                                 10));
    // The condition is never true, so this simply turns frames for half a second. If the old
    // payouts were credited to the new run, its gate would complete here and second would become
    // 1.
    runtime.RunUntil([] { return false; }, 0.5);
    EXPECT_EQ(second, 0);

    *release = true;
    ASSERT_TRUE(runtime.RunUntil([&] { return second > 0; }, 10));
    runtime.RunFrames(5);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(secondValue);
    EXPECT_EQ(answers, 1);
    // The failed run must not report a signed-in user, so only the second run counts.
    EXPECT_EQ(userLogged, 1);
    ExpectBalancedLoading();
}

TEST_F(SignInTest, ASecondLoginAnswersTheFirstAtOnceAndItsLateReplyStoresNothing) {
    TestSession second = account;
    // Key and secret differ while the player stays the same, so the stored AccessKeyId tells which
    // of the two replies was kept.
    second.accessKeyId = "AKIDORVELTEST0004";
    second.secretKey = "test-secret-key-0004";
    sandbox.Sessions().Add({second.accessKeyId, second.secretKey, second.sessionToken, second.playerId});
    auto count = std::make_shared<std::atomic<int>>(0);
    const std::string first = SignInReplyJson(account), later = SignInReplyJson(second);
    sandbox.AddRoute("POST", "auth/quinterra/sign-in", [count, first, later](const sandbox::Request&) {
        // Only the first request is held, for 400 ms, so its reply comes back after the second
        // login has taken over.
        if (++*count == 1) {
            std::this_thread::sleep_for(milliseconds(400));
            return sandbox::Response{200, {{"Content-Type", "application/json"}}, first};
        }
        return sandbox::Response{200, {{"Content-Type", "application/json"}}, later};
    });
    calls->Login("ana@example.com", "secret", Callback());
    // Waits until the first request has reached the route. Otherwise the second login might come
    // before it and the two replies could change places.
    runtime.RunUntil([&] { return count->load() == 1; }, 5);
    int next = 0;
    bool nextValue = false;
    calls->Login("ana@example.com", "secret", Callback(next, nextValue));
    runtime.RunFrames(1);
    // One frame after the second login the first callback already has its false, although its
    // reply is still being held: opening a run with a callback ends the unfinished one.
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(answer);

    ASSERT_TRUE(runtime.RunUntil([&] { return next > 0; }, 10));
    // Long enough for the first reply too.
    runtime.RunUntil([] { return false; }, 1);
    EXPECT_TRUE(nextValue);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(next, 1);
    ASSERT_TRUE(transport->serverSessionData && transport->serverSessionData->Credentials);
    EXPECT_EQ(transport->serverSessionData->Credentials->AccessKeyId, "AKIDORVELTEST0004");
    EXPECT_EQ(userLogged, 1);
    ExpectBalancedLoading();
}

TEST_F(SignInTest, ARenewalDuringAPendingLoginLeavesThatLoginToItsOwnRun) {
    ReplySignIn("auth/quinterra/refresh", SignInReplyJson(account));
    ReplySignIn("auth/quinterra/sign-in", SignInReplyJson(account));
    // Holds the e-mail sign-in for 500 ms so that the renewal can finish its whole gate first.
    sandbox.SetFault(HostKind::Api, "POST", "auth/quinterra/sign-in", sandbox::Fault::Delay(milliseconds(500)));
    calls->Login("ana@example.com", "secret", Callback());
    data->localDataManager->SetRefreshToken("stored", false);
    // The renewal's form: no callback.
    ASSERT_TRUE(RunToEnd(calls->UserLogin("", "", nullptr)));
    // The renewal reaches the signed-in event while the login's callback stays silent. This shows
    // that a run without a callback neither ends the pending one nor answers for it.
    runtime.RunUntil([&] { return userLogged > 0; }, 10);
    EXPECT_EQ(userLogged, 1);
    EXPECT_EQ(answers, 0);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(answer);
    // Two runs, two completed gates: one from the renewal and one from the login.
    EXPECT_EQ(userLogged, 2);
    ExpectBalancedLoading();
}

// ---- offline, stalls, refusals

TEST_F(SignInTest, OfflineEachSignInAnswersFalseOnceAndSendsNothing) {
    // Token and id are stored first, so that a run which wrongly clears them while offline would
    // be noticed.
    data->localDataManager->SetRefreshToken("stored-token", false);
    data->localDataManager->SetPlayerId("quick-id", false);
    SetOnline(false);
    int count = 0;
    // Starts true, so the false checked below must come from an answer.
    bool value = true;
    calls->Login("ana@example.com", "secret", Callback(count, value));
    calls->LoginAuto(Callback(count, value));
    calls->SimpleLoginAndRegister("Ana", 2, std::nullopt, "en", Callback(count, value), false);
    calls->BasicAutoLogin(Callback(count, value));
    // A new call with a callback may end the one before it, so an answer can come from that or
    // from the connectivity check. Either way each of the four callbacks answers once.
    runtime.RunUntil([&] { return count == 4; }, 5);
    runtime.RunFrames(3);
    EXPECT_EQ(count, 4);
    EXPECT_FALSE(value);
    EXPECT_EQ(calls->LastLoginFailure(), LoginFailure::OFFLINE);
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(data->localDataManager->GetRefreshToken(), "stored-token");
    EXPECT_EQ(data->GetLocalPlayerId(), "quick-id");
    // The connectivity check comes before the indicator is shown, so an offline try shows and
    // hides nothing.
    EXPECT_EQ(loadingShown, 0);
    EXPECT_EQ(loadingHidden, 0);
    EXPECT_TRUE(broadcasts.empty());
}

TEST_F(SignInTest, AStalledSignInAnswersFalseAtTheTimeOut) {
    ScriptedTransport& fake = UseScripted(*transport);
    fake.Stall("POST", "auth/quinterra/sign-in");
    calls->Login("ana@example.com", "secret", Callback());
    // 19 seconds lie below SIGN_IN_TIME_OUT (20), so nothing may be answered yet; the next step
    // brings the total to 20.5 and the run ends.
    Advance(19);
    EXPECT_EQ(answers, 0);
    Advance(1.5);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(answer);
    EXPECT_EQ(calls->LastLoginFailure(), LoginFailure::NO_REPLY);
    EXPECT_EQ(broadcasts.size(), 1u);
    ExpectBalancedLoading();
    EXPECT_EQ(loadingShown, 1);
}

TEST_F(SignInTest, ARefreshAnswered401IsRefused) {
    // An error status is still an answer, so the reason is REFUSED, unlike the stalled call, which
    // ends with NO_REPLY.
    ReplySignIn("auth/quinterra/refresh", R"({"code":"NotAuthorizedException"})", 401);
    data->localDataManager->SetRefreshToken("expired", false);
    calls->LoginAuto(Callback());
    ASSERT_TRUE(Answered());
    EXPECT_FALSE(answer);
    EXPECT_EQ(calls->LastLoginFailure(), LoginFailure::REFUSED);
    EXPECT_EQ(broadcasts.size(), 1u);
    ExpectBalancedLoading();
}

// ---- the quick account

TEST_F(SignInTest, TheCredentialsGetSendsTheStoredIdFirstAndStoresTheSession) {
    auto route = ReplySignIn("auth/quinterra/credentials", QuickReplyJson(account), 200, "GET");
    data->localDataManager->SetPlayerId("quick-7", false);
    // A token left from another account must not survive the quick sign-in, so it is expected to
    // be empty afterwards.
    transport->authenticationResult.AccessToken = "last e-mail account";
    calls->BasicAutoLogin(Callback());
    ASSERT_TRUE(Answered());
    EXPECT_TRUE(answer);
    ASSERT_EQ(route->Size(), 1u);
    const sandbox::Request sent = route->Requests()[0];
    const std::vector<std::string> names = Names(Listed(sent.headers));
    ASSERT_FALSE(names.empty());
    // This header set begins with the stored id and has no content type, as the GET carries no
    // body.
    EXPECT_EQ(names.front(), "X-Zun-Identity-Id");
    EXPECT_EQ(sent.Header("X-Zun-Identity-Id").value_or(""), "quick-7");
    EXPECT_FALSE(sent.Header("Content-Type"));
    EXPECT_TRUE(sent.body.empty());
    EXPECT_EQ(transport->authenticationResult.AccessToken, "");
    // The quick reply gives its expiry as a date text, so the expected value comes from the same
    // parser and not from a lifetime added to the current time.
    EXPECT_EQ(*data->GetExpireTimeUtc(), *ServerDataManager::ParseExpiration(kSessionExpiration));
    EXPECT_EQ(transport->serverSessionData, data->GetServerSessionData());
    ExpectBalancedLoading();
}

TEST_F(SignInTest, TheQuickAccountSendsItsRecordWithTheFederatedHeaders) {
    auto route = ReplySignIn("auth/quinterra/id", QuickReplyJson(account));
    calls->SimpleLoginAndRegister("Ana", 3, std::nullopt, "es", Callback(), true);
    ASSERT_TRUE(Answered());
    EXPECT_TRUE(answer);
    ASSERT_EQ(route->Size(), 1u);
    const sandbox::Request sent = route->Requests()[0];
    // An avatar image that is not set is written as null and not left out of the body.
    EXPECT_EQ(sent.body, R"({"nickname":"Ana","avatarIdx":3,"avatarImage":null,"language":"es"})");
    const std::vector<std::string> names = Names(Listed(sent.headers));
    ASSERT_FALSE(names.empty());
    // The names are compared as sent, so the lower-case spelling matters here; it differs from the
    // "Content-Type" of the e-mail sign-in.
    EXPECT_EQ(names.front(), "content-type");
    EXPECT_FALSE(sent.Header("X-Zun-Identity-Id"));
    EXPECT_EQ(data->GetLocalPlayerId(), account.playerId);
}

TEST_F(SignInTest, AQuickReplyWithAnUnreadableExpiryStoresNothing) {
    // The credentials are usable and only the expiry is not. The reply is still rejected as a
    // whole, because a session is stored only with a readable expiry.
    ReplySignIn("auth/quinterra/id", QuickReplyJson(account, "next tuesday"));
    calls->SimpleLoginAndRegister("Ana", 3, std::nullopt, "es", Callback(), true);
    ASSERT_TRUE(Answered());
    EXPECT_FALSE(answer);
    EXPECT_FALSE(transport->serverSessionData);
    EXPECT_EQ(broadcasts.size(), 1u);
    ExpectBalancedLoading();
}

// ---- federated sign-in and refresh, on the scripted transport (the doubled slash as sent)

class FederatedTest : public SignInTest {
protected:
    void SetUp() override {
        SignInTest::SetUp();
        if (HasFatalFailure()) return;
        // From here requests go to the script instead of the sandbox, so the sandbox routes set up
        // by the base no longer help.
        fake = &UseScripted(*transport);
        // The scripted transport answers the reads of the initial data.
        fake->Answer("GET", "player/payouts/", R"({"currency":"EUR"})");
        fake->Answer("GET", "player", UserGameJson(account.playerId));
        fake->Answer("GET", "game/tourns/actives", R"({"items":[]})");
        fake->Answer("GET", "brackets/configs", R"({"configs":[]})");
        // Counting connectors take the place of the providers' own log-outs, so a test can tell
        // which provider was logged out and how often.
        data->AddAppleLogOutConnector([this] { ++appleLogOuts; });
        data->AddGoogleLogOutConnector([this] { ++googleLogOuts; });
    }

    // Leaves the authorization code and the Apple user id unset; the body then carries them as
    // empty strings.
    SocialLoginResult Provider(const std::string& provider) {
        SocialLoginResult result;
        result._accessToken = "provider-token";
        result._email = "ana@example.com";
        result._provider = provider;
        return result;
    }

    ScriptedTransport* fake = nullptr;
    int appleLogOuts = 0;
    int googleLogOuts = 0;
};

TEST_F(FederatedTest, AnAppleTryOnAGoogleAccountNamesGoogleAndLogsOutOfApple) {
    // The reply names another provider than the one tried. The tags in the name check that it is
    // escaped before it goes into a rich text message.
    fake->Answer("POST", "auth/quinterra/sign-in-fed", FederatedReplyJson(account, "<b>Google</b>", "server-token"));
    data->localDataManager->SetAccessToken("old-apple-token", false);
    calls->SocialLogin(Provider("Apple"), Callback());
    ASSERT_TRUE(Answered());
    auto sent = fake->SentTo("POST", "auth/quinterra/sign-in-fed");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_THAT(sent[0].url, HasSubstr("/v1//auth/quinterra/sign-in-fed"));
    EXPECT_FALSE(answer);
    // The server did answer, but for an account that belongs to another provider, so the reason is
    // REFUSED and no session is stored.
    EXPECT_EQ(calls->LastLoginFailure(), LoginFailure::REFUSED);
    EXPECT_EQ(appleLogOuts, 1);
    EXPECT_EQ(data->localDataManager->GetAccessToken(), "");
    ASSERT_EQ(broadcasts.size(), 1u);
    EXPECT_EQ(broadcasts[0].ErrorDescription, "Already signed in with " + uikit::EscapeRichText("<b>Google</b>"));
    EXPECT_FALSE(transport->serverSessionData);
    // The provider's show is the hub's: the federated routine adds none.
    EXPECT_EQ(loadingShown, loadingHidden);
}

TEST_F(FederatedTest, AnEmptyServerRefreshTokenStoresTheProvidersToken) {
    // The reply names no provider and has an empty refresh token. An empty provider is no
    // mismatch: the one from the request is stored, and the provider's token fills both token
    // slots.
    fake->Answer("POST", "auth/quinterra/sign-in-fed", FederatedReplyJson(account, "", "", true));
    // An id from an earlier quick account, which the sign-in must replace with the account's own.
    data->localDataManager->SetPlayerId("quick-id", false);
    calls->SocialLogin(Provider("Google"), Callback());
    ASSERT_TRUE(Answered());
    EXPECT_TRUE(answer);
    auto sent = fake->SentTo("POST", "auth/quinterra/sign-in-fed");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body.value_or(""),
              R"({"accessToken":"provider-token","email":"ana@example.com","identityProvider":"Google",)"
              R"("authorizationCode":"","appleUserId":""})");
    EXPECT_EQ(data->localDataManager->GetRefreshToken(), "provider-token");
    EXPECT_EQ(data->localDataManager->GetAccessToken(), "provider-token");
    EXPECT_EQ(data->localDataManager->GetIdentityProvider(), "Google");
    EXPECT_EQ(transport->serverSessionData->identityProvider, "Google");
    EXPECT_TRUE(data->FirstTimeInGame);
    EXPECT_EQ(data->GetLocalPlayerId(), account.playerId);
    EXPECT_EQ(userLogged, 1);
    EXPECT_EQ(googleLogOuts, 0);
}

TEST_F(FederatedTest, ADroppedRefreshKeepsTheTokensAnErrorReplyLogsOut) {
    data->localDataManager->SetAccessToken("provider-token", false);
    data->localDataManager->SetIdentityProvider("Google", false);
    data->localDataManager->SetRefreshToken("stored-refresh", false);
    // The request gets no reply at all. This says nothing about the tokens, so they are kept and
    // the provider stays signed in.
    fake->Fail("POST", "auth/quinterra/refresh-fed");
    calls->SocialRefresh(Provider("Google"), Callback());
    ASSERT_TRUE(Answered());
    EXPECT_FALSE(answer);
    EXPECT_EQ(calls->LastLoginFailure(), LoginFailure::NO_REPLY);
    EXPECT_EQ(googleLogOuts, 0);
    EXPECT_EQ(data->localDataManager->GetRefreshToken(), "stored-refresh");
    EXPECT_EQ(data->localDataManager->GetAccessToken(), "provider-token");

    // Reset so that Answered waits for the second call instead of seeing the first one's answer.
    answers = 0;
    // Now the server itself turns the refresh down: the provider is logged out once and both
    // tokens are deleted.
    fake->Answer("POST", "auth/quinterra/refresh-fed", R"({"code":"NotAuthorizedException"})", 401);
    calls->SocialRefresh(Provider("Google"), Callback());
    ASSERT_TRUE(Answered());
    EXPECT_EQ(calls->LastLoginFailure(), LoginFailure::REFUSED);
    EXPECT_EQ(googleLogOuts, 1);
    EXPECT_EQ(data->localDataManager->GetRefreshToken(), "");
    EXPECT_EQ(data->localDataManager->GetAccessToken(), "");
}

TEST_F(FederatedTest, TheRefreshSendsTheStoredIdAndProvider) {
    data->localDataManager->SetIdentityProvider("Google", false);
    data->localDataManager->SetPlayerId("player-0003", false);
    // The reply brings a refresh token of its own, so that one is stored and the provider's token
    // is not used in its place.
    fake->Answer("POST", "auth/quinterra/refresh-fed", FederatedReplyJson(account, "Google", "server-refresh"));
    calls->SocialRefresh(Provider("Google"), Callback());
    ASSERT_TRUE(Answered());
    EXPECT_TRUE(answer);
    auto sent = fake->SentTo("POST", "auth/quinterra/refresh-fed");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_THAT(sent[0].url, HasSubstr("/v1//auth/quinterra/refresh-fed"));
    EXPECT_EQ(sent[0].body.value_or(""),
              R"({"accessToken":"provider-token","playerId":"player-0003","identityProvider":"Google"})");
    EXPECT_EQ(data->localDataManager->GetRefreshToken(), "server-refresh");
    EXPECT_FALSE(data->FirstTimeInGame);
}

// ---- birthday

TEST_F(SignInTest, ACompletedSignInOnTheBirthdaySendsTheEventOnce) {
    const base::DateTime today = base::DateTime::Today();
    const std::string birthday = base::DateTime(1990, today.Month(), today.Day()).ToString("MM/dd/yyyy HH:mm:ss");
    // Takes the place of the gate's player reply. The birthday comes only with this read, so the
    // record must be in before the check can find it.
    sandbox.Reply("GET", "player", UserGameJson(account.playerId, birthday));
    ReplySignIn("auth/quinterra/sign-in", SignInReplyJson(account));
    calls->Login("ana@example.com", "secret", Callback());
    ASSERT_TRUE(Answered());
    EXPECT_TRUE(answer);
    EXPECT_EQ(std::count(analytics->sentEvents().begin(), analytics->sentEvents().end(), "BirthDay"), 1);
}

TEST_F(SignInTest, AnUnreadableBirthDateSendsNothing) {
    // The date cannot be parsed, and this must cost no more than the event: the sign-in itself
    // still succeeds.
    sandbox.Reply("GET", "player", UserGameJson(account.playerId, "the 31st of May"));
    ReplySignIn("auth/quinterra/sign-in", SignInReplyJson(account));
    calls->Login("ana@example.com", "secret", Callback());
    ASSERT_TRUE(Answered());
    EXPECT_TRUE(answer);
    EXPECT_EQ(std::count(analytics->sentEvents().begin(), analytics->sentEvents().end(), "BirthDay"), 0);
}

}  // namespace
}  // namespace orvel::testing
