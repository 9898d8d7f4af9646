/*
 * Turns one match of a bracket into the flat result the screens show, taking the players' details
 * and the prize from the bracket around it.
 */
#include "data/bracket_records.h"

#include "core/log.h"

namespace Quinterra {

BracketMatchResult BracketMatchResult::Of(const BracketData& bracket, const std::optional<BracketMatch>& match,
                                          bool /*winner*/) {
    BracketMatchResult result;
    if (!match) {
        Log::Show("BracketMatchResult: no such match in bracket " + bracket.id, Log::LogType::WARNING);
        return result;
    }
    result.round = match->round;
    result.table = match->table;
    result.bracketId = bracket.id;
    result.id = match->id;
    result.updated = match->updated;
    // Players come out in the match's order; an id the bracket does not list adds nobody.
    for (const BracketMatchPlayer& entry : match->players)
        for (const Player& player : bracket.players)
            if (player.id == entry.playerId) result.players.push_back(player);
    if (bracket.config) result.reward = bracket.config->pot;
    return result;
}

}  // namespace Quinterra
