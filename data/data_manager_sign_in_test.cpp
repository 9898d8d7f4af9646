// The data hub's sign-in, sign-out and stored sign-in material, on the scripted transport with a
// connectivity checker, a counting realtime wrapper and stand-in provider connectors.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/testing/hub_fixture.h"
#include "backend/testing/sign_in_replies.h"
#include "backend/realtime/websockets_wrapper.h"
#include "backend/server_data_manager.h"
#include "core/error_manager.h"
#include "core/events_manager.h"
#include "core/ui_events.h"
#include "data/data_manager.h"
#include "data/local_data_manager.h"
#include "data/network_controller.h"
#include "data/testing/shipped_tables.h"
#include "data/testing/social_connectors.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"

namespace orvel::testing {
namespace {

using services::Reply;

// One answer of a sign-in callback and the reason the hub gave with it.
struct Answered {
    bool ok;
    LoginFailure reason;
    bool operator==(const Answered&) const = default;
    friend void PrintTo(const Answered& a, std::ostream* os) {
        *os << (a.ok ? "true" : "false") << "/" << static_cast<int>(a.reason);
    }
};

// The manager's realtime wrapper, counting the Disconnect calls.
class CountingWrapper : public WebSockets::WebsocketsWrapper {
public:
    void Disconnect() override {
        ++disconnectCount;
        WebsocketsWrapper::Disconnect();
    }
    int disconnectCount = 0;
};

// What a sign-in test watches: the loading indicator, the broadcast errors, the realtime
// wrapper (the manager's) and the provider connectors. Lives as long as the test.
class SignInProbe {
public:
    explicit SignInProbe(ORVELManager& manager) {
        auto wrapper = std::make_unique<CountingWrapper>();
        realtime = wrapper.get();
        manager.websocketsWrapper = std::move(wrapper);
        m_showToken = UIEvents::OnShowLoading += [this] { ++shown; };
        m_hideToken = UIEvents::OnHideLoading += [this](bool) { ++hidden; };
        m_errorToken = ErrorManager::OnServerError += [this](const FullLocalizedError& e) { broadcasts.push_back(e); };
    }
    ~SignInProbe() {
        UIEvents::OnShowLoading -= m_showToken;
        UIEvents::OnHideLoading -= m_hideToken;
        ErrorManager::OnServerError -= m_errorToken;
    }
    SignInProbe(const SignInProbe&) = delete;
    SignInProbe& operator=(const SignInProbe&) = delete;

    // Watches a hub's session-ended notice.
    void Watch(DataManager& hub) {
        hub.SessionEnded += [this] { ++sessionsEnded; };
    }
    // A callback that keeps its answers with the hub's reason at that moment.
    DataManager::LoginCallback Into(DataManager& hub, std::vector<Answered>& answers) {
        return [&hub, &answers](bool ok) { answers.push_back({ok, hub.lastLoginFailure}); };
    }

    CountingWrapper* realtime = nullptr;
    int shown = 0;
    int hidden = 0;
    int sessionsEnded = 0;
    std::vector<FullLocalizedError> broadcasts;
    SocialConnectorsStandIn facebook{"Facebook"};
    SocialConnectorsStandIn google{"Google"};
    SocialConnectorsStandIn apple{"Apple"};

private:
    engine::DelegateToken m_showToken = 0;
    engine::DelegateToken m_hideToken = 0;
    engine::DelegateToken m_errorToken = 0;
};

class SignInHubTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        if (HasFatalFailure()) return;
        probe = std::make_unique<SignInProbe>(*manager);
        checker = engine::GameObject::Create("NetworkController")->AddComponent<Quinterra::NetworkController>();
        checker->Initialize();
        checker->InjectDependencies(nullptr);
        manager->NetworkController = checker;
        SetOnline(true);
        StartHub();
        ASSERT_TRUE(UntilInitialized());
        sentAtStart = server->journal.size();
    }

    void TearDown() override {
        if (checker) engine::Object::DestroyImmediate(checker->gameObject());
        HubTest::TearDown();
        probe.reset();
    }

    void SetOnline(bool online) {
        engine::Application::SetInternetReachability(online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                            : engine::NetworkReachability::NotReachable);
        checker->ResetConnectionStatus();
    }

    DataManager::LoginCallback Into(std::vector<Answered>& answers) { return probe->Into(*hub, answers); }
    LocalDataManager& stored() { return *hub->localDataManager; }
    // The preferences as their files hold them, read by a fresh front.
    std::unique_ptr<LocalDataManager> Reread() {
        m_reread = ShippedPreferences();
        return std::make_unique<LocalDataManager>(&m_reread, nullptr);
    }
    std::size_t Sent() const { return server->journal.size() - sentAtStart; }

    std::unique_ptr<SignInProbe> probe;
    Quinterra::NetworkController* checker = nullptr;
    std::size_t sentAtStart = 0;

private:
    PreferencesData m_reread;
};

// ---- stored sign-in material

TEST_F(SignInHubTest, StoredMaterialReadsAndSavesThroughThePreferences) {
    EXPECT_FALSE(hub->IsRegisteredUser());
    hub->SetRefreshToken("refresh-1");
    EXPECT_TRUE(hub->IsRegisteredUser());
    EXPECT_EQ(hub->GetRefreshToken(), "refresh-1");

    hub->SetPendingConfirm();
    EXPECT_TRUE(hub->hasPendingConfirm());
    EXPECT_TRUE(Reread()->hasPedendingConfirm());
    hub->DeletePendingConfirm();
    EXPECT_FALSE(hub->hasPendingConfirm());
    EXPECT_FALSE(Reread()->hasPedendingConfirm());

    // An empty id deletes and saves even when asked not to save.
    hub->SetLocalPlayerId("player-9", true);
    ASSERT_EQ(Reread()->GetPlayerId(), "player-9");
    hub->SetLocalPlayerId("", false);
    EXPECT_FALSE(hub->hasPlayerId());
    EXPECT_FALSE(Reread()->hasPlayerID());
}

TEST_F(SignInHubTest, ASocialRefreshNeedsATokenAndAProvider) {
    struct Row {
        const char* access;
        const char* refresh;
        const char* provider;
        bool available;
    };
    for (const Row& row : {Row{"", "", "", false}, Row{"access", "", "", false}, Row{"", "", "Google", false},
                           Row{"access", "", "Google", true}, Row{"", "refresh", "Apple", true},
                           Row{"access", "refresh", "Facebook", true}}) {
        stored().DeleteAll(false);
        stored().SetAccessToken(row.access, false);
        stored().SetRefreshToken(row.refresh, false);
        stored().SetIdentityProvider(row.provider, false);
        EXPECT_EQ(hub->IsSocialRefreshAvailable(), row.available)
            << row.access << "/" << row.refresh << "/" << row.provider;
    }
}

TEST_F(SignInHubTest, TheEmailIsTrimmedAndLowerCased) {
    EXPECT_EQ(DataManager::NormalizedEmail("  Ana.Perez@Example.COM \t"), "ana.perez@example.com");
    EXPECT_EQ(DataManager::NormalizedEmail("   "), "");
}

// ---- sign-out

// What LogOut must leave behind, checked when UserLoggedOut is raised.
struct AtLoggedOut {
    bool storedSession = true;
    bool transportSession = true;
    int disconnects = -1;
};

TEST_F(SignInHubTest, LogOutSignsOutOfTheProvidersClearsTheStoredSessionAndEndsItEverywhere) {
    probe->facebook.Register(*hub, {.logOut = false});
    probe->google.Register(*hub);
    probe->apple.Register(*hub);
    stored().SetAccessToken("provider-access", true);
    stored().SetIdentityProvider("Google", true);
    stored().SetRefreshToken("refresh-1", true);
    stored().SetPlayerId("player-1", true);
    stored().SetWaitingVideo("{}", true);
    stored().SetPendingConfirm(true);
    stored().SetTransparentSignUp(true, true);
    stored().SetCurrentLevel(4, true);
    stored().SetStarterPackMilestone("M2", true);
    stored().SetPromoViewHasBeenSeen(true, true);
    stored().SetTutorialStep("STEP_3", true);
    auto session = std::make_shared<ServerSessionData>();
    session->playerId = "player-1";
    hub->ServerManager()->serverSessionData = session;
    hub->ServerManager()->authenticationResult.AccessToken = "identity-access";
    hub->SetServerSessionData(session);
    hub->SetMatchData(MatchBeginData{}, false);
    hub->SetWithdrawData(WithdrawData{});
    hub->userIsLogged = true;

    std::vector<std::string> order;
    AtLoggedOut at;
    hub->SessionEnded += [&] { order.push_back("SessionEnded"); };
    auto token = EventsManager::OnUserLoggedOut += [&] {
        order.push_back("UserLoggedOut");
        at.storedSession = stored().hasRefreshToken() || stored().hasPlayerID();
        at.transportSession = hub->ServerManager()->serverSessionData != nullptr;
        at.disconnects = probe->realtime->disconnectCount;
    };
    hub->LogOut();
    EventsManager::OnUserLoggedOut -= token;

    EXPECT_EQ(probe->google.CallCount("LogOut"), 1u);
    EXPECT_EQ(probe->apple.CallCount("LogOut"), 1u);
    EXPECT_EQ(probe->facebook.CallCount("LogOut"), 0u);
    EXPECT_EQ(order, (std::vector<std::string>{"SessionEnded", "UserLoggedOut"}));
    EXPECT_FALSE(at.storedSession);
    EXPECT_FALSE(at.transportSession);
    EXPECT_EQ(at.disconnects, 1);
    EXPECT_TRUE(hub->ServerManager()->authenticationResult.AccessToken.empty());
    EXPECT_EQ(hub->GetMatchData(), nullptr);
    EXPECT_EQ(hub->WithdrawData(), nullptr);
    EXPECT_FALSE(hub->userIsLogged);
    EXPECT_TRUE(hub->GetServerSessionData()->playerId.empty());

    // The nine keys are gone from the files too, and the two flags are reset there.
    std::unique_ptr<LocalDataManager> files = Reread();
    EXPECT_FALSE(files->hasPlayerID());
    EXPECT_FALSE(files->hasWaitingVideo());
    EXPECT_FALSE(files->hasRefreshToken());
    EXPECT_FALSE(files->hasPedendingConfirm());
    EXPECT_FALSE(files->hasTransparentSignUp());
    EXPECT_EQ(files->GetAccessToken(), "");
    EXPECT_EQ(files->GetIdentityProvider(), "");
    EXPECT_EQ(files->GetCurrentLevel(), -1);
    EXPECT_EQ(files->GetStarterPackMilestone(), "NONE");
    EXPECT_FALSE(files->GetPromoViewHasBeenSeen());
    EXPECT_EQ(files->GetTutorialStep(), "");
}

TEST_F(SignInHubTest, LogOutWithoutAProviderTokenLeavesTheProvidersAlone) {
    probe->google.Register(*hub);
    stored().SetIdentityProvider("Google", true);
    hub->LogOut();
    EXPECT_EQ(probe->google.CallCount("LogOut"), 0u);
    EXPECT_EQ(probe->realtime->disconnectCount, 1);
}

TEST_F(SignInHubTest, LogOutOfOneProviderKeepsThePlayerSignedIn) {
    probe->google.Register(*hub);
    probe->apple.Register(*hub);
    for (const char* provider : {"Google", "google"}) {
        stored().SetAccessToken("provider-access", true);
        stored().SetIdentityProvider("Google", true);
        stored().SetRefreshToken("refresh-1", true);
        stored().SetPlayerId("player-1", true);
        auto session = std::make_shared<ServerSessionData>();
        hub->ServerManager()->serverSessionData = session;
        hub->userIsLogged = true;
        hub->LogOut(provider);
        std::unique_ptr<LocalDataManager> files = Reread();
        EXPECT_EQ(files->GetAccessToken(), "") << provider;
        EXPECT_EQ(files->GetIdentityProvider(), "") << provider;
        EXPECT_FALSE(files->hasRefreshToken()) << provider;
        EXPECT_TRUE(files->hasPlayerID()) << provider;
        EXPECT_TRUE(hub->userIsLogged) << provider;
        EXPECT_EQ(hub->ServerManager()->serverSessionData, session) << provider;
    }
    // Only the exact name reaches a connector.
    EXPECT_EQ(probe->google.CallCount("LogOut"), 1u);
    EXPECT_EQ(probe->apple.CallCount("LogOut"), 0u);
    EXPECT_EQ(probe->realtime->disconnectCount, 0);
}

// ---- offline

TEST_F(SignInHubTest, OfflineSignInsAnswerFalseAtOnceAndTouchNothing) {
    struct Row {
        const char* name;
        std::function<void(DataManager&, DataManager::LoginCallback)> start;
        std::size_t released;
    };
    const std::vector<Row> rows = {
        {"Login", [](DataManager& h, auto cb) { h.Login("ana@example.com", "secret-1", cb); }, 1},
        {"LoginAuto", [](DataManager& h, auto cb) { h.LoginAuto(cb); }, 0},
        {"SimpleLoginAndRegister",
         [](DataManager& h, auto cb) { h.SimpleLoginAndRegister("Ana", 2, std::nullopt, "es", cb); }, 0},
        {"TransparentSignUp", [](DataManager& h, auto cb) { h.TransparentSignUp(cb); }, 0},
    };
    SetOnline(false);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        stored().SetRefreshToken("refresh-1", true);
        stored().SetPlayerId("player-1", true);
        stored().SetWaitingVideo("{}", true);
        hub->GetPlayerData().nickname = "Held";
        probe->broadcasts.clear();
        std::vector<Answered> answers;
        row.start(*hub, Into(answers));
        EXPECT_EQ(answers, (std::vector<Answered>{{false, LoginFailure::OFFLINE}}));
        runtime.RunFrames(3);
        EXPECT_EQ(answers.size(), 1u);
        EXPECT_EQ(Sent(), 0u);
        std::unique_ptr<LocalDataManager> files = Reread();
        EXPECT_EQ(files->GetRefreshToken(), "refresh-1");
        EXPECT_EQ(files->GetPlayerId(), "player-1");
        EXPECT_TRUE(files->hasWaitingVideo());
        EXPECT_EQ(hub->GetPlayerData().nickname, "Held");
        ASSERT_EQ(probe->broadcasts.size(), row.released);
        if (row.released) {
            EXPECT_EQ(probe->broadcasts[0].ExtraInfo, "no_network_connection");
        }
    }
    EXPECT_EQ(probe->shown, 0);
    EXPECT_EQ(probe->hidden, 0);
}

TEST_F(SignInHubTest, AnEmptyFieldAnswersFalseBeforeAnythingIsCleared) {
    for (auto [email, pass] : {std::pair{"", "secret-1"}, std::pair{"  ", "secret-1"}, std::pair{"a@b.co", ""}}) {
        hub->GetPlayerData().nickname = "Held";
        stored().SetWaitingVideo("{}", true);
        std::vector<Answered> answers;
        hub->Login(email, pass, Into(answers));
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_FALSE(answers[0].ok);
        EXPECT_EQ(hub->GetPlayerData().nickname, "Held");
        EXPECT_TRUE(stored().hasWaitingVideo());
    }
    EXPECT_EQ(Sent(), 0u);
}

// ---- provider sign-ins that end before the server

TEST_F(SignInHubTest, AProviderSignInThatEndsBeforeTheServerAnswersFalseAndHidesItsShow) {
    struct Row {
        const char* name;
        std::function<void()> arrange;
        bool refresh;
        const char* provider;
        const char* warning;
    };
    const std::vector<Row> rows = {
        {"lower-case name", [this] { probe->google.Register(*hub); }, false, "google", "google"},
        {"unregistered connector", [this] { probe->google.Register(*hub); }, false, "Apple",
         "Apple is not connected correctly with orVel API"},
        {"connector failure",
         [this] {
             probe->google.Register(*hub);
             probe->google.Script("SignIn", Reply::Outcome("cancelled").AfterFrames(2));
         },
         false, "Google", nullptr},
        {"no refresh possible", [this] { probe->google.Register(*hub); }, true, "Google", nullptr},
        {"lower-case refresh",
         [this] {
             probe->facebook.Register(*hub);
             stored().SetRefreshToken("refresh-1", false);
             stored().SetIdentityProvider("Facebook", false);
         },
         true, "facebook", "facebook"},
        {"refresh connector failure",
         [this] {
             probe->apple.Register(*hub);
             stored().SetAccessToken("provider-access", false);
             stored().SetIdentityProvider("Apple", false);
         },
         true, "", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        stored().DeleteAll(false);
        probe->shown = probe->hidden = 0;
        row.arrange();
        std::vector<Answered> answers;
        if (row.refresh)
            hub->SocialSDKRefreshLogin(Into(answers), row.provider);
        else
            hub->SocialSDKLogin(Into(answers), row.provider);
        runtime.RunFrames(4);
        EXPECT_EQ(answers.size(), 1u);
        if (!answers.empty()) {
            EXPECT_FALSE(answers[0].ok);
        }
        EXPECT_EQ(probe->shown, 1);
        EXPECT_EQ(probe->hidden, 1);
        if (row.warning) {
            EXPECT_GE(LogCount(row.warning), 1u);
        }
        EXPECT_EQ(Sent(), 0u);
    }
    // The stored provider was the one asked.
    EXPECT_EQ(probe->apple.CallCount("Refresh"), 1u);
    EXPECT_EQ(probe->facebook.CallCount("Refresh"), 0u);
}

TEST_F(SignInHubTest, SocialMediaSignInWarnsOfMissingConnectorsAndPrefersTheRefresh) {
    probe->google.Register(*hub);
    std::vector<Answered> answers;
    hub->SocialMediaSDKLogin(Into(answers), "Google");
    runtime.RunFrames(3);
    EXPECT_EQ(LogCount("Google is not connected correctly with orVel API"), 1u);
    EXPECT_EQ(probe->google.CallCount("SignIn"), 1u);
    EXPECT_EQ(probe->google.CallCount("Refresh"), 0u);

    stored().SetRefreshToken("refresh-1", false);
    stored().SetIdentityProvider("Google", false);
    hub->SocialMediaSDKLogin(Into(answers), "Google");
    runtime.RunFrames(3);
    EXPECT_EQ(probe->google.CallCount("Refresh"), 1u);
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_EQ(probe->shown, probe->hidden);
}

// ---- one pending sign-in

TEST_F(SignInHubTest, ANewSignInAnswersThePendingOneAtOnceAndItsLateProviderAnswerReachesNobody) {
    probe->google.Register(*hub);
    probe->apple.Register(*hub);
    probe->google.Script("SignIn", Reply::Ok().AfterFrames(3));
    probe->apple.Script("SignIn", Reply::Outcome("cancelled").AfterFrames(6));
    std::vector<Answered> first;
    std::vector<Answered> second;
    hub->SocialSDKLogin(Into(first), "Google");
    runtime.RunFrames(1);
    hub->SocialSDKLogin(Into(second), "Apple");
    EXPECT_EQ(first, (std::vector<Answered>{{false, LoginFailure::REPLACED}}));
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(probe->hidden, 1);

    // Google's late success sends nothing and leaves the Apple attempt pending.
    runtime.RunFrames(4);
    EXPECT_EQ(Sent(), 0u);
    EXPECT_TRUE(second.empty());
    runtime.RunFrames(4);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_FALSE(second[0].ok);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(probe->shown, 2);
    EXPECT_EQ(probe->hidden, 2);
}

TEST_F(SignInHubTest, AConnectorAnsweringTwiceIsHeardOnce) {
    probe->google.Register(*hub);
    probe->google.Script("SignIn", Reply::Outcome("twice"));
    std::vector<Answered> answers;
    hub->SocialSDKLogin(Into(answers), "Google");
    runtime.RunFrames(3);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(probe->shown, probe->hidden);
}


// ---- against the sandbox

class SandboxSignInTest : public SandboxHubTest {
protected:
    void SetUp() override {
        SandboxHubTest::SetUp();
        if (HasFatalFailure()) return;
        probe = std::make_unique<SignInProbe>(*manager);
        Start();
    }
    void TearDown() override {
        SandboxHubTest::TearDown();
        probe.reset();
    }

    // A hub over the same data folder, as after a restart.
    void Start() {
        StartHub();
        ASSERT_TRUE(UntilInitialized());
        probe->Watch(*hub);
    }

    // The sandbox knows `s` and answers the initial data for its player.
    void Know(const TestSession& s) {
        sandbox.Sessions().Add({s.accessKeyId, s.secretKey, s.sessionToken, s.playerId});
        ReplyGate(sandbox, s.playerId);
    }
    bool Until(const std::vector<Answered>& answers, std::size_t count = 1, double seconds = 30) {
        return runtime.RunUntil([&] { return answers.size() >= count; }, seconds);
    }
    std::vector<sandbox::JournalEntry> To(std::string_view pathEnd) {
        std::vector<sandbox::JournalEntry> found;
        for (auto& entry : sandbox.Journal().Snapshot(sandbox::HostKind::Api))
            if (entry.path.ends_with(pathEnd)) found.push_back(std::move(entry));
        return found;
    }
    DataManager::LoginCallback Into(std::vector<Answered>& answers) { return probe->Into(*hub, answers); }
    LocalDataManager& stored() { return *hub->localDataManager; }
    std::string TransportKey() const {
        const auto& session = hub->ServerManager()->serverSessionData;
        return session && session->Credentials ? session->Credentials->AccessKeyId : std::string();
    }

    std::unique_ptr<SignInProbe> probe;
};

TEST_F(SandboxSignInTest, AnEmailSignInSendsTheNormalisedEmailAndHoldsOneSession) {
    const TestSession s;
    Know(s);
    sandbox.Reply("POST", "auth/quinterra/sign-in", SignInReplyJson(s), 200, sandbox::Signing::Unsigned);
    std::vector<Answered> answers;
    hub->Login("  Ana.Perez@Example.COM ", "secret-1", Into(answers));
    ASSERT_TRUE(Until(answers));
    runtime.RunFrames(3);
    EXPECT_EQ(answers, (std::vector<Answered>{{true, LoginFailure::NONE}}));
    auto signIn = To("auth/quinterra/sign-in");
    ASSERT_EQ(signIn.size(), 1u);
    EXPECT_EQ(signIn[0].body, R"({"username":"ana.perez@example.com","password":"secret-1"})");
    EXPECT_EQ(hub->GetServerSessionData(), hub->ServerManager()->serverSessionData);
    EXPECT_EQ(TransportKey(), s.accessKeyId);
    EXPECT_EQ(hub->GetRefreshToken(), "refresh-token-1");
    EXPECT_TRUE(hub->userIsLogged);
    EXPECT_EQ(probe->sessionsEnded, 0);
    EXPECT_GE(probe->shown, 1);
    EXPECT_EQ(probe->shown, probe->hidden);
}

TEST_F(SandboxSignInTest, AFailedSignInThatReachedTheServerEndsTheSessionEverywhere) {
    struct Row {
        const char* name;
        const char* method;
        const char* path;
        sandbox::Fault fault;
        LoginFailure reason;
    };
    const std::vector<Row> rows = {
        {"refused", "POST", "auth/quinterra/sign-in", sandbox::Fault::Status(400, R"({"code":"NotAuthorizedException"})"),
         LoginFailure::REFUSED},
        {"payouts 500", "GET", "player/payouts/", sandbox::Fault::Status(500), LoginFailure::NO_REPLY},
        {"dropped", "POST", "auth/quinterra/sign-in", sandbox::Fault::Drop(), LoginFailure::NO_REPLY},
    };
    const TestSession s;
    Know(s);
    sandbox.Reply("POST", "auth/quinterra/sign-in", SignInReplyJson(s), 200, sandbox::Signing::Unsigned);
    int ended = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SignIn();  // a session the failed sign-in must not leave behind
        sandbox.SetFault(sandbox::HostKind::Api, row.method, row.path, row.fault);
        const int disconnects = probe->realtime->disconnectCount;
        probe->shown = probe->hidden = 0;
        std::vector<Answered> answers;
        hub->Login("ana@example.com", "secret-1", Into(answers));
        ASSERT_TRUE(Until(answers));
        runtime.RunFrames(3);
        EXPECT_EQ(answers, (std::vector<Answered>{{false, row.reason}}));
        EXPECT_EQ(probe->sessionsEnded, ++ended);
        EXPECT_EQ(hub->ServerManager()->serverSessionData, nullptr);
        EXPECT_EQ(probe->realtime->disconnectCount, disconnects + 1);
        EXPECT_FALSE(hub->userIsLogged);
        EXPECT_EQ(probe->shown, probe->hidden);
        sandbox.ClearFaults();
    }
}

TEST_F(SandboxSignInTest, ASignOutDuringASignInEndsItAndItsLateRepliesBringNoSessionBack) {
    const TestSession s;
    Know(s);
    sandbox.Reply("POST", "auth/quinterra/sign-in", SignInReplyJson(s), 200, sandbox::Signing::Unsigned);
    // The credentials are accepted; the payout part of the initial data is still on its way.
    sandbox.SetFault(sandbox::HostKind::Api, "GET", "player/payouts/",
                     sandbox::Fault::Delay(std::chrono::milliseconds(400)));
    int logged = 0;
    auto token = EventsManager::OnUserLogged += [&] { ++logged; };

    std::vector<Answered> answers;
    hub->Login("ana@example.com", "secret-1", Into(answers));
    ASSERT_TRUE(runtime.RunUntil([&] { return !To("player/payouts/").empty(); }, 10));
    hub->LogOut();
    EXPECT_EQ(answers, (std::vector<Answered>{{false, LoginFailure::REPLACED}}));

    // The gate's reads still hide their own shows as their replies come.
    ASSERT_TRUE(runtime.RunUntil([&] {
        auto payouts = To("player/payouts/");
        return !payouts.empty() && payouts[0].status != 0;
    }, 10));
    runtime.RunFrames(5);
    EventsManager::OnUserLogged -= token;
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(logged, 0);
    EXPECT_FALSE(hub->userIsLogged);
    EXPECT_EQ(hub->ServerManager()->serverSessionData, nullptr);
    EXPECT_EQ(probe->shown, probe->hidden);
}

TEST_F(SandboxSignInTest, ANewSignInAnswersThePendingOneAndItsLateReplyStoresNothing) {
    const TestSession first;
    const TestSession second = SecondSession();
    Know(first);
    Know(second);
    sandbox.Reply("POST", "auth/quinterra/sign-in", SignInReplyJson(first), 200, sandbox::Signing::Unsigned);
    sandbox.Reply("POST", "auth/quinterra/refresh", SignInReplyJson(second), 200, sandbox::Signing::Unsigned);
    sandbox.SetFault(sandbox::HostKind::Api, "POST", "auth/quinterra/sign-in",
                     sandbox::Fault::Delay(std::chrono::milliseconds(400)));
    stored().SetRefreshToken("refresh-token-0", true);

    std::vector<Answered> byEmail;
    std::vector<Answered> byToken;
    hub->Login("ana@example.com", "secret-1", Into(byEmail));
    runtime.RunFrames(2);
    hub->LoginAuto(Into(byToken));
    EXPECT_EQ(byEmail, (std::vector<Answered>{{false, LoginFailure::REPLACED}}));
    ASSERT_TRUE(Until(byToken));
    EXPECT_EQ(byToken, (std::vector<Answered>{{true, LoginFailure::NONE}}));
    // The e-mail sign-in's late reply arrives and changes nothing.
    ASSERT_TRUE(runtime.RunUntil([&] {
        auto signIn = To("auth/quinterra/sign-in");
        return !signIn.empty() && signIn[0].status != 0;
    }, 10));
    runtime.RunFrames(5);
    EXPECT_EQ(byEmail.size(), 1u);
    EXPECT_EQ(TransportKey(), second.accessKeyId);
    EXPECT_TRUE(hub->userIsLogged);
    EXPECT_EQ(probe->sessionsEnded, 0);
    EXPECT_EQ(probe->shown, probe->hidden);
}

TEST_F(SandboxSignInTest, LoginAutoAfterARestartTakesTheRouteOfWhatIsStored) {
    const TestSession s;
    Know(s);
    const std::string token = R"(tok"en\1)";
    sandbox.Reply("POST", "auth/quinterra/refresh", SignInReplyJson(s), 200, sandbox::Signing::Unsigned);
    sandbox.Reply("POST", "auth/quinterra/refresh-fed", FederatedReplyJson(s, "Google", "fed-refresh"), 200,
                  sandbox::Signing::Unsigned);
    sandbox.Reply("GET", "auth/quinterra/credentials", QuickReplyJson(s), 200, sandbox::Signing::Unsigned);
    struct Row {
        const char* route;
        std::function<void(LocalDataManager&)> store;
    };
    const std::vector<Row> rows = {
        {"refresh", [&](LocalDataManager& l) { l.SetRefreshToken(token, true); }},
        {"provider",
         [](LocalDataManager& l) {
             l.SetAccessToken("google-access-0", true);
             l.SetIdentityProvider("Google", true);
             l.SetPlayerId("player-0001", true);
         }},
        {"stored id", [](LocalDataManager& l) { l.SetPlayerId("player-0001", true); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.route);
        stored().DeleteAll(true);
        row.store(stored());
        Start();
        probe->google.Register(*hub);
        probe->google.Script("Refresh", services::Reply::Ok());
        probe->google.result._accessToken = "google-access-1";
        sandbox.Journal().Clear();
        std::vector<Answered> answers;
        hub->LoginAuto(Into(answers));
        ASSERT_TRUE(Until(answers));
        EXPECT_EQ(answers, (std::vector<Answered>{{true, LoginFailure::NONE}}));
        const std::string route = row.route;
        auto refresh = To("/auth/quinterra/refresh");
        auto federated = To("/auth/quinterra/refresh-fed");
        auto credentials = To("/auth/quinterra/credentials");
        EXPECT_EQ(refresh.size(), route == "refresh" ? 1u : 0u);
        EXPECT_EQ(federated.size(), route == "provider" ? 1u : 0u);
        EXPECT_EQ(credentials.size(), route == "stored id" ? 1u : 0u);
        if (!refresh.empty()) {
            auto body = engine::ParseJson(refresh[0].body);
            ASSERT_TRUE(body);
            EXPECT_EQ((*body)["refreshToken"], token);
        }
        if (!credentials.empty()) {
            EXPECT_EQ(sandbox::FindHeader(credentials[0].headers, "X-Zun-Identity-Id").value_or(""), "player-0001");
        }
        EXPECT_EQ(probe->shown, probe->hidden);
    }
    EXPECT_EQ(probe->google.CallCount("Refresh"), 1u);
}

TEST_F(SandboxSignInTest, FederatedSignInsWithTheStandInConnectors) {
    // The sandbox's account is bound to Google, whose sign-ins issue no refresh token.
    sandbox::Accounts& accounts = sandbox.Accounts();
    ASSERT_FALSE(accounts.AddEmailAccount({.email = "ana@example.com", .password = "secret-1", .identityProvider = "Google"})
                     .empty());
    accounts.AddProviderToken({.provider = "Apple", .token = "apple-access", .email = "ana@example.com"});
    accounts.AddProviderToken(
        {.provider = "Google", .token = "google-access", .email = "ana@example.com", .issueRefreshToken = false});
    probe->google.Register(*hub);
    probe->apple.Register(*hub);
    probe->google.result._accessToken = "google-access";
    probe->apple.result._accessToken = "apple-access";

    // An Apple try on it.
    probe->apple.Script("SignIn", services::Reply::Ok());
    std::vector<Answered> answers;
    hub->SocialSDKLogin(Into(answers), "Apple");
    ASSERT_TRUE(Until(answers));
    EXPECT_EQ(answers, (std::vector<Answered>{{false, LoginFailure::REFUSED}}));
    EXPECT_EQ(probe->apple.CallCount("LogOut"), 1u);
    EXPECT_EQ(probe->sessionsEnded, 1);
    ASSERT_FALSE(probe->broadcasts.empty());
    EXPECT_EQ(probe->broadcasts.back().ExtraInfo, "Trying loging in multiple platforms");
    EXPECT_EQ(probe->shown, 1);
    EXPECT_EQ(probe->hidden, 1);

    // Google's own sign-in.
    probe->google.Script("SignIn", services::Reply::Ok());
    hub->SocialSDKLogin(Into(answers), "Google");
    ASSERT_TRUE(Until(answers, 2));
    EXPECT_EQ(answers[1], (Answered{true, LoginFailure::NONE}));
    EXPECT_EQ(stored().GetAccessToken(), "google-access");
    EXPECT_EQ(stored().GetIdentityProvider(), "Google");
    // The provider's token stands in for the refresh token the reply lacks.
    EXPECT_EQ(stored().GetRefreshToken(), "google-access");
    EXPECT_TRUE(hub->IsSocialRefreshAvailable());
    EXPECT_EQ(probe->shown, probe->hidden);

    // A refresh whose reply is lost keeps the provider's tokens and signs nobody out.
    sandbox.SetFault(sandbox::HostKind::Api, "POST", "auth/quinterra/refresh-fed", sandbox::Fault::Drop());
    probe->google.Script("Refresh", services::Reply::Ok());
    hub->SocialSDKRefreshLogin(Into(answers), "");
    ASSERT_TRUE(Until(answers, 3));
    EXPECT_EQ(answers[2], (Answered{false, LoginFailure::NO_REPLY}));
    EXPECT_EQ(stored().GetAccessToken(), "google-access");
    EXPECT_EQ(stored().GetRefreshToken(), "google-access");
    EXPECT_EQ(stored().GetIdentityProvider(), "Google");
    EXPECT_EQ(probe->google.CallCount("LogOut"), 0u);
    EXPECT_EQ(probe->shown, probe->hidden);
}

TEST_F(SandboxSignInTest, RegistrationAndNicknameRequestsReachTheServerAsTheHubShapesThem) {
    int registered = 0;
    auto token = EventsManager::OnUserRegistered += [&] { ++registered; };
    hub->Register("Ana", "  Ana.Perez@Example.COM ", "secret-1", "", "", "", "05/31/2000 00:00:00", false);
    ASSERT_TRUE(runtime.RunUntil([&] { return registered > 0; }, 30));
    EventsManager::OnUserRegistered -= token;
    auto signUp = To("auth/quinterra/sign-up");
    ASSERT_EQ(signUp.size(), 1u);
    auto body = engine::ParseJson(signUp[0].body);
    ASSERT_TRUE(body);
    EXPECT_EQ((*body)["email"], "ana.perez@example.com");
    EXPECT_TRUE(sandbox.Accounts().FindByEmail("ana.perez@example.com"));

    // A proposed nickname, then a check of a chosen one; each answers once.
    std::vector<std::pair<bool, std::string>> nicks;
    hub->GetRandomName([&](bool ok, const std::string& text) { nicks.emplace_back(ok, text); }, true, "");
    hub->CheckNickName("a&b c", [&](bool ok, const std::string& text) { nicks.emplace_back(ok, text); });
    ASSERT_TRUE(runtime.RunUntil([&] { return nicks.size() == 2; }, 30));
    auto checks = To("player/nickname/check");
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_EQ(checks[0].query.rfind("autoalias=%20True", 0), 0u) << checks[0].query;
    EXPECT_EQ(checks[1].query.rfind("nickname=a%26b%20c", 0), 0u) << checks[1].query;
    EXPECT_EQ(probe->shown, probe->hidden);
}

// The renewal's provider refresh runs while a player's sign-in is pending: it keeps to its own
// completion, and the sign-in is answered by its own run.
TEST_F(SandboxSignInTest, ASocialRenewalDuringAPendingSignInLeavesThatSignInToItsOwnRun) {
    const TestSession s;
    const TestSession fresh = SecondSession();
    Know(s);
    Know(fresh);
    sandbox.Reply("POST", "auth/quinterra/sign-in", SignInReplyJson(s), 200, sandbox::Signing::Unsigned);
    sandbox.Reply("POST", "auth/quinterra/refresh-fed", FederatedReplyJson(fresh, "Google", "fed-refresh"), 200,
                  sandbox::Signing::Unsigned);
    sandbox.SetFault(sandbox::HostKind::Api, "POST", "auth/quinterra/sign-in",
                     sandbox::Fault::Delay(std::chrono::milliseconds(400)));
    SignIn();
    stored().SetAccessToken("google-access", true);
    stored().SetIdentityProvider("Google", true);
    stored().SetRefreshToken("fed-refresh-0", true);
    probe->google.Register(*hub);
    probe->google.Script("Refresh", services::Reply::Ok().AfterFrames(1));
    probe->google.result._accessToken = "google-access";

    std::vector<Answered> answers;
    hub->Login("ana@example.com", "secret-1", Into(answers));
    // Due within the provider's window: the next signed call renews through the provider.
    hub->UpdateLoggedExpires(60);
    bool payouts = false;
    hub->GetWithdrawInfo([&](bool, const std::string&) { payouts = true; }, "probe");
    ASSERT_TRUE(runtime.RunUntil([&] { return payouts && !answers.empty(); }, 30));
    runtime.RunFrames(5);
    EXPECT_EQ(probe->google.CallCount("Refresh"), 1u);
    EXPECT_EQ(To("auth/quinterra/refresh-fed").size(), 1u);
    EXPECT_EQ(answers, (std::vector<Answered>{{true, LoginFailure::NONE}}));
    EXPECT_EQ(probe->sessionsEnded, 0);
    EXPECT_EQ(probe->shown, probe->hidden);
}

TEST_F(SandboxSignInTest, AQuickAccountStartsFromAnEmptyStoreAndSignsIn) {
    stored().SetRefreshToken("refresh-old", true);
    stored().SetAccessToken("provider-old", true);
    stored().SetIdentityProvider("Google", true);
    std::vector<Answered> answers;
    hub->SimpleLoginAndRegister("QuickAna", 3, std::nullopt, "es", Into(answers));
    // The old account's material is gone before anything is sent.
    EXPECT_FALSE(stored().hasRefreshToken());
    EXPECT_EQ(stored().GetIdentityProvider(), "");
    ASSERT_TRUE(Until(answers));
    EXPECT_EQ(answers, (std::vector<Answered>{{true, LoginFailure::NONE}}));
    ASSERT_EQ(To("auth/quinterra/id").size(), 1u);
    EXPECT_TRUE(hub->userIsLogged);
    EXPECT_EQ(probe->shown, probe->hidden);
}

}  // namespace
}  // namespace orvel::testing
