#pragma once
// The league calls: one currency's ranking and the player's season-end awards. The transport
// makes the one instance.
#include <functional>
#include <optional>

#include "backend/server_call_group.h"
#include "core/full_localized_error.h"
#include "data/ranking_records.h"

namespace Quinterra {

class ServerRankingCalls : public ServerCallGroup {
public:
    using ServerCallGroup::ServerCallGroup;

    // No error on success. Every failure, offline and without a session included, answers
    // here once and is never broadcast.
    using RankingCallback = std::function<void(const std::optional<FullLocalizedError>& error)>;
    // None when the awards could not be read.
    using RankingEndCallback = std::function<void(const std::optional<RankingEndData>& awards)>;

    void GetRanking(RankingCallback _callbackFunction, bool m_isReal);
    void GetRankingEnd(RankingEndCallback _callbackFunction);

    engine::Routine RefreshRanking(RankingCallback _callbackFunction, bool m_isReal);
    engine::Routine AskForRankingEnd(RankingEndCallback _callbackFunction);
};

}  // namespace Quinterra
