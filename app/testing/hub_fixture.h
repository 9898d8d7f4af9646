#pragma once
// The fourth and fifth rungs of the test fixtures.
//
// HubTest: ManagerTest with a fresh data folder (the storage cipher's test values), the shipped
// settings, preference and storage tables, and the data hub made the way the manager's start-up
// makes it (held by the manager before its Init), on the scripted transport: a test scripts the
// replies it needs (`server.Answer("GET", "player/videos", record)`); the content host answers
// that it holds no configuration, a frame later.
//
// SandboxHubTest: HubTest on a started sandbox, its hosts in every environment's settings and
// its date check on the engine clock, a connectivity checker on the manager, the hub on the real transport; SignIn gives the sandbox
// and the hub one session and the hub a seeded player, balance and wallet. The sandbox holds
// the session (its requests are signed and checked); it keeps no player, balance or wallet of
// its own yet, so those are the hub's records only.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/hub_parts.h"
#include "app/testing/manager_fixture.h"
#include "backend/realtime/websockets_wrapper.h"
#include "backend/server_data_manager.h"
#include "backend/testing/scripted_transport.h"
#include "backend/testing/test_session.h"
#include "core/app_settings.h"
#include "data/data_manager.h"
#include "data/network_controller.h"
#include "data/player_records.h"
#include "data/bank_records.h"
#include "data/preferences_data.h"
#include "data/storage_manager.h"
#include "data/storage_utilities.h"
#include "data/testing/shipped_tables.h"
#include "data/testing/storage_fixture.h"
#include "platform/crypto/bytes.h"
#include "platform/engine/application.h"
#include "platform/engine/debug.h"
#include "platform/engine/system_info.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/net/tls.h"
#include "sandbox/sandbox.h"

namespace Quinterra {}

namespace orvel::testing {
using namespace ::Quinterra;

class HubTest : public ManagerTest {
protected:
    static constexpr const char* kGameId = "zb21";

    void SetUp() override {
        ManagerTest::SetUp();
        ASSERT_FALSE(m_dir.path().empty());
        m_folder = m_dir.path();
        engine::Application::SetPersistentDataPath(m_folder.string());
        std::string error;
        ASSERT_TRUE(StorageUtilities::Configure(*crypto::FromHex(kTestKeyHex), *crypto::FromHex(kTestKeydHex),
                                                *crypto::FromHex(kTestIvHex), error))
            << error;
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        engine::SystemInfo::SetDeviceUniqueIdentifier("device-0001");
        ASSERT_TRUE(AppSettings::Shared().Load(
            {AppSettings::DefaultFile(), {}, [](const std::string&) { return std::nullopt; }}, error))
            << error;
        engine::Debug::SetConsole(false);

        manager->Settings().GetValue().GameID = kGameId;
        if (!manager->websocketsWrapper) manager->websocketsWrapper = std::make_unique<WebSockets::WebsocketsWrapper>();
        preferences = ShippedPreferences();
        blocks = ShippedBlocks();
    }

    void TearDown() override {
        // The manager ends the hub's routines, then the hub with it.
        manager.Destroy();
        ManagerTest::TearDown();
    }

    // Makes the hub as the manager's start-up does, over the fixture's tables, and runs Init.
    DataManager& StartHub() {
        manager->dataManager = std::make_unique<DataManager>(manager.get());
        hub = manager->dataManager.get();
        hub->SetParts(std::make_shared<App::AppHubParts>());
        hub->Init(&preferences, &blocks, MakeTransport());
        return *hub;
    }
    // Passes engine time in quarter-second frames until the hub is initialised; false after
    // `seconds`.
    bool UntilInitialized(double seconds = 30) {
        const double frame = runtime.frameSeconds();
        runtime.SetFrameSeconds(0.25);
        const bool done = runtime.RunUntil([&] { return hub && hub->IsInitialized(); }, seconds);
        runtime.SetFrameSeconds(frame);
        return done;
    }
    // Log lines holding `fragment`.
    std::size_t LogCount(std::string_view fragment) const { return log.Count(fragment); }

    // The transport the hub sends through: the scripted one here, the real one (null) on the
    // sandbox.
    virtual std::shared_ptr<Transport> MakeTransport() {
        auto scripted = std::make_shared<ScriptedTransport>();
        server = scripted.get();
        server->Answer("GET", "config.json", R"({"code":"not_found"})", 404).delayFrames = 1;
        return scripted;
    }

    TempDir m_dir;
    std::filesystem::path m_folder;
    PreferencesData preferences;
    StorageData blocks;
    DataManager* hub = nullptr;
    ScriptedTransport* server = nullptr;
};

// The session, and the records SignIn seeds in the hub.
struct SeededPlayer : TestSession {
    std::string nickname = "Tester";
    float real = 25.0f;
    float fake = 1000.0f;
};

class SandboxHubTest : public HubTest {
protected:
    static constexpr const char* kConfigPath = "games/zb21/conf/sand_box/config.json";

    void SetUp() override {
        HubTest::SetUp();
        ASSERT_TRUE(sandbox.Start());
        net::SetCaFile(sandbox.caFile());
        // The date check reads the app's clock.
        sandbox.SetClock([] { return engine::Runtime::UtcTicksNow(); });
        AppSettings& settings = AppSettings::Shared();
        for (const char* group : {"sand_box", "production", "beta", "development"}) {
            settings.Set(std::string("hosts.") + group + ".api", sandbox.Authority(sandbox::HostKind::Api));
            settings.Set(std::string("hosts.") + group + ".bucket",
                         sandbox.Authority(sandbox::HostKind::ObjectStore));
            settings.Set(std::string("hosts.") + group + ".realtime", sandbox.Authority(sandbox::HostKind::Realtime));
        }
        settings.Set("hosts.content", sandbox.Authority(sandbox::HostKind::ContentHost));
        // Requests other than the configuration download go out only after a connectivity check.
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        // On the manager's object, as its start-up makes it: a scene load leaves it alone.
        checker = engine::GameObject::Create("NetworkController", manager->transform())
                      ->AddComponent<Quinterra::NetworkController>();
        checker->Initialize();
        checker->InjectDependencies(nullptr);
        manager->NetworkController = checker;
    }

    std::shared_ptr<Transport> MakeTransport() override { return nullptr; }

    // The sandbox's session for `player`, given to the transport and the hub with an expiry an
    // hour ahead, and the player's record, balance and wallet in the hub (no notices).
    void SignIn(const SeededPlayer& player = {}) {
        ASSERT_NE(hub, nullptr) << "StartHub first";
        seeded = player;
        SeedSession(sandbox, *hub, player);
        PlayerData data;
        data.playerId = player.playerId;
        data.nickname = player.nickname;
        hub->SetPlayerData(data);
        PlayerBalance balance;
        balance.real = player.real;
        balance.fake = player.fake;
        hub->SetPlayerBalance(balance, hub->GetPlayerData(), false);
        hub->SetWalletData(WalletData{}, false);
    }

    // StartHub, its configuration answered, then SignIn.
    void StartSignedIn(const SeededPlayer& player = {}) {
        StartHub();
        ASSERT_TRUE(UntilInitialized());
        SignIn(player);
    }

    // The shipped sandbox configuration, as text.
    static std::string ShippedConfiguration() { return sandbox::DefaultConfiguration(); }
    std::vector<sandbox::JournalEntry> ConfigRequests() {
        return sandbox.Journal().Snapshot(sandbox::HostKind::ContentHost);
    }

    void TearDown() override {
        // Ends the checker's routines before the manager and its hub go (a test that ended the
        // manager ended its checker with it).
        if (checker && manager) engine::Object::DestroyImmediate(checker->gameObject());
        HubTest::TearDown();
        net::SetCaFile("");
    }

    sandbox::Sandbox sandbox;
    Quinterra::NetworkController* checker = nullptr;
    SeededPlayer seeded;
};

}  // namespace orvel::testing
