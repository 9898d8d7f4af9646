/*
 * Plays money and free matches between a player and a bot: a route opens a match and takes the
 * fee, score events arrive, and settling compares the two scores, counts the result and pays the
 * prize. An opened match has status W and ends as E, passing through M while a bot delay runs; a
 * challenge from a bot starts at T and becomes W when accepted or C when refused. Requests,
 * seeding calls and the settling thread share the maps under m_mutex, and methods ending in Locked
 * expect the caller to hold it. Settling makes a self-contained result under the lock, and Publish
 * hands it to wallet, history and realtime once the lock is released. Install must run before the
 * routes work, and Shutdown joins the thread.
 */
#include "sandbox/matches.h"

#include <chrono>
#include <ctime>
#include <cstdio>
#include <utility>

#include "platform/base/encoding.h"
#include "sandbox/accounts.h"
#include "sandbox/json_fields.h"
#include "sandbox/sandbox.h"

namespace sandbox {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kGameId = "orvel-21";
// Object-store keys leave out the first characters of a player id.
constexpr std::size_t kPlayerIdPrefix = 10;

// Here name has to be a placeholder of the route's pattern, since at() does not supply a default.
std::string Param(const Request& request, const char* name) { return base::PercentDecode(request.params.at(name)); }

// The pot a player takes home: the whole prize for a win, half of it for a draw.
double Share(const SandboxBet& bet, const std::string& result, bool won) {
    // With a total of 18, a draw gives 9, a win 18 and a loss 0. The draw is tested first because
    // won is false for it too.
    if (result == "D") return bet.total / 2;
    return won ? bet.total : 0;
}

}  // namespace

// A std::thread that is still joinable when destroyed ends the process, so the settling thread is
// joined here even if nobody called Shutdown.
Matches::~Matches() { Shutdown(); }

// Call it once per object: it starts m_settler, and assigning a new thread over one still running
// would terminate the program. The routes keep a raw this, so the object has to outlive the
// requests they serve.
void Matches::Install(Sandbox& sandbox) {
    {
        std::lock_guard lock(m_mutex);
        m_sandbox = &sandbox;
    }
    // The parameter call is auto because some handlers are const and others are not, which makes
    // their member pointers different types. The inner lambda copies the pointer, as the route is
    // used long after this function returns.
    auto route = [&](const char* method, const char* pattern, auto call) {
        sandbox.AddRoute(method, pattern, [this, call](const Request& r) { return (this->*call)(r); }, Signing::Signed);
    };
    route("GET", "player/matches/bet/{bet}", &Matches::BetMatch);
    route("POST", "player/matches/{id}/event", &Matches::Event);
    route("GET", "player/matches/{id}", &Matches::GetOne);
    route("POST", "player/challenges", &Matches::Challenge);
    route("PUT", "player/challenges/response", &Matches::ChallengeAnswer);
    route("GET", "player/challenges/turns", &Matches::Turns);
    // Delayed matches settle on the sandbox's clock, which tests move; a short poll follows it.
    m_settler = std::thread([this] {
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            // The wait gives up the mutex, and the 50 ms are real time whatever the sandbox's
            // clock says. A match therefore settles at the first poll after its due time, not at
            // the exact second.
            m_wake.wait_for(lock, std::chrono::milliseconds(50));
            if (m_stopping) break;
            // SettleDue locks m_mutex itself and the mutex is not recursive, so it has to be free
            // here. The loop condition reads m_stopping again after relocking.
            lock.unlock();
            SettleDue();
            lock.lock();
        }
    });
}

// The flag is set under the lock, but the lock is released before join because the thread needs it
// to leave its wait. The notify also wakes requests held in WaitOnClock. A second call finds
// nothing to join and does no harm.
void Matches::Shutdown() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_settler.joinable()) m_settler.join();
}

// ---- seeding

void Matches::AddBet(SandboxBet bet) {
    // A bet with a known id replaces the earlier one. Matches already opened carry their own copy
    // of the bet and keep the old terms.
    std::lock_guard lock(m_mutex);
    std::string id = bet.id;
    m_bets[id] = std::move(bet);
}

// Holds for one match: NewMatchLocked uses it in place of the bet's botScore and then clears it,
// whichever bet or player comes next.
void Matches::SetNextBotScore(double score) {
    std::lock_guard lock(m_mutex);
    m_nextBotScore = score;
}

void Matches::SetNextMatchSeed(std::string token, std::string date) {
    std::lock_guard lock(m_mutex);
    m_nextSeed.emplace(std::move(token), std::move(date));
}

// The new score decides the match only if it is set before settling, since SettleLocked compares
// the scores once and stores the outcome. Returns false for an unknown match.
bool Matches::SetBotScore(std::string_view matchId, double score) {
    std::lock_guard lock(m_mutex);
    auto it = m_matches.find(matchId);
    if (it == m_matches.end()) return false;
    it->second.bot.score = score;
    return true;
}

// Replaces the player's counters rather than adding to them; later settlements count on from these
// values.
void Matches::SetCounters(std::string_view playerId, Counters counters) {
    std::lock_guard lock(m_mutex);
    m_counters[std::string(playerId)] = counters;
}

// Event reads the delay when END arrives, so a change leaves matches already waiting in M with the
// due time they have. Negative values become 0, which means settling at once.
void Matches::SetBotDelay(std::int64_t seconds) {
    std::lock_guard lock(m_mutex);
    m_botDelay = seconds < 0 ? 0 : seconds;
}

// Everything is read and checked into locals first and applied at the end, so a world refused with
// an error changes nothing. Keys that are absent leave the present state as it is.
bool Matches::LoadWorld(std::string_view json, std::string& error) {
    const Json world = Json::parse(json, nullptr, false);
    if (world.is_discarded() || !world.is_object()) {
        error = "the world file is not a JSON object";
        return false;
    }
    std::vector<SandboxBet> bets;
    if (world.contains("bets")) {
        if (!world["bets"].is_array()) {
            error = "\"bets\" is not a list";
            return false;
        }
        for (const Json& b : world["bets"]) {
            if (!b.is_object() || TextOr(b, "id").empty()) {
                error = "a bet needs a text \"id\"";
                return false;
            }
            // A bet of just {"id":"b1"} becomes a ZB bet of type f with amount, total and bot
            // score 0: TakeFee charges nothing for it and a win moves no prize.
            SandboxBet bet{TextOr(b, "id"), b.value("currency", std::string("ZB")), b.value("type", std::string("f")),
                           TextOr(b, "name"), b.value("amount", 0.0), b.value("total", 0.0), b.value("botScore", 0.0)};
            // SettleLocked counts every currency other than ZB as EUR, so another value let in
            // here would end up in the EUR counters.
            if (bet.currency != "ZB" && bet.currency != "EUR") {
                error = "bet \"" + bet.id + "\" has currency \"" + bet.currency + "\"";
                return false;
            }
            // Checked before the reads below because value() throws on a field of the wrong type,
            // and TextOr would turn a botId that is not text into an empty one, which means any
            // bot.
            const bool typed = (!b.contains("alone") || b["alone"].is_boolean()) &&
                               (!b.contains("title") || b["title"].is_array()) &&
                               (!b.contains("botId") || b["botId"].is_string()) &&
                               (!b.contains("replyDelayMs") ||
                                (b["replyDelayMs"].is_number_integer() && b["replyDelayMs"].get<std::int64_t>() >= 0));
            if (!typed) {
                error = "bet \"" + bet.id +
                        "\" needs a true/false \"alone\", a text \"botId\", a whole \"replyDelayMs\" of 0 or more and a list \"title\"";
                return false;
            }
            bet.alone = b.value("alone", false);
            bet.botId = TextOr(b, "botId");
            bet.replyDelay = std::chrono::milliseconds(b.value("replyDelayMs", std::int64_t{0}));
            if (b.contains("title")) bet.title = b["title"];
            bets.push_back(std::move(bet));
        }
    }
    // An optional tells a missing key, which keeps the current delay, from an explicit 0, which
    // switches it off.
    std::optional<std::int64_t> delay;
    if (world.contains("botDelaySeconds")) {
        if (!world["botDelaySeconds"].is_number_integer()) {
            error = "\"botDelaySeconds\" is not a whole number";
            return false;
        }
        delay = world["botDelaySeconds"].get<std::int64_t>();
    }
    std::optional<std::pair<std::string, std::string>> seed;
    if (world.contains("nextMatch")) {
        const Json& next = world["nextMatch"];
        if (!next.is_object() || TextOr(next, "token").empty() || TextOr(next, "date").empty()) {
            error = "\"nextMatch\" needs a text \"token\" and \"date\"";
            return false;
        }
        seed.emplace(TextOr(next, "token"), TextOr(next, "date"));
    }
    // Each setter takes m_mutex itself, so this function must not hold it. When two bets in the
    // list share an id, the later one stays.
    for (SandboxBet& bet : bets) AddBet(std::move(bet));
    if (delay) SetBotDelay(*delay);
    if (seed) SetNextMatchSeed(std::move(seed->first), std::move(seed->second));
    return true;
}

// The match counter is not reset, so matches opened afterwards get new ids and an id from before
// the call stays unknown.
void Matches::Clear() {
    std::lock_guard lock(m_mutex);
    m_bets.clear();
    m_matches.clear();
    m_counters.clear();
    m_nextBotScore.reset();
    m_botDelay = 0;
}

// ---- reading

std::optional<Json> Matches::Match(std::string_view matchId) const {
    std::lock_guard lock(m_mutex);
    auto it = m_matches.find(matchId);
    if (it == m_matches.end()) return std::nullopt;
    return EndJsonLocked(it->second);
}

// An unknown match and a match without SCORE events both give an empty list.
std::vector<double> Matches::PartialScores(std::string_view matchId) const {
    std::lock_guard lock(m_mutex);
    auto it = m_matches.find(matchId);
    return it == m_matches.end() ? std::vector<double>{} : it->second.player.partial;
}

std::vector<std::string> Matches::MatchIds(std::string_view playerId) const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> ids;
    for (const auto& [id, match] : m_matches)
        if (match.player.playerId == playerId) ids.push_back(id);
    return ids;
}

// ---- state

std::int64_t Matches::NowSeconds() const { return m_sandbox ? m_sandbox->NowUnixSeconds() : std::time(nullptr); }

// The fraction comes from m_counter, not from a clock: 1 gives .137 and 8 gives .096, the zero
// kept by %03u. It goes in before the date's last character, the zone letter. Dates made in the
// same second differ only if a match was opened between them.
std::string Matches::NowLocked() const {
    // The server's dates carry fractions of a second.
    std::string date = Iso8601Utc(NowSeconds());
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03u", static_cast<unsigned>((m_counter * 137) % 1000));
    date.insert(date.size() - 1, fraction);
    return date;
}

std::optional<std::string> Matches::PickBotLocked() const {
    if (!m_sandbox) return std::nullopt;
    const std::vector<BotPlayer> bots = m_sandbox->Social().Bots();
    if (bots.empty()) return std::nullopt;
    // Bots take turns: with three of them, an m_nextBot of 4 picks index 1. The empty list has to
    // be turned away above, or the remainder would divide by zero.
    return bots[m_nextBot++ % bots.size()].playerId;
}

// Stores a match in status W and returns a reference into m_matches, good only while the lock is
// held and the entry exists. It charges no fee; that is left to the caller, which may also change
// the status, as BotChallenges does.
Matches::MatchState& Matches::NewMatchLocked(const SandboxBet& bet, const std::string& playerId,
                                             const std::string& botId, bool chl) {
    MatchState match;
    ++m_counter;
    char id[32];
    std::snprintf(id, sizeof id, "m-%06llu", static_cast<unsigned long long>(m_counter));
    match.id = id;
    match.bet = bet;
    match.player.playerId = playerId;
    match.bot.playerId = botId;
    match.bot.score = m_nextBotScore.value_or(bet.botScore);
    m_nextBotScore.reset();
    char token[40];
    // The token depends on m_counter alone, so runs that open the same matches in the same order
    // get the same tokens. It has 16 and then 8 hex digits, 24 in all; for counter 1 the first 16
    // are 9e3779b97f4a7c15, and larger products wrap at 64 bits.
    std::snprintf(token, sizeof token, "%016llx%08llx", static_cast<unsigned long long>(0x9e3779b97f4a7c15ull * m_counter),
                  static_cast<unsigned long long>(m_counter * 2654435761ull) & 0xffffffffull);
    match.token = token;
    match.date = NowLocked();
    // A seed replaces token and date together and serves one match. It has to come before created
    // and updated are copied from the date, so that all three agree.
    if (m_nextSeed) {
        match.token = m_nextSeed->first;
        match.date = m_nextSeed->second;
        m_nextSeed.reset();
    }
    match.created = match.date;
    match.updated = match.date;
    match.status = "W";
    match.chl = chl;
    return m_matches.emplace(match.id, std::move(match)).first->second;
}

// True means the match may go on, also when there was nothing to charge. The amount is negated for
// the wallet: a bet of 5 becomes a move of -5. Callers hold m_mutex, so the wallet call must not
// come back into a method that locks it.
bool Matches::TakeFee(const MatchState& match, const std::string& playerId) {
    if (!m_sandbox || match.bet.amount <= 0) return true;
    WalletMove fee;
    fee.currency = match.bet.currency;
    fee.amount = -match.bet.amount;
    fee.name = match.bet.name.empty() ? "bet" : match.bet.name;
    fee.betId = match.bet.id;
    fee.gameId = kGameId;
    fee.matchId = match.id;
    return m_sandbox->Wallets().Move(playerId, fee);
}

Json Matches::PlayerJsonLocked(const MatchState& match, const Side& side, bool bot) const {
    Json player;
    player["id"] = side.playerId;
    // The bot's score shows once the match has ended (a challenger's, at once).
    const bool hidden = bot && (match.status == "W" || match.status == "M");
    player["score"] = hidden ? 0 : side.score.value_or(0);
    // Bots are looked up first and bring their own country. An account supplies only the nickname,
    // so its player stays at ES, and an id found in neither place has an empty nickname.
    std::string nickname, country = "ES";
    if (m_sandbox) {
        if (std::optional<BotPlayer> found = m_sandbox->Social().FindBot(side.playerId)) {
            nickname = found->nickname;
            country = found->country;
        } else if (std::optional<AccountView> account = m_sandbox->Accounts().FindByPlayer(side.playerId)) {
            nickname = account->nickname;
        }
    }
    player["nickname"] = nickname;
    // A publicly readable replay uploaded for this match and player.
    std::string video;
    // The length test keeps substr from throwing on a short id and an id of exactly the prefix
    // from giving an empty folder. For match m-000001 and player 0123456789abc the key must end in
    // /matches/m-000001/players/abc/video.mp4.
    if (m_sandbox && side.playerId.size() > kPlayerIdPrefix) {
        const std::string tail = "/matches/" + match.id + "/players/" + side.playerId.substr(kPlayerIdPrefix) + "/video.mp4";
        // Goes through all keys of the store for each side, and the last match wins. An object can
        // disappear between Keys and Get, so the result of Get is tested before its acl is read.
        for (const std::string& key : m_sandbox->Store().Keys()) {
            std::optional<StoredObject> object;
            if (key.starts_with("games/") && key.ends_with(tail) && (object = m_sandbox->Store().Get(key)) &&
                object->acl == "public-read")
                video = m_sandbox->BaseUrl(HostKind::ObjectStore) + key;
        }
    }
    player["video"] = video;
    player["country"] = country;
    player["avatarUrl"] = "";
    // P stays for a side that has a score in a match not yet over. The match status is tested
    // before the missing score, so a refused challenge reads C and not PP.
    std::string result = "P";
    if (match.status == "E") {
        if (match.result == "D") result = "D";
        else result = match.winner == side.playerId ? "W" : "L";
    } else if (match.status == "C") {
        result = "C";
    } else if (!side.score) {
        result = bot ? "WO" : "PP";
    }
    player["result"] = result;
    player["turnId"] = "";
    player["status"] = match.status == "E" ? "finished" : match.status == "C" ? "cancelled" : "pending";
    player["state"] = "";
    return player;
}

// The answer to a client about to play. It copies only identity fields from PlayerJsonLocked and
// leaves out score and result.
Json Matches::BeginJsonLocked(const MatchState& match) const {
    Json reply;
    reply["id"] = match.id;
    reply["status"] = match.status;
    reply["gameId"] = kGameId;
    reply["token"] = match.token;
    reply["date"] = match.date;
    Json players = Json::array();
    for (const Side* side : {&match.player, &match.bot}) {
        // A bet played alone does not name the bot, though the bot still has a score and decides
        // the result. A challenge always names both sides.
        if (side == &match.bot && match.bet.alone && !match.chl) continue;
        Json entry = PlayerJsonLocked(match, *side, side == &match.bot);
        players.push_back(Json{{"id", entry["id"]},
                               {"nickname", entry["nickname"]},
                               {"avatarIdx", 0},
                               {"avatar", ""},
                               {"avatarUrl", entry["avatarUrl"]},
                               {"country", entry["country"]}});
    }
    reply["players"] = std::move(players);
    reply["chl"] = match.chl;
    return reply;
}

// The full view of a match in any status. The player is always players[0] and the bot players[1],
// an order Publish relies on. Status and counters must be up to date before the call, as the bot's
// score and playerStats depend on them.
Json Matches::EndJsonLocked(const MatchState& match) const {
    Json reply;
    reply["id"] = match.id;
    reply["gameId"] = kGameId;
    reply["date"] = match.date;
    reply["bet"] = Json{{"id", match.bet.id},         {"currency", match.bet.currency}, {"type", match.bet.type},
                        {"name", match.bet.name},     {"amount", match.bet.amount},     {"total", match.bet.total}};
    // Both a bet without a title and one with an empty list leave the key out.
    if (!match.bet.title.empty()) reply["bet"]["title"] = match.bet.title;
    reply["players"] = Json::array({PlayerJsonLocked(match, match.player, false), PlayerJsonLocked(match, match.bot, true)});
    reply["status"] = match.status;
    reply["result"] = match.result;
    reply["winner"] = match.winner;
    reply["created"] = match.created;
    reply["updated"] = match.updated;
    reply["token"] = match.token;
    reply["tokenDate"] = match.date;
    reply["chl"] = match.chl;
    auto counters = m_counters.find(match.player.playerId);
    const Counters c = counters == m_counters.end() ? Counters{} : counters->second;
    reply["playerStats"] = Json{{"noFtdMatchesEUR", c.matchesEUR}, {"noFtdLostMatchesEUR", c.lostEUR},
                                {"ftdWonMatchesEUR", c.wonEUR},    {"noFtdMatchesZB", c.matchesZB},
                                {"noFtdWonMatchesZB", c.wonZB},    {"noFtdLostMatchesZB", c.lostZB},
                                {"ftdDrawMatchesZB", c.drawZB}};
    return reply;
}

// Does not look at the old status, so callers must pass a match that has not ended, or it would be
// counted twice. A missing score counts as 0.
Matches::Settled Matches::SettleLocked(MatchState& match) {
    const double mine = match.player.score.value_or(0);
    const double theirs = match.bot.score.value_or(0);
    // Set before EndJsonLocked runs below, because the bot's score and the W, L or D results show
    // only in an ended match.
    match.status = "E";
    match.updated = NowLocked();
    if (mine == theirs) {
        match.result = "D";
        match.winner.clear();
    } else {
        // Here W means that somebody won, not that the player did: with 95 against 120 the result
        // is still W and winner holds the bot's id.
        match.result = "W";
        match.winner = mine > theirs ? match.player.playerId : match.bot.playerId;
    }
    const bool won = match.winner == match.player.playerId;
    Counters& c = m_counters[match.player.playerId];
    if (match.bet.currency == "ZB") {
        ++c.matchesZB;
        if (match.result == "D") ++c.drawZB;
        else if (won) ++c.wonZB;
        else ++c.lostZB;
    } else {
        ++c.matchesEUR;
        // A EUR draw raises only matchesEUR: a win, a loss and a draw give 3 matches, 1 won and 1
        // lost.
        if (won) ++c.wonEUR;
        else if (match.result != "D") ++c.lostEUR;
    }
    // Built after the counters, so that playerStats in the reply already include this match. A
    // lost match is also named prize, but its share of 0 keeps Publish from moving anything.
    Settled settled{match.player.playerId, EndJsonLocked(match), Share(match.bet, match.result, won),
                    match.result == "D" ? "draw" : "prize"};
    return settled;
}

// Called without m_mutex and working on the copy in settled, so the match may be cleared
// meanwhile. With delayed false the client has the result in its END reply, and neither push nor
// notice goes out. The prize is moved before the push, so a client that reacts to the push asks
// for its balance after the payment.
void Matches::Publish(const Settled& settled, bool delayed) {
    if (!m_sandbox) return;
    const Json& match = settled.match;
    if (settled.prize > 0) {
        WalletMove prize;
        prize.currency = match["bet"]["currency"].get<std::string>();
        prize.amount = settled.prize;
        prize.name = settled.prizeName;
        prize.betId = match["bet"]["id"].get<std::string>();
        prize.gameId = kGameId;
        prize.matchId = match["id"].get<std::string>();
        m_sandbox->Wallets().Move(settled.playerId, prize);
    }
    m_sandbox->Social().AddHistoryMatch(settled.playerId, match);
    if (!delayed) return;
    const std::int64_t now = m_sandbox->NowUnixSeconds();
    m_sandbox->Realtime().PushTo(settled.playerId,
                                 Json{{"action", "matchEnd"}, {"timeStamp", now}, {"match", match}}.dump());
    const Json& players = match["players"];
    // One branch is a temporary, so the expression yields a copy whose life the reference extends.
    // With the empty object the notice falls back to a rival score of 0 and no nickname.
    const Json& bot = players.size() > 1 ? players[1] : Json::object();
    m_sandbox->Social().AddNotification(
        settled.playerId,
        Json{{"id", "notice-" + match["id"].get<std::string>()},
             {"gameId", kGameId},
             {"matchId", match["id"]},
             {"tournId", ""},
             {"description", ""},
             {"read", false},
             {"data",
              {{"score", players[0].value("score", 0.0)},
               {"rivalScore", bot.value("score", 0.0)},
               {"rivalNickname", bot.value("nickname", std::string())},
               {"status", match["status"]}}},
             {"type", "MATCH_FINISHED"},
             {"created", match["updated"]},
             {"betType", match["bet"]["type"]}});
}

// Settling sets status E under the lock, so a later pass cannot pick the same match again. When
// the clock jumps past several due times, all those matches settle in one pass and are published
// after the lock is released.
void Matches::SettleDue() {
    std::vector<Settled> due;
    {
        std::lock_guard lock(m_mutex);
        if (!m_sandbox) return;
        const std::int64_t now = NowSeconds();
        for (auto& [id, match] : m_matches)
            if (match.status == "M" && match.settleAt <= now) due.push_back(SettleLocked(match));
    }
    for (const Settled& settled : due) Publish(settled, true);
}

// Charges nothing: the fee is taken when the player accepts in ChallengeAnswer. The bet must be a
// seeded one, as lobby bets are not searched here. The push text and id are copied under the lock
// and sent after it, when the match reference may no longer be used.
std::optional<std::string> Matches::BotChallenges(std::string_view botId, std::string_view playerId,
                                                  std::string_view betId) {
    std::string push, id;
    {
        std::lock_guard lock(m_mutex);
        auto bet = m_bets.find(betId);
        if (!m_sandbox || bet == m_bets.end() || !m_sandbox->Social().FindBot(botId)) return std::nullopt;
        MatchState& match = NewMatchLocked(bet->second, std::string(playerId), std::string(botId), true);
        // The player answers before playing.
        match.status = "T";
        id = match.id;
        // Must follow the change to T, because the W set by NewMatchLocked would hide the
        // challenger's score.
        Json player = PlayerJsonLocked(match, match.bot, true);
        push = Json{{"action", "challenge"}, {"timeStamp", NowSeconds()}, {"player", player}}.dump();
    }
    m_sandbox->Realtime().PushTo(std::string(playerId), push);
    return id;
}

// ---- routes

std::optional<SandboxBet> Matches::FindBetLocked(std::string_view betId, const std::string& playerId) const {
    // A seeded bet hides a lobby bet with the same id. The result is a copy, so it stays usable
    // after the lock is released.
    if (auto bet = m_bets.find(betId); bet != m_bets.end()) return bet->second;
    // The bets the player's lobby lists can be played too.
    std::optional<AccountView> account = m_sandbox ? m_sandbox->Accounts().FindByPlayer(playerId) : std::nullopt;
    if (!account) return std::nullopt;
    for (const char* key : {"realBets", "fakeBets"}) {
        auto list = account->userGame.find(key);
        if (list == account->userGame.end() || !list->is_array()) continue;
        for (const Json& b : *list)
            if (b.is_object() && TextOr(b, "id") == betId) {
                // Without a currency of its own, a bet from realBets counts as EUR and one from
                // fakeBets as ZB, told apart by the first letter of the key. The bot score is 0,
                // so any positive score wins unless SetNextBotScore has set another.
                SandboxBet bet{TextOr(b, "id"), b.value("currency", std::string(key[0] == 'r' ? "EUR" : "ZB")),
                               TextOr(b, "type"), TextOr(b, "name"), NumberOr(b, "amount"), NumberOr(b, "total"), 0};
                if (b.contains("title") && b["title"].is_array()) bet.title = b["title"];
                return bet;
            }
    }
    return std::nullopt;
}

// Looks the bet up twice: once to learn its delay, and again after the wait, during which the lock
// was free and the bet may have been replaced or removed. No match exists and no fee is taken
// before the wait is over.
Response Matches::BetMatch(const Request& request) {
    const std::string betId = Param(request, "bet");
    std::chrono::milliseconds delay{0};
    {
        std::lock_guard lock(m_mutex);
        std::optional<SandboxBet> bet = FindBetLocked(betId, request.playerId);
        if (!bet) return Response::Error(404, "NotFound", "no such bet");
        delay = bet->replyDelay;
    }
    if (delay.count() > 0 && !WaitOnClock(delay)) return Response::Error(503, "Stopping", "the sandbox is stopping");
    std::lock_guard lock(m_mutex);
    std::optional<SandboxBet> bet = FindBetLocked(betId, request.playerId);
    if (!bet) return Response::Error(404, "NotFound", "no such bet");
    std::optional<std::string> bot;
    // An empty botId takes the next bot in turn. A named bot that does not exist is not replaced
    // by another; the request gets the 503.
    if (bet->botId.empty()) bot = PickBotLocked();
    else if (m_sandbox && m_sandbox->Social().FindBot(bet->botId)) bot = bet->botId;
    if (!bot) return Response::Error(503, "NoOpponent", "no bot to play against");
    return OpenLocked(*bet, request.playerId, *bot, false);
}

// Locks m_mutex itself, so the caller must not hold it; each 1 ms wait releases it for other
// requests. With the clock at 1000 and a delay of 200 it returns once the clock reads 1200,
// however it got there. False means the sandbox is stopping.
bool Matches::WaitOnClock(std::chrono::milliseconds delay) {
    std::unique_lock lock(m_mutex);
    if (!m_sandbox) return true;
    const std::int64_t due = m_sandbox->NowUnixMilliseconds() + delay.count();
    // The clock may be virtual: it is read again, never waited out in real time.
    auto stopping = [&] { return m_stopping || m_sandbox->Stopping(); };
    while (!stopping() && m_sandbox->NowUnixMilliseconds() < due) m_wake.wait_for(lock, std::chrono::milliseconds(1));
    return !stopping();
}

// The match is created before the fee is taken because the wallet move carries its id. If the fee
// is refused the entry is erased, and the reference must not be used after that.
Response Matches::OpenLocked(const SandboxBet& bet, const std::string& playerId, const std::string& botId, bool chl) {
    MatchState& match = NewMatchLocked(bet, playerId, botId, chl);
    if (!TakeFee(match, playerId)) {
        m_matches.erase(match.id);
        return Response::Error(402, "InsufficientFunds", "the balance does not cover the fee");
    }
    match.feeTaken = true;
    return Reply(BeginJsonLocked(match));
}

Response Matches::Event(const Request& request) {
    const std::string matchId = Param(request, "id");
    std::optional<Json> body = ParseObject(request.body);
    if (!body || !body->contains("score") || !(*body)["score"].is_number())
        return Response::Error(400, "BadRequest", "an event needs \"type\" and a number \"score\"");
    const std::string type = TextOr(*body, "type");
    const double score = (*body)["score"].get<double>();
    std::optional<Settled> settled;
    Json reply;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_matches.find(matchId);
        if (it == m_matches.end() || it->second.player.playerId != request.playerId)
            return Response::Error(404, "NotFound", "no such match");
        MatchState& match = it->second;
        // A second END is turned away here, which keeps the match from being counted and paid
        // twice.
        if (match.status == "E" || match.status == "M" || match.status == "C")
            return Response::Error(409, "Conflict", "the match has ended");
        // Partial scores are only recorded for PartialScores; the result depends on the score sent
        // with END.
        if (type == "SCORE") {
            match.player.partial.push_back(score);
            match.updated = NowLocked();
            return Response::Json(200, "{}");
        }
        if (type != "END") return Response::Error(400, "BadRequest", "\"type\" is SCORE or END");
        match.player.score = score;
        // With the clock at 1000 and a delay of 30 the match is due at 1030, and the settling
        // thread finishes it. The reply is built after the status becomes M, so it shows the bot's
        // score as 0.
        if (m_botDelay > 0) {
            match.status = "M";
            match.settleAt = NowSeconds() + m_botDelay;
            match.updated = NowLocked();
            reply = EndJsonLocked(match);
        } else {
            settled = SettleLocked(match);
            reply = settled->match;
        }
    }
    // Runs after the block has released the lock, but before the reply, so the prize and the
    // history entry are in place when the client reads its result.
    if (settled) Publish(*settled, false);
    return Reply(reply);
}

// A match of another player gets the same 404 as one that does not exist.
Response Matches::GetOne(const Request& request) const {
    const std::string matchId = Param(request, "id");
    std::lock_guard lock(m_mutex);
    auto it = m_matches.find(matchId);
    if (it == m_matches.end() || it->second.player.playerId != request.playerId)
        return Response::Error(404, "NotFound", "no such match");
    return Reply(EndJsonLocked(it->second));
}

// A bot needs no time to answer, so the match opens at W with its fee taken, never passing through
// T. The rival comes from the body, and the bet's own botId and reply delay play no part.
Response Matches::Challenge(const Request& request) {
    std::optional<Json> body = ParseObject(request.body);
    const std::string rival = body ? TextOr(*body, "playerId") : "";
    const std::string betId = body ? TextOr(*body, "betId") : "";
    if (rival.empty() || betId.empty()) return Response::Error(400, "BadRequest", "a challenge needs \"playerId\" and \"betId\"");
    std::lock_guard lock(m_mutex);
    std::optional<SandboxBet> bet = FindBetLocked(betId, request.playerId);
    if (!bet) return Response::Error(404, "NotFound", "no such bet");
    if (!m_sandbox || !m_sandbox->Social().FindBot(rival)) return Response::Error(404, "NotFound", "no such player");
    return OpenLocked(*bet, request.playerId, rival, true);
}

Response Matches::ChallengeAnswer(const Request& request) {
    std::optional<Json> body = ParseObject(request.body);
    const std::string matchId = body ? TextOr(*body, "matchId") : "";
    const std::string action = body ? TextOr(*body, "action") : "";
    if (matchId.empty() || (action != "A" && action != "R"))
        return Response::Error(400, "BadRequest", "an answer needs \"matchId\" and \"action\" A or R");
    std::lock_guard lock(m_mutex);
    auto it = m_matches.find(matchId);
    if (it == m_matches.end() || it->second.player.playerId != request.playerId || !it->second.chl)
        return Response::Error(404, "NotFound", "no such challenge");
    MatchState& match = it->second;
    // Only a challenge still at T can be answered, so a repeated accept cannot take the fee twice.
    if (match.status != "T") return Response::Error(409, "Conflict", "the challenge was answered");
    // No fee was taken for a challenge at T, so a refusal has nothing to pay back.
    if (action == "R") {
        match.status = "C";
        match.result = "C";
        match.updated = NowLocked();
        return Response::Json(200, "{}");
    }
    // A refused fee leaves the status at T, so the player can accept again once the balance covers
    // it.
    if (!TakeFee(match, request.playerId)) return Response::Error(402, "InsufficientFunds", "the balance does not cover the fee");
    match.feeTaken = true;
    match.status = "W";
    match.updated = NowLocked();
    return Reply(BeginJsonLocked(match));
}

// Lists the challenges from bots that the player has not answered yet; with none, items is an
// empty list.
Response Matches::Turns(const Request& request) const {
    std::lock_guard lock(m_mutex);
    Json items = Json::array();
    for (const auto& [id, match] : m_matches)
        if (match.chl && match.status == "T" && match.player.playerId == request.playerId)
            items.push_back(EndJsonLocked(match));
    return Reply(Json{{"items", std::move(items)}});
}

}  // namespace sandbox
