#pragma once
// The shared head of a games-history item (a finished or pending match, bracket or tournament).
#include <cstdint>
#include <string>

#include "platform/engine/record.h"

namespace Quinterra {

enum class GameSectionType : std::int32_t { yourTurn = 0, inProgress = 1, finished = 2 };

struct GameEndData {
    virtual ~GameEndData() = default;

    // ISO 8601 date and time of the last change, as the server sends it.
    std::string updateDate;
    GameSectionType section = GameSectionType::yourTurn;
    std::string id;
    bool pendingRead = false;

    virtual bool IsFinished() const { return false; }
};

// Not an aggregate: the base of the history items (virtual destructor).
ORVEL_RECORD_UNCOUNTED(GameEndData, updateDate, section, id, pendingRead)

}  // namespace Quinterra
