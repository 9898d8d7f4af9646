#pragma once
// The friends calls; the transport makes the one instance. Every answer goes out through the
// friends events (EventsManager), never to a caller.
#include <string>

#include "backend/server_call_group.h"
#include "platform/engine/record.h"

namespace Quinterra {

struct FriendsDataList;

class ServerSocialCalls : public ServerCallGroup {
public:
    using ServerCallGroup::ServerCallGroup;

    struct FriendRequest {
        std::string friendId;
    };
    // `action`: "A" accepts, "R" rejects.
    struct FriendResponse {
        std::string friendId;
        std::string action;
    };

    void GetFriendsList();
    void GetRequestSentList();
    void GetFriendshipRequestList();
    void SendFriendshipRequest(std::string friendId);
    void SendFriendshipResponse(std::string friendId, std::string action);
    void DeleteFriendship(std::string friendId);
    void SearchForFriends(std::string query);

    engine::Routine GetFriends();
    engine::Routine GetRequestsSent();
    engine::Routine GetFriendshipRequest();
    engine::Routine SendRequest(std::string friendId);
    engine::Routine ResponseRequest(std::string friendId, std::string action);
    engine::Routine Delete(std::string friendId);
    engine::Routine SearchFriends(std::string query);

private:
    using ListEvent = void (*)(const FriendsDataList&);
    engine::Routine ReadList(const char* path, ListEvent raise, const char* errorLine);
};

ORVEL_RECORD(ServerSocialCalls::FriendRequest, friendId)
ORVEL_RECORD(ServerSocialCalls::FriendResponse, friendId, action)

}  // namespace Quinterra
