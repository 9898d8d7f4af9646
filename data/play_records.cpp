/*
 * Builds a tournament record from a bracket's configuration and picks entries out of reward and
 * tournament lists. The picks are returned as copies in source order, so a caller may change them
 * without touching the record or list they came from.
 */
#include "data/play_records.h"

#include "core/language_codes.h"
#include "data/bracket_records.h"
#include "platform/base/strings.h"
#include "platform/engine/application.h"

namespace Quinterra {

TournamentModeData::TournamentModeData(const BracketData& bracket) {
    type = TOURNAMENT_TYPE_BRACKET;
    // Without a configuration the record carries its type and otherwise keeps its defaults.
    if (!bracket.config) return;
    const TournamentModeData& config = *bracket.config;
    id = config.id;
    title = config.title;
    subtitle = config.subtitle;
    fee = config.fee;
    pot = config.pot;
    token = config.token;
    date = config.date;
    numFees = config.numFees;
    maxPlayers = config.maxPlayers;
    curPlayers = config.curPlayers;
    start = config.start;
    end = config.end;
    rewards = config.rewards;
    rules = config.rules;
}

std::vector<Localization> TournamentModeData::GetPrizesLocalized() const {
    const std::string language = ISOToLanguageCode(SystemLanguageToISO(engine::Application::systemLanguage()));
    std::vector<Localization> prizes;
    for (const Reward& reward : rewards)
        for (const Localization& entry : reward.title)
            if (entry.lang == language) prizes.push_back(entry);
    // Two rewards without a matching title give two empty entries; a single match anywhere skips
    // this.
    if (prizes.empty()) prizes.resize(rewards.size());
    return prizes;
}

std::vector<TournamentModeData> TournamentList::GetByType(std::string_view type) const {
    std::vector<TournamentModeData> found;
    for (const TournamentModeData& item : items)
        if (base::AsciiEqualsIgnoreCase(item.type, type)) found.push_back(item);
    return found;
}

std::vector<TournamentModeData> TournamentList::GetAllValidTournamentsByCode() const {
    // Read once, so every item is measured against the same moment.
    const base::DateTime now = base::DateTime::Now();
    std::vector<TournamentModeData> valid;
    for (const TournamentModeData& item : items) {
        std::optional<base::DateTime> end = base::DateTime::ParseIso8601(item.end);
        // An end exactly at now leaves zero and is not listed.
        if (end && end->ToLocalTime().Subtract(now) > base::TimeSpan::Zero()) valid.push_back(item);
    }
    return valid;
}

}  // namespace Quinterra
