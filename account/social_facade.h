#pragma once
// The friends layer the data hub owns. Its lists, requests and realtime listeners come with the
// account subsystem; the data hub already passes connectivity changes on to it.
#include <string_view>
#include <vector>

#include "data/friends_records.h"

namespace Quinterra {

class ServerDataManager;

class SocialFacade {
public:
    explicit SocialFacade(ServerDataManager* serverDataManager) : m_serverDataManager(serverDataManager) {}
    virtual ~SocialFacade() = default;

    virtual void OnNetworkConnectionTurnedOn() {}
    virtual void OnNetworkConnectionTurnedOff() {}

    ServerDataManager* serverDataManager() const { return m_serverDataManager; }

    // The friend of that player id in the held list; null when not a friend.
    const FriendsData* GetFriend(std::string_view playerId) const {
        for (const FriendsData& entry : friends)
            if (entry.playerId == playerId) return &entry;
        return nullptr;
    }

    // Empty until the friends layer fills it.
    std::vector<FriendsData> friends;

private:
    ServerDataManager* m_serverDataManager;
};

}  // namespace Quinterra
