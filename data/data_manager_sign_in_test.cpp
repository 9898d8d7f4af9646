// The data hub's sign-in, sign-out and stored sign-in material, on the scripted transport with a
// connectivity checker, a recording realtime channel and stand-in provider connectors.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/testing/hub_fixture.h"
#include "backend/realtime/testing/recording_channel.h"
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
};

class SignInHubTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        if (HasFatalFailure()) return;
        auto channel = std::make_unique<RecordingChannel>();
        realtime = channel.get();
        manager->websocketsWrapper = std::make_unique<WebSockets::WebsocketsWrapper>(std::move(channel));
        checker = engine::GameObject::Create("NetworkController")->AddComponent<Quinterra::NetworkController>();
        checker->Initialize();
        checker->InjectDependencies(nullptr);
        manager->NetworkController = checker;
        SetOnline(true);
        m_showToken = UIEvents::OnShowLoading += [this] { ++shown; };
        m_hideToken = UIEvents::OnHideLoading += [this](bool) { ++hidden; };
        m_errorToken = ErrorManager::OnServerError += [this](const FullLocalizedError& e) { broadcasts.push_back(e); };
        StartHub();
        ASSERT_TRUE(UntilInitialized());
        sentAtStart = server->journal.size();
    }

    void TearDown() override {
        UIEvents::OnShowLoading -= m_showToken;
        UIEvents::OnHideLoading -= m_hideToken;
        ErrorManager::OnServerError -= m_errorToken;
        if (checker) engine::Object::DestroyImmediate(checker->gameObject());
        HubTest::TearDown();
    }

    void SetOnline(bool online) {
        engine::Application::SetInternetReachability(online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                            : engine::NetworkReachability::NotReachable);
        checker->ResetConnectionStatus();
    }

    // A callback that keeps its answers with the hub's reason at that moment.
    DataManager::LoginCallback Into(std::vector<Answered>& answers) {
        return [this, &answers](bool ok) { answers.push_back({ok, hub->lastLoginFailure}); };
    }

    LocalDataManager& stored() { return *hub->localDataManager; }
    // The preferences as their files hold them, read by a fresh front.
    std::unique_ptr<LocalDataManager> Reread() {
        m_reread = ShippedPreferences();
        return std::make_unique<LocalDataManager>(&m_reread, nullptr);
    }
    std::size_t Sent() const { return server->journal.size() - sentAtStart; }

    RecordingChannel* realtime = nullptr;
    Quinterra::NetworkController* checker = nullptr;
    int shown = 0;
    int hidden = 0;
    std::vector<FullLocalizedError> broadcasts;
    std::size_t sentAtStart = 0;
    SocialConnectorsStandIn facebook{"Facebook"};
    SocialConnectorsStandIn google{"Google"};
    SocialConnectorsStandIn apple{"Apple"};

private:
    engine::DelegateToken m_showToken = 0;
    engine::DelegateToken m_hideToken = 0;
    engine::DelegateToken m_errorToken = 0;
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
    facebook.Register(*hub, {.logOut = false});
    google.Register(*hub);
    apple.Register(*hub);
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
        at.disconnects = realtime->disconnectCount;
    };
    hub->LogOut();
    EventsManager::OnUserLoggedOut -= token;

    EXPECT_EQ(google.CallCount("LogOut"), 1u);
    EXPECT_EQ(apple.CallCount("LogOut"), 1u);
    EXPECT_EQ(facebook.CallCount("LogOut"), 0u);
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
    google.Register(*hub);
    stored().SetIdentityProvider("Google", true);
    hub->LogOut();
    EXPECT_EQ(google.CallCount("LogOut"), 0u);
    EXPECT_EQ(realtime->disconnectCount, 1);
}

TEST_F(SignInHubTest, LogOutOfOneProviderKeepsThePlayerSignedIn) {
    google.Register(*hub);
    apple.Register(*hub);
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
    EXPECT_EQ(google.CallCount("LogOut"), 1u);
    EXPECT_EQ(apple.CallCount("LogOut"), 0u);
    EXPECT_EQ(realtime->disconnectCount, 0);
}

// ---- offline

TEST_F(SignInHubTest, OfflineSignInsAnswerFalseAtOnceAndTouchNothing) {
    struct Row {
        const char* name;
        std::function<void(DataManager&, DataManager::LoginCallback)> start;
        std::size_t broadcasts;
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
        broadcasts.clear();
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
        ASSERT_EQ(broadcasts.size(), row.broadcasts);
        if (row.broadcasts) EXPECT_EQ(broadcasts[0].ExtraInfo, "no_network_connection");
    }
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(hidden, 0);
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
        {"lower-case name", [this] { google.Register(*hub); }, false, "google", "google"},
        {"unregistered connector", [this] { google.Register(*hub); }, false, "Apple",
         "Apple is not connected correctly with orVel API"},
        {"connector failure",
         [this] {
             google.Register(*hub);
             google.Script("SignIn", Reply::Outcome("cancelled").AfterFrames(2));
         },
         false, "Google", nullptr},
        {"no refresh possible", [this] { google.Register(*hub); }, true, "Google", nullptr},
        {"lower-case refresh",
         [this] {
             facebook.Register(*hub);
             stored().SetRefreshToken("refresh-1", false);
             stored().SetIdentityProvider("Facebook", false);
         },
         true, "facebook", "facebook"},
        {"refresh connector failure",
         [this] {
             apple.Register(*hub);
             stored().SetAccessToken("provider-access", false);
             stored().SetIdentityProvider("Apple", false);
         },
         true, "", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        stored().DeleteAll(false);
        shown = hidden = 0;
        row.arrange();
        std::vector<Answered> answers;
        if (row.refresh)
            hub->SocialSDKRefreshLogin(Into(answers), row.provider);
        else
            hub->SocialSDKLogin(Into(answers), row.provider);
        runtime.RunFrames(4);
        EXPECT_EQ(answers.size(), 1u);
        if (!answers.empty()) EXPECT_FALSE(answers[0].ok);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(hidden, 1);
        if (row.warning) EXPECT_GE(LogCount(row.warning), 1u);
        EXPECT_EQ(Sent(), 0u);
    }
    // The stored provider was the one asked.
    EXPECT_EQ(apple.CallCount("Refresh"), 1u);
    EXPECT_EQ(facebook.CallCount("Refresh"), 0u);
}

TEST_F(SignInHubTest, SocialMediaSignInWarnsOfMissingConnectorsAndPrefersTheRefresh) {
    google.Register(*hub);
    std::vector<Answered> answers;
    hub->SocialMediaSDKLogin(Into(answers), "Google");
    runtime.RunFrames(3);
    EXPECT_EQ(LogCount("Google is not connected correctly with orVel API"), 1u);
    EXPECT_EQ(google.CallCount("SignIn"), 1u);
    EXPECT_EQ(google.CallCount("Refresh"), 0u);

    stored().SetRefreshToken("refresh-1", false);
    stored().SetIdentityProvider("Google", false);
    hub->SocialMediaSDKLogin(Into(answers), "Google");
    runtime.RunFrames(3);
    EXPECT_EQ(google.CallCount("Refresh"), 1u);
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_EQ(shown, hidden);
}

// ---- one pending sign-in

TEST_F(SignInHubTest, ANewSignInAnswersThePendingOneAtOnceAndItsLateProviderAnswerReachesNobody) {
    google.Register(*hub);
    apple.Register(*hub);
    google.Script("SignIn", Reply::Ok().AfterFrames(3));
    apple.Script("SignIn", Reply::Outcome("cancelled").AfterFrames(6));
    std::vector<Answered> first;
    std::vector<Answered> second;
    hub->SocialSDKLogin(Into(first), "Google");
    runtime.RunFrames(1);
    hub->SocialSDKLogin(Into(second), "Apple");
    EXPECT_EQ(first, (std::vector<Answered>{{false, LoginFailure::REPLACED}}));
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(hidden, 1);

    // Google's late success sends nothing and leaves the Apple attempt pending.
    runtime.RunFrames(4);
    EXPECT_EQ(Sent(), 0u);
    EXPECT_TRUE(second.empty());
    runtime.RunFrames(4);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_FALSE(second[0].ok);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(hidden, 2);
}

TEST_F(SignInHubTest, AConnectorAnsweringTwiceIsHeardOnce) {
    google.Register(*hub);
    google.Script("SignIn", Reply::Outcome("twice"));
    std::vector<Answered> answers;
    hub->SocialSDKLogin(Into(answers), "Google");
    runtime.RunFrames(3);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(shown, hidden);
}

}  // namespace
}  // namespace orvel::testing
