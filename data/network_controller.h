#pragma once
// The connectivity checker. It reads the engine's internet reachability (no request is sent),
// keeps the last status, and reuses it for checks within 200 ms of the last real check. Only a
// change between 0 and 3 is told: first to the check's listener, then to the platform manager.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/network_connection.h"

namespace Quinterra {

class NetworkController : public NetworkConnection {
public:
    std::vector<ConnectionExecutionTime> CheckNetworkConnectionMethodOne;
    std::vector<ConnectionExecutionTime> CheckNetworkConnectionMethodTwo;

    // Keeps the party told of every status change (the platform manager) and makes the two
    // empty timing lists.
    void InjectDependencies(INotifyNetworkConnectionStatus* manager);

    // Makes the two status objects; the active one is current.
    void Initialize() override;

    NetworkStatus GetConnectionType() const override;
    // False, changing nothing, when the new status has the current code.
    bool SetConnectionStatus(INetworkConnectionStatus* newConnectionStatus) override;

    // Both end in their first step; either response may be absent.
    engine::Routine CheckNetworkConnection(INotifyNetworkConnectionStatus* connectionStatusListener,
                                           StatusResponse connectionStatusResponse,
                                           bool skipCheckConnection) override;
    engine::Routine CheckNetworkConnection(StatusResponse connectionStatusResponse,
                                           bool skipCheckConnection) override;
    // Runs a check as a routine on this checker; the response comes before this returns.
    void CheckStatusNetworkConnection(StatusResponse connectionStatusResponse) override;

    void OnChangeConnectionStatus(INetworkConnectionStatus* connectionStatus,
                                  INotifyNetworkConnectionStatus* connectionStatusListener) override;
    void NotifyListenerConnectionStatus() override;

    // Active again and the window cleared, telling nobody: the next check reads the device.
    void ResetConnectionStatus() override;

    // Reports whether the device has any reachability, then waits one frame. Touches neither
    // the status, the window nor any listener.
    engine::Routine CheckNetworkUntilActiveStatus(std::function<void(bool)> callback);

    // Stops the watch, appends its milliseconds to the list and logs them.
    void StopDebug(Stopwatch& watch, std::vector<ConnectionExecutionTime>& list,
                   const std::string& funcName);

    INetworkConnectionStatus* NetworkConnectionStatus() const { return m_networkConnectionStatus; }
    INetworkConnectionStatus* ActiveStatus() const { return m_connectionActiveStatus.get(); }
    INetworkConnectionStatus* NoneStatus() const { return m_connectionNoneStatus.get(); }

    // The window's clock: seconds since the current scene was loaded, in whole milliseconds.
    static std::int64_t CheckClockMilliseconds();

private:
    void ValidateCheckTime();
    void RunCheck(INotifyNetworkConnectionStatus* listener, const StatusResponse& response,
                  bool skipCheckConnection);

    std::int64_t m_lastCheckTime = 0;
    std::int64_t m_checkDelay = 200;
    bool m_skipConnection = false;
    bool m_windowCleared = false;  // set by ResetConnectionStatus: the next check reads
    INotifyNetworkConnectionStatus* m_orvelManager = nullptr;
    std::unique_ptr<ConnectionActiveStatus> m_connectionActiveStatus;
    std::unique_ptr<ConnectionNoneStatus> m_connectionNoneStatus;
    INetworkConnectionStatus* m_networkConnectionStatus = nullptr;
};

}  // namespace Quinterra
