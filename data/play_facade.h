#pragma once
// The play data of the lobby (bets, tournaments, brackets), owned by the data hub. Its loads and
// records come with the play data facade's own change.
namespace Quinterra {

class ServerDataManager;

class PlayFacade {
public:
    explicit PlayFacade(ServerDataManager* serverDataManager) : m_serverDataManager(serverDataManager) {}
    virtual ~PlayFacade() = default;

    ServerDataManager* serverDataManager() const { return m_serverDataManager; }

private:
    ServerDataManager* m_serverDataManager;
};

}  // namespace Quinterra
