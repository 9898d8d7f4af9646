/*
 * Checks when a signed request first renews the session, which of three routes the renewal takes
 * (social provider, refresh token or stored player id) and how requests wait meanwhile. The
 * fixture signs in with one session and prepares a second, so the access key in a request's
 * Authorization header tells which of them signed it. Tests set an expiry and stored sign-in
 * material, start a GET or the renewal check itself, and count how often the routes ran.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <span>

#include "backend/server_data_manager.h"
#include "backend/server_player_calls.h"
#include "backend/testing/sign_in_replies.h"
#include "backend/testing/routine_driver.h"
#include "backend/testing/transport_fixture.h"
#include "core/orvel_manager.h"
#include "data/data_manager.h"
#include "data/testing/scripted_social_sign_in.h"
#include "platform/base/date_time.h"

namespace orvel::testing {
using namespace ::Quinterra;

namespace {

// A signed GET against a route that answers 200; the sandbox answers the refresh-token
// sign-in and the stored id's credentials with the fresh session, and the social route is a
// scripted provider that renews.
class RenewalTest : public TransportTest {
public:
    void SetUp() override {
        TransportTest::SetUp();
        if (HasFatalFailure()) return;
        sandbox.AddRoute("GET", "t/item", [](const sandbox::Request&) { return sandbox::Response{200, {}, "ok"}; },
                         sandbox::Signing::Signed);
        SignIn();
        const TestSession fresh = SecondSession();
        sandbox.Sessions().Add({fresh.accessKeyId, fresh.secretKey, fresh.sessionToken, fresh.playerId});
        // The returned journals count the calls to the two server routes. Both are registered as
        // unsigned, so renewing does not depend on the session that is running out.
        refresh = sandbox.Reply("POST", "auth/quinterra/refresh", SignInReplyJson(fresh), 200,
                                sandbox::Signing::Unsigned);
        credentials = sandbox.Reply("GET", "auth/quinterra/credentials", QuickReplyJson(fresh), 200,
                                    sandbox::Signing::Unsigned);
        ReplyGate(sandbox, fresh.playerId);
        // The flag is read at each refresh and not here, so a test can switch renewing off and
        // later on again.
        social->onRefresh = [this] {
            if (renews) Renew();
        };
        social->Register(*data);
    }

    // Plays the provider's part in a renewal. One shared record goes to both the transport and the
    // data manager, so they hold the same session. The expiry moves an hour ahead, past the
    // ten-second and fifteen-minute limits; otherwise the next request would find a renewal due
    // again.
    void Renew() {
        session = SecondSession();
        auto record = std::make_shared<ServerSessionData>();
        record->Credentials = Credentials{session.accessKeyId, "", session.secretKey, session.sessionToken};
        record->playerId = session.playerId;
        transport->serverSessionData = record;
        data->SetServerSessionData(record);
        data->UpdateLoggedExpires(3600);
    }

    int refreshRuns() const { return static_cast<int>(refresh->Size()); }
    int storedIdRuns() const { return static_cast<int>(credentials->Size()); }

    // Sets the expiry `seconds` from now and the stored sign-in material.
    void Store(double seconds, std::string provider, bool refreshToken, bool playerId) {
        // Empty or false arguments skip their setter and leave what was stored before, so a second
        // Store in the same test adds to the first.
        data->UpdateLoggedExpires(seconds);
        if (!provider.empty()) data->localDataManager->SetIdentityProvider(provider, false);
        if (refreshToken) data->localDataManager->SetRefreshToken("refresh-token", false);
        if (playerId) data->localDataManager->SetPlayerId("player-0001", false);
    }

    std::string SignedKeyOf(const sandbox::JournalEntry& entry) const {
        std::string auth(sandbox::FindHeader(entry.headers, "Authorization").value_or(""));
        // "Credential=" is 11 characters long and the key runs from there to the next slash. In
        // "Credential=KEY/rest" the start is 0 and the slash is at 14, so 14 - 0 - 11 = 3
        // characters are taken: KEY. A missing header or mark gives an empty string.
        auto start = auth.find("Credential=");
        return start == std::string::npos ? "" : auth.substr(start + 11, auth.find('/', start) - start - 11);
    }

    // The requests to the signed test route (the renewal's own and its initial data's aside).
    std::vector<sandbox::JournalEntry> ItemRequests() {
        std::vector<sandbox::JournalEntry> items;
        for (auto& entry : Requests())
            if (entry.path.ends_with("/t/item")) items.push_back(std::move(entry));
        return items;
    }

    Answer Get() {
        Answer answer;
        RoutineCall call;
        call.url = Api("t/item");
        // Thirty seconds outlasts the twenty-second limit on a renewal, so a timed-out one still
        // ends in an answer.
        EXPECT_TRUE(RunToEnd(MakeRoutine(*transport, call, answer), 30));
        return answer;
    }

    // Signed GETs started side by side, one per answer.
    std::vector<engine::Coroutine> StartGets(std::span<Answer> answers) {
        RoutineCall call;
        call.url = Api("t/item");
        std::vector<engine::Coroutine> running;
        // The routine writes into this element, so the caller's storage behind the span must
        // outlive the returned coroutines.
        for (Answer& answer : answers) running.push_back(manager->StartCoroutine(MakeRoutine(*transport, call, answer)));
        return running;
    }

    std::shared_ptr<sandbox::RouteJournal> refresh;
    std::shared_ptr<sandbox::RouteJournal> credentials;
    std::shared_ptr<ScriptedSocialSignIn> social = std::make_shared<ScriptedSocialSignIn>();
    bool renews = true;
};

struct RenewalRow {
    const char* name;
    // Seconds from now; a negative value is an expiry already past.
    double expiresIn;
    std::string provider;
    bool refreshToken;
    bool playerId;
    const char* route;  // "none", "social", "refresh", "stored-id"
};

// Adds only the parameter interface, because the fixture already derives from gtest's Test and
// TestWithParam would bring in a second copy of it.
class RenewalTableTest : public RenewalTest, public ::testing::WithParamInterface<RenewalRow> {};

TEST_P(RenewalTableTest, TheDueRouteRunsThenTheRequestIsSigned) {
    const RenewalRow& row = GetParam();
    Store(row.expiresIn, row.provider, row.refreshToken, row.playerId);
    Answer answer = Get();
    EXPECT_EQ(answer.text, "ok");
    // The first route found to have run gives the name; the sum below catches another one running
    // beside it.
    const std::string route = social->runs ? "social" : refreshRuns() ? "refresh" : storedIdRuns() ? "stored-id" : "none";
    EXPECT_EQ(route, row.route);
    EXPECT_EQ(social->runs + refreshRuns() + storedIdRuns(), route == "none" ? 0 : 1);
    if (social->runs) {
        EXPECT_EQ(social->lastProvider, row.provider);
    }
    auto requests = ItemRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].status, 200);
    // The key ending in 0001 belongs to the session from the sign-in, the one ending in 0002 to
    // the renewed session.
    EXPECT_EQ(SignedKeyOf(requests[0]), route == "none" ? "AKIDORVELTEST0001" : "AKIDORVELTEST0002");
}

// Without a provider the limit is ten seconds, exclusive: 10 is not due, 9.9 is. With a provider
// and a refresh token it is fifteen minutes, inclusive: 15 * 60 is due, 16 * 60 is not. That pair
// takes the social route even if a player id is stored. A provider without a refresh token falls
// back to the stored id. With nothing stored, the request goes out under the old key although the
// expiry has passed.
INSTANTIATE_TEST_SUITE_P(
    Routes, RenewalTableTest,
    ::testing::Values(RenewalRow{"ThirtySecondsAhead", 30, "", true, true, "none"},
                      RenewalRow{"ElevenSecondsAhead", 11, "", true, false, "none"},
                      RenewalRow{"ExactlyTenSecondsAhead", 10, "", true, false, "none"},
                      RenewalRow{"NineSecondsAheadRefreshToken", 9.9, "", true, false, "refresh"},
                      RenewalRow{"FourteenMinutesWithProvider", 14 * 60, "Google", true, false, "social"},
                      RenewalRow{"FifteenMinutesWithProvider", 15 * 60, "Apple", true, true, "social"},
                      RenewalRow{"SixteenMinutesWithProvider", 16 * 60, "Google", true, false, "none"},
                      RenewalRow{"ProviderWithoutRefreshToken", 5, "Facebook", false, true, "stored-id"},
                      RenewalRow{"PlayerIdOnly", 0, "", false, true, "stored-id"},
                      RenewalRow{"NothingStored", -60, "", false, false, "none"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenewalTest, TheFirstSignedRequestOfTheRunRenewsWithAStoredRefreshToken) {
    // MinValue is what a hub reports before its first sign-in, as the checks on `fresh` show, and
    // it counts as due.
    data->SetLoggedExpires(base::DateTime::MinValue());
    data->localDataManager->SetRefreshToken("refresh-token", false);
    DataManager fresh;  // a hub that never signed in
    EXPECT_FALSE(fresh.GetExpireTimeUtc());
    EXPECT_EQ(fresh.GetExpireTime(), base::DateTime::MinValue());
    EXPECT_EQ(Get().text, "ok");
    EXPECT_EQ(refreshRuns(), 1);
}

TEST_F(RenewalTest, ASocialAnswerOnALaterFrameReleasesTheRequest) {
    social->answersAtOnce = false;
    Store(60, "Google", true, false);
    Answer answer;
    RoutineCall call;
    call.url = Api("t/item");
    engine::Coroutine running = manager->StartCoroutine(MakeRoutine(*transport, call, answer));
    runtime.RunFrames(5);
    EXPECT_EQ(answer.count, 0);
    ASSERT_TRUE(social->pending);
    social->pending(false);  // a failed refresh still ends the wait
    ASSERT_TRUE(runtime.RunUntil([&] { return running.isDone(); }, 10));
    EXPECT_EQ(answer.text, "ok");
}

TEST_F(RenewalTest, ThreeRequestsAtOnceRenewOnce) {
    // The renewal is still under way when all three have asked.
    sandbox.SetFault(HostKind::Api, "POST", "auth/quinterra/refresh", sandbox::Fault::Delay(std::chrono::milliseconds(300)));
    // One second is inside the ten-second limit, so each of the three requests finds a renewal
    // due.
    Store(1, "", true, false);
    Answer answers[3];
    std::vector<engine::Coroutine> running = StartGets(answers);
    ASSERT_TRUE(runtime.RunUntil([&] { return std::ranges::all_of(running, [](auto& r) { return r.isDone(); }); }, 10));
    EXPECT_EQ(refreshRuns(), 1);
    for (const Answer& answer : answers) EXPECT_EQ(answer.text, "ok");
    auto requests = ItemRequests();
    ASSERT_EQ(requests.size(), 3u);
    // The renewed key on all three shows that the later ones waited for the running renewal and
    // did not go out under the old session.
    for (const auto& entry : requests) EXPECT_EQ(SignedKeyOf(entry), "AKIDORVELTEST0002");
}

TEST_F(RenewalTest, ARenewalPastTwentySecondsReleasesEveryoneWithoutASession) {
    social->answersAtOnce = false;
    renews = false;
    Store(60, "Google", true, false);
    Answer answers[2];
    std::vector<engine::Coroutine> running = StartGets(answers);
    // 19.5 s stays just under the limit, and one more second, 20.5 in all, passes it.
    Advance(19.5);
    EXPECT_EQ(answers[0].count + answers[1].count, 0);
    Advance(1);
    for (const Answer& answer : answers) {
        EXPECT_EQ(answer.count, 1);
        EXPECT_EQ(answer.text, "ERROR");
    }
    EXPECT_EQ(ItemRequests().size(), 0u);
    EXPECT_EQ(social->runs, 1);
    EXPECT_FALSE(LogLines("Session Renewal Timed Out: ERROR DE AWSGet, CALL: ").empty());

    // The next signed call may renew again.
    social->answersAtOnce = true;
    renews = true;
    EXPECT_EQ(Get().text, "ok");
    EXPECT_EQ(social->runs, 2);
}

TEST_F(RenewalTest, UnsignedRoutinesNeverRenew) {
    sandbox.AddRoute("GET", "t/public", [](const sandbox::Request&) { return sandbox::Response{200, {}, ""}; });
    // A renewal is due and its refresh token is stored, so the kind of routine is the only thing
    // that holds it back.
    Store(0, "", true, false);
    Answer answer;
    RoutineCall call;
    call.routine = Routine::GetWithoutSession;
    call.url = Api("t/public");
    ASSERT_TRUE(RunToEnd(MakeRoutine(*transport, call, answer)));
    EXPECT_EQ(answer.text, "");
    EXPECT_EQ(refreshRuns(), 0);
}

TEST_F(RenewalTest, CheckValidTokenNotDueEndsInItsFirstStep) {
    Store(3600, "", true, true);
    engine::Coroutine running = manager->StartCoroutine(transport->CheckValidToken());
    EXPECT_TRUE(running.isDone());
    // Only the expiry changes in effect: the player id from the first Store remains, yet the
    // refresh token takes precedence.
    Store(0, "", true, false);
    running = manager->StartCoroutine(transport->CheckValidToken());
    EXPECT_FALSE(running.isDone());  // the refresh-token sign-in is under way
    EXPECT_TRUE(runtime.RunUntil([&] { return running.isDone(); }, 10));
    EXPECT_EQ(refreshRuns(), 1);
}

TEST_F(RenewalTest, ExpiriesParseAsInstants) {
    auto instant = ServerDataManager::ParseExpiration("2024-03-01T12:30:00+01:00");
    ASSERT_TRUE(instant);
    EXPECT_EQ(instant->Kind(), base::DateTimeKind::Utc);
    // 12:30 at an offset of +01:00 is 11:30 UTC.
    EXPECT_EQ(*instant, base::DateTime(2024, 3, 1, 11, 30, 0, base::DateTimeKind::Utc));
    EXPECT_FALSE(ServerDataManager::ParseExpiration("next tuesday"));
    EXPECT_FALSE(ServerDataManager::ParseExpiration(""));

    // 12:00:05Z: the virtual clock's now plus 5 s, written with another offset.
    data->SetLoggedExpires(*ServerDataManager::ParseExpiration("2024-03-01T14:00:05+02:00"));
    data->localDataManager->SetRefreshToken("refresh-token", false);
    // Five seconds ahead is under the ten-second limit, so the request renews. Read without its
    // offset, 14:00:05 would lie two hours ahead and no renewal would run.
    EXPECT_EQ(Get().text, "ok");
    EXPECT_EQ(refreshRuns(), 1);
}

}  // namespace
}  // namespace orvel::testing
