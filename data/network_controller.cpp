/*
 * Turns the engine's reachability reading into code 0 or 3 and passes it on. A check runs through
 * RunCheck: ValidateCheckTime chooses between the stored status and a new reading,
 * OnChangeConnectionStatus makes the result current, and the status object writes its code into
 * the listener and then the manager, adding an on or off call after a change. The caller's
 * response comes last. The status objects come from Initialize, which RunCheck and
 * ResetConnectionStatus call themselves if it has not run.
 */
#include "data/network_controller.h"

#include "platform/engine/application.h"
#include "platform/engine/debug.h"
#include "platform/engine/time.h"

namespace Quinterra {

// ---- status objects

void ConnectionActiveStatus::OnChangeConnectionStatus(INotifyNetworkConnectionStatus* listener) {
    if (!listener) return;
    // Written before the call below, so a listener that reads its stored code while being told
    // already finds 3.
    listener->SetNetworkConnectionStatus(3);
    listener->OnNetworkConnectionTurnedOn();
}

void ConnectionActiveStatus::UpdateConnectionStatus(INotifyNetworkConnectionStatus* listener) {
    if (listener) listener->SetNetworkConnectionStatus(3);
}

void ConnectionNoneStatus::OnChangeConnectionStatus(INotifyNetworkConnectionStatus* listener) {
    if (!listener) return;
    listener->SetNetworkConnectionStatus(0);
    listener->OnNetworkConnectionTurnedOff();
}

void ConnectionNoneStatus::UpdateConnectionStatus(INotifyNetworkConnectionStatus* listener) {
    if (listener) listener->SetNetworkConnectionStatus(0);
}

// ---- stopwatch

Stopwatch Stopwatch::StartNew() {
    Stopwatch watch;
    watch.Start();
    return watch;
}

void Stopwatch::Start() {
    if (m_running) return;
    m_start = std::chrono::steady_clock::now();
    m_running = true;
}

void Stopwatch::Stop() {
    if (!m_running) return;
    // Adds to earlier runs instead of replacing them: two runs of 30 ms and 20 ms give 50.
    m_elapsed += std::chrono::steady_clock::now() - m_start;
    m_running = false;
}

std::int64_t Stopwatch::ElapsedMilliseconds() const {
    auto elapsed = m_elapsed;
    // A running watch can be read too; the open stretch is added to the local copy, so m_elapsed
    // stays as it was.
    if (m_running) elapsed += std::chrono::steady_clock::now() - m_start;
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

// ---- checker

void NetworkController::InjectDependencies(INotifyNetworkConnectionStatus* manager) {
    m_orvelManager = manager;
    CheckNetworkConnectionMethodOne.clear();
    CheckNetworkConnectionMethodTwo.clear();
}

void NetworkController::Initialize() {
    m_connectionActiveStatus = std::make_unique<ConnectionActiveStatus>(this);
    m_connectionNoneStatus = std::make_unique<ConnectionNoneStatus>(this);
    m_networkConnectionStatus = m_connectionActiveStatus.get();
}

NetworkConnection::NetworkStatus NetworkController::GetConnectionType() const {
    if (!m_networkConnectionStatus) return NetworkStatus::ACTIVE;
    return static_cast<NetworkStatus>(m_networkConnectionStatus->GetStatusType());
}

bool NetworkController::SetConnectionStatus(INetworkConnectionStatus* newConnectionStatus) {
    if (!newConnectionStatus) return false;
    // Codes are compared, not pointers: a second object with code 3 is refused while 3 is current.
    // An accepted pointer is not owned, so its object must live for as long as it is the current
    // status.
    if (m_networkConnectionStatus &&
        m_networkConnectionStatus->GetStatusType() == newConnectionStatus->GetStatusType()) {
        return false;
    }
    m_networkConnectionStatus = newConnectionStatus;
    return true;
}

std::int64_t NetworkController::CheckClockMilliseconds() {
    const float milliseconds = engine::Time::timeSinceLevelLoad() * 1000.0f;
    // The fraction is cut off, not rounded: 0.25075 s gives 250.
    return static_cast<std::int64_t>(milliseconds);
}

void NetworkController::ValidateCheckTime() {
    const std::int64_t now = CheckClockMilliseconds();
    m_skipConnection = true;
    // The clock restarts with every scene load; a reading below the last check is a new scene,
    // so the old status must not be reused for as long as the previous scene ran. After a reset
    // the next check reads the device even when it comes early in a scene.
    if (m_windowCleared || now < m_lastCheckTime || now - m_lastCheckTime > m_checkDelay) {
        // Moves only when a new window opens, so reused checks do not extend the old one: after a
        // read at 1000, checks at 1150 and 1200 reuse and one at 1201 reads.
        m_lastCheckTime = now;
        m_skipConnection = false;
        m_windowCleared = false;
    }
}

void NetworkController::RunCheck(INotifyNetworkConnectionStatus* listener,
                                 const StatusResponse& response, bool skipCheckConnection) {
    if (!m_networkConnectionStatus) Initialize();  // a check before Initialize still answers
    ValidateCheckTime();
    if (skipCheckConnection || m_skipConnection) {
        // Handing over the current status makes SetConnectionStatus return false, so the code is
        // written again and nobody gets an on or off call.
        OnChangeConnectionStatus(m_networkConnectionStatus, listener);
        if (response) response(m_networkConnectionStatus->GetStatusType());
        return;
    }
    const bool reachable =
        engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
    INetworkConnectionStatus* status = reachable ? ActiveStatus() : NoneStatus();
    OnChangeConnectionStatus(status, listener);
    if (response) response(status->GetStatusType());
}

engine::Routine NetworkController::CheckNetworkConnection(
    INotifyNetworkConnectionStatus* connectionStatusListener, StatusResponse connectionStatusResponse,
    bool skipCheckConnection) {
    // The response was taken by value, so the coroutine frame owns it while the check runs.
    RunCheck(connectionStatusListener, connectionStatusResponse, skipCheckConnection);
    co_return;
}

engine::Routine NetworkController::CheckNetworkConnection(StatusResponse connectionStatusResponse,
                                                          bool skipCheckConnection) {
    // Without a listener the manager still receives the code.
    RunCheck(nullptr, connectionStatusResponse, skipCheckConnection);
    co_return;
}

void NetworkController::CheckStatusNetworkConnection(StatusResponse connectionStatusResponse) {
    StartCoroutine(CheckNetworkConnection(std::move(connectionStatusResponse), false));
}

void NetworkController::OnChangeConnectionStatus(
    INetworkConnectionStatus* connectionStatus,
    INotifyNetworkConnectionStatus* connectionStatusListener) {
    // False also covers a null status; the current one is then written again, so one must exist.
    if (SetConnectionStatus(connectionStatus)) {
        connectionStatus->OnChangeConnectionStatus(connectionStatusListener);
        NotifyListenerConnectionStatus();
        return;
    }
    m_networkConnectionStatus->UpdateConnectionStatus(connectionStatusListener);
    m_networkConnectionStatus->UpdateConnectionStatus(m_orvelManager);
}

void NetworkController::NotifyListenerConnectionStatus() {
    m_networkConnectionStatus->OnChangeConnectionStatus(m_orvelManager);
}

void NetworkController::ResetConnectionStatus() {
    if (!m_connectionActiveStatus) Initialize();
    m_networkConnectionStatus = m_connectionActiveStatus.get();
    m_lastCheckTime = 0;
    // Zeroing the time alone would not do: at 150 ms into a scene, 150 - 0 is still within the
    // window.
    m_windowCleared = true;
}

engine::Routine NetworkController::CheckNetworkUntilActiveStatus(std::function<void(bool)> callback) {
    const bool reachable =
        engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
    if (callback) callback(reachable);
    co_await engine::NextFrame();
}

void NetworkController::StopDebug(Stopwatch& watch, std::vector<ConnectionExecutionTime>& list,
                                  const std::string& funcName) {
    // Stopped first, so the append and the log call are not part of the measured time.
    watch.Stop();
    const std::int64_t elapsed = watch.ElapsedMilliseconds();
    list.push_back({elapsed});
    engine::Debug::LogError("Execution Time (" + funcName + "): " + std::to_string(elapsed) + " ms");
}

}  // namespace Quinterra
