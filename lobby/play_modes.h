#pragma once
// The play modes: one object per competition the lobby offers, made from its record. A versus
// match on a bet is a MatchMode; tournaments and events are TournamentMode classes and brackets
// BracketMode classes, one per pot type.
#include <memory>
#include <string>

#include "data/play_records.h"
#include "lobby/match_mode_data.h"
#include "lobby/play_section_type.h"

namespace Quinterra {

class IPlayable {
public:
    virtual ~IPlayable() = default;
    virtual void Play() = 0;
};

class PlayBaseMode : public IPlayable {
public:
    ~PlayBaseMode() override = default;
    PlayBaseMode(const PlayBaseMode&) = delete;
    PlayBaseMode& operator=(const PlayBaseMode&) = delete;

    // The record the mode was made from.
    const PlayBaseModeData& Data() const { return *m_data; }

protected:
    explicit PlayBaseMode(std::unique_ptr<PlayBaseModeData> data) : m_data(std::move(data)) {}
    PlayBaseModeData& MutableData() { return *m_data; }

private:
    std::unique_ptr<PlayBaseModeData> m_data;
};

class MatchMode : public PlayBaseMode {
public:
    // The kind is the pot type read in lower case ("r" or "f"); the caller lists no other.
    explicit MatchMode(MatchModeData data);

    // The entry into a versus match comes with the lobby's play flow.
    void Play() override {}

    const MatchModeData& MatchData() const { return static_cast<const MatchModeData&>(Data()); }

    MatchModeType matchModeType = MatchModeType::r;
};

class TournamentBaseMode : public PlayBaseMode {
public:
    static constexpr const char* INFINITE_SYMBOL = "~";

    // The entry into a tournament comes with the lobby's play flow.
    void Play() override {}

    const TournamentModeData& Tournament() const { return static_cast<const TournamentModeData&>(Data()); }

protected:
    explicit TournamentBaseMode(TournamentModeData data)
        : PlayBaseMode(std::make_unique<TournamentModeData>(std::move(data))) {}
};

// Tournaments and events: the record's tokenDate becomes the digits of its date.
class TournamentMode : public TournamentBaseMode {
protected:
    explicit TournamentMode(TournamentModeData data);
};

class MoneyTournament final : public TournamentMode {
public:
    explicit MoneyTournament(TournamentModeData data) : TournamentMode(std::move(data)) {}
};

class BonusCashTournament final : public TournamentMode {
public:
    explicit BonusCashTournament(TournamentModeData data) : TournamentMode(std::move(data)) {}
};

class SpecialTournament final : public TournamentMode {
public:
    explicit SpecialTournament(TournamentModeData data) : TournamentMode(std::move(data)) {}
};

class FakeTournament final : public TournamentMode {
public:
    explicit FakeTournament(TournamentModeData data) : TournamentMode(std::move(data)) {}
};

// Brackets keep their record's tokenDate.
class BracketMode : public TournamentBaseMode {
protected:
    explicit BracketMode(TournamentModeData data) : TournamentBaseMode(std::move(data)) {}
};

class MoneyBracket final : public BracketMode {
public:
    explicit MoneyBracket(TournamentModeData data) : BracketMode(std::move(data)) {}
};

class BonusCashBracket final : public BracketMode {
public:
    explicit BonusCashBracket(TournamentModeData data) : BracketMode(std::move(data)) {}
};

class SpecialBracket final : public BracketMode {
public:
    explicit SpecialBracket(TournamentModeData data) : BracketMode(std::move(data)) {}
};

class FakeBracket final : public BracketMode {
public:
    explicit FakeBracket(TournamentModeData data) : BracketMode(std::move(data)) {}
};

}  // namespace Quinterra
