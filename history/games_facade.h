#pragma once
// The games-history model the data hub owns. Its lists and their loads come with the games
// history subsystem.
namespace Quinterra {

class ServerDataManager;

class GamesFacade {
public:
    explicit GamesFacade(ServerDataManager* serverDataManager) : m_serverDataManager(serverDataManager) {}
    virtual ~GamesFacade() = default;

    ServerDataManager* serverDataManager() const { return m_serverDataManager; }

private:
    ServerDataManager* m_serverDataManager;
};

}  // namespace Quinterra
