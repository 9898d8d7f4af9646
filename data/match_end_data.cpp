/*
 * Decides whether a match has really ended and turns the two final scores into a result for the
 * match and for each player.
 */
#include "data/play_records.h"

#include "platform/base/strings.h"

namespace Quinterra {

bool MatchEndData::IsFinished() const {
    return base::ToUpperInvariant(status) == MATCH_STATUS_END && result != MATCH_RESULT_CANCELED;
}

bool MatchEndData::ResolveMatch() {
    if (!players || players->size() != 2 || !IsFinished()) return false;
    Player& first = (*players)[0];
    Player& second = (*players)[1];
    if (first.score == second.score) {
        result = MATCH_RESULT_DRAWN;
        first.result = Player::DRAWN_RESULT;
        second.result = Player::DRAWN_RESULT;
        return true;
    }
    Player& won = first.score > second.score ? first : second;
    // Compared by address, not by score: with 3 against 1, won is the first element and lost the
    // second.
    Player& lost = &won == &first ? second : first;
    won.result = Player::WON_RESULT;
    lost.result = Player::LOST_RESULT;
    winner = won.id;
    result = MATCH_RESULT_ONE_WIN;
    return true;
}

}  // namespace Quinterra
