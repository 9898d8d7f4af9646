#pragma once
// The friends layer the data hub owns. Its lists, requests and realtime listeners come with the
// account subsystem; the data hub already passes connectivity changes on to it.
namespace Quinterra {

class ServerDataManager;

class SocialFacade {
public:
    explicit SocialFacade(ServerDataManager* serverDataManager) : m_serverDataManager(serverDataManager) {}
    virtual ~SocialFacade() = default;

    virtual void OnNetworkConnectionTurnedOn() {}
    virtual void OnNetworkConnectionTurnedOff() {}

    ServerDataManager* serverDataManager() const { return m_serverDataManager; }

private:
    ServerDataManager* m_serverDataManager;
};

}  // namespace Quinterra
