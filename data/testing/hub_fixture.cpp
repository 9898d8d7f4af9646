/*
 * Runs the data hub on virtual time with a sandbox as its content host. SetUp starts the sandbox,
 * loads the settings, then creates the manager and reads the shipped tables. StartHub builds the
 * hub inside that manager, and UntilInitialized drives frames until it is ready.
 */
#include "data/testing/hub_fixture.h"

#include <memory>

#include "app/hub_parts.h"
#include "backend/realtime/websockets_wrapper.h"
#include "core/app_settings.h"
#include "core/orvel_manager.h"
#include "data/data_manager.h"
#include "platform/engine/application.h"
#include "platform/engine/assets.h"
#include "platform/engine/files.h"
#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/record.h"
#include "platform/engine/system_info.h"
#include "platform/engine/testing/runtime_fixture.h"
#include "platform/net/tls.h"

namespace Quinterra::testing {

std::string HubTest::ShippedConfiguration() { return sandbox::DefaultConfiguration(); }

HubTest::HubTest() : runtime(std::make_unique<engine::VirtualClock>(orvel::testing::kStartTicks)) {}

HubTest::~HubTest() = default;

void HubTest::SetUp() {
    StorageFixture::SetUp();
    ASSERT_TRUE(sandbox.Start());
    net::SetCaFile(sandbox.caFile());
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    engine::SystemInfo::SetDeviceUniqueIdentifier("device-0001");

    AppSettings& settings = AppSettings::Shared();
    std::string error;
    // The lookup answers nullopt for whatever name it is given, so it supplies no values here.
    ASSERT_TRUE(settings.Load({AppSettings::DefaultFile(), {}, [](const std::string&) { return std::nullopt; }}, error))
        << error;
    // Set after Load, so the sandbox's address replaces the loaded one.
    settings.Set("hosts.content", sandbox.Authority(sandbox::HostKind::ContentHost));
    engine::Debug::SetConsole(false);

    manager = engine::GameObject::Create("ORVELManager")->AddComponent<ORVELManager>();
    manager->Settings().GetValue().GameID = kGameId;
    manager->websocketsWrapper = std::make_unique<WebSockets::WebsocketsWrapper>();
    preferences = ShippedPreferences();
    blocks = ShippedBlocks();
}

// manager is still null when a failed assertion ended SetUp early, since googletest runs TearDown
// even then.
void HubTest::TearDown() {
    // The manager ends the hub's routines, then the hub with it.
    if (manager) engine::Object::DestroyImmediate(manager->gameObject());
    net::SetCaFile("");
    engine::SystemInfo::ResetForTests();
    engine::Debug::SetConsole(true);
    StorageFixture::TearDown();
}

// The manager owns the hub and `hub` only borrows it. Init gets the addresses of the fixture's own
// tables, which outlive the hub because TearDown destroys the manager first.
DataManager& HubTest::StartHub() {
    manager->dataManager = std::make_unique<DataManager>(manager);
    hub = manager->dataManager.get();
    hub->SetParts(std::make_shared<App::AppHubParts>());
    hub->Init(&preferences, &blocks);
    return *hub;
}

bool HubTest::UntilInitialized(double seconds) {
    const double frame = runtime.frameSeconds();
    // Quarter-second steps cover the default 30 seconds in about 120 frames; the earlier length is
    // put back on success and timeout alike.
    runtime.SetFrameSeconds(0.25);
    const bool done = runtime.RunUntil([&] { return hub && hub->IsInitialized(); }, seconds);
    runtime.SetFrameSeconds(frame);
    return done;
}

std::vector<sandbox::JournalEntry> HubTest::ConfigRequests() {
    return sandbox.Journal().Snapshot(sandbox::HostKind::ContentHost);
}

}  // namespace Quinterra::testing
