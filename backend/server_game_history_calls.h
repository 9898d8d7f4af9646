#pragma once
// The games history: the player's versus matches, newest first. The transport makes the one
// instance.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "backend/server_call_group.h"
#include "platform/base/date_time.h"

namespace Quinterra {

class ServerGameHistoryCalls : public ServerCallGroup {
public:
    using ServerCallGroup::ServerCallGroup;

    using HistoryCallback = std::function<void(bool success, const std::string& callbackID)>;

    void RefreshGamesHistory(HistoryCallback _callback, std::string _callbackID, bool skipCheckConnection);
    engine::Routine GetGameHistory(HistoryCallback _callback, std::string _callbackID, bool skipCheckConnection);

    // `updated` up to its first ".", read as written (no zone conversion); none when it does
    // not read.
    static std::optional<base::DateTime> GameDate(std::string_view updated);
};

}  // namespace Quinterra
