/*
 * Requests the player's match list and hands it, sorted by date, to the data manager.
 * RefreshGamesHistory starts the GetGameHistory routine, which awaits the request, has GameDate
 * turn the text dates into sortable ones, sorts, stores and then calls back. A failed request
 * leaves the stored history as it was and answers false.
 */
#include "backend/server_game_history_calls.h"

#include <algorithm>
#include <utility>

#include "core/log.h"
#include "data/play_records.h"

namespace Quinterra {

std::optional<base::DateTime> ServerGameHistoryCalls::GameDate(std::string_view updated) {
    // With no "." find gives npos and the whole text is kept. "2026-03-01T08:00:00.75Z" becomes
    // "2026-03-01T08:00:00", so the fraction and the "Z" both go.
    const std::string_view cut = updated.substr(0, updated.find('.'));
    std::optional<base::DateTime> date = base::DateTime::ParseIso8601Utc(cut);
    if (!date) return std::nullopt;
    return base::DateTime::SpecifyKind(*date, base::DateTimeKind::Unspecified);
}

void ServerGameHistoryCalls::RefreshGamesHistory(HistoryCallback _callback, std::string _callbackID,
                                                 bool skipCheckConnection) {
    StartOnManager(GetGameHistory(std::move(_callback), std::move(_callbackID), skipCheckConnection),
                   "RefreshGamesHistory");
}

engine::Routine ServerGameHistoryCalls::GetGameHistory(HistoryCallback _callback, std::string _callbackID,
                                                       bool skipCheckConnection) {
    Result<MatchEndDataList> history;
    engine::Routine get = Get(history, "player/matches/", {}, {.skipCheckConnection = skipCheckConnection});
    co_await get;
    if (!history) {
        ReleaseUnheard(history);
        if (_callback) _callback(false, _callbackID);
        Log::Show("ERROR GETTING GAME HISTORY", Log::LogType::MESSAGE);
        co_return;
    }
    for (MatchEndData& item : history->items) {
        item.gameDate = GameDate(item.updated);
        if (!item.gameDate)
            Log::Show("Game history: unreadable updated \"" + item.updated + "\" of match " + item.id +
                          ", listed last",
                      Log::LogType::ERROR);
    }
    // Newest first, equal dates in reply order; an unreadable date goes last.
    std::stable_sort(history->items.begin(), history->items.end(), [](const MatchEndData& a, const MatchEndData& b) {
        // Two unreadable dates compare false both ways and so count as equal, which the sort needs
        // for a consistent order.
        if (!a.gameDate || !b.gameDate) return a.gameDate.has_value() && !b.gameDate.has_value();
        return *a.gameDate > *b.gameDate;
    });
    // Stored before the callback so that the callback can read the new list. The records are moved
    // out here; afterwards only reply() may be used.
    if (dataManager) dataManager->SetMatchHistory(std::move(*history));
    if (_callback) _callback(true, _callbackID);
    Log::Show("RESULTADO HISTORICO =" + history.reply(), Log::LogType::MESSAGE);
}

}  // namespace Quinterra
