#pragma once
// Connectivity: the listener interfaces every server-bound caller implements, the two status
// objects and the abstract checker. Only the codes 0 (no connection) and 3 (connected) are
// ever reported.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace Quinterra {

class INotifyNetworkConnection {
public:
    virtual ~INotifyNetworkConnection() = default;
    virtual void OnNetworkConnectionTurnedOn() = 0;
    virtual void OnNetworkConnectionTurnedOff() = 0;
};

// A listener that also keeps the last status code the checker wrote into it.
class INotifyNetworkConnectionStatus : public virtual INotifyNetworkConnection {
public:
    virtual std::int32_t GetNetworkConnectionStatus() const = 0;
    virtual void SetNetworkConnectionStatus(std::int32_t status) = 0;
};

class NetworkConnection;

// A status object; both operations do nothing for an absent listener.
class INetworkConnectionStatus {
public:
    virtual ~INetworkConnectionStatus() = default;
    virtual std::int32_t GetStatusType() const = 0;
    // The status has just changed: write the code, then tell the listener.
    virtual void OnChangeConnectionStatus(INotifyNetworkConnectionStatus* listener) = 0;
    // The status has not changed: only write the code.
    virtual void UpdateConnectionStatus(INotifyNetworkConnectionStatus* listener) = 0;
};

// The duration of one timed check, for the developer timing panel.
struct ConnectionExecutionTime {
    std::int64_t executionTime = 0;  // milliseconds
};

// A stopwatch for the timed checks (steady clock, whole milliseconds).
class Stopwatch {
public:
    static Stopwatch StartNew();
    void Start();
    void Stop();
    std::int64_t ElapsedMilliseconds() const;

private:
    std::chrono::steady_clock::time_point m_start{};
    std::chrono::steady_clock::duration m_elapsed{};
    bool m_running = false;
};

// The abstract checker, an engine component.
class NetworkConnection : public engine::Component {
public:
    enum class NetworkStatus : std::int32_t { NONE = 0, CARRIER = 1, WIFI = 2, ACTIVE = 3 };

    using StatusResponse = std::function<void(std::int32_t)>;

    virtual NetworkStatus GetConnectionType() const = 0;
    virtual bool SetConnectionStatus(INetworkConnectionStatus* newConnectionStatus) = 0;
    virtual void Initialize() = 0;
    virtual engine::Routine CheckNetworkConnection(INotifyNetworkConnectionStatus* connectionStatusListener,
                                                   StatusResponse connectionStatusResponse,
                                                   bool skipCheckConnection) = 0;
    virtual engine::Routine CheckNetworkConnection(StatusResponse connectionStatusResponse,
                                                   bool skipCheckConnection) = 0;
    virtual void CheckStatusNetworkConnection(StatusResponse connectionStatusResponse) = 0;
    virtual void OnChangeConnectionStatus(INetworkConnectionStatus* connectionStatus,
                                          INotifyNetworkConnectionStatus* connectionStatusListener) = 0;
    virtual void NotifyListenerConnectionStatus() = 0;
    virtual void ResetConnectionStatus() = 0;
};

class ConnectionActiveStatus final : public INetworkConnectionStatus {
public:
    explicit ConnectionActiveStatus(const Quinterra::NetworkConnection* networkConnection)
        : m_networkConnection(networkConnection) {}
    // The checker that made this status.
    const Quinterra::NetworkConnection* NetworkConnection() const { return m_networkConnection; }

    std::int32_t GetStatusType() const override { return 3; }
    void OnChangeConnectionStatus(INotifyNetworkConnectionStatus* listener) override;
    void UpdateConnectionStatus(INotifyNetworkConnectionStatus* listener) override;

private:
    const Quinterra::NetworkConnection* m_networkConnection;
};

class ConnectionNoneStatus final : public INetworkConnectionStatus {
public:
    explicit ConnectionNoneStatus(const Quinterra::NetworkConnection* networkConnection)
        : m_networkConnection(networkConnection) {}
    // The checker that made this status.
    const Quinterra::NetworkConnection* NetworkConnection() const { return m_networkConnection; }

    std::int32_t GetStatusType() const override { return 0; }
    void OnChangeConnectionStatus(INotifyNetworkConnectionStatus* listener) override;
    void UpdateConnectionStatus(INotifyNetworkConnectionStatus* listener) override;

private:
    const Quinterra::NetworkConnection* m_networkConnection;
};

// The platform manager's own placeholder status: always WIFI, whatever the device says.
class NetworkStatus {
public:
    using Status = NetworkConnection::NetworkStatus;
    Status UpdateStatus() const { return Status::WIFI; }
};

}  // namespace Quinterra
