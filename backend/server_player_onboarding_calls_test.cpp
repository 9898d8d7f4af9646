#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "analytics/analytics_connector.h"
#include "backend/server_player_calls.h"
#include "backend/testing/transport_fixture.h"
#include "core/events_manager.h"
#include "data/data_manager.h"
#include "data/device_ids.h"
#include "platform/engine/record.h"

namespace orvel::testing {
using namespace ::Quinterra;

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// The account calls on a started sandbox: registration and passwords before any session, the
// onboarding calls, the events and the attribution.
class AccountCallsTest : public TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        if (HasFatalFailure()) return;
        calls = transport->playerCalls();
        m_tokens.push_back(EventsManager::OnUserRegistered += [this] { raised.push_back("registered"); });
        m_tokens.push_back(EventsManager::OnPassChanged += [this] { raised.push_back("pass changed"); });
        m_tokens.push_back(EventsManager::OnForgotPassSent += [this] { raised.push_back("forgot sent"); });
        m_tokens.push_back(EventsManager::OnConfirmationSent += [this] { raised.push_back("confirmation sent"); });
        m_tokens.push_back(EventsManager::OnAvailableNickname += [this] { raised.push_back("nickname free"); });
    }
    void TearDown() override {
        EventsManager::OnUserRegistered -= m_tokens[0];
        EventsManager::OnPassChanged -= m_tokens[1];
        EventsManager::OnForgotPassSent -= m_tokens[2];
        EventsManager::OnConfirmationSent -= m_tokens[3];
        EventsManager::OnAvailableNickname -= m_tokens[4];
        TransportTest::TearDown();
    }

    bool Until(const std::function<bool()>& done, double seconds = 10) { return runtime.RunUntil(done, seconds); }
    bool Answered() { return !raised.empty() || !broadcasts.empty(); }
    std::shared_ptr<sandbox::RouteJournal> Unsigned(const char* method, const char* path, std::string json,
                                                    int status = 200) {
        return sandbox.Reply(method, path, std::move(json), status, sandbox::Signing::Unsigned);
    }

    ServerPlayerCalls* calls = nullptr;
    std::vector<std::string> raised;

private:
    std::vector<engine::DelegateToken> m_tokens;
};

TEST_F(AccountCallsTest, ARegistrationSendsItsKeysInOrderAndStoresThePlayerWithoutThePassword) {
    auto signUp = Unsigned("POST", "auth/quinterra/sign-up", "");
    calls->Register("Nick", "new@orvel.test", "S3cret!pw", "", "", "", "05/31/2000 00:00:00", false);
    ASSERT_TRUE(Until([&] { return Answered(); }));

    EXPECT_THAT(raised, ElementsAre("registered"));
    ASSERT_EQ(signUp->Size(), 1u);
    const sandbox::Request sent = signUp->Requests()[0];
    EXPECT_EQ(sent.body, R"({"nickname":"Nick","password":"S3cret!pw","email":"new@orvel.test","city":"",)"
                         R"("country":"","countryFull":"","avatarIdx":0,"birthDate":"05/31/2000 00:00:00",)"
                         R"("language":"en_GB"})");
    EXPECT_THAT(Names(Listed(sent.headers)),
                ElementsAre("Content-Type", "X-Zun-Identity-Id", "X-Zun-Game-Id", "X-Zun-Version",
                            "X-Zun-Game-Version", "X-Zun-Instance-Id", "X-Zun-Os", "X-Zun-Analytics-Player-Id"));
    EXPECT_EQ(sent.Header("X-Zun-Identity-Id"), "");
    EXPECT_EQ(sent.Header("Authorization"), std::nullopt);
    EXPECT_EQ(data->GetPlayerData().email, "new@orvel.test");
    EXPECT_EQ(data->GetPlayerData().birthDate, "05/31/2000 00:00:00");

    // The stored player travels on without the password.
    SignIn();
    auto put = sandbox.Reply("PUT", "player", R"({"nickname":"Nick"})");
    bool written = false;
    calls->UpdatePlayerData(false, [&](bool ok) { written = ok; });
    ASSERT_TRUE(Until([&] { return written; }));
    ASSERT_EQ(put->Size(), 1u);
    EXPECT_THAT(put->Requests()[0].body, HasSubstr(R"("pass":"")"));
    EXPECT_THAT(LogLines("S3cret!pw"), IsEmpty());
    runtime.RunFrames(3);
    EXPECT_EQ(loadingShown, loadingHidden);
}

TEST_F(AccountCallsTest, AStoredQuickAccountIdGoesWithTheRegistration) {
    data->SetLocalPlayerId("quick-77\r\nX-Evil: 1", true);
    auto signUp = Unsigned("POST", "auth/quinterra/sign-up", "{}");
    calls->Register("Nick", "new@orvel.test", "pw", "", "", "", "", false);
    ASSERT_TRUE(Until([&] { return Answered(); }));
    ASSERT_EQ(signUp->Size(), 1u);
    EXPECT_EQ(signUp->Requests()[0].Header("X-Zun-Identity-Id"), "quick-77X-Evil: 1");
    EXPECT_EQ(signUp->Requests()[0].Header("X-Evil"), std::nullopt);
}

TEST_F(AccountCallsTest, AccountCallFailuresAreReleasedOnce) {
    struct Call {
        const char* name;
        const char* path;
        std::function<void()> start;
    };
    const std::vector<Call> all{
        {"register", "auth/quinterra/sign-up", [&] { calls->Register("N", "e@orvel.test", "pw", "", "", "", "", false); }},
        {"change", "auth/quinterra/change-password", [&] { calls->ChangePassword("old", "new"); }},
        {"forgot", "auth/quinterra/forgot-password", [&] { calls->PasswordForgotten("e@orvel.test"); }},
        {"resend", "auth/quinterra/resend-confirmation-code", [&] { calls->ResendEmail("e@orvel.test"); }}};
    for (const Call& call : all) {
        SCOPED_TRACE(call.name);
        // The server's refusal reaches the view with its code.
        broadcasts.clear();
        raised.clear();
        loadingShown = loadingHidden = 0;
        Unsigned("POST", call.path, R"({"code":"UsernameExistsException"})", 400);
        call.start();
        ASSERT_TRUE(Until([&] { return !broadcasts.empty(); }));
        runtime.RunFrames(3);
        ASSERT_EQ(broadcasts.size(), 1u);
        EXPECT_THAT(broadcasts[0].ExtraInfo, HasSubstr("UsernameExistsException"));
        EXPECT_THAT(raised, IsEmpty());
        EXPECT_EQ(loadingShown, 1);
        EXPECT_EQ(loadingHidden, 1);

        // A stall ends at the time-out with the general error.
        broadcasts.clear();
        loadingShown = loadingHidden = 0;
        sandbox.SetFault(HostKind::Api, "POST", call.path, sandbox::Fault::Stall());
        call.start();
        Advance(19);
        EXPECT_THAT(broadcasts, IsEmpty());
        Advance(1.5);
        ASSERT_TRUE(Until([&] { return !broadcasts.empty(); }));
        runtime.RunFrames(3);
        ASSERT_EQ(broadcasts.size(), 1u);
        EXPECT_EQ(broadcasts[0].ErrorDescription, "Something went wrong");
        EXPECT_EQ(loadingShown, 1);
        EXPECT_EQ(loadingHidden, 1);
        sandbox.ClearFaults();

        // Offline: nothing sent, nothing shown, the missing network told to the view.
        broadcasts.clear();
        loadingShown = loadingHidden = 0;
        sandbox.Journal().Clear();
        SetOnline(false);
        call.start();
        ASSERT_TRUE(Until([&] { return !broadcasts.empty(); }));
        runtime.RunFrames(3);
        ASSERT_EQ(broadcasts.size(), 1u);
        EXPECT_EQ(broadcasts[0].ErrorDescription, "No connection");
        EXPECT_EQ(loadingShown, 0);
        EXPECT_EQ(loadingHidden, 0);
        EXPECT_EQ(sandbox.Journal().Size(), 0u);
        SetOnline(true);
    }
}

TEST_F(AccountCallsTest, ThePasswordChangeSendsTheLastEmailSignInsToken) {
    auto change = Unsigned("POST", "auth/quinterra/change-password", "");
    transport->authenticationResult.AccessToken = "access-token-of-email-sign-in";
    calls->ChangePassword("Old!pw1", "New!pw2");
    ASSERT_TRUE(Until([&] { return Answered(); }));
    // A quick account that followed left no token.
    transport->authenticationResult = {};
    raised.clear();
    calls->ChangePassword("Old!pw1", "New!pw2");
    ASSERT_TRUE(Until([&] { return Answered(); }));

    ASSERT_EQ(change->Size(), 2u);
    EXPECT_EQ(change->Requests()[0].body,
              R"({"accessToken":"access-token-of-email-sign-in","previousPassword":"Old!pw1","proposedPassword":"New!pw2"})");
    EXPECT_THAT(change->Requests()[1].body, StartsWith(R"({"accessToken":"",)"));
    EXPECT_THAT(Names(Listed(change->Requests()[0].headers)), ElementsAre("Content-Type"));
    EXPECT_THAT(raised, ElementsAre("pass changed"));
    for (const char* secret : {"access-token-of-email-sign-in", "Old!pw1", "New!pw2"})
        EXPECT_THAT(LogLines(secret), IsEmpty()) << secret;
}

TEST_F(AccountCallsTest, TheResetAndTheResendSendTheAddressToTheirOwnPaths) {
    auto forgot = Unsigned("POST", "auth/quinterra/forgot-password", "");
    auto resend = Unsigned("POST", "auth/quinterra/resend-confirmation-code", "");
    calls->PasswordForgotten("who@orvel.test");
    ASSERT_TRUE(Until([&] { return raised.size() == 1; }));
    calls->ResendEmail("who@orvel.test");
    ASSERT_TRUE(Until([&] { return raised.size() == 2; }));
    EXPECT_THAT(raised, ElementsAre("forgot sent", "confirmation sent"));
    ASSERT_EQ(forgot->Size(), 1u);
    ASSERT_EQ(resend->Size(), 1u);
    EXPECT_EQ(forgot->Requests()[0].body, R"({"username":"who@orvel.test"})");
    EXPECT_EQ(resend->Requests()[0].body, R"({"username":"who@orvel.test"})");
    EXPECT_THAT(LogLines("who@orvel.test"), IsEmpty());
    runtime.RunFrames(3);
    EXPECT_EQ(loadingShown, 2);
    EXPECT_EQ(loadingHidden, 2);
}

TEST_F(AccountCallsTest, TheNicknameQueriesKeepTheirFormAndTheReplyComesBackUnchanged) {
    auto check = Unsigned("GET", "player/nickname/check", "Proposed Nick &1");
    std::vector<std::pair<bool, std::string>> answers;
    auto answer = [&](bool ok, const std::string& text) { answers.emplace_back(ok, text); };
    calls->GetAvailableNick(answer, true, "ignored");
    ASSERT_TRUE(Until([&] { return answers.size() == 1; }));
    calls->GetAvailableNick(answer, false, "a&b c");
    ASSERT_TRUE(Until([&] { return answers.size() == 2; }));

    ASSERT_EQ(check->Size(), 2u);
    EXPECT_THAT(check->Requests()[0].query, StartsWith("autoalias=%20True&noCache="));
    EXPECT_EQ(check->Requests()[0].QueryParameter("autoalias"), " True");
    EXPECT_THAT(check->Requests()[1].query, StartsWith("nickname=a%26b%20c&noCache="));
    EXPECT_EQ(check->Requests()[1].QueryParameter("nickname"), "a&b c");
    EXPECT_THAT(answers, ElementsAre(std::pair{true, std::string("Proposed Nick &1")},
                                     std::pair{true, std::string("Proposed Nick &1")}));

    Unsigned("GET", "player/nickname/check", R"({"code":"taken"})", 409);
    calls->GetAvailableNick(answer, false, "taken");
    ASSERT_TRUE(Until([&] { return answers.size() == 3; }));
    EXPECT_EQ(answers[2], (std::pair{false, std::string("ERROR")}));
}

TEST_F(AccountCallsTest, OnlyANotFoundHeadMeansTheNicknameIsFree) {
    struct Row {
        const char* name;
        int status;
        bool stall;
        std::vector<std::string> raised;
        const char* released;  // "" for none
    };
    for (const Row& row : {Row{"not found", 404, false, {"nickname free"}, ""},
                           Row{"found", 200, false, {}, "nicknameAlreadyTaken"},
                           Row{"server fault", 500, false, {}, ""},
                           Row{"stall", 200, true, {}, ""}}) {
        SCOPED_TRACE(row.name);
        raised.clear();
        broadcasts.clear();
        sandbox.Journal().Clear();
        auto head = Unsigned("HEAD", "player", "", row.status);
        if (row.stall) sandbox.SetFault(HostKind::Api, "HEAD", "player", sandbox::Fault::Stall());
        calls->CheckNickname("a b&c");
        if (row.stall) {
            Advance(19);
            EXPECT_THAT(broadcasts, IsEmpty());
            Advance(1.5);
        }
        ASSERT_TRUE(Until([&] { return Answered(); }));
        runtime.RunFrames(3);
        EXPECT_EQ(raised, row.raised);
        if (row.raised.empty()) {
            ASSERT_EQ(broadcasts.size(), 1u);
            if (*row.released)
                EXPECT_EQ(broadcasts[0].ExtraInfo, row.released);
            else
                EXPECT_EQ(broadcasts[0].ErrorDescription, "Something went wrong");
        } else {
            EXPECT_THAT(broadcasts, IsEmpty());
        }
        ASSERT_EQ(Requests().size(), 1u);
        EXPECT_EQ(Requests()[0].method, "HEAD");
        EXPECT_EQ(Requests()[0].query, "nickname=a%20b%26c");
        EXPECT_THAT(Names(Listed(Requests()[0].headers)), IsEmpty());
        sandbox.ClearFaults();
    }

    // Offline: nothing sent, the missing network told to the view, neither event.
    raised.clear();
    broadcasts.clear();
    sandbox.Journal().Clear();
    SetOnline(false);
    calls->CheckNickname("anyone");
    ASSERT_TRUE(Until([&] { return Answered(); }));
    EXPECT_THAT(raised, IsEmpty());
    ASSERT_EQ(broadcasts.size(), 1u);
    EXPECT_EQ(broadcasts[0].ErrorDescription, "No connection");
    EXPECT_THAT(LogLines("No Network Connection: ERROR DE CheckNicknameOnServer"), ::testing::SizeIs(1));
    EXPECT_EQ(sandbox.Journal().Size(), 0u);
    EXPECT_EQ(loadingShown, 0);
    EXPECT_EQ(loadingHidden, 0);
}

TEST_F(AccountCallsTest, AnEventWaitsForTheDeviceIds) {
    SignIn();
    auto publicEvents = Unsigned("POST", "player/events/public", "");
    auto events = sandbox.Reply("POST", "player/events", "");
    DeviceIds ids;
    std::vector<bool> answers;
    calls->SendPublicServerEvent(ids, "tutorialStart", [&](bool ok) { answers.push_back(ok); });
    calls->SendServerEvent(ids, "tutorialEnd", [&](bool ok) { answers.push_back(ok); });
    Advance(5);
    EXPECT_EQ(sandbox.Journal().Size(), 0u);

    ids.idfa = "idfa-1";
    ids.adid = "adid-2";
    ids.DevicesIdsRefreshed = true;
    ASSERT_TRUE(Until([&] { return answers.size() == 2; }));
    EXPECT_THAT(answers, ElementsAre(true, true));
    ASSERT_EQ(publicEvents->Size(), 1u);
    ASSERT_EQ(events->Size(), 1u);
    EXPECT_EQ(publicEvents->Requests()[0].body,
              R"({"deviceId":{"idfa":"idfa-1","idfv":"","gpsadid":"","adid":"adid-2"},"eventName":"tutorialStart"})");
    EXPECT_THAT(events->Requests()[0].body, HasSubstr(R"("eventName":"tutorialEnd")"));
    EXPECT_TRUE(events->Requests()[0].Header("Authorization").has_value());
    EXPECT_THAT(LogLines("idfa-1"), IsEmpty());
}

TEST_F(AccountCallsTest, TheAttributionAnswerChangesTheAnalyticsIdOfLaterRequests) {
    auto initial = Unsigned("GET", "auth/quinterra/set-initial-data", R"({"id":"analytics-from-server"})");
    auto check = Unsigned("GET", "player/nickname/check", "free");
    ServerPlayerCalls::AttributionData attribution;
    attribution.network = "Organic & Paid";
    attribution.campaign = "winter";
    std::vector<bool> answers;
    calls->SetInitalPlayerData(attribution, [&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(Until([&] { return !answers.empty(); }));
    EXPECT_THAT(answers, ElementsAre(true));
    ASSERT_EQ(initial->Size(), 1u);
    EXPECT_EQ(initial->Requests()[0].QueryParameter("body"), engine::DumpRecord(attribution));
    EXPECT_EQ(analytics->GetAnalyticsId(), "analytics-from-server");
    EXPECT_THAT(LogLines("Organic"), IsEmpty());

    bool done = false;
    calls->GetAvailableNick([&](bool, const std::string&) { done = true; }, false, "x");
    ASSERT_TRUE(Until([&] { return done; }));
    EXPECT_EQ(check->Requests().at(0).Header("X-Zun-Analytics-Player-Id"), "analytics-from-server");

    // A failed or id-less answer keeps the id.
    for (auto [status, body] : {std::pair{500, R"({"code":"x"})"}, std::pair{200, "{}"}}) {
        Unsigned("GET", "auth/quinterra/set-initial-data", body, status);
        answers.clear();
        calls->SetInitalPlayerData(attribution, [&](bool ok) { answers.push_back(ok); });
        ASSERT_TRUE(Until([&] { return !answers.empty(); }));
        EXPECT_THAT(answers, ElementsAre(false));
        EXPECT_EQ(analytics->GetAnalyticsId(), "analytics-from-server");
    }
}

TEST_F(AccountCallsTest, TheOnboardingTypeComesFromTheServer) {
    std::vector<std::pair<bool, std::string>> answers;
    auto answer = [&](bool ok, const std::string& type) { answers.emplace_back(ok, type); };
    Unsigned("GET", "players/onBoarding", R"({"onBoardingType":"X007"})");
    calls->GetOnBoardingType(answer);
    ASSERT_TRUE(Until([&] { return answers.size() == 1; }));
    for (auto [status, body] : {std::pair{500, R"({"code":"x"})"}, std::pair{200, R"({"onBoardingType":5})"}}) {
        Unsigned("GET", "players/onBoarding", body, status);
        calls->GetOnBoardingType(answer);
        ASSERT_TRUE(Until([&] { return answers.size() == 3 || (status == 500 && answers.size() == 2); }));
    }
    EXPECT_THAT(answers, ElementsAre(std::pair{true, std::string("X007")}, std::pair{false, std::string()},
                                     std::pair{false, std::string()}));
}

}  // namespace
}  // namespace orvel::testing
