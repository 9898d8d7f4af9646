#include "backend/testing/transport_fixture.h"

#include <memory>

#include "analytics/analytics_connector.h"
#include "app/hub_parts.h"
#include "app/manager_parts.h"
#include "core/app_settings.h"
#include "core/error_database.h"
#include "core/error_manager.h"
#include "core/error_translator.h"
#include "core/events_manager.h"
#include "core/orvel_manager.h"
#include "core/ui_events.h"
#include "data/data_manager.h"
#include "data/network_controller.h"
#include "data/storage_utilities.h"
#include "data/testing/storage_fixture.h"
#include "platform/crypto/bytes.h"
#include "platform/engine/application.h"
#include "platform/engine/assets.h"
#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/testing/runtime_fixture.h"
#include "platform/net/header_list.h"
#include "platform/net/tls.h"

namespace orvel::testing {
using namespace ::Quinterra;

void TransportTest::SetUp() {
    ASSERT_FALSE(m_dir.path().empty());
    ASSERT_TRUE(sandbox.Start());
    net::SetCaFile(sandbox.caFile());
    // The date check reads the app's clock.
    sandbox.SetClock([] { return engine::Runtime::UtcTicksNow(); });

    engine::Application::SetPersistentDataPath(m_dir.path().string());
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    engine::Application::SetVersion("1.4.2");
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    std::string error;
    ASSERT_TRUE(StorageUtilities::Configure(*crypto::FromHex(kTestKeyHex), *crypto::FromHex(kTestKeydHex),
                                            *crypto::FromHex(kTestIvHex), error))
        << error;

    // The shipped settings, with every environment's hosts on the sandbox.
    AppSettings& settings = AppSettings::Shared();
    ASSERT_TRUE(settings.Load({AppSettings::DefaultFile(), {}, [](const std::string&) { return std::nullopt; }}, error))
        << error;
    for (const char* group : {"sand_box", "production", "beta", "development"}) {
        settings.Set(std::string("hosts.") + group + ".api", sandbox.Authority(HostKind::Api));
        settings.Set(std::string("hosts.") + group + ".bucket", sandbox.Authority(HostKind::ObjectStore));
        settings.Set(std::string("hosts.") + group + ".realtime", sandbox.Authority(HostKind::Realtime));
    }
    settings.Set("hosts.content", sandbox.Authority(HostKind::ContentHost));

    engine::Debug::SetConsole(false);
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
    texts.ImportFromTSV({"KEY", "en"}, {{"#ERROR_GENERAL", "Something went wrong"},
                                        {"#ERROR_NO_CONNECTION", "No connection"},
                                        {"#ERROR_USER_NOT_FOUND", "User not found"}});
    localization.Localization = &texts;

    manager = engine::GameObject::Create("ORVELManager")->AddComponent<ORVELManager>();
    // The app's parts: the transport reads the analytics front through them.
    manager->SetParts(std::make_shared<App::AppManagerParts>());
    manager->SetLocalizationManager(&localization);
    manager->Settings().GetValue().GameID = "zb21";
    manager->errorManager = std::make_unique<ErrorManager>(&engine::Assets::Load<ErrorDatabase>("errors/error_database"),
                                                           &engine::Assets::Load<ErrorTranslator>("errors/error_translator"));
    checker = engine::GameObject::Create("NetworkController")->AddComponent<Quinterra::NetworkController>();
    checker->Initialize();
    checker->InjectDependencies(nullptr);
    manager->NetworkController = checker;
    analytics = engine::GameObject::Create("AnalyticsConnector")->AddComponent<AnalyticsConnector>();
    manager->analytics = analytics;

    manager->dataManager = std::make_unique<DataManager>();
    data = manager->dataManager.get();
    if (withHubParts) data->SetParts(std::make_shared<App::AppHubParts>());
    data->Init(&preferences, nullptr);
    transport = data->ServerManager();
    // The start-up configuration download (nothing is on the content host) settles first, and
    // the journal then starts empty.
    ASSERT_TRUE(runtime.RunUntil([&] { return data->IsInitialized(); }, 30));
    sandbox.Journal().Clear();

    m_showToken = UIEvents::OnShowLoading += [this] { ++loadingShown; };
    m_hideToken = UIEvents::OnHideLoading += [this](bool forced) {
        if (!forced) ++loadingHidden;
    };
    m_errorToken = ErrorManager::OnServerError += [this](const FullLocalizedError& e) { broadcasts.push_back(e); };
}

void TransportTest::TearDown() {
    UIEvents::OnShowLoading -= m_showToken;
    UIEvents::OnHideLoading -= m_hideToken;
    ErrorManager::OnServerError -= m_errorToken;
    // Ends the routines (and their transfers) before the data hub goes with the manager.
    if (analytics) engine::Object::DestroyImmediate(analytics->gameObject());
    if (checker) engine::Object::DestroyImmediate(checker->gameObject());
    if (manager) engine::Object::DestroyImmediate(manager->gameObject());
    net::SetCaFile("");
    engine::Application::ResetForTests();
    engine::Debug::SetConsole(true);
}

void TransportTest::SignIn(const TestSession& s) {
    session = s;
    SeedSession(sandbox, *data, s);
}

bool TransportTest::RunToEnd(engine::Routine routine, double seconds) {
    engine::Coroutine running = manager->StartCoroutine(std::move(routine));
    return runtime.RunUntil([&] { return running.isDone(); }, seconds);
}

std::vector<TransportTest::UnsentMode> TransportTest::UnsentModes() {
    return {{"offline", [this] { SetOnline(false); }, manager->errorManager->GetError("no_network_connection")},
            {"no session",
             [this] {
                 SetOnline(true);
                 transport->serverSessionData.reset();
             },
             manager->errorManager->GetErrorByCode("999", "no session")}};
}

void TransportTest::SetOnline(bool online) {
    engine::Application::SetInternetReachability(online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                        : engine::NetworkReachability::NotReachable);
    checker->ResetConnectionStatus();
}

std::string TransportTest::Api(std::string_view path) { return ServerDataManager::BASE_API_URL() + std::string(path); }

std::string TransportTest::Bucket(std::string_view path) {
    return ServerDataManager::BASE_S3_URL() + std::string(path);
}

std::vector<sandbox::JournalEntry> TransportTest::Requests(HostKind host) { return sandbox.Journal().Snapshot(host); }

sandbox::Headers TransportTest::Listed(const sandbox::Headers& headers, bool keepContentLength) {
    sandbox::Headers out;
    for (const auto& header : headers) {
        if (net::HeaderNameEquals(header.first, "Host")) continue;
        if (!keepContentLength && header.first == "Content-Length") continue;
        out.push_back(header);
    }
    return out;
}

std::vector<std::string> TransportTest::Names(const sandbox::Headers& headers) {
    std::vector<std::string> names;
    for (const auto& header : headers) names.push_back(header.first);
    return names;
}

std::vector<std::string> TransportTest::LogLines(std::string_view fragment) const {
    std::vector<std::string> lines;
    for (const auto& line : log.Lines())
        if (line.text.find(fragment) != std::string::npos) lines.push_back(line.text);
    return lines;
}

}  // namespace orvel::testing
