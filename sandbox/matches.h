#pragma once
// Versus matches and challenges against the bots: a bet pairs the player with a bot and takes
// the fee (a wallet move), partial scores are kept, the final score settles the match against
// the bot's score (prize, half of it on a draw, the player's counters) or, while the bot has
// not played yet, settles it once the bot delay has passed, with a "matchEnd" push and a
// MATCH_FINISHED notice. Settled matches join the player's games history. Signed routes know
// the player from the session. Built into every sandbox; thread-safe.
#include "sandbox/message.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace sandbox {

class Sandbox;

// A bet the matches route offers. `amount` is the fee, `total` the prize.
struct SandboxBet {
    std::string id;
    std::string currency = "ZB";  // "ZB" or "EUR"
    std::string type = "f";       // the pot: "f" ZB, "r" real money
    std::string name;
    double amount = 0;
    double total = 0;
    // The bot's score in matches of this bet, unless a test sets one.
    double botScore = 0;
    // No opponent found yet: the bet reply lists the player alone.
    bool alone = false;
    // The opponent: this bot; empty, the next bot in turn.
    std::string botId{};
    // How long the bet request takes to answer, on the sandbox's clock (the engine's in-process,
    // so virtual time moves it); the request holds one of the sandbox's threads meanwhile.
    std::chrono::milliseconds replyDelay{0};
    // The bet's localized title ([{lang, name}]) as the lobby lists it; empty, none is sent.
    nlohmann::json title = nlohmann::json::array();
};

class Matches {
public:
    // A player's match counters, as END's "playerStats" reports them (noFtdMatchesZB,
    // noFtdWonMatchesZB, noFtdLostMatchesZB, ftdDrawMatchesZB, noFtdMatchesEUR,
    // noFtdLostMatchesEUR, ftdWonMatchesEUR).
    struct Counters {
        std::int32_t matchesZB = 0, wonZB = 0, lostZB = 0, drawZB = 0;
        std::int32_t matchesEUR = 0, wonEUR = 0, lostEUR = 0;
    };

    Matches() = default;
    ~Matches();
    Matches(const Matches&) = delete;
    Matches& operator=(const Matches&) = delete;

    // Adds the routes to the sandbox's API host and starts settling delayed matches.
    void Install(Sandbox& sandbox);
    // Ends the settling thread; the sandbox does this before its parts go.
    void Shutdown();

    void AddBet(SandboxBet bet);
    // The bot's score in the next match made (any bet), then the bet's own again.
    void SetNextBotScore(double score);
    // The `token` and `date` of the next match made (any bet), so its game seed is known.
    void SetNextMatchSeed(std::string token, std::string date);
    // The bot's score in that match; false for an unknown match.
    bool SetBotScore(std::string_view matchId, double score);
    // The player's counters from now on; the matches settled later count on from them.
    void SetCounters(std::string_view playerId, Counters counters);
    // Seconds of the sandbox's clock the bot takes to play after the player's end; 0: the bot
    // has already played and the end settles at once.
    void SetBotDelay(std::int64_t seconds);
    // Settles every delayed match that is due now (the settling thread does this too).
    void SettleDue();

    // Test action: the bot challenges the player on the bet (the bot has played already); the
    // player hears a "challenge" push. The match id, none for an unknown bot or bet.
    std::optional<std::string> BotChallenges(std::string_view botId, std::string_view playerId, std::string_view betId);

    // The match as "player/matches/{id}" answers it; none for an unknown id.
    std::optional<nlohmann::ordered_json> Match(std::string_view matchId) const;
    // The partial scores the player sent for the match, in order.
    std::vector<double> PartialScores(std::string_view matchId) const;
    std::vector<std::string> MatchIds(std::string_view playerId) const;

    // A world file's "bets" ([{id, currency, type, name, amount, total, botScore, alone, botId,
    // replyDelayMs, title}]), "botDelaySeconds" and "nextMatch" ({token, date}: the first match's seed).
    // False with the reason when they do not read; then nothing is added.
    bool LoadWorld(std::string_view json, std::string& error);
    void Clear();

private:
    struct Side {
        std::string playerId;
        std::optional<double> score;
        std::vector<double> partial;
    };
    struct MatchState {
        std::string id;
        SandboxBet bet;
        Side player;  // the one who asked for it (or was challenged)
        Side bot;
        std::string token;
        std::string date;
        std::string created;
        std::string updated;
        std::string status;  // "W" waiting, "T" the player's turn, "M" the bot's, "E" ended, "C" cancelled
        std::string result;
        std::string winner;
        bool chl = false;
        bool feeTaken = false;
        std::int64_t settleAt = 0;  // unix seconds, for "M"
    };
    struct Settled {
        std::string playerId;
        nlohmann::ordered_json match;
        double prize = 0;
        std::string prizeName;
    };

    Response BetMatch(const Request& request);
    Response Event(const Request& request);
    Response GetOne(const Request& request) const;
    Response Challenge(const Request& request);
    Response ChallengeAnswer(const Request& request);
    Response Turns(const Request& request) const;
    // Until the sandbox's clock has moved `delay` on; false when the sandbox stops first.
    bool WaitOnClock(std::chrono::milliseconds delay);

    // Callers hold m_mutex.
    // A new match with the fee taken: the match reply, or the refusal (nothing kept).
    Response OpenLocked(const SandboxBet& bet, const std::string& playerId, const std::string& botId, bool chl);
    MatchState& NewMatchLocked(const SandboxBet& bet, const std::string& playerId, const std::string& botId, bool chl);
    std::optional<std::string> PickBotLocked() const;
    // A seeded bet, else one of the player's listed bets ("realBets", "fakeBets").
    std::optional<SandboxBet> FindBetLocked(std::string_view betId, const std::string& playerId) const;
    Settled SettleLocked(MatchState& match);
    nlohmann::ordered_json BeginJsonLocked(const MatchState& match) const;
    nlohmann::ordered_json EndJsonLocked(const MatchState& match) const;
    nlohmann::ordered_json PlayerJsonLocked(const MatchState& match, const Side& side, bool bot) const;
    std::string NowLocked() const;
    std::int64_t NowSeconds() const;
    // Outside the lock: the prize, the history entry and, for a delayed match, the push and notice.
    void Publish(const Settled& settled, bool delayed);
    // Takes the fee; false when the wallet cannot pay.
    bool TakeFee(const MatchState& match, const std::string& playerId);

    mutable std::mutex m_mutex;
    Sandbox* m_sandbox = nullptr;
    std::map<std::string, SandboxBet, std::less<>> m_bets;
    std::map<std::string, MatchState, std::less<>> m_matches;
    std::map<std::string, Counters, std::less<>> m_counters;
    std::optional<double> m_nextBotScore;
    std::optional<std::pair<std::string, std::string>> m_nextSeed;
    std::int64_t m_botDelay = 0;
    std::uint64_t m_counter = 0;
    mutable std::size_t m_nextBot = 0;

    std::thread m_settler;
    std::condition_variable m_wake;
    bool m_stopping = false;
};

}  // namespace sandbox
