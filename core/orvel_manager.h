#pragma once
// The platform manager: a component on an object kept across scene changes, and the one object
// the platform's pieces reach through Instance. The launcher of the game's first scene makes it
// from its template, hands it the settings asset and calls Init; from then on it owns the data
// hub, the error chain, the connectivity checker, the realtime wrapper, the analytics front,
// the version updater and the state machine, shows and hides the platform through the scene
// launcher, and is the object every platform routine runs on. What it makes from the layers
// above (the data hub, the UI's play gate, the realtime wrapper, ...) comes through its parts
// (core/manager_parts.h), which the app's template gives.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/launch_action.h"
#include "core/manager_parts.h"
#include "core/owned.h"
#include "core/platform_ui.h"
#include "core/quinterra_settings.h"
#include "data/network_connection.h"
#include "data/ranking_records.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/subscriptions.h"

namespace media {
class AudioSource;
}

namespace Quinterra {

namespace WebSockets {
class WebsocketsWrapper;
}
namespace SO {
class SO_Levels;
class SO_StringVariable;
}  // namespace SO

class AnalyticsConnector;
class AppSettings;
class Customization;
class DataManager;
class ErrorDatabase;
class ErrorManager;
class ErrorTranslator;
class FiniteStateMachine;
class GeoLocalization;
class LocalizationManager;
class MaintenancePopup;
class Mediador;
class NetworkController;
class ORVELCrypto;
class OrvelBaseState;
class OrvelGameFinishingState;
class OrvelStateless;
class PreferencesData;
class StorageData;
class UIManager;
class PopsManager;
class Validator;
class VersionUpdater;
struct FullLocalizedError;

// The seed material of a game: the match token and the token date as the server sent them.
struct SeedData {
    std::string token;
    std::string tokenDate;
};

class ORVELManager : public engine::Behaviour, public INotifyNetworkConnectionStatus {
public:
    using Action = engine::Delegate<void()>;

    // The platform version the request layer sends as "X-Zun-Version".
    static constexpr const char* ORVEL_VERSION_4_SERVER = "3.5.2";
    static constexpr const char* LAUNCHER_SCENE = "Launcher";
    static constexpr const char* UI_SCENE = "orVelUI";

    ORVELManager();
    ~ORVELManager() override;

    // The surviving manager: the first one made; empty until one exists and after it is gone.
    static ORVELManager* Instance();

    // The first manager becomes Instance and is kept across scene changes (made under a parent,
    // it moves to the scene root first, logged); a later one marks itself as being destroyed
    // and destroys its own object.
    void Awake() override;
    void OnDestroy() override;

    // ---- what the manager's template sets (assets are owned by the asset registry)

    // The platform version line (the build's ORVEL_VERSION macro takes the asset field's name).
    SO::SO_StringVariable* OrvelVersion = nullptr;
    // Key material of the seed derivation: the bytes of the key picture as stored, and the
    // default digits used for a token without digits. Both come from the settings.
    std::vector<std::uint8_t> QRIcon;
    std::string seedDefaultDigits;
    const ErrorDatabase* errorDatabase = nullptr;
    const ErrorTranslator* errorTranslator = nullptr;
    PreferencesData* preferenceData = nullptr;
    StorageData* storageData = nullptr;
    // The analytics front's template; empty when the app has none.
    std::string AnalyticsConnector;
    std::string m_maintenancePopupTemplate;
    SO::SO_Levels* Levels = nullptr;
    // Handed to the replay video player.
    engine::Ref<media::AudioSource> audioSource;

    // The UI customization asset (owned by the asset registry); none until the template sets it.
    Quinterra::Customization* Customization() const { return m_customizationSettings; }
    void SetCustomization(Quinterra::Customization* customization) { m_customizationSettings = customization; }

    // Reads the key material named by the settings "seed.key-file" and "seed.default-digits".
    // A missing file or setting is logged (never with its value) and leaves that piece empty.
    bool LoadKeyMaterial(const AppSettings& settings);

    // The text and language lookup, a shared asset. The surviving manager enables it (and
    // disables the one it replaces) and its end disables it; a duplicate never touches it.
    LocalizationManager* localizationManager() const { return m_localizationManager; }
    void SetLocalizationManager(LocalizationManager* manager);

    // ---- settings

    // The settings asset the launcher gives before Init; until then an asset of the manager's
    // own with the defaults. Readers take the record with GetValue(); writers change it in place.
    SO::SO_QuinterraSettings& Settings() { return m_settings ? *m_settings : m_ownSettings; }
    const SO::SO_QuinterraSettings& Settings() const { return m_settings ? *m_settings : m_ownSettings; }
    void SetSettings(SO::SO_QuinterraSettings* settings) { m_settings = settings; }

    // ---- start-up

    // What the manager makes from the layers above; the template sets them before Init.
    void SetParts(std::shared_ptr<ManagerParts> parts) { m_parts = std::move(parts); }
    ManagerParts* parts() const { return m_parts.get(); }

    // Builds everything, strictly in order; nothing on a duplicate. Called once by the launcher.
    // The parts hear each of its steps (1 to 17) as it is done.
    void Init();

    // Runs the action at once when the manager is initialised; otherwise adds it to the
    // initialised event (whose listeners remove themselves).
    static void AddOnORVELManagerInitializedOneShootListener(Action action);
    static void RemoveOnORVELManagerInitializedListener(const Action& action);
    // Marks the manager initialised, then raises the event: once per run of the app, and a
    // listener added during the raise runs at once.
    static void NotifyAddOnORVELManagerInitialized();
    static bool IsInitialized();
    // The data hub's initialised report: removes itself, then reports the manager initialised.
    void FinishInitialization();

    // ---- the platform UI

    // Opens the platform, or, while the configuration says maintenance, shows the maintenance
    // notice and downloads the configuration again (no launch action is written).
    void ShowOrvel();
    // Closes the platform: every view drops its hub listeners, the play gate goes, and the
    // scene launcher carries out `action`.
    void HideOrvel(LaunchAction action);
    // The listener of OrvelEvents::OnOrvelExit: HideOrvel(ExitOrvel).
    void OrvelClosed();
    // Writes the action into the stored settings record in place (announcing nothing).
    void SetLaunchAction(LaunchAction action);
    // Writes the action and loads "Launcher" additively. While "Launcher" is loaded (or being
    // loaded) a routine waits until it has been unloaded first, so each switch runs once, in
    // the order asked.
    void RequestLaunch(LaunchAction action);
    // "Launcher" is loaded or being loaded: a scene switch is under way.
    bool LauncherBusy() const;
    // SetUI then LaunchUI; the scene launcher calls it once "orVelUI" is loaded.
    void InstantiateUI();
    // Takes the UI root from the first root object of "orVelUI" that has one; keeps the
    // previous one when none has.
    void SetUI();
    // Starts the UI root and opens the platform: time scale 1, multi-touch off, open,
    // OrvelEvents::OrvelMode. The play gate is made, and a season-end award that waited is
    // shown, only when there is a UI root.
    void LaunchUI();
    // Destroys the UI root and forgets it ("UI Manager destroid").
    void Clean();
    // The UI root as the UI framework's class (read where that class is known).
    template <class Root = UIManager>
    Root* uIManager() const {
        return static_cast<Root*>(m_uIManager.Get());
    }

    // Routines on the manager: start the load or unload, check each frame whether it is done,
    // then run `finished`.
    engine::Routine LoadAsyncScene(std::string sceneName, engine::LoadSceneMode mode,
                                   std::function<void()> finished = {});
    engine::Routine UnloadAsyncScene(std::string sceneName, std::function<void()> finished = {});

    // ---- realtime and season end (both run on every sign-in)

    // Signed in: disconnects the wrapper (or makes one), registers the manager's connected
    // listeners once, and connects with "Auth" = the session's realtime token.
    void InitWebSocket();
    void LoadRankingEnd();
    // The real-money award first, then the ZB one, each only with an amount above 0. Without
    // a UI root (during a game) every award is kept, in order, for the next LaunchUI that has one.
    void RankingEndResult(const std::optional<RankingEndData>& data);

    // ---- connectivity (the checker calls these on a change between 0 and 3)

    std::int32_t GetNetworkConnectionStatus() const override { return NetworkConnectionStatus; }
    void SetNetworkConnectionStatus(std::int32_t status) override { NetworkConnectionStatus = status; }
    // While the onboarding is unfinished only the tutorial hears it; otherwise the current
    // state, the UI root and the data hub, in that order.
    void OnNetworkConnectionTurnedOn() override;
    void OnNetworkConnectionTurnedOff() override;

    // ---- pause and quit

    // The data hub hears it; on resume the realtime channel is opened again when it is closed,
    // not opening, and the player is signed in.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // ---- services and accessors

    // The server-error listener: logs the error (its ExtraInfo masked); code "400" shows the
    // forced-update notice.
    void ShowError(const FullLocalizedError& e);
    // Opens "<web site>/legal" (the setting "web.site") when it is an "https://" address.
    void GoToc();
    // The remote configuration's maintenance flag; false without a data hub.
    bool IsMaintenanceServerStatus() const;
    // "" without a data hub or a stored id.
    std::string GetLocalPlayerId() const;
    std::string Language() const;
    std::string GetSystemLanguageCode() const;
    void AddOnPlayerLanguageChanged(const Action& action);
    void RemoveOnPlayerLanguageChanged(const Action& action);
    media::AudioSource* GetAudioSource() const { return audioSource.Get(); }
    // The stored onboarding step ("" without a data hub).
    std::string TutorialStep() const;

    Quinterra::WebSockets::WebsocketsWrapper* WebsocketsWrapper() const { return websocketsWrapper.get(); }
    Quinterra::Mediador* mediador() const { return m_mediador.get(); }
    // The video-ad relay from the parts (Init's step 11), replacing any earlier one.
    void MakeMediador();
    Quinterra::VersionUpdater* versionUpdater() const { return m_versionUpdater.get(); }
    Quinterra::MaintenancePopup* maintenancePopup() const { return m_maintenancePopup.Get(); }
    bool isOrvelOpen() const { return orvelIsOpen; }
    // The placeholder status object's answer.
    std::int32_t networStatus() const;

    // ---- game bridge

    // Derives the current match's seed from the seed data and keeps it as CurrentSeed.
    // force has no effect.
    int GetASeed(bool force);
    // Where GetASeed takes the current match's token and token date (the data hub's seed data).
    using SeedDataAccessor = std::function<SeedData()>;
    void SetSeedDataAccessor(SeedDataAccessor accessor);
    // The data hub saves the score and sends it as the game's partial score.
    void GamePushPartialScoreToServer(float score);
    // A running score of the game, handed to the current state (nothing without one).
    void GameSaveScore(float score);
    // The game's final score: the finishing state takes over, keeps it and leaves the game.
    void GameEnds(float score);
    // When the rules are available, or `force`: marks them seen and, unless "Launcher" is
    // loaded, opens the rules scene over the game.
    void ShowQuickTutorial(bool force);
    // Closes the rules scene.
    void HideQuickTutorial();
    // The listener of OrvelEvents::OnStartGame: the stored score block emptied, then a partial
    // score of 0, so every game starts reported.
    void GameStarted();
    // A rules scene is configured.
    bool HasGamesRulesAvailable() const;
    // A rules scene is configured and the rules have not been shown yet.
    bool QuickTutorialAvailable() const;
    void SetSeenQuickTutorial();

    // ---- the manager's states

    // Before the machine is built there is no current state and the operations do nothing.
    OrvelBaseState* GetCurrentState() const;
    void SetCurrentState(OrvelBaseState* state);
    void GoToStateLess();
    // Re-login results, passed to the current state.
    void NotifyReloginSuccess();
    void NotifyReloginError();
    // The platform is back after a game: the current state's OnGameFinished.
    void OrvelLoaded();
    // Builds the state machine over a new idle state followed by `states`, kept by the manager,
    // and enters the idle state. Init builds its own over the idle and game-finishing states;
    // tests may call this directly.
    void BuildStateMachine(std::vector<std::unique_ptr<OrvelBaseState>> states);
    // Without added states (the vector is made where OrvelBaseState is complete).
    void BuildStateMachine();
    // The machine, once built; its states iterate in the order they were added.
    const FiniteStateMachine* stateMachine() const { return m_stateMachine.get(); }

    // ---- fields

    Owned<DataManager> dataManager;
    std::unique_ptr<ErrorManager> errorManager;
    // The play gate: exists while the platform is open with a UI root.
    Owned<Quinterra::Validator> validator;
    // A platform competition game (match, challenge, tournament turn, bracket match) is under
    // way. The event hubs' game start and end raises set it.
    bool isOrvelGame = false;
    engine::Ref<Quinterra::GeoLocalization> geoLocalization;
    // Owned by the UI root's two-hour play warning.
    float playedTime = 0;
    bool timeWarningShown = false;
    std::unique_ptr<ORVELCrypto> orvelCrypto;
    std::unique_ptr<Quinterra::NetworkStatus> network;
    Owned<Quinterra::WebSockets::WebsocketsWrapper> websocketsWrapper;
    bool orvelIsOpen = false;
    int CurrentSeed = 0;
    // The analytics front; empty when the manager has none (callers test it first).
    engine::Ref<Quinterra::AnalyticsConnector> analytics;
    // The connectivity checker, a component on a child object.
    engine::Ref<Quinterra::NetworkController> NetworkController;

    // ---- tracker hooks: slots the attribution and engagement modules fill at their start.
    // The manager never calls them; callers test the module's flag and the slot first.
    bool hasAdjust = false;
    std::function<void()> registerForNotificationAdjust;
    std::function<void(const std::string& name)> adjustEvent;
    std::function<void(const std::string& name, float amount, const std::string& currency)> adjustEventRevenue;
    // The answers arrive through SetIdFA and SetAdid.
    std::function<void()> getAdjustIdFA;
    std::function<void()> getAdjustAdid;
    std::function<void(std::function<void(const std::string&)> callback)> getAdjustGpsAdid;
    engine::Event<> OnCleverTapInitialized;
    std::function<void()> registerForNotificationCleverTap;
    // Set by the analytics front before it asks for push permission, cleared after the answer.
    std::function<void(bool accepted)> OnRegisterForNotificationCleverTap;
    std::function<void(const std::string& name)> cleverTapEvent;
    std::function<void(const std::string& name, float amount, const std::string& currency)> cleverTapEventRevenue;
    std::function<void(const std::string& name, const AnalyticsProperties& properties)> CleverTapEventWithProperties;
    std::function<void(const AnalyticsProperties& details, const std::vector<AnalyticsProperties>& items)>
        CleverTapEventDetailWithItems;
    std::function<void(const std::string&, const std::string&, const std::string&)> LinkAdjustToCleverTap;
    std::function<void()> OnCleverTapUserLog;
    std::function<void(const std::string& name, const std::string& value)> PushPropertytoClevertap;
    bool hasCleverTap() const { return m_hasCleverTap; }

    // The attribution module's ids, kept by the data hub.
    void SetIdFA(const std::string& id);
    void SetGps_Adid(const std::string& id);
    void SetAdid(const std::string& id);
    // Runs `action` at once when the engagement module has started, else on its start.
    void AddOnInitializedListenerCleverTap(const engine::Delegate<void()>& action);
    void RemoveInitializedListenerCleverTap(const engine::Delegate<void()>& action);
    // Every call raises OnCleverTapInitialized again; the module calls it once.
    void SetInitializedCleverTap();

    // The last status the checker wrote: 0 none, 3 active.
    std::int32_t NetworkConnectionStatus = 0;

    // Forgets the instance, drops the initialised flag and the event's listeners (a process
    // reset does it).
    static void ResetForTests();

private:
    void Release();
    void InitStepDone(int step);
    // The machine over m_orvelStateless, then m_otherStates, in the idle state.
    void InstallStateMachine();
    void KeepAcrossLoads();
    void EnableLocalization();
    void DisableLocalization();
    void OnWebSocketConnected() {}
    void MakeFromParts(void (ManagerParts::*make)(ORVELManager&));
    void OpenRankingEndPopups(const RankingEndData& data);
    void OpenPendingRankingEnds();
    void WriteAndLoadLauncher(LaunchAction action);
    engine::Routine WaitForLauncher();

    Quinterra::Customization* m_customizationSettings = nullptr;
    SO::SO_QuinterraSettings* m_settings = nullptr;
    SO::SO_QuinterraSettings m_ownSettings;
    std::shared_ptr<ManagerParts> m_parts;
    engine::Ref<PlatformUIRoot> m_uIManager;
    engine::Ref<Quinterra::MaintenancePopup> m_maintenancePopup;
    std::unique_ptr<Quinterra::VersionUpdater> m_versionUpdater;
    bool m_destroying = false;
    bool m_hasCleverTap = false;
    Owned<Quinterra::Mediador> m_mediador;
    SeedDataAccessor m_seedData;
    LocalizationManager* m_localizationManager = nullptr;
    bool m_localizationEnabled = false;
    // Awards that came while there was no UI root, oldest first.
    std::deque<RankingEndData> m_pendingRankingEnds;
    std::deque<LaunchAction> m_pendingLaunches;
    bool m_waitingForLauncher = false;
    int m_launcherLoads = 0;

    // The machine refers to the states, so it is declared (and destroyed) after them.
    std::unique_ptr<OrvelStateless> m_orvelStateless;
    std::vector<std::unique_ptr<OrvelBaseState>> m_otherStates;
    OrvelGameFinishingState* m_orvelGameFinishingState = nullptr;
    std::unique_ptr<FiniteStateMachine> m_stateMachine;

    // Init's handlers on the hubs; they go with the manager.
    engine::Subscriptions m_subscriptions;

    static ORVELManager* s_instance;
    static bool m_initialized;
    static engine::Event<>& InitializedEvent();
};

}  // namespace Quinterra
