/*
 * Creates the manager's parts and carries the manager's later requests to them. The parts are
 * stored in fields of the ORVELManager passed to a call, so the MakeX calls fill those fields and
 * the other methods read them again on each call. The forwarders test for the part first and fall
 * back to doing nothing, false, an empty string or null, which lets them be called before the part
 * exists. ConnectRealtime and a maintenance notice that finds its popup read the hub directly, so
 * MakeDataHub has to come before them.
 */
#include "app/manager_parts.h"

#include "account/maintenance_popup.h"
#include "analytics/analytics_connector.h"
#include "analytics/ad_relay_provider.h"
#include "analytics/mediador.h"
#include "core/app_settings.h"
#include "app/hub_parts.h"
#include "backend/realtime/websockets_wrapper.h"
#include "core/orvel_manager.h"
#include "data/data_manager.h"
#include "data/geo_localization.h"
#include "data/network_controller.h"
#include "lobby/match_mode_data.h"
#include "lobby/validator.h"
#include "results/restore_from.h"
#include "lobby/video_ad_settings.h"
#include "platform/engine/game_object.h"

namespace Quinterra::App {

// The checker lives on a child object of its own under the manager. Initialize runs before the
// manager is injected, so nothing in it can count on that injection.
void AppManagerParts::MakeChecker(ORVELManager& manager) {
    engine::GameObject* checkerObject = engine::GameObject::Create("NetworkController", manager.transform());
    manager.NetworkController = checkerObject->AddComponent<Quinterra::NetworkController>();
    checkerObject->transform()->SetLocalPosition(engine::Vector3());
    manager.NetworkController->Initialize();
    manager.NetworkController->InjectDependencies(&manager);
}

// Only constructs the wrapper; the connection is opened later by ConnectRealtime, which supplies
// the headers and listeners.
void AppManagerParts::MakeRealtime(ORVELManager& manager) {
    manager.websocketsWrapper = std::make_unique<WebSockets::WebsocketsWrapper>();
}

void AppManagerParts::MakeDataHub(ORVELManager& manager) {
    manager.dataManager = std::make_unique<DataManager>(&manager);
    // The parts go in before Init so that they are already there while the hub initialises. Init
    // is passed the manager's preferenceData and storageData, which must be set by then;
    // BuildManagerTemplate assigns both.
    manager.dataManager->SetParts(std::make_shared<AppHubParts>());
    manager.dataManager->Init(manager.preferenceData, manager.storageData);
}

// Unlike the checker, this component sits on the manager's own object.
void AppManagerParts::MakeLocation(ORVELManager& manager) {
    manager.geoLocalization = manager.gameObject()->AddComponent<GeoLocalization>();
}

// The ad service exists from construction, so adService() can be used before MakeMediador has run.
// The provider stays null until then.
AppManagerParts::AppManagerParts() : m_adService(std::make_unique<services::AdServiceStand>()) {}

// Defaulted here and not in the header because destroying the provider's unique_ptr needs the
// complete AdRelayProvider type.
AppManagerParts::~AppManagerParts() = default;

// The caller gets the relay while this object keeps the provider built on it. The relay is on the
// heap, so handing over its ownership does not change the address the provider was given. A second
// call replaces the provider of the first.
Owned<Mediador> AppManagerParts::MakeMediador() {
    auto relay = std::make_unique<Mediador>();
    const VideoAdSettings settings = VideoAdSettings::FromSettings(AppSettings::Shared());
    m_adProvider = std::make_unique<AdRelayProvider>(*relay, *m_adService, settings.myPlacementId);
    m_adProvider->Start(settings.gameIdAndroid, settings.testMode);
    return relay;
}

// Looks the connector up on the front object and never creates one. On false the analytics field
// is empty, and the analytics methods below then drop their events and return empty values.
bool AppManagerParts::TakeAnalytics(ORVELManager& manager, engine::GameObject& front) {
    manager.analytics = front.GetComponent<AnalyticsConnector>();
    return static_cast<bool>(manager.analytics);
}

void AppManagerParts::MakeValidator(ORVELManager& manager) {
    manager.validator = std::make_unique<Validator>(&manager);
}

// Without a hub the action is dropped, not queued, so a caller that needs the event must register
// after MakeDataHub.
void AppManagerParts::AddOnHubInitialized(ORVELManager& manager, const Action& action) {
    if (manager.dataManager) manager.dataManager->AddOnDataManagerInitialized(action);
}

void AppManagerParts::RemoveOnHubInitialized(ORVELManager& manager, const Action& action) {
    if (manager.dataManager) manager.dataManager->RemoveOnDataManagerInitialized(action);
}

// False means either no maintenance or no hub yet. The configuration is read on each call, not
// remembered here.
bool AppManagerParts::IsMaintenance(const ORVELManager& manager) const {
    return manager.dataManager && manager.dataManager->GetConfig().setup.maintenance;
}

void AppManagerParts::DownloadConfig(ORVELManager& manager) {
    if (manager.dataManager) manager.dataManager->DownloadConfig();
}

bool AppManagerParts::UserIsLogged(const ORVELManager& manager) const {
    return manager.dataManager && manager.dataManager->userIsLogged;
}

// With no hub the reply is never called, so a caller must not wait on it before the hub exists.
void AppManagerParts::LoadEndRanking(ORVELManager& manager, RankingEndReply reply) {
    if (manager.dataManager) manager.dataManager->LoadEndRanking(std::move(reply));
}

// Both the hub and its local data manager must exist; if either is missing the step is an empty
// string.
std::string AppManagerParts::TutorialStep(const ORVELManager& manager) const {
    const DataManager* hub = manager.dataManager.get();
    return hub && hub->localDataManager ? hub->localDataManager->GetTutorialStep() : std::string();
}

void AppManagerParts::HubConnectivity(ORVELManager& manager, bool on) {
    if (!manager.dataManager) return;
    if (on) manager.dataManager->OnNetworkConnectionTurnedOn();
    else manager.dataManager->OnNetworkConnectionTurnedOff();
}

void AppManagerParts::HubPause(ORVELManager& manager, bool paused) {
    if (manager.dataManager) manager.dataManager->OnAppPause(paused);
}

std::string AppManagerParts::LocalPlayerId(const ORVELManager& manager) const {
    return manager.dataManager ? manager.dataManager->GetLocalPlayerId() : std::string();
}

bool AppManagerParts::IsQTShown(const ORVELManager& manager) const {
    return manager.dataManager && manager.dataManager->IsQTShown();
}

void AppManagerParts::SetQTShown(ORVELManager& manager, bool shown) {
    if (manager.dataManager) manager.dataManager->SetQTShown(shown);
}

// The game does not wait for the answer: a failed send stays in the stored block.
void AppManagerParts::PushPartialScore(ORVELManager& manager, float score) {
    if (manager.dataManager) manager.dataManager->PushPartialScoreToServer(score, nullptr);
}

void AppManagerParts::ResetPlayerMatchData(ORVELManager& manager) {
    if (manager.dataManager) manager.dataManager->ResetPlayerMatchData();
}

void AppManagerParts::SaveScore(ORVELManager& manager, float score) {
    if (manager.dataManager) manager.dataManager->SaveScore(score);
}

// The caller shares ownership of the record, so it stays alive even if the hub's playData is set
// to another one meanwhile.
std::shared_ptr<PlayBaseModeData> AppManagerParts::PlayData(const ORVELManager& manager) const {
    return manager.dataManager ? manager.dataManager->playData.Held() : nullptr;
}

void AppManagerParts::SaveFinalScore(ORVELManager& manager, float score) {
    if (manager.dataManager) manager.dataManager->SaveFinalScore(score);
}

// Only fills an empty slot: if the hub already holds record B, a kept record A is ignored and B
// stays. A null kept record changes nothing either.
void AppManagerParts::RestorePlayData(ORVELManager& manager, const std::shared_ptr<PlayBaseModeData>& kept) {
    DataManager* hub = manager.dataManager.get();
    if (!hub || hub->playData || !kept) return;
    hub->playData.Set(kept);
}

// Without a checker the status is reported as ACTIVE straight away, so the callback can run before
// this method returns and callers must be ready for that.
void AppManagerParts::CheckConnectionAfterGame(ORVELManager& manager, std::function<void(int)> status) {
    Quinterra::NetworkController* checker = manager.NetworkController.Get();
    if (!checker) {
        status(static_cast<int>(NetworkConnection::NetworkStatus::ACTIVE));
        return;
    }
    // The reset comes before the check is started, so the status left from earlier is cleared
    // first.
    checker->ResetConnectionStatus();
    checker->CheckStatusNetworkConnection([status = std::move(status)](std::int32_t answer) { status(answer); });
}

// The hub's tournamentId chooses the restorer: empty gives the versus one, anything else the
// tournament one. Without a hub the result is empty, so the caller has to test it.
Owned<ResultRestorer> AppManagerParts::MakeRestorer(ORVELManager& manager) {
    if (!manager.dataManager) return {};
    if (manager.dataManager->tournamentId.empty()) return std::make_unique<RestoreFromVersus>(&manager);
    return std::make_unique<RestoreFromTournament>(&manager);
}

void AppManagerParts::ReportGameEnd(ORVELManager& manager, float score) {
    if (manager.dataManager) manager.dataManager->LocalGameEnds(score);
}

// An id that arrives before the hub exists is discarded; nothing here keeps it for later.
void AppManagerParts::StoreTrackerId(ORVELManager& manager, TrackerId kind, const std::string& id) {
    DataManager* hub = manager.dataManager.get();
    if (!hub) return;
    switch (kind) {
        case TrackerId::IdFA: hub->SetIdFA(id); break;
        case TrackerId::GpsAdid: hub->SetGps_Adid(id); break;
        case TrackerId::Adid: hub->SetAdid(id); break;
    }
}

// Takes the hub itself, so there is no null case here. The pair is filled by position, ios first
// and android second; swapping them would still compile.
ManagerParts::StorePages AppManagerParts::MarketsURL(const DataManager& hub) const {
    const auto& pages = hub.GetConfig().marketsURL;
    return {pages.ios, pages.android};
}

std::string AppManagerParts::CurrentOnboardingId(const ORVELManager& manager) const {
    return manager.dataManager ? manager.dataManager->CurrentOnboardingId : std::string();
}

void AppManagerParts::SetCurrentOnboardingId(ORVELManager& manager, std::string id) {
    if (manager.dataManager) manager.dataManager->CurrentOnboardingId = std::move(id);
}

// Hands out the addresses of the checker's own fields, not copies. The pointers show later changes
// and are valid only as long as the checker lives.
ManagerParts::ConnectionTimings AppManagerParts::Timings(const ORVELManager& manager) const {
    const NetworkController* checker = manager.NetworkController.Get();
    if (!checker) return {};
    return {&checker->CheckNetworkConnectionMethodOne, &checker->CheckNetworkConnectionMethodTwo};
}

// Can be called again to reconnect: an existing wrapper is disconnected and reused, and a missing
// one is created, so MakeRealtime is not required first.
void AppManagerParts::ConnectRealtime(ORVELManager& manager, const Action& connected) {
    auto& wrapper = manager.websocketsWrapper;
    if (wrapper) wrapper->Disconnect();
    else wrapper = std::make_unique<WebSockets::WebsocketsWrapper>();

    WebSockets::WebsocketsWrapper::Headers headers;
    // The hub must exist here. The header is built anew on each call and so carries the current
    // session's Auth; without a session it is still present, but empty.
    const auto& session = manager.dataManager->GetServerSessionData();
    headers["Auth"] = session ? session->Auth : std::string();

    // Each listener is removed before it is added, so after three calls with the same action it is
    // still registered once per event, not three times.
    wrapper->RemoveOnConnectedListener(connected);
    wrapper->AddOnConnectedListener(connected);
    wrapper->SocketReconnected -= connected;
    wrapper->SocketReconnected += connected;

    // Connecting comes last so that the listeners are already in place when the connection is
    // reported.
    wrapper->Connect(std::move(headers));
}

// A wrapper that is closed but already opening does not count as down, so a caller that reconnects
// on true does not interrupt an attempt under way. No wrapper at all also gives false.
bool AppManagerParts::RealtimeDown(const ORVELManager& manager) const {
    const auto& wrapper = manager.websocketsWrapper;
    return wrapper && wrapper->IsClosed() && !wrapper->IsOpenning();
}

void AppManagerParts::SendAnalyticsEvent(ORVELManager& manager, const std::string& name) {
    if (manager.analytics) manager.analytics->SendCustomStringEvent(name);
}

void AppManagerParts::SendAnalyticsPropertiesEvent(ORVELManager& manager, const std::string& name,
                                                   const AnalyticsProperties& properties) {
    if (manager.analytics) manager.analytics->SendCustomNameWithPropertiesEvent(name, properties);
}

std::string AppManagerParts::AnalyticsId(const ORVELManager& manager) const {
    return manager.analytics ? manager.analytics->GetAnalyticsId() : std::string();
}

void AppManagerParts::SetAnalyticsId(ORVELManager& manager, std::string id) {
    if (manager.analytics) manager.analytics->SetAnalyticsId(std::move(id));
}

// An empty optional covers both no connector and a connector without attribution, which keeps that
// case apart from an attribution that was dumped to text.
std::optional<std::string> AppManagerParts::AttributionJson(const ORVELManager& manager) const {
    if (!manager.analytics || !manager.analytics->GetAttribution()) return std::nullopt;
    return engine::DumpRecord(*manager.analytics->GetAttribution());
}

// The result is null when nothing was instantiated or the notice has no MaintenancePopup
// component, so callers must test it.
engine::Ref<MaintenancePopup> AppManagerParts::ShowMaintenanceNotice(ORVELManager& manager,
                                                                     const std::string& templateName,
                                                                     engine::Transform* parent) {
    engine::GameObject* notice = engine::Object::Instantiate(templateName, parent);
    engine::Ref<MaintenancePopup> popup = notice ? notice->GetComponent<MaintenancePopup>() : nullptr;
    // The popup gets a pointer to the hub's own configuration, not a copy, so the hub must exist
    // at this point.
    if (popup) popup->Init(&manager.dataManager->GetConfig());
    return popup;
}

// Each call makes a separate object with its own ad service.
std::shared_ptr<ManagerParts> MakeManagerParts() { return std::make_shared<AppManagerParts>(); }

}  // namespace Quinterra::App
