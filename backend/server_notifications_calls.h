#pragma once
// The player's unread notifications and their read mark; the notices land in the data hub's
// notification store. The transport makes the one instance.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/server_call_group.h"
#include "data/notification_records.h"
#include "platform/engine/record.h"

namespace Quinterra {

class ServerNotificationsCalls : public ServerCallGroup {
public:
    using ServerCallGroup::ServerCallGroup;

    // The server's match details have the app's shape.
    using MatchData = NotificationData::MatchData;
    // One notification as the server sends it.
    struct NotificationDataServer {
        std::string id;
        std::string gameId;
        std::string playerId;
        std::string matchId;
        std::string tournId;
        std::string description;
        bool read = false;
        MatchData data;
        std::string type;
        std::string created;
        std::string betType;
    };
    struct NotificationsFeed {
        std::vector<NotificationDataServer> items;
    };
    struct SetRead {
        std::vector<std::string> items;
    };

    using UpdateCallback = std::function<void(bool success)>;

    void UpdateNotifications(UpdateCallback _callback);
    // The store is emptied whatever the server answers.
    void SetAllNotificationsAsRead();

    engine::Routine GetNotifications(UpdateCallback _callback);
    engine::Routine SetAllRead();
    engine::Routine SetNotificationsRead(std::vector<std::string> ids);

    // None for a type the app does not show.
    static std::optional<NotificationData> CreateNotification(const NotificationDataServer& _notification);
};

ORVEL_RECORD(ServerNotificationsCalls::NotificationDataServer, id, gameId, playerId, matchId, tournId, description,
             read, data, type, created, betType)
ORVEL_RECORD(ServerNotificationsCalls::NotificationsFeed, items)
ORVEL_RECORD(ServerNotificationsCalls::SetRead, items)

}  // namespace Quinterra
