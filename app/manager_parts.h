/*
 * Declares the ManagerParts implementation that ties the manager to the app's classes. It keeps no
 * manager of its own: the overrides get one as an argument where they need it and work on the
 * parts held there. Creation comes first, then the calls that use the created parts. What the
 * object does own is the ad service and the provider that connects it to the relay.
 */
#pragma once
// The platform manager's parts from the app's layers: the checker, the realtime wrapper and the
// data hub, the location component, the analytics front, the play gate and the maintenance
// notice, each the real class. The manager's template gives them (platform_templates.cpp);
// tests derive from AppManagerParts to replace one piece.
#include <memory>

#include "core/manager_parts.h"
#include "platform/services/ad_service.h"

namespace Quinterra {
// A forward declaration is enough for the unique_ptr member below, provided the constructor and
// destructor are defined where the type is complete.
class AdRelayProvider;
}

namespace Quinterra::App {

class AppManagerParts : public ManagerParts {
public:
    // Defined in the source file like the destructor: a constructor may have to destroy members
    // already built, which needs the complete provider type.
    AppManagerParts();
    ~AppManagerParts() override;

    // The ad service the relay's provider shows videos through; tests and orvel script it.
    services::AdServiceStand& adService() { return *m_adService; }

    void MakeChecker(ORVELManager& manager) override;
    void MakeRealtime(ORVELManager& manager) override;
    // The manager's preference and storage data must be assigned before this call, since they are
    // passed to the hub's Init.
    void MakeDataHub(ORVELManager& manager) override;
    void MakeLocation(ORVELManager& manager) override;
    // Ownership of the relay passes to the caller; the provider stays in m_adProvider.
    Owned<Mediador> MakeMediador() override;
    // Returns whether the front object carries the connector.
    bool TakeAnalytics(ORVELManager& manager, engine::GameObject& front) override;
    void MakeValidator(ORVELManager& manager) override;

    void AddOnHubInitialized(ORVELManager& manager, const Action& action) override;
    void RemoveOnHubInitialized(ORVELManager& manager, const Action& action) override;
    bool IsMaintenance(const ORVELManager& manager) const override;
    void DownloadConfig(ORVELManager& manager) override;
    bool UserIsLogged(const ORVELManager& manager) const override;
    void LoadEndRanking(ORVELManager& manager, RankingEndReply reply) override;
    std::string TutorialStep(const ORVELManager& manager) const override;
    void HubConnectivity(ORVELManager& manager, bool on) override;
    void HubPause(ORVELManager& manager, bool paused) override;
    std::string LocalPlayerId(const ORVELManager& manager) const override;
    bool IsQTShown(const ORVELManager& manager) const override;
    void SetQTShown(ORVELManager& manager, bool shown) override;
    void PushPartialScore(ORVELManager& manager, float score) override;
    void ResetPlayerMatchData(ORVELManager& manager) override;
    void SaveScore(ORVELManager& manager, float score) override;
    std::shared_ptr<PlayBaseModeData> PlayData(const ORVELManager& manager) const override;
    void StoreTrackerId(ORVELManager& manager, TrackerId kind, const std::string& id) override;
    StorePages MarketsURL(const DataManager& hub) const override;
    std::string CurrentOnboardingId(const ORVELManager& manager) const override;
    void SetCurrentOnboardingId(ORVELManager& manager, std::string id) override;
    // The result points into the checker, so it must not be kept beyond the checker's life.
    ConnectionTimings Timings(const ORVELManager& manager) const override;

    // Drops a connection that is already there before opening the new one.
    void ConnectRealtime(ORVELManager& manager, const Action& connected) override;
    bool RealtimeDown(const ORVELManager& manager) const override;

    void SendAnalyticsEvent(ORVELManager& manager, const std::string& name) override;
    void SendAnalyticsPropertiesEvent(ORVELManager& manager, const std::string& name,
                                      const AnalyticsProperties& properties) override;
    std::string AnalyticsId(const ORVELManager& manager) const override;
    std::optional<std::string> AttributionJson(const ORVELManager& manager) const override;
    void SetAnalyticsId(ORVELManager& manager, std::string id) override;
    void SaveFinalScore(ORVELManager& manager, float score) override;
    void RestorePlayData(ORVELManager& manager, const std::shared_ptr<PlayBaseModeData>& kept) override;
    // The callback may run during the call itself, when there is no checker to ask.
    void CheckConnectionAfterGame(ORVELManager& manager, std::function<void(int)> status) override;
    Owned<ResultRestorer> MakeRestorer(ORVELManager& manager) override;
    void ReportGameEnd(ORVELManager& manager, float score) override;
    // The returned reference can be null.
    engine::Ref<MaintenancePopup> ShowMaintenanceNotice(ORVELManager& manager, const std::string& templateName,
                                                        engine::Transform* parent) override;

private:
    // Declared before the provider on purpose of order: members are destroyed in reverse, so the
    // provider goes first and the service it was built on outlives it.
    std::unique_ptr<services::AdServiceStand> m_adService;
    // Null until MakeMediador has run.
    std::unique_ptr<AdRelayProvider> m_adProvider;
};

std::shared_ptr<ManagerParts> MakeManagerParts();

}  // namespace Quinterra::App
