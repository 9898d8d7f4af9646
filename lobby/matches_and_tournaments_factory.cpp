/*
 * Raw bets and tournament records pass through three steps here: ranking by pot type and amount,
 * wrapping in a mode object, and placing in the cell list of a section. Everything accumulates in
 * one map keyed by section, whose entries appear on first use and vanish when cleared. The batch
 * adders sort just their own input and append, so a refresh has to clear first or old cells stay
 * in front. A single tournament given as JSON is instead placed among the cells already there by
 * the same comparison.
 */
#include "lobby/matches_and_tournaments_factory.h"

#include <algorithm>
#include <utility>

#include "backend/server_tournament_calls.h"
#include "core/log.h"
#include "data/play_facade.h"
#include "lobby/play_mode_comparers.h"
#include "platform/base/strings.h"
#include "platform/engine/record.h"

namespace Quinterra {
namespace {

int MatchTypeRank(const std::string& type) {
    if (base::AsciiEqualsIgnoreCase(type, PlayBaseModeData::CURRENCY_TYPE_FAKE)) return 0;
    if (base::AsciiEqualsIgnoreCase(type, PlayBaseModeData::CURRENCY_TYPE_MONEY)) return 1;
    return 2;
}

int TournamentTypeRank(const std::string& type) {
    // The position in this array is the rank, so reordering it reorders the tournament sections.
    static constexpr const char* kOrder[] = {PlayBaseModeData::CURRENCY_TYPE_SPECIAL,
                                             PlayBaseModeData::CURRENCY_TYPE_MONEY,
                                             PlayBaseModeData::CURRENCY_TYPE_BONUS_CASH,
                                             PlayBaseModeData::CURRENCY_TYPE_FAKE};
    // The bound and the fallback rank of 4 must follow the array's length, and
    // TournamentModeDataComparer tests for that same 4.
    for (int i = 0; i < 4; ++i)
        if (base::AsciiEqualsIgnoreCase(type, kOrder[i])) return i;
    return 4;
}

// Converting a float difference straight to int would turn 0.5 into 0 and make different amounts
// look equal.
int Sign(float value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

// Ignores case, so "R" gives r. AddMatches uses the empty result to reject a bet.
std::optional<MatchModeType> ModeTypeOf(const std::string& potType) {
    const std::string lower = base::AsciiLower(potType);
    if (lower == "r") return MatchModeType::r;
    if (lower == "f") return MatchModeType::f;
    return std::nullopt;
}

PlaySectionType TournamentSection(const TournamentModeData& data) {
    return data.type == TournamentModeData::TOURNAMENT_TYPE_EVENT ? PlaySectionType::Events
                                                                  : PlaySectionType::Tournaments;
}

void LogUnlisted(const TournamentModeData& data) {
    Log::Show("A tournament of pot type \"" + data.pot.type + "\" is not listed: " + data.id, Log::LogType::WARNING);
}

}  // namespace

// Fake pots come first, then money pots, each from the smallest amount up: fake 5, money 1, money
// 3.
int MatchModeDataComparer::Compare(const MatchModeData& a, const MatchModeData& b) {
    const int ra = MatchTypeRank(a.pot.type);
    const int rb = MatchTypeRank(b.pot.type);
    if (ra != rb) return ra < rb ? -1 : 1;
    // Unranked types tie whatever their amounts, so a stable sort leaves them in input order.
    if (ra == 2) return 0;
    return Sign(a.pot.amount - b.pot.amount);
}

// Within a rank the larger pot leads, the reverse of matches: for money 10 against money 50,
// Sign(50 - 10) is 1, so 50 goes first.
int TournamentModeDataComparer::Compare(const TournamentModeData& a, const TournamentModeData& b) {
    const int ra = TournamentTypeRank(a.pot.type);
    const int rb = TournamentTypeRank(b.pot.type);
    if (ra != rb) return ra < rb ? -1 : 1;
    // Special pots and unranked ones tie regardless of amount.
    if (ra == 0 || ra == 4) return 0;
    return Sign(b.pot.amount - a.pot.amount);
}

// The fee takes the bet's amount while the pot takes its total; both share one type and currency.
MatchModeData::MatchModeData(const BetDefinition& bet) {
    id = bet.id;
    title = bet.title;
    subtitle = bet.subtitle;
    bannerInfo = bet.bannerInfo;
    topicId = bet.topicId;
    name = bet.name;
    mode = bet.mode;
    code = bet.code;
    real = bet.real;
    fake = bet.fake;
    fee = Fee{bet.type, bet.amount, bet.currency};
    pot = Reward{};
    pot.amount = bet.total;
    pot.type = bet.type;
    pot.currency = bet.currency;
}

// The base is built before the member, so Data() already holds the record here. An unrecognised
// pot type falls back to r.
MatchMode::MatchMode(MatchModeData data)
    : PlayBaseMode(std::make_unique<MatchModeData>(std::move(data))),
      matchModeType(ModeTypeOf(Data().pot.type).value_or(MatchModeType::r)) {}

TournamentMode::TournamentMode(TournamentModeData data) : TournamentBaseMode(std::move(data)) {
    // The date is read from the stored record because the parameter has been moved from by now.
    auto& record = static_cast<TournamentModeData&>(MutableData());
    record.tokenDate = ServerTournamentCalls::TokenDate(record.date);
}

const MatchesAndTournamentsFactory::Sections* MatchesAndTournamentsFactory::SectionsData(const PlayFacade& facade) {
    // The cast gives null for a missing factory and for one of another class. The pointer returned
    // below refers to the factory's own map, so it must not outlive the factory.
    auto* factory = dynamic_cast<const MatchesAndTournamentsFactory*>(facade.Factory());
    return factory ? &factory->m_sectionsItems : nullptr;
}

// An existing section keeps its cells, so calling this repeatedly is harmless.
void MatchesAndTournamentsFactory::CreateSection(PlaySectionType sectionType) { m_sectionsItems.try_emplace(sectionType); }

void MatchesAndTournamentsFactory::ClearMatches() {
    m_sectionsItems.erase(PlaySectionType::OneVsOne);
    m_sectionsItems.erase(PlaySectionType::Training);
}

void MatchesAndTournamentsFactory::ClearTournaments() {
    m_sectionsItems.erase(PlaySectionType::Tournaments);
    m_sectionsItems.erase(PlaySectionType::Events);
}

void MatchesAndTournamentsFactory::AddMatches(const std::vector<BetDefinition>& bets) {
    std::vector<MatchModeData> modes;
    modes.reserve(bets.size());
    for (const BetDefinition& bet : bets) {
        // Rejecting here keeps such a bet from reaching MatchMode, which would treat it as r.
        if (!ModeTypeOf(bet.type)) {
            Log::Show("A bet of pot type \"" + bet.type + "\" is not listed: " + bet.id, Log::LogType::WARNING);
            continue;
        }
        modes.emplace_back(bet);
    }
    std::stable_sort(modes.begin(), modes.end(), MatchModeDataComparer{});
    for (MatchModeData& mode : modes) {
        // The currency, not the pot type, picks the section, and it must be read before the record
        // is moved away.
        const PlaySectionType section =
            base::AsciiLower(mode.pot.currency) == "zb" ? PlaySectionType::Training : PlaySectionType::OneVsOne;
        CreateMatch(std::move(mode), section);
    }
}

void MatchesAndTournamentsFactory::AddTournaments(const std::vector<TournamentModeData>& tournaments) {
    // Sorting pointers avoids copying records; they stay valid because the input outlives this
    // call.
    std::vector<const TournamentModeData*> sorted;
    sorted.reserve(tournaments.size());
    for (const TournamentModeData& tournament : tournaments) sorted.push_back(&tournament);
    std::stable_sort(sorted.begin(), sorted.end(), [](const TournamentModeData* a, const TournamentModeData* b) {
        return TournamentModeDataComparer::Compare(*a, *b) < 0;
    });
    for (const TournamentModeData* tournament : sorted) CreateTournament(*tournament, TournamentSection(*tournament));
}

std::optional<TournamentModeData> MatchesAndTournamentsFactory::AddTournament(const std::string& json) {
    std::string error;
    std::optional<TournamentModeData> parsed = engine::ParseRecord<TournamentModeData>(json, error);
    if (!parsed) {
        Log::Show("Error parsing tournament " + error, Log::LogType::ERROR);
        return std::nullopt;
    }
    // Building the mode before the section means a rejected record leaves no empty section behind.
    std::shared_ptr<TournamentBaseMode> mode = GetTournament(&*parsed);
    if (!mode) {
        LogUnlisted(*parsed);
        return std::nullopt;
    }
    const PlaySectionType section = TournamentSection(*parsed);
    CreateSection(section);
    auto& cells = m_sectionsItems[section].Cells;
    // With money cells 50, 20, 10, a new 20 compares as 1 against 50 and 0 against 20, so it lands
    // at index 1, ahead of its equal. With no match, place is the end and the cell is appended.
    auto place = std::find_if(cells.begin(), cells.end(), [&](const std::shared_ptr<PlayBaseMode>& cell) {
        const auto* held = dynamic_cast<const TournamentModeData*>(&cell->Data());
        return held && TournamentModeDataComparer::Compare(*parsed, *held) <= 0;
    });
    // The pointer is copied, not moved, because mode is still needed for the return value.
    cells.insert(place, mode);
    return mode->Tournament();
}

std::shared_ptr<TournamentBaseMode> MatchesAndTournamentsFactory::GetTournament(const TournamentModeData* data) {
    if (!data) return nullptr;
    // Any type other than bracket, events included, gets the plain tournament class for its pot.
    const bool bracket = data->type == TournamentModeData::TOURNAMENT_TYPE_BRACKET;
    auto is = [&](const char* code) { return base::AsciiEqualsIgnoreCase(data->pot.type, code); };
    if (is(PlayBaseModeData::CURRENCY_TYPE_BONUS_CASH)) {
        if (bracket) return std::make_shared<BonusCashBracket>(*data);
        return std::make_shared<BonusCashTournament>(*data);
    }
    if (is(PlayBaseModeData::CURRENCY_TYPE_MONEY)) {
        if (bracket) return std::make_shared<MoneyBracket>(*data);
        return std::make_shared<MoneyTournament>(*data);
    }
    if (is(PlayBaseModeData::CURRENCY_TYPE_SPECIAL)) {
        if (bracket) return std::make_shared<SpecialBracket>(*data);
        return std::make_shared<SpecialTournament>(*data);
    }
    if (is(PlayBaseModeData::CURRENCY_TYPE_FAKE)) {
        if (bracket) return std::make_shared<FakeBracket>(*data);
        return std::make_shared<FakeTournament>(*data);
    }
    return nullptr;
}

void MatchesAndTournamentsFactory::CreateMatch(MatchModeData data, PlaySectionType section) {
    CreateSection(section);
    m_sectionsItems[section].Cells.push_back(std::make_shared<MatchMode>(std::move(data)));
}

void MatchesAndTournamentsFactory::CreateTournament(const TournamentModeData& data, PlaySectionType section) {
    // The current size as index means append. Checking contains first stops operator[] from
    // creating a section for a record that may yet be rejected.
    CreateTournamentAt(data, section, m_sectionsItems.contains(section) ? m_sectionsItems[section].Cells.size() : 0);
}

void MatchesAndTournamentsFactory::CreateTournamentAt(const TournamentModeData& data, PlaySectionType section,
                                                      std::size_t index) {
    std::shared_ptr<TournamentBaseMode> mode = GetTournament(&data);
    if (!mode) {
        LogUnlisted(data);
        return;
    }
    CreateSection(section);
    auto& cells = m_sectionsItems[section].Cells;
    // An index past the end is clamped: 9 in a section of 3 cells inserts at 3.
    cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(std::min(index, cells.size())), std::move(mode));
}

}  // namespace Quinterra
