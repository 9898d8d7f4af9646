#include "core/orvel_manager.h"

#include <fstream>
#include <iterator>

#include "core/app_settings.h"
#include "core/error_manager.h"
#include "core/events_manager.h"
#include "core/finite_state_machine.h"
#include "core/localization_manager.h"
#include "core/log.h"
#include "core/orvel_crypto.h"
#include "core/orvel_states.h"
#include "data/data_manager.h"
#include "platform/engine/game_object.h"

namespace Quinterra {

ORVELManager* ORVELManager::s_instance = nullptr;

ORVELManager::ORVELManager() = default;

void ORVELManager::Awake() {
    if (!s_instance) {
        s_instance = this;
        if (gameObject() && !gameObject()->parentObject()) engine::Object::DontDestroyOnLoad(gameObject());
    } else if (s_instance != this) {
        m_destroying = true;
        engine::Object::Destroy(gameObject());
    }
}

void ORVELManager::Release() {
    SetLocalizationManager(nullptr);
    if (s_instance == this) s_instance = nullptr;
}

void ORVELManager::OnDestroy() { Release(); }

ORVELManager::~ORVELManager() { Release(); }

ORVELManager* ORVELManager::Instance() { return s_instance; }

bool ORVELManager::LoadKeyMaterial(const AppSettings& settings) {
    bool ok = true;
    QRIcon.clear();
    const auto keyFile = settings.GetPath("seed.key-file");
    if (keyFile.empty()) {
        Log::Show("ORVELManager: the seed key file is not set", Log::LogType::ERROR);
        ok = false;
    } else if (std::ifstream in(keyFile, std::ios::binary); !in) {
        Log::Show("ORVELManager: the seed key file cannot be read", Log::LogType::ERROR);
        ok = false;
    } else {
        QRIcon.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    seedDefaultDigits = settings.GetString("seed.default-digits");
    if (seedDefaultDigits.empty()) {
        Log::Show("ORVELManager: the seed default digits are not set", Log::LogType::ERROR);
        ok = false;
    }
    return ok;
}

void ORVELManager::SetSeedDataAccessor(SeedDataAccessor accessor) { m_seedData = std::move(accessor); }

int ORVELManager::GetASeed(bool force) {
    orvelCrypto.reset();
    SeedData data;
    if (m_seedData) data = m_seedData();
    else Log::Show("ORVELManager: no seed data source", Log::LogType::ERROR);
    orvelCrypto = std::make_unique<ORVELCrypto>(data.token, data.tokenDate);
    CurrentSeed = orvelCrypto->GetSeed();
    return CurrentSeed;
}

void ORVELManager::SetLocalizationManager(LocalizationManager* manager) {
    if (manager == m_localizationManager) return;
    if (m_localizationManager) m_localizationManager->OnDisable();
    m_localizationManager = manager;
    if (m_localizationManager) m_localizationManager->OnEnable();
}

void ORVELManager::GamePushPartialScoreToServer(float score) { m_pushedPartialScores.push_back(score); }

void ORVELManager::HideOrvel(LaunchAction action) {
    EventsManager::Trigger_Unsuscribe();
    m_requestedLaunchAction = action;
}

OrvelBaseState* ORVELManager::GetCurrentState() const {
    return m_stateMachine ? dynamic_cast<OrvelBaseState*>(m_stateMachine->Current()) : nullptr;
}

void ORVELManager::SetCurrentState(OrvelBaseState* state) {
    if (!m_stateMachine) return;
    if (!state) {
        Log::Show("ORVELManager: no state to set", Log::LogType::ERROR);
        return;
    }
    m_stateMachine->SetState(state->GetID());
}

void ORVELManager::GoToStateLess() {
    if (m_stateMachine) m_stateMachine->SetState(OrvelStateless::ID);
}

void ORVELManager::NotifyReloginSuccess() {
    if (OrvelBaseState* state = GetCurrentState()) state->OnReloginSuccessCompleted();
}

void ORVELManager::NotifyReloginError() {
    if (OrvelBaseState* state = GetCurrentState()) state->OnReloginErrorCompleted();
}

void ORVELManager::OrvelLoaded() {
    if (OrvelBaseState* state = GetCurrentState()) state->OnGameFinished();
}

void ORVELManager::BuildStateMachine(std::vector<std::unique_ptr<OrvelBaseState>> states) {
    m_stateMachine.reset();
    m_orvelStateless = std::make_unique<OrvelStateless>(this);
    m_otherStates = std::move(states);
    std::vector<IState*> all{m_orvelStateless.get()};
    for (const auto& state : m_otherStates) all.push_back(state.get());
    m_stateMachine = std::make_unique<FiniteStateMachine>(all);
    m_stateMachine->SetState(m_orvelStateless->GetID());
}

}  // namespace Quinterra
