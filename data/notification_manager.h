#pragma once
// The player's notification list, owned by the data hub. Its records, refresh and read marks
// come with the notifications' own change.
namespace Quinterra {

class ServerDataManager;

class NotificationManager {
public:
    explicit NotificationManager(ServerDataManager* serverDataManager) : m_serverDataManager(serverDataManager) {}
    virtual ~NotificationManager() = default;

    ServerDataManager* serverDataManager() const { return m_serverDataManager; }

private:
    ServerDataManager* m_serverDataManager;
};

}  // namespace Quinterra
