#pragma once
// Tournaments and brackets, per player. A tournament takes its fee as a wallet move when a turn
// is dispatched, keeps the turn's partial and final scores beside the bots' seeded ones, ranks
// them, and at its end date (on the sandbox's clock) pays its rewards with TOURN_REWARD notices,
// leaves a TOURN_FINISHED notice with every player and pushes "tournEnd" and
// "onPlayerTournChange" (also pushed when a turn is bought). A bracket is filled
// with bots when the player enters it; the player meets a bot in each round, the winner
// advances, and the player's last round pays its reward. Signed routes know the player from the
// session. Built into every sandbox; thread-safe.
#include "sandbox/message.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

class Sandbox;

struct SandboxTournament {
    std::string id{};
    std::string title{};
    std::string type = "tournament";  // or "event"
    // The entry fee, taken from the wallet in this currency ("ZB" or "EUR").
    double fee = 0;
    std::string currency = "ZB";
    // The reward of positions 1, 2, ... in the fee's currency.
    std::vector<double> rewards{};
    std::string token{};
    // The token's date: ISO 8601 with a fraction and "Z".
    std::string date{};
    std::int64_t start = 0;  // Unix seconds
    std::int64_t end = 0;
    // When not empty: private, reached by "player/tourns/code/add/{code}" (either case), then
    // listed in "game/tourns/actives" for the players who added it.
    std::string code{};
    // Bots already ranked: (bot id, score).
    std::vector<std::pair<std::string, double>> botScores{};
};

struct SandboxBracketConfig {
    std::string id{};
    std::string title{};
    double fee = 0;
    std::string currency = "ZB";
    // A power of two, at least 2.
    int numFees = 4;
    // The reward of reaching round 1, 2, ..., the last the winner's (numFees rounds + 1).
    std::vector<double> rewards{};
    std::string token{};
    std::string date{};
    // The bot's score in round 1, 2, ...; the last one stands for later rounds (2000 when none).
    std::vector<double> botScores{};
};

// A bracket the player already has, as a world file or a test seeds it.
struct SeededBracket {
    std::string id{};
    std::string configId{};
    std::string playerId{};
    // "O": bots fill it when the player re-enters it.
    std::string state = "O";
};

class Competitions {
public:
    Competitions() = default;
    Competitions(const Competitions&) = delete;
    Competitions& operator=(const Competitions&) = delete;

    // Adds the routes to the sandbox's API host (after the accounts: its lists of tournaments and
    // bracket configurations are served after theirs).
    void Install(Sandbox& sandbox);

    void AddTournament(SandboxTournament tournament);
    void AddBracketConfig(SandboxBracketConfig config);
    bool AddBracket(SeededBracket bracket);
    // The id the next turn or bracket gets ("turn-<n>", "br-<n>" unless set).
    void SetNextTurnId(std::string id);
    void SetNextBracketId(std::string id);
    void SetBotScores(std::string_view configId, std::vector<double> scores);

    // Pays every tournament whose end date has passed; the routes do it before they answer.
    void SettleEnded();

    // Inspection: a turn (null when unknown), a bracket (the "brackets/{id}" reply, null when
    // unknown), and whether a tournament has been settled.
    nlohmann::ordered_json Turn(std::string_view turnId) const;
    nlohmann::ordered_json Bracket(std::string_view bracketId) const;
    bool Settled(std::string_view tournamentId) const;

    // A world file's "tournaments", "bracketConfigs" and "brackets" (the last for `playerId`);
    // times are seconds from now ("startsIn", "endsIn"). False with the reason when it does not
    // read; then nothing is added.
    bool LoadWorld(std::string_view json, const std::string& playerId, std::string& error);
    void Clear();

private:
    struct Turn_ {
        std::string id;
        std::string tournId;
        std::string playerId;
        std::string state = "R";  // R registered, P playing, E ended
        double score = -1;
        double partial = -1;
        std::int64_t start = 0;
        std::int64_t end = 0;
    };
    struct Match {
        std::string id;
        int round = 1;
        int table = 1;
        // (player id, score, state)
        struct Seat {
            std::string playerId;
            double score = 0;
            std::string state;
        };
        std::vector<Seat> seats;
        std::string updated;
    };
    struct Bracket_ {
        std::string id;
        std::string configId;
        std::string playerId;
        std::string state = "O";
        std::vector<std::string> players;
        std::vector<Match> matches;
        std::string date;
        // The client's game id ("X-Zun-Game-Id"): where the player's videos lie.
        std::string gameId;
    };
    struct Pay {
        std::string playerId;
        double amount = 0;
        std::string currency;
        std::string name;
        std::string tournId;
        std::string bracketId;
    };
    struct Notice {
        std::string playerId;
        nlohmann::ordered_json notice;
        bool tournEnd = false;
    };

    Response Actives(const Request& request);
    Response Configs(const Request& request);
    Response Tournament(const Request& request);
    Response Ranking(const Request& request);
    Response ByCode(const Request& request);
    Response ActiveTurns(const Request& request);
    Response History(const Request& request);
    Response Dispatch(const Request& request);
    Response Start(const Request& request);
    Response Score(const Request& request);
    Response End(const Request& request);
    enum class TurnAction { Start, Score, End };
    Response TurnStep(const Request& request, TurnAction action);
    Response Enter(const Request& request);
    Response Report(const Request& request);
    Response Pending(const Request& request);
    Response Finished(const Request& request);
    Response OneBracket(const Request& request);

    // Callers hold m_mutex.
    nlohmann::ordered_json TournamentJsonLocked(const SandboxTournament& t) const;
    nlohmann::ordered_json TurnJsonLocked(const Turn_& turn) const;
    nlohmann::ordered_json ConfigJsonLocked(const SandboxBracketConfig& c) const;
    nlohmann::ordered_json BracketJsonLocked(const Bracket_& b) const;
    nlohmann::ordered_json PlayerJsonLocked(const std::string& playerId) const;
    // The address of the player's uploaded video of the match; "" while there is none.
    std::string VideoLocked(const Bracket_& b, const Match& m, const std::string& playerId) const;
    // Ranked rows: bots and the players' ended turns, best score first.
    std::vector<std::pair<std::string, double>> RankedLocked(const SandboxTournament& t) const;
    void SettleLocked(std::vector<Pay>& pays, std::vector<Notice>& notices);
    Turn_* PlayersTurnLocked(const Request& request, std::string& why);
    void FillLocked(Bracket_& bracket);
    void OpenRoundLocked(Bracket_& bracket, int round, const std::vector<std::string>& seats);
    double BotScoreLocked(const Bracket_& bracket, int round) const;
    std::string DateLocked();
    std::int64_t Now() const;
    // Outside the lock: the wallet moves, the notices and the pushes.
    void Publish(const std::vector<Pay>& pays, const std::vector<Notice>& notices);
    // Realtime type 17: the player's tournaments changed (a turn bought, a tournament ended).
    // A code add pushes none: the client files that tournament itself.
    void PushTournChange(const std::string& playerId);

    mutable std::mutex m_mutex;
    Sandbox* m_sandbox = nullptr;
    std::vector<SandboxTournament> m_tournaments;
    // (tournament id, player id): private tournaments added by their code.
    std::set<std::pair<std::string, std::string>> m_codeAdded;
    std::map<std::string, bool, std::less<>> m_settled;
    std::vector<Turn_> m_turns;
    std::vector<SandboxBracketConfig> m_configs;
    std::vector<Bracket_> m_brackets;
    std::string m_nextTurnId;
    std::string m_nextBracketId;
    std::uint64_t m_counter = 0;
};

}  // namespace sandbox
