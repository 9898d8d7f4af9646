#pragma once
// The platform manager: a component on an object kept across scene changes, and the one object the
// platform's pieces reach through Instance. This holds the members the core services use; the
// start-up and event-hub code extend the same class.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/launch_action.h"
#include "core/quinterra_settings.h"
#include "platform/engine/component.h"

namespace Quinterra {

class AnalyticsConnector;
class AppSettings;
class DataManager;
class ErrorManager;
class NetworkController;
class FiniteStateMachine;
class LocalizationManager;
class ORVELCrypto;
class OrvelBaseState;
class OrvelStateless;

// The seed material of a game: the match token and the token date as the server sent them.
struct SeedData {
    std::string token;
    std::string tokenDate;
};

class ORVELManager : public engine::Behaviour {
public:
    ORVELManager();
    ~ORVELManager() override;

    // The surviving manager: the first one made; empty until one exists and after it is gone.
    static ORVELManager* Instance();

    // The first manager becomes Instance and is kept across scene changes; a later one destroys
    // its own object.
    void Awake() override;
    void OnDestroy() override;

    // The platform version the request layer sends as "X-Zun-Version".
    static constexpr const char* ORVEL_VERSION_4_SERVER = "3.5.2";

    // The settings record the launcher gives before Init; writers change it in place.
    QuinterraSettings& Settings() { return m_settings; }
    const QuinterraSettings& Settings() const { return m_settings; }
    void SetSettings(QuinterraSettings settings) { m_settings = std::move(settings); }

    // Owned for the life of the app. The data hub is kept here before its Init, because the
    // server-call groups it makes read it through Instance.
    std::unique_ptr<DataManager> dataManager;
    std::unique_ptr<ErrorManager> errorManager;
    // The connectivity checker, a component on a child object.
    engine::Ref<Quinterra::NetworkController> NetworkController;
    // The analytics front; empty when the manager has none (callers test it first).
    engine::Ref<AnalyticsConnector> analytics;

    // A platform competition game (match, challenge, tournament turn, bracket match) is under
    // way. The event hubs' game start and end raises set it.
    bool isOrvelGame = false;

    // Game bridge: the seed of the current match and its deriver.
    int CurrentSeed = 0;
    std::unique_ptr<ORVELCrypto> orvelCrypto;

    // Key material of the seed derivation: the bytes of the key picture as stored, and the
    // default digits used for a token without digits. Both come from the settings.
    std::vector<std::uint8_t> QRIcon;
    std::string seedDefaultDigits;

    // Reads the key material named by the settings "seed.key-file" and "seed.default-digits".
    // A missing file or setting is logged (never with its value) and leaves that piece empty.
    bool LoadKeyMaterial(const AppSettings& settings);

    // Derives the current match's seed from the seed data and keeps it as CurrentSeed.
    // force has no effect.
    int GetASeed(bool force);

    // Where GetASeed takes the current match's token and token date (the data hub's seed data).
    using SeedDataAccessor = std::function<SeedData()>;
    void SetSeedDataAccessor(SeedDataAccessor accessor);

    // The text and language lookup. Taking it enables it (and disables the one it replaces);
    // the manager's end disables it. Not owned: assets belong to the asset registry.
    LocalizationManager* localizationManager() const { return m_localizationManager; }
    void SetLocalizationManager(LocalizationManager* manager);

    // Game bridge: the data hub saves the score and sends it as the game's partial score. Until
    // the data hub exists the scores are only kept, in order.
    void GamePushPartialScoreToServer(float score);
    const std::vector<float>& pushedPartialScores() const { return m_pushedPartialScores; }

    // Closes the platform and asks the scene launcher to carry out `action`; every view drops
    // its hub listeners first (EventsManager::Trigger_Unsuscribe). Until the scene launcher
    // exists the action is only kept.
    void HideOrvel(LaunchAction action);
    LaunchAction requestedLaunchAction() const { return m_requestedLaunchAction; }

    // The manager's states. Before the machine is built there is no current state and the
    // operations do nothing.
    OrvelBaseState* GetCurrentState() const;
    void SetCurrentState(OrvelBaseState* state);
    void GoToStateLess();
    // Re-login results, passed to the current state.
    void NotifyReloginSuccess();
    void NotifyReloginError();
    // The platform is back after a game: the current state's OnGameFinished.
    void OrvelLoaded();

    // Builds the state machine over the idle state followed by `states`, kept by the manager,
    // and enters the idle state. Init does this once; tests may call it directly.
    void BuildStateMachine(std::vector<std::unique_ptr<OrvelBaseState>> states = {});

private:
    void Release();

    bool m_destroying = false;
    QuinterraSettings m_settings;
    SeedDataAccessor m_seedData;
    LocalizationManager* m_localizationManager = nullptr;
    std::vector<float> m_pushedPartialScores;
    LaunchAction m_requestedLaunchAction = LaunchAction::None;

    // The machine refers to the states, so it is declared (and destroyed) after them.
    std::unique_ptr<OrvelStateless> m_orvelStateless;
    std::vector<std::unique_ptr<OrvelBaseState>> m_otherStates;
    std::unique_ptr<FiniteStateMachine> m_stateMachine;

    static ORVELManager* s_instance;
};

}  // namespace Quinterra
