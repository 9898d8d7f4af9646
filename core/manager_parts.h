#pragma once
// What the platform manager makes and asks of the layers above it: the connectivity checker,
// the realtime wrapper, the data hub, the location component, the analytics front, the play
// gate and the maintenance notice. The manager's own template (app/) gives the real ones; a
// manager without parts builds only what core holds and answers as if it had no data hub.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/analytics_properties.h"
#include "core/owned.h"
#include "data/network_connection.h"
#include "data/ranking_records.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Quinterra {

class DataManager;
class MaintenancePopup;
struct PlayBaseModeData;
class Mediador;
class ORVELManager;
class ResultRestorer;

class ManagerParts {
public:
    using Action = engine::Delegate<void()>;
    using RankingEndReply = std::function<void(const std::optional<RankingEndData>&)>;
    // The store pages of the remote configuration.
    struct StorePages {
        std::string ios;
        std::string android;
    };
    // The connectivity checker's two timing lists, shared, not copied; null without a checker.
    struct ConnectionTimings {
        const std::vector<ConnectionExecutionTime>* methodOne = nullptr;
        const std::vector<ConnectionExecutionTime>* methodTwo = nullptr;
    };

    virtual ~ManagerParts() = default;

    // ---- what Init makes, each on the manager's own field

    virtual void MakeChecker(ORVELManager& manager) = 0;
    virtual void MakeRealtime(ORVELManager& manager) = 0;
    // The data hub, initialised with the manager's preference table and storage blocks.
    virtual void MakeDataHub(ORVELManager& manager) = 0;
    virtual void MakeLocation(ORVELManager& manager) = 0;
    virtual Owned<Mediador> MakeMediador() = 0;
    // Takes the analytics front of `front`; false when it has none.
    virtual bool TakeAnalytics(ORVELManager& manager, engine::GameObject& front) = 0;
    virtual void MakeValidator(ORVELManager& manager) = 0;
    // Told after each of Init's steps is done (start-up tracing listens here).
    virtual void InitStepDone(ORVELManager& manager, int step) {}

    // ---- the data hub; without one: nothing happens and the answers are empty

    virtual void AddOnHubInitialized(ORVELManager& manager, const Action& action) = 0;
    virtual void RemoveOnHubInitialized(ORVELManager& manager, const Action& action) = 0;
    virtual bool IsMaintenance(const ORVELManager& manager) const = 0;
    virtual void DownloadConfig(ORVELManager& manager) = 0;
    virtual bool UserIsLogged(const ORVELManager& manager) const = 0;
    virtual void LoadEndRanking(ORVELManager& manager, RankingEndReply reply) = 0;
    virtual std::string TutorialStep(const ORVELManager& manager) const = 0;
    virtual void HubConnectivity(ORVELManager& manager, bool on) = 0;
    virtual void HubPause(ORVELManager& manager, bool paused) = 0;
    virtual std::string LocalPlayerId(const ORVELManager& manager) const = 0;
    virtual bool IsQTShown(const ORVELManager& manager) const = 0;
    virtual void SetQTShown(ORVELManager& manager, bool shown) = 0;
    // The game's partial score, saved and sent by the data hub.
    virtual void PushPartialScore(ORVELManager& manager, float score) = 0;
    // Empties the stored score block of the match.
    virtual void ResetPlayerMatchData(ORVELManager& manager) = 0;
    // The score written into the stored score block; nothing is sent.
    virtual void SaveScore(ORVELManager& manager, float score) = 0;
    // The competition being played, shared with the data hub (which may drop its own); null
    // without one.
    virtual std::shared_ptr<PlayBaseModeData> PlayData(const ORVELManager& manager) const = 0;
    enum class TrackerId { IdFA, GpsAdid, Adid };
    virtual void StoreTrackerId(ORVELManager& manager, TrackerId kind, const std::string& id) = 0;
    // `marketsURL` of the hub's configuration (its built-in default when the download failed).
    virtual StorePages MarketsURL(const DataManager& hub) const = 0;
    // The onboarding variant in force; "" without a data hub, where setting it does nothing.
    virtual std::string CurrentOnboardingId(const ORVELManager& manager) const = 0;
    virtual void SetCurrentOnboardingId(ORVELManager& manager, std::string id) = 0;
    virtual ConnectionTimings Timings(const ORVELManager& manager) const = 0;

    // ---- realtime

    // Disconnects the wrapper (or makes one), registers `connected` once on its connected
    // events and connects with "Auth" = the session's realtime token.
    virtual void ConnectRealtime(ORVELManager& manager, const Action& connected) = 0;
    // A wrapper whose channel is closed and not opening.
    virtual bool RealtimeDown(const ORVELManager& manager) const = 0;

    // ---- analytics and the maintenance notice

    // Sent through the analytics front when the manager has one.
    virtual void SendAnalyticsEvent(ORVELManager& manager, const std::string& name) = 0;
    virtual void SendAnalyticsPropertiesEvent(ORVELManager& manager, const std::string& name,
                                              const AnalyticsProperties& properties) = 0;
    // The front's player id and install attribution (as JSON); "" and none without a front.
    virtual std::string AnalyticsId(const ORVELManager& manager) const = 0;
    virtual std::optional<std::string> AttributionJson(const ORVELManager& manager) const = 0;
    // The front's player id from now on; nothing without a front.
    virtual void SetAnalyticsId(ORVELManager& manager, std::string id) = 0;
    // The notice from `templateName` under `parent`, given the configuration; empty when the
    // template makes none.
    // ---- the way back from a game (the game-finishing state)
    // The final score into the stored block, the block then written to its file.
    virtual void SaveFinalScore(ORVELManager& manager, float score) {}
    // Puts the kept play data back when the hub holds none.
    virtual void RestorePlayData(ORVELManager& manager, const std::shared_ptr<PlayBaseModeData>& kept) {}
    // The checker's status reset, then checked; status 0 is offline. Without a checker: 3.
    virtual void CheckConnectionAfterGame(ORVELManager& manager, std::function<void(int)> status) { status(3); }
    // The restorer of the game just ended (versus or tournament by the hub's tournament id),
    // subscribed to the end events before it is returned.
    virtual Owned<ResultRestorer> MakeRestorer(ORVELManager& manager) { return {}; }
    // The hub's LocalGameEnds: the end reported, its answer raised as the restorer's events.
    virtual void ReportGameEnd(ORVELManager& manager, float score) {}

    virtual engine::Ref<MaintenancePopup> ShowMaintenanceNotice(ORVELManager& manager, const std::string& templateName,
                                                                engine::Transform* parent) = 0;
};

}  // namespace Quinterra
