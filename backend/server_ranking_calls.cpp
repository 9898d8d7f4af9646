/*
 * Reads a ranking and the season-end awards, each in a routine started on the manager that answers
 * its caller through a callback. A ranking is also stored in the data manager, while the awards go
 * to the callback alone. Both routines skip an empty callback.
 */
#include "backend/server_ranking_calls.h"

#include <utility>

#include "core/log.h"

namespace Quinterra {

void ServerRankingCalls::GetRanking(RankingCallback _callbackFunction, bool m_isReal) {
    StartOnManager(RefreshRanking(std::move(_callbackFunction), m_isReal), "GetRanking");
}

void ServerRankingCalls::GetRankingEnd(RankingEndCallback _callbackFunction) {
    StartOnManager(AskForRankingEnd(std::move(_callbackFunction)), "GetRankingEnd");
}

engine::Routine ServerRankingCalls::RefreshRanking(RankingCallback _callbackFunction, bool m_isReal) {
    Result<RankingData> ranking;
    // keepError leaves the failure in the result, so CallerError can hand it to the callback; the
    // awards read below releases its own instead.
    engine::Routine get =
        Get(ranking, "player/ranking", m_isReal ? "currency=eur" : "currency=zb", {.keepError = true});
    co_await get;
    if (!ranking) {
        Log::Show("ERROR GETTING RANKING", Log::LogType::MESSAGE);
        if (_callbackFunction) _callbackFunction(CallerError(ranking));
        co_return;
    }
    // Stored before the callback runs, so a callback that reads the stored ranking finds the new
    // one.
    if (dataManager) dataManager->SetRanking(std::move(*ranking), m_isReal);
    if (_callbackFunction) _callbackFunction(std::nullopt);
}

engine::Routine ServerRankingCalls::AskForRankingEnd(RankingEndCallback _callbackFunction) {
    Result<RankingEndData> awards;
    engine::Routine get = Get(awards, "player/rank/end/award");
    co_await get;
    if (!awards) {
        ReleaseUnheard(awards);
        Log::Show("ERROR GETTING RANKING END DATA", Log::LogType::MESSAGE);
        if (_callbackFunction) _callbackFunction(std::nullopt);
        co_return;
    }
    if (_callbackFunction) _callbackFunction(*awards);
}

}  // namespace Quinterra
