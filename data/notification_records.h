#pragma once
// The player's notices as the app keeps them (the notification store's list).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/record.h"

namespace Quinterra {

struct NotificationData {
    enum class Type : std::int32_t {
        MESSAGE = 0,
        MATCH = 1,
        BANK = 2,
        RANKING = 3,
        TOURN_REWARD = 4,
        CHALLENGE = 5,
        TOURN_FINISHED = 6,
        TOURN_CHANGED = 7,
    };

    struct MatchData {
        float score = 0.0f;
        float rivalScore = 0.0f;
        std::string rivalNickname;
        std::string status;
    };

    std::string id;
    std::string gameId;
    std::string playerId;
    std::string matchId;
    std::string tournId;
    // A localization key: "NOTIFICATIONS_" and the server's type.
    std::string description;
    bool read = false;
    std::optional<MatchData> data;
    std::string created;
    Type type = Type::MESSAGE;
    std::string betType;
};

ORVEL_RECORD(NotificationData::MatchData, score, rivalScore, rivalNickname, status)
ORVEL_RECORD(NotificationData, id, gameId, playerId, matchId, tournId, description, read, data, created, type, betType)

struct NotificationListData {
    // Absent until the first notification is added.
    std::optional<std::vector<NotificationData>> items;
};

ORVEL_RECORD(NotificationListData, items)

}  // namespace Quinterra
