/*
 * Serves the tournament and bracket routes of the sandbox from seeded in-memory state. Tournament
 * handlers first settle what has ended, then answer under the lock; a turn goes from dispatch
 * through start and scores to its end, and the ranking follows from ended turns and bot scores. A
 * bracket is filled with bots on entry, and a final report settles the player's match, then opens
 * the next round or ends the bracket. One mutex guards the shared lists and the counter behind
 * generated ids and dates; methods ending in Locked expect it to be held. Wallet moves and
 * realtime pushes are made after it is released.
 */
#include "sandbox/competitions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/base/encoding.h"
#include "platform/base/strings.h"
#include "sandbox/accounts.h"
#include "sandbox/json_fields.h"
#include "sandbox/sandbox.h"

namespace sandbox {
namespace {

using Json = nlohmann::ordered_json;

// Used by BotScoreLocked for a bracket whose configuration lists no bot scores.
constexpr double kDefaultBotScore = 2000;

Response Empty() { return Response::Json(200, "{}"); }
Response NotFound(std::string_view what) { return Response::Error(404, "NotFound", what); }
Response Conflict(std::string_view what) { return Response::Error(409, "Conflict", what); }
Response BadRequest(std::string_view what) { return Response::Error(400, "BadRequest", what); }

// A score as a path segment carries it: a finite number, not below zero.
std::optional<double> ParseScore(std::string_view raw) {
    const std::string text = base::PercentDecode(raw);
    if (text.empty()) return std::nullopt;
    // strtod stops at the first character it cannot use, so comparing end with the end of the text
    // refuses trailing characters: "12.5" gives 12.5, while "12abc" stops after two characters and
    // is refused. strtod also reads "nan" and "inf", which is why the finite check follows.
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value) || value < 0) return std::nullopt;
    return value;
}

Json Texts(const std::string& text) { return Json::array({Json{{"lang", "en"}, {"name", text}}}); }

std::string PotType(const std::string& currency) { return currency == "ZB" ? "F" : "R"; }

Json Money(const std::string& currency, double amount) {
    return Json{{"type", PotType(currency)}, {"amount", amount}, {"currency", currency}};
}

// Positions count from 1 in list order, so amounts {50, 30} become position 1 with 50 and position
// 2 with 30.
Json Rewards(const std::vector<double>& amounts, const std::string& currency) {
    Json rewards = Json::array();
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        Json reward = Money(currency, amounts[i]);
        reward["position"] = static_cast<int>(i + 1);
        rewards.push_back(std::move(reward));
    }
    return rewards;
}

std::string LowerAscii(std::string text) {
    for (char& c : text) c = base::AsciiToLower(c);
    return text;
}

// A power of two has a single bit set, so clearing the lowest one leaves zero: 4 & 3 is 0, but 6 &
// 5 is 4. Brackets need this because the field halves after a round until one player is left.
bool IsPowerOfTwo(int n) { return n >= 2 && (n & (n - 1)) == 0; }

// Counts the halvings from a full field to one winner: 4 players give 2 rounds, 8 give 3. Report
// compares a match's round with this to recognise the final.
int Rounds(int numFees) {
    int rounds = 0;
    while ((1 << rounds) < numFees) ++rounds;
    return rounds;
}

}  // namespace

void Competitions::Install(Sandbox& sandbox) {
    {
        std::lock_guard lock(m_mutex);
        m_sandbox = &sandbox;
    }
    // Wraps a member function so that the sandbox can call it as a plain handler. The lambda keeps
    // this, so the object has to outlive the routes it installs.
    auto route = [&](const char* method, const char* pattern, Response (Competitions::*handler)(const Request&)) {
        sandbox.AddRoute(method, pattern, [this, handler](const Request& r) { return (this->*handler)(r); },
                         Signing::Signed);
    };
    // Literal segments after the captures: the latest route added wins.
    route("GET", "game/tourns/{id}", &Competitions::Tournament);
    // Has to come after the {id} route above, whose pattern also fits "actives"; in the opposite
    // order the word would be taken for a tournament id. The same holds for brackets/configs and
    // brackets/matches after brackets/{id}.
    route("GET", "game/tourns/actives", &Competitions::Actives);
    route("GET", "game/tourns/{id}/players", &Competitions::Ranking);
    route("POST", "game/tourns/{id}/turn", &Competitions::Dispatch);
    route("GET", "player/tourns/code/add/{code}", &Competitions::ByCode);
    route("GET", "player/tourns/turns/actives", &Competitions::ActiveTurns);
    route("GET", "player/tourns", &Competitions::History);
    route("POST", "player/tourns/{t}/turns/{u}/start", &Competitions::Start);
    route("POST", "player/tourns/{t}/turns/{u}/score/{s}", &Competitions::Score);
    route("POST", "player/tourns/{t}/turns/{u}/end/{s}", &Competitions::End);
    route("GET", "brackets/{id}", &Competitions::OneBracket);
    route("GET", "brackets/configs", &Competitions::Configs);
    route("GET", "brackets/matches", &Competitions::Finished);
    route("GET", "brackets/", &Competitions::Pending);
    route("POST", "brackets", &Competitions::Enter);
    route("PUT", "brackets", &Competitions::Report);
}

// ---- seeding and inspection

void Competitions::AddTournament(SandboxTournament tournament) {
    std::lock_guard lock(m_mutex);
    // DateLocked advances the shared counter, which is why the lock is taken before the defaults
    // are filled in. A tournament "t1" without a token gets "tok-t1".
    if (tournament.date.empty()) tournament.date = DateLocked();
    if (tournament.token.empty()) tournament.token = "tok-" + tournament.id;
    m_tournaments.push_back(std::move(tournament));
}

void Competitions::AddBracketConfig(SandboxBracketConfig config) {
    std::lock_guard lock(m_mutex);
    if (config.date.empty()) config.date = DateLocked();
    if (config.token.empty()) config.token = "tok-" + config.id;
    m_configs.push_back(std::move(config));
}

// Adds a bracket for a player without charging a fee. Returns false and changes nothing when the
// configuration is unknown, the bracket id is already taken, or the bracket id or player id is
// empty. Configurations therefore have to be added before the brackets that name them.
bool Competitions::AddBracket(SeededBracket seeded) {
    std::lock_guard lock(m_mutex);
    auto config = std::find_if(m_configs.begin(), m_configs.end(),
                               [&](const SandboxBracketConfig& c) { return c.id == seeded.configId; });
    if (config == m_configs.end() || seeded.id.empty() || seeded.playerId.empty()) return false;
    for (const Bracket_& b : m_brackets)
        if (b.id == seeded.id) return false;
    Bracket_ bracket;
    bracket.id = seeded.id;
    bracket.configId = seeded.configId;
    bracket.playerId = seeded.playerId;
    bracket.state = seeded.state;
    // The owner goes in first. FillLocked appends bots behind and OpenRoundLocked pairs
    // neighbours, so the owner gets seat 0 of table 1, where Enter and Report look for them.
    bracket.players = {seeded.playerId};
    bracket.date = DateLocked();
    // State "O" leaves the bracket with its owner alone and no matches; Enter seats the bots and
    // opens round 1 when the player comes in.
    if (bracket.state != "O") {
        FillLocked(bracket);
        OpenRoundLocked(bracket, 1, bracket.players);
    }
    m_brackets.push_back(std::move(bracket));
    return true;
}

// The id serves one turn: Dispatch takes it and leaves the field empty, after which ids come from
// the counter again.
void Competitions::SetNextTurnId(std::string id) {
    std::lock_guard lock(m_mutex);
    m_nextTurnId = std::move(id);
}

// Taken once by the next entry that names a configuration, even if the fee is then refused,
// because the id is drawn before the charge.
void Competitions::SetNextBracketId(std::string id) {
    std::lock_guard lock(m_mutex);
    m_nextBracketId = std::move(id);
}

// The list is indexed by round, see BotScoreLocked. Matches already opened keep the bot score they
// were given; the new scores count for rounds and replays opened later.
void Competitions::SetBotScores(std::string_view configId, std::vector<double> scores) {
    std::lock_guard lock(m_mutex);
    for (SandboxBracketConfig& c : m_configs)
        if (c.id == configId) c.botScores = scores;
}

// Gives the stored values for inspection, with the unrounded score and the partial score that
// TurnJsonLocked does not send. An unknown id gives a JSON null.
Json Competitions::Turn(std::string_view turnId) const {
    std::lock_guard lock(m_mutex);
    for (const Turn_& turn : m_turns)
        if (turn.id == turnId)
            return Json{{"id", turn.id},       {"tournId", turn.tournId}, {"playerId", turn.playerId},
                        {"state", turn.state}, {"score", turn.score},     {"partial", turn.partial}};
    return nullptr;
}

Json Competitions::Bracket(std::string_view bracketId) const {
    std::lock_guard lock(m_mutex);
    for (const Bracket_& b : m_brackets)
        if (b.id == bracketId) return BracketJsonLocked(b);
    return nullptr;
}

// Turns true when SettleLocked marks the tournament, which is shortly before the rewards reach the
// wallets, since Publish runs after the lock is released.
bool Competitions::Settled(std::string_view tournamentId) const {
    std::lock_guard lock(m_mutex);
    return m_settled.contains(tournamentId);
}

// The sandbox pointer and the counter stay, so ids generated later do not repeat earlier ones.
// Dropping the settled marks lets a tournament seeded again under the same id be settled again.
void Competitions::Clear() {
    std::lock_guard lock(m_mutex);
    m_tournaments.clear();
    m_codeAdded.clear();
    m_settled.clear();
    m_turns.clear();
    m_configs.clear();
    m_brackets.clear();
}

// Reads a JSON description into local lists and adds them at the end, so a return with an error
// leaves the stored state as it was. It must be called without the lock, because the Add methods
// take it themselves.
bool Competitions::LoadWorld(std::string_view json, const std::string& playerId, std::string& error) {
    // With exceptions switched off, malformed text yields a discarded value instead of a throw,
    // and the next line turns that into an error message.
    const Json world = Json::parse(json, nullptr, false);
    if (world.is_discarded() || !world.is_object()) {
        error = "the world file is not a JSON object";
        return false;
    }
    // Checks the shape of the three lists first, so the loops below can rely on objects with a
    // non-empty text id. A missing list is fine and counts as empty.
    for (const char* key : {"tournaments", "bracketConfigs", "brackets"}) {
        if (!world.contains(key)) continue;
        if (!world[key].is_array()) {
            error = std::string("\"") + key + "\" is not a list";
            return false;
        }
        for (const Json& item : world[key])
            if (!item.is_object() || TextOr(item, "id").empty()) {
                error = std::string("\"") + key + "\" holds objects with a text \"id\"";
                return false;
            }
    }
    // Entries that are not numbers are skipped and later ones move up: [10, "x", 5] gives {10, 5},
    // so 5 becomes the second reward. A missing key or a value that is not a list gives an empty
    // vector.
    auto numbers = [](const Json& item, const char* key) {
        std::vector<double> out;
        if (item.contains(key) && item[key].is_array())
            for (const Json& n : item[key])
                if (n.is_number()) out.push_back(n.get<double>());
        return out;
    };
    std::vector<SandboxTournament> tournaments;
    if (world.contains("tournaments")) {
        const std::int64_t now = Now();
        for (const Json& t : world["tournaments"]) {
            SandboxTournament tournament;
            tournament.id = TextOr(t, "id");
            tournament.title = TextOr(t, "title");
            if (!TextOr(t, "type").empty()) tournament.type = TextOr(t, "type");
            tournament.fee = t.value("fee", 0.0);
            if (!TextOr(t, "currency").empty()) tournament.currency = TextOr(t, "currency");
            tournament.rewards = numbers(t, "rewards");
            tournament.token = TextOr(t, "token");
            tournament.code = TextOr(t, "code");
            // Times in the file are offsets in seconds from the moment of loading, so a file does
            // not go stale. Without them a tournament started an hour ago and ends in 24 hours.
            tournament.start = now + t.value("startsIn", std::int64_t{-3600});
            tournament.end = now + t.value("endsIn", std::int64_t{24 * 3600});
            if (t.contains("bots") && t["bots"].is_array())
                for (const Json& bot : t["bots"])
                    if (bot.is_object() && !TextOr(bot, "playerId").empty())
                        tournament.botScores.emplace_back(TextOr(bot, "playerId"), bot.value("score", 0.0));
            tournaments.push_back(std::move(tournament));
        }
    }
    std::vector<SandboxBracketConfig> configs;
    if (world.contains("bracketConfigs"))
        for (const Json& c : world["bracketConfigs"]) {
            SandboxBracketConfig config;
            config.id = TextOr(c, "id");
            config.title = TextOr(c, "title");
            config.fee = c.value("fee", 0.0);
            if (!TextOr(c, "currency").empty()) config.currency = TextOr(c, "currency");
            config.numFees = c.value("numFees", 4);
            config.rewards = numbers(c, "rewards");
            config.token = TextOr(c, "token");
            config.botScores = numbers(c, "botScores");
            // An odd number of winners in some round would leave one without an opponent, and
            // OpenRoundLocked drops an unpaired seat.
            if (!IsPowerOfTwo(config.numFees)) {
                error = "bracket configuration \"" + config.id + "\" needs a power of two of at least 2 players";
                return false;
            }
            configs.push_back(std::move(config));
        }
    // Configurations go in before brackets, because AddBracket refuses a bracket whose
    // configuration it cannot find.
    for (SandboxTournament& t : tournaments) AddTournament(std::move(t));
    for (SandboxBracketConfig& c : configs) AddBracketConfig(std::move(c));
    // A seeded bracket belongs to the given player, so without a player id the list is passed
    // over. A bracket without a state starts as "O", waiting for its player.
    if (!playerId.empty() && world.contains("brackets"))
        for (const Json& b : world["brackets"])
            AddBracket(SeededBracket{TextOr(b, "id"), TextOr(b, "configId"), playerId,
                                     TextOr(b, "state").empty() ? "O" : TextOr(b, "state")});
    return true;
}

// ---- helpers

std::int64_t Competitions::Now() const { return m_sandbox ? m_sandbox->NowUnixSeconds() : std::time(nullptr); }

// Advances the shared counter on each call, so generated ids have gaps wherever dates were made in
// between. Since 137 and 1000 share no factor, a thousand calls in a row give different fractions.
// They do not rise in order, though: count 7 gives .959 and count 8 gives .096, so dates within
// one second cannot be sorted by creation.
std::string Competitions::DateLocked() {
    // A fraction as the service writes its dates; it also keeps two dates of one second apart.
    const std::string seconds = Iso8601Utc(Now());
    // Room for the dot, three digits and the terminator, 5 bytes in all; the remainder by 1000
    // keeps the number to three digits.
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03u", static_cast<unsigned>((++m_counter * 137) % 1000));
    // The last character of the whole-second date, its Z, is cut off and put back behind the
    // fraction.
    return seconds.substr(0, seconds.size() - 1) + fraction + "Z";
}

Json Competitions::PlayerJsonLocked(const std::string& playerId) const {
    std::string nickname, country;
    if (m_sandbox) {
        // Bots are looked up before accounts, and an account supplies no country here. An id found
        // in neither place still yields a full record, with empty names.
        if (auto bot = m_sandbox->Social().FindBot(playerId)) {
            nickname = bot->nickname;
            country = bot->country;
        } else if (auto account = m_sandbox->Accounts().FindByPlayer(playerId)) {
            nickname = account->nickname;
        }
    }
    // Score, state and status are placeholders in this general record; Finished overwrites them
    // with the values of the seat.
    return Json{{"id", playerId},   {"score", 0},     {"nickname", nickname}, {"video", ""},
                {"country", country}, {"avatarUrl", ""}, {"result", ""},        {"turnId", ""},
                {"status", ""},     {"state", ""}};
}

// State and liveness are derived from the clock at the time of the call and not stored. With start
// 100 and end 200, time 99 gives "R", 100 to 199 give "P" and 200 gives "E", so the end second
// itself no longer belongs to the tournament.
Json Competitions::TournamentJsonLocked(const SandboxTournament& t) const {
    const std::int64_t now = Now();
    const bool ended = now >= t.end;
    // The pot is the sum of the rewards: {50, 30, 20} shows 100. A bracket configuration computes
    // its pot differently, see ConfigJsonLocked.
    double pot = 0;
    for (double r : t.rewards) pot += r;
    // curPlayers is the number of turns taken in the tournament, leaving out the bots. The result
    // stays empty until SettleLocked has marked the tournament.
    return Json{{"id", t.id},
                {"title", Texts(t.title)},
                {"subtitle", Json::array()},
                {"img", ""},
                {"imgUrl", ""},
                {"fee", Money(t.currency, t.fee)},
                {"pot", Money(t.currency, pot)},
                {"topicId", ""},
                {"group", ""},
                {"token", t.token},
                {"date", t.date},
                {"type", t.type},
                {"minPlayers", 0},
                {"minFees", 0},
                {"numFees", 0},
                {"maxPlayers", 0},
                {"curPlayers", static_cast<int>(std::count_if(m_turns.begin(), m_turns.end(),
                                                              [&](const Turn_& u) { return u.tournId == t.id; }))},
                {"start", Iso8601Utc(t.start)},
                {"end", Iso8601Utc(t.end)},
                {"rewards", Rewards(t.rewards, t.currency)},
                {"rules", Json::array()},
                {"live", !ended && now >= t.start},
                {"state", ended ? "E" : now >= t.start ? "P" : "R"},
                {"result", m_settled.contains(t.id) ? "P" : ""},
                {"created", Iso8601Utc(t.start)},
                {"url", ""},
                {"code", t.code},
                {"fastId", ""}};
}

// Builds one row per player from their best ended turn, next to the seeded bots. With bots at 50
// and 40 and a player whose ended turns scored 45 and 60, the player is listed once with 60 and
// ranks first.
std::vector<std::pair<std::string, double>> Competitions::RankedLocked(const SandboxTournament& t) const {
    std::vector<std::pair<std::string, double>> rows = t.botScores;
    for (const Turn_& turn : m_turns) {
        // Running turns do not rank, whatever their partial score. ParseScore refuses negative
        // numbers, so a negative score means that none was reported, as when settlement closes a
        // turn.
        if (turn.tournId != t.id || turn.state != "E" || turn.score < 0) continue;
        auto mine = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.first == turn.playerId; });
        if (mine == rows.end())
            rows.emplace_back(turn.playerId, turn.score);
        else
            mine->second = std::max(mine->second, turn.score);
    }
    // The stable sort keeps equal scores in insertion order: a bot stands ahead of a player with
    // the same score, and of two players the one whose ranked turn was dispatched earlier comes
    // first.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return rows;
}

// Includes the whole tournament in the turn; tourn stays null when the tournament is not in the
// list.
Json Competitions::TurnJsonLocked(const Turn_& turn) const {
    Json tourn;
    // Stays -1 while the turn runs, or when the player has no ranked score. Otherwise it is the
    // place of the player's best turn, so several ended turns of one player in a tournament show
    // the same position.
    int position = -1;
    for (const SandboxTournament& t : m_tournaments)
        if (t.id == turn.tournId) {
            tourn = TournamentJsonLocked(t);
            if (turn.state == "E") {
                const auto rows = RankedLocked(t);
                for (std::size_t i = 0; i < rows.size(); ++i)
                    if (rows[i].first == turn.playerId) position = static_cast<int>(i + 1);
            }
        }
    // The client reads the score as a whole number.
    return Json{{"id", turn.id},
                {"updateDate", Iso8601Utc(turn.start)},
                {"tournId", turn.tournId},
                {"start", Iso8601Utc(turn.start)},
                {"end", Iso8601Utc(turn.end)},
                {"state", turn.state},
                {"position", position},
                {"score", turn.score < 0 ? -1 : static_cast<std::int64_t>(std::floor(turn.score))},
                {"tourn", std::move(tourn)}};
}

Json Competitions::ConfigJsonLocked(const SandboxBracketConfig& c) const {
    // Bracket rewards are listed from the earliest exit to the overall win, as Report pays them,
    // so the last entry is the top prize: {0, 5, 20} shows a pot of 20.
    double pot = c.rewards.empty() ? 0 : c.rewards.back();
    return Json{{"id", c.id},
                {"title", Texts(c.title)},
                {"subtitle", Json::array()},
                {"img", ""},
                {"imgUrl", ""},
                {"fee", Money(c.currency, c.fee)},
                {"pot", Money(c.currency, pot)},
                {"topicId", ""},
                {"token", c.token},
                {"date", c.date},
                {"type", "bracket"},
                {"numFees", c.numFees},
                {"maxPlayers", c.numFees},
                {"rewards", Rewards(c.rewards, c.currency)},
                {"rules", Json::array()}};
}

Json Competitions::BracketJsonLocked(const Bracket_& b) const {
    Json config;
    for (const SandboxBracketConfig& c : m_configs)
        if (c.id == b.configId) config = ConfigJsonLocked(c);
    // Indexing a JSON null turns it into an object, so this works even when no configuration
    // matched above.
    config["curPlayers"] = static_cast<int>(b.players.size());
    Json matches = Json::array();
    for (const Match& m : b.matches) {
        Json seats = Json::array();
        for (const Match::Seat& s : m.seats)
            seats.push_back(Json{{"playerId", s.playerId},
                                 {"score", s.score},
                                 {"state", s.state},
                                 {"video", VideoLocked(b, m, s.playerId)},
                                 {"expire", ""}});
        matches.push_back(Json{{"id", m.id}, {"round", m.round}, {"table", m.table}, {"players", std::move(seats)},
                               {"updated", m.updated}});
    }
    Json players = Json::array();
    for (const std::string& id : b.players) players.push_back(PlayerJsonLocked(id));
    return Json{{"id", b.id}, {"config", std::move(config)}, {"matches", std::move(matches)},
                {"players", std::move(players)}, {"state", b.state}};
}

// Gives the URL of a player's recording of a match, or an empty string when the game id is
// unknown, nothing is stored under the key, or the object is not publicly readable. The game id
// comes from the request header that Enter remembers.
std::string Competitions::VideoLocked(const Bracket_& b, const Match& m, const std::string& playerId) const {
    // The key leaves out the first ten characters of the player id, so an id of ten or fewer would
    // have nothing left to name the recording: "abcdefghijXYZ" contributes "XYZ".
    if (!m_sandbox || b.gameId.empty() || playerId.size() <= 10) return {};
    // The parts are encoded one by one, so a slash inside an id cannot add a path segment. The
    // store is asked for the decoded key, while the returned URL carries the encoded one.
    const std::string key = "games/" + base::FormUrlEncode(b.gameId) + "/brackets/" + base::FormUrlEncode(b.id) + "/" +
                            base::FormUrlEncode(m.id) + "/" + base::FormUrlEncode(playerId.substr(10)) + "/video.mp4";
    auto video = m_sandbox->Store().Get(base::PercentDecode(key));
    return video && video->acl == "public-read" ? m_sandbox->BaseUrl(HostKind::ObjectStore) + key : std::string();
}

// Rounds count from 1, and the last listed score serves for rounds beyond the list: {1800, 2200}
// gives 1800 in round 1 and 2200 in rounds 2 and 3.
double Competitions::BotScoreLocked(const Bracket_& bracket, int round) const {
    for (const SandboxBracketConfig& c : m_configs)
        if (c.id == bracket.configId && !c.botScores.empty())
            return c.botScores[std::min<std::size_t>(static_cast<std::size_t>(round - 1), c.botScores.size() - 1)];
    return kDefaultBotScore;
}

// Tops the players up to the number the configuration asks for and marks the bracket "F". Known
// bots come first, in their listed order and skipping those already seated. Players already
// present keep their places, which keeps the owner in front.
void Competitions::FillLocked(Bracket_& bracket) {
    int numFees = 4;
    for (const SandboxBracketConfig& c : m_configs)
        if (c.id == bracket.configId) numFees = c.numFees;
    std::vector<std::string> bots;
    if (m_sandbox)
        for (const BotPlayer& bot : m_sandbox->Social().Bots()) bots.push_back(bot.playerId);
    std::size_t next = 0;
    while (static_cast<int>(bracket.players.size()) < numFees) {
        std::string id;
        while (next < bots.size() && std::find(bracket.players.begin(), bracket.players.end(), bots[next]) !=
                                         bracket.players.end())
            ++next;
        if (next < bots.size()) {
            id = bots[next++];
        } else {
            // When the known bots run out, new ones are made up from the counter: count 7 gives
            // "bot-fill-100007" with nickname "Bot7". Registering them lets PlayerJsonLocked find
            // a nickname and country later.
            id = "bot-fill-" + std::to_string(100000 + ++m_counter);
            if (m_sandbox)
                m_sandbox->Social().AddBot(BotPlayer{id, "Bot" + std::to_string(m_counter), "ES", false, 0});
        }
        bracket.players.push_back(std::move(id));
    }
    bracket.state = "F";
}

// Pairs neighbouring seats into tables: seats 0 and 1 play at table 1, seats 2 and 3 at table 2.
// Tables without the owner are decided on the spot, so the next round's opponents are known as
// soon as the owner wins. Callers may pass bracket.players itself, since this changes only the
// list of matches.
void Competitions::OpenRoundLocked(Bracket_& bracket, int round, const std::vector<std::string>& seats) {
    for (std::size_t i = 0; i + 1 < seats.size(); i += 2) {
        Match match;
        match.round = round;
        match.table = static_cast<int>(i / 2 + 1);
        match.id = bracket.id + "-r" + std::to_string(round) + "t" + std::to_string(match.table);
        match.updated = DateLocked();
        if (seats[i] == bracket.playerId) {
            // The player's table: the bot has already played.
            match.seats = {{seats[i], 0, "PP"}, {seats[i + 1], BotScoreLocked(bracket, round), "WO"}};
        } else {
            // The scores are made up from the counter and the seat index and fall between 1500 and
            // 2399, so the same sequence of calls repeats them. With the counter at 10 and i at 2,
            // a is 1500 + 592 = 2092 and b is 1500 + 432 = 1932, so the first seat wins.
            const double a = 1500 + static_cast<double>((m_counter * 53 + i * 31) % 900);
            const double b = 1500 + static_cast<double>((m_counter * 29 + i * 71) % 900);
            // An equal score goes to the first seat, so these tables have exactly one winner and
            // need no replay.
            const bool firstWins = a >= b;
            match.seats = {{seats[i], a, firstWins ? "W" : "L"}, {seats[i + 1], b, firstWins ? "L" : "W"}};
        }
        bracket.matches.push_back(std::move(match));
    }
}

// Closes the tournaments whose end has passed and collects what is owed into the two lists,
// without paying or notifying anyone itself. The caller hands the lists to Publish once the lock
// is released.
void Competitions::SettleLocked(std::vector<Pay>& pays, std::vector<Notice>& notices) {
    const std::int64_t now = Now();
    for (const SandboxTournament& t : m_tournaments) {
        if (now < t.end || m_settled.contains(t.id)) continue;
        // The mark is set while the lock is held, so a second request arriving before the rewards
        // are paid finds the tournament settled and does not pay it again.
        m_settled[t.id] = true;
        // The ranking has to be taken before the loop below closes the open turns, so that a turn
        // still running at the end has no part in the prizes.
        const auto rows = RankedLocked(t);
        std::vector<std::string> players;
        for (Turn_& turn : m_turns) {
            if (turn.tournId != t.id) continue;
            turn.state = "E";
            if (std::find(players.begin(), players.end(), turn.playerId) == players.end())
                players.push_back(turn.playerId);
        }
        auto notice = [&](const std::string& playerId, const char* type) {
            return Json{{"id", "notice-" + t.id + "-" + type + "-" + std::to_string(++m_counter)},
                        {"gameId", ""},
                        {"playerId", playerId},
                        {"matchId", ""},
                        {"tournId", t.id},
                        {"description", ""},
                        {"read", false},
                        {"type", type},
                        {"created", DateLocked()},
                        {"betType", ""}};
        };
        // A bot keeps its place and the reward of that place is not passed down. With rewards {50,
        // 30, 20} and a ranking of bot, player, bot, the player gets 30 and the rest is not paid
        // out.
        for (std::size_t i = 0; i < rows.size() && i < t.rewards.size(); ++i) {
            const std::string& id = rows[i].first;
            if (t.rewards[i] <= 0 || std::find(players.begin(), players.end(), id) == players.end()) continue;
            pays.push_back(Pay{id, t.rewards[i], t.currency, "tourn_reward", t.id, {}});
            notices.push_back(Notice{id, notice(id, "TOURN_REWARD"), false});
        }
        // Everyone who took a turn gets this notice once, however many turns they had and whether
        // or not they won. Its true flag makes Publish push the end of the tournament, which the
        // reward notice leaves out so that a winner is not told twice.
        for (const std::string& id : players) notices.push_back(Notice{id, notice(id, "TOURN_FINISHED"), true});
    }
}

// No timer settles tournaments here; handlers call this before they take the lock, so the first
// such request after the end does the work.
void Competitions::SettleEnded() {
    std::vector<Pay> pays;
    std::vector<Notice> notices;
    {
        std::lock_guard lock(m_mutex);
        SettleLocked(pays, notices);
    }
    Publish(pays, notices);
}

// Carries out collected payments and notices, and does nothing before Install has set the sandbox.
// Payments go first, so a client that reacts to the push by reading its balance finds the reward
// there.
void Competitions::Publish(const std::vector<Pay>& pays, const std::vector<Notice>& notices) {
    if (!m_sandbox) return;
    for (const Pay& pay : pays)
        m_sandbox->Wallets().Move(pay.playerId, WalletMove{.currency = pay.currency, .amount = pay.amount,
                                                           .name = pay.name, .tournId = pay.tournId,
                                                           .bracketId = pay.bracketId});
    for (const Notice& n : notices) {
        m_sandbox->Social().AddNotification(n.playerId, n.notice);
        if (n.tournEnd) {
            m_sandbox->Realtime().PushTo(
                n.playerId, Json{{"action", "tournEnd"}, {"timeStamp", m_sandbox->NowUnixSeconds()}}.dump());
            PushTournChange(n.playerId);
        }
    }
}

void Competitions::PushTournChange(const std::string& playerId) {
    if (m_sandbox)
        m_sandbox->Realtime().PushTo(
            playerId, Json{{"action", "onPlayerTournChange"}, {"timeStamp", m_sandbox->NowUnixSeconds()}}.dump());
}

// ---- tournament routes

Response Competitions::Actives(const Request& request) {
    SettleEnded();
    // Starts from the tournaments the accounts part supplies and appends the seeded ones. This is
    // fetched before the lock is taken.
    Json items = m_sandbox ? m_sandbox->Accounts().Tournaments() : Json::array();
    std::lock_guard lock(m_mutex);
    // Tournaments that have not started yet are listed too. One with a code appears only to
    // players who have entered that code through ByCode.
    const std::int64_t now = Now();
    for (const SandboxTournament& t : m_tournaments)
        if (now < t.end && (t.code.empty() || m_codeAdded.contains({t.id, request.playerId})))
            items.push_back(TournamentJsonLocked(t));
    return Reply(Json{{"items", std::move(items)}});
}

Response Competitions::Configs(const Request&) {
    Json configs = m_sandbox ? m_sandbox->Accounts().BracketConfigs() : Json::array();
    std::lock_guard lock(m_mutex);
    for (const SandboxBracketConfig& c : m_configs) configs.push_back(ConfigJsonLocked(c));
    return Reply(Json{{"configs", std::move(configs)}});
}

Response Competitions::Tournament(const Request& request) {
    SettleEnded();
    const std::string id = base::PercentDecode(request.params.at("id"));
    std::lock_guard lock(m_mutex);
    for (const SandboxTournament& t : m_tournaments)
        if (t.id == id) return Reply(TournamentJsonLocked(t));
    return NotFound("no such tournament");
}

Response Competitions::Ranking(const Request& request) {
    SettleEnded();
    const std::string id = base::PercentDecode(request.params.at("id"));
    std::lock_guard lock(m_mutex);
    for (const SandboxTournament& t : m_tournaments) {
        if (t.id != id) continue;
        Json items = Json::array();
        const auto rows = RankedLocked(t);
        // Sends the score unrounded, unlike TurnJsonLocked; positions count from 1 in the order of
        // RankedLocked.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Json player = PlayerJsonLocked(rows[i].first);
            items.push_back(Json{{"playerId", rows[i].first},
                                 {"tournId", t.id},
                                 {"avatarId", 0},
                                 {"avatar", ""},
                                 {"avatarUrl", ""},
                                 {"nickname", player["nickname"]},
                                 {"totalGems", 0},
                                 {"multi", 1},
                                 {"video", ""},
                                 {"score", rows[i].second},
                                 {"position", static_cast<int>(i + 1)},
                                 {"country", player["country"]}});
        }
        return Reply(Json{{"items", std::move(items)}});
    }
    return NotFound("no such tournament");
}

// Matches without regard to ASCII case, so "AbC1" finds "abc1", and skips ended tournaments and
// those without a code. A hit is remembered per player, which is what makes Actives list the
// tournament for them; entering the code again changes nothing.
Response Competitions::ByCode(const Request& request) {
    const std::string code = LowerAscii(base::PercentDecode(request.params.at("code")));
    std::lock_guard lock(m_mutex);
    const std::int64_t now = Now();
    for (const SandboxTournament& t : m_tournaments)
        if (!t.code.empty() && LowerAscii(t.code) == code && now < t.end) {
            m_codeAdded.emplace(t.id, request.playerId);
            return Reply(TournamentJsonLocked(t));
        }
    return NotFound("no tournament with that code");
}

Response Competitions::ActiveTurns(const Request& request) {
    SettleEnded();
    std::lock_guard lock(m_mutex);
    Json items = Json::array();
    for (const Turn_& turn : m_turns)
        if (turn.playerId == request.playerId && turn.state != "E") items.push_back(TurnJsonLocked(turn));
    return Reply(Json{{"items", std::move(items)}});
}

Response Competitions::History(const Request& request) {
    SettleEnded();
    std::lock_guard lock(m_mutex);
    Json items = Json::array();
    // Walks backwards so that the newest turn comes first, running turns included.
    for (auto it = m_turns.rbegin(); it != m_turns.rend(); ++it)
        if (it->playerId == request.playerId) items.push_back(TurnJsonLocked(*it));
    return Reply(Json{{"items", std::move(items)}});
}

// Enters the player into a tournament: checks it, charges the fee, then records a turn. A refused
// charge leaves no turn behind. The same player may enter repeatedly, paying the fee for each
// turn.
Response Competitions::Dispatch(const Request& request) {
    SettleEnded();
    const std::string id = base::PercentDecode(request.params.at("id"));
    SandboxTournament tournament;
    {
        std::lock_guard lock(m_mutex);
        auto it = std::find_if(m_tournaments.begin(), m_tournaments.end(),
                               [&](const SandboxTournament& t) { return t.id == id; });
        if (it == m_tournaments.end()) return NotFound("no such tournament");
        if (Now() >= it->end) return Conflict("the tournament has ended");
        // A copy is needed because the lock is released for the wallet call, during which the list
        // may change and leave the iterator dangling.
        tournament = *it;
    }
    if (tournament.fee > 0 && m_sandbox &&
        !m_sandbox->Wallets().Move(request.playerId, WalletMove{.currency = tournament.currency,
                                                                .amount = -tournament.fee,
                                                                .name = "tourn_fee",
                                                                .tournId = tournament.id}))
        return Response::Error(402, "InsufficientFunds", "the balance does not cover the fee");
    Json reply;
    {
        std::lock_guard lock(m_mutex);
        Turn_ turn;
        // A preset id is used once and cleared by the exchange; otherwise the counter gives the
        // next one, such as "turn-12".
        turn.id = m_nextTurnId.empty() ? "turn-" + std::to_string(++m_counter) : std::exchange(m_nextTurnId, {});
        turn.tournId = tournament.id;
        turn.playerId = request.playerId;
        turn.start = Now();
        turn.end = tournament.end;
        m_turns.push_back(turn);
        reply = TurnJsonLocked(turn);
    }
    PushTournChange(request.playerId);
    return Reply(std::move(reply));
}

// Finds a turn that is still open, matching turn, tournament and player together, so another
// player's turn counts as not found. The pointer leads into m_turns and holds only while the lock
// is kept and the list does not grow.
Competitions::Turn_* Competitions::PlayersTurnLocked(const Request& request, std::string& why) {
    const std::string tournId = base::PercentDecode(request.params.at("t"));
    const std::string turnId = base::PercentDecode(request.params.at("u"));
    for (Turn_& turn : m_turns)
        if (turn.id == turnId && turn.tournId == tournId && turn.playerId == request.playerId) {
            if (turn.state == "E") {
                why = "the turn has ended";
                return nullptr;
            }
            return &turn;
        }
    // TurnStep compares this exact text to choose between 404 and 409, so the wording has to
    // change in both places.
    why = "no such turn";
    return nullptr;
}

Response Competitions::Start(const Request& request) { return TurnStep(request, TurnAction::Start); }
Response Competitions::Score(const Request& request) { return TurnStep(request, TurnAction::Score); }
Response Competitions::End(const Request& request) { return TurnStep(request, TurnAction::End); }

// Shared body of the three turn routes. Settling first closes the turns of a tournament that is
// over, so a score arriving after the end is answered with 409 instead of changing a ranking
// already paid out.
Response Competitions::TurnStep(const Request& request, TurnAction action) {
    SettleEnded();
    std::optional<double> score;
    if (action == TurnAction::Start) {
        // The date must be present but is not stored. The score is parsed only in the other
        // branch, because the start route has no {s} segment.
        auto body = ParseObject(request.body);
        if (!body || TextOr(*body, "date").empty()) return BadRequest("a turn start carries its date");
    } else {
        score = ParseScore(request.params.at("s"));
        if (!score) return BadRequest("a score is a number");
    }
    std::lock_guard lock(m_mutex);
    std::string why;
    Turn_* turn = PlayersTurnLocked(request, why);
    if (!turn) return why == "no such turn" ? NotFound(why) : Conflict(why);
    switch (action) {
        // Starting a turn that is already running leaves it running, so a repeated start succeeds.
        case TurnAction::Start: turn->state = "P"; break;
        // An intermediate score goes to partial, which the ranking ignores; the final score is
        // written by the end step.
        case TurnAction::Score:
            if (turn->state != "P") return Conflict("the turn has not started");
            turn->partial = *score;
            break;
        // Once the state is "E" the turn ranks, and PlayersTurnLocked refuses further steps, so
        // the final score cannot be replaced.
        case TurnAction::End:
            if (turn->state != "P") return Conflict("the turn has not started");
            turn->score = *score;
            turn->state = "E";
            turn->end = Now();
            break;
    }
    return Empty();
}

// ---- bracket routes

Response Competitions::Enter(const Request& request) {
    auto body = ParseObject(request.body);
    if (!body) return BadRequest("an entry needs a JSON object");
    const std::string configId = TextOr(*body, "configId");
    const std::string bracketId = TextOr(*body, "bracketId");
    const std::string matchId = TextOr(*body, "matchId");
    // Both sides are equal when both ids are given or both are missing, and either case is
    // refused.
    if (configId.empty() == bracketId.empty()) return BadRequest("an entry names a configuration or a bracket");
    if (!configId.empty()) {
        SandboxBracketConfig config;
        {
            std::lock_guard lock(m_mutex);
            auto it = std::find_if(m_configs.begin(), m_configs.end(),
                                   [&](const SandboxBracketConfig& c) { return c.id == configId; });
            if (it == m_configs.end()) return NotFound("no such bracket configuration");
            config = *it;
        }
        std::string id;
        {
            std::lock_guard lock(m_mutex);
            // The id is drawn before the charge so that the wallet entry can name the bracket it
            // pays for. If the charge fails, the id is spent and no bracket is created.
            id = m_nextBracketId.empty() ? "br-" + std::to_string(++m_counter) : std::exchange(m_nextBracketId, {});
        }
        if (config.fee > 0 && m_sandbox &&
            !m_sandbox->Wallets().Move(request.playerId, WalletMove{.currency = config.currency,
                                                                    .amount = -config.fee,
                                                                    .name = "bracket_fee",
                                                                    .bracketId = id}))
            return Response::Error(402, "InsufficientFunds", "the balance does not cover the fee");
        std::lock_guard lock(m_mutex);
        Bracket_ bracket;
        bracket.id = id;
        bracket.configId = configId;
        bracket.playerId = request.playerId;
        bracket.players = {request.playerId};
        bracket.date = DateLocked();
        bracket.gameId = std::string(request.Header("X-Zun-Game-Id").value_or(""));
        FillLocked(bracket);
        OpenRoundLocked(bracket, 1, bracket.players);
        // Relies on a configuration of at least two players, which gives at least one match. The
        // requester is first among the players and so sits in seat 0 of that match, which is put
        // into play at once.
        Match& first = bracket.matches.front();
        first.seats[0].state = "P";
        // Built before the bracket is moved into the list, since first refers into it and the move
        // would leave its fields empty.
        const Json reply{{"bracketId", bracket.id}, {"matchId", first.id}, {"token", config.token}, {"date", bracket.date}};
        m_brackets.push_back(std::move(bracket));
        return Reply(reply);
    }
    std::lock_guard lock(m_mutex);
    auto bracket = std::find_if(m_brackets.begin(), m_brackets.end(),
                                [&](const Bracket_& b) { return b.id == bracketId && b.playerId == request.playerId; });
    if (bracket == m_brackets.end()) return NotFound("no such bracket of the player");
    if (bracket->state == "E") return Conflict("the bracket has ended");
    if (auto gameId = request.Header("X-Zun-Game-Id")) bracket->gameId = std::string(*gameId);
    // A bracket seeded as "O" gets its bots and first round here, on the player's first entry.
    if (bracket->state == "O") {
        FillLocked(*bracket);
        if (bracket->matches.empty()) OpenRoundLocked(*bracket, 1, bracket->players);
    }
    // Takes the first match the player can still play, or the named one. "PP" is waiting and "P"
    // is already in play, so asking again after an interruption returns the same match. Finished
    // matches and the tables of bots are passed over.
    for (Match& match : bracket->matches) {
        if (!matchId.empty() && match.id != matchId) continue;
        Match::Seat& seat = match.seats[0];
        if (seat.playerId != request.playerId || (seat.state != "PP" && seat.state != "P")) continue;
        seat.state = "P";
        std::string token;
        for (const SandboxBracketConfig& c : m_configs)
            if (c.id == bracket->configId) token = c.token;
        return Reply(Json{{"bracketId", bracket->id}, {"matchId", match.id}, {"token", token}, {"date", DateLocked()}});
    }
    return Conflict("no match of the player to play");
}

// Takes a score for the match in play. Type "p" stores an interim score, while "f" decides the
// match against the bot's fixed score and moves the bracket on: a tie adds a replay, a win opens
// the next round or ends the bracket, a loss ends it.
Response Competitions::Report(const Request& request) {
    auto body = ParseObject(request.body);
    if (!body) return BadRequest("a score needs a JSON object");
    const std::string type = TextOr(*body, "type");
    const std::string matchId = TextOr(*body, "matchId");
    const std::string bracketId = TextOr(*body, "bracketId");
    auto scoreIt = body->find("score");
    if ((type != "p" && type != "f") || scoreIt == body->end() || !scoreIt->is_number())
        return BadRequest("a score has type p or f and a number");
    const double score = scoreIt->get<double>();
    std::vector<Pay> pays;
    Json reply;
    {
        std::lock_guard lock(m_mutex);
        auto bracket = std::find_if(m_brackets.begin(), m_brackets.end(), [&](const Bracket_& b) {
            return b.id == bracketId && b.playerId == request.playerId;
        });
        if (bracket == m_brackets.end()) return NotFound("no such bracket of the player");
        auto match = std::find_if(bracket->matches.begin(), bracket->matches.end(),
                                  [&](const Match& m) { return m.id == matchId; });
        if (match == bracket->matches.end() || match->seats[0].playerId != request.playerId)
            return NotFound("no such match of the player");
        // Enter has to put the match into play first. A final report moves the seat out of "P", so
        // sending it twice gives a conflict and the reward is not paid again.
        if (match->seats[0].state != "P") return Conflict("the match is not being played");
        match->seats[0].score = score;
        // The match stays in play, so further interim scores overwrite this one until the final
        // report.
        if (type == "p") return Empty();

        SandboxBracketConfig config;
        for (const SandboxBracketConfig& c : m_configs)
            if (c.id == bracket->configId) config = c;
        const int rounds = Rounds(config.numFees);
        Match::Seat& mine = match->seats[0];
        Match::Seat& bot = match->seats[1];
        match->updated = DateLocked();
        // Position counts how far the player got, from 1 for losing in round 1 up to one more than
        // the number of rounds for winning the bracket. With 4 players and rewards {0, 5, 20},
        // losing in round 1 pays nothing, losing the final pays 5 and winning pays 20. A missing
        // or zero reward makes no wallet entry.
        auto reward = [&](int position) {
            const std::size_t i = static_cast<std::size_t>(position - 1);
            if (i < config.rewards.size() && config.rewards[i] > 0)
                pays.push_back(Pay{request.playerId, config.rewards[i], config.currency, "bracket_reward", {},
                                   bracket->id});
        };
        if (score == bot.score) {
            // A tie is played again at the same table.
            mine.state = bot.state = "T";
            // The replay keeps round and table, so a later win at it counts as a win of that
            // round. Its id adds the counter to the old one, such as "br-1-r1t1-9", to stay
            // distinct. It is built in full before being appended, because growing the list may
            // move the match that match, mine and bot refer to.
            Match replay;
            replay.round = match->round;
            replay.table = match->table;
            replay.id = match->id + "-" + std::to_string(++m_counter);
            replay.updated = DateLocked();
            replay.seats = {{request.playerId, 0, "PP"}, {bot.playerId, BotScoreLocked(*bracket, match->round), "WO"}};
            bracket->matches.push_back(std::move(replay));
        } else if (score > bot.score) {
            mine.state = "W";
            bot.state = "L";
            // Copied because OpenRoundLocked appends to the list that match points into, after
            // which match may no longer be valid.
            const int round = match->round;
            if (round >= rounds) {
                bracket->state = "E";
                reward(rounds + 1);
            } else {
                // The player meets the winners of this round's other tables, in table order.
                std::vector<std::string> seats{request.playerId};
                // Table 1 is the player's own and is left out, which also skips its tied matches
                // and replays. With 8 players round 1 has four tables, so the player and three
                // winners form the two tables of round 2, and the player again sits at table 1.
                for (const Match& m : bracket->matches)
                    if (m.round == round && m.table > 1)
                        for (const Match::Seat& s : m.seats)
                            if (s.state == "W") seats.push_back(s.playerId);
                OpenRoundLocked(*bracket, round + 1, seats);
            }
        } else {
            mine.state = "L";
            bot.state = "W";
            bracket->state = "E";
            // A loss in round 2 pays position 2, the second entry of the rewards.
            reward(match->round);
        }
        reply = BracketJsonLocked(*bracket);
    }
    // Done after the lock is released. Brackets send no notices, so the second list is empty.
    Publish(pays, {});
    return Reply(reply);
}

// Lists the player's brackets that have not ended, including "O" ones still without opponents. The
// update date is the date the bracket was created.
Response Competitions::Pending(const Request& request) {
    std::lock_guard lock(m_mutex);
    Json brackets = Json::array();
    for (const Bracket_& b : m_brackets)
        if (b.playerId == request.playerId && b.state != "E")
            brackets.push_back(Json{{"id", b.id}, {"updateDate", b.date}, {"bracket", BracketJsonLocked(b)}});
    return Reply(Json{{"brackets", std::move(brackets)}});
}

// Lists the player's decided matches one by one, from running and ended brackets alike. Ties are
// included, so a replayed table appears once for the tie and again once its replay is decided.
Response Competitions::Finished(const Request& request) {
    std::lock_guard lock(m_mutex);
    Json matches = Json::array();
    for (const Bracket_& b : m_brackets) {
        if (b.playerId != request.playerId) continue;
        Json config;
        for (const SandboxBracketConfig& c : m_configs)
            if (c.id == b.configId) config = ConfigJsonLocked(c);
        for (const Match& m : b.matches) {
            const std::string& state = m.seats[0].state;
            if (m.seats[0].playerId != request.playerId || (state != "W" && state != "L" && state != "T")) continue;
            Json players = Json::array();
            for (const Match::Seat& s : m.seats) {
                Json player = PlayerJsonLocked(s.playerId);
                // Replaces the placeholders from PlayerJsonLocked with this seat's result, so the
                // same player can show different scores in different matches.
                player["score"] = s.score;
                player["state"] = s.state;
                player["status"] = "finished";
                players.push_back(std::move(player));
            }
            matches.push_back(Json{{"id", m.id},         {"updateDate", m.updated}, {"bracketId", b.id},
                                   {"config", config},   {"end", m.updated},        {"players", std::move(players)},
                                   {"round", m.round},   {"table", m.table}});
        }
    }
    return Reply(Json{{"matches", std::move(matches)}});
}

Response Competitions::OneBracket(const Request& request) {
    const std::string id = base::PercentDecode(request.params.at("id"));
    std::lock_guard lock(m_mutex);
    for (const Bracket_& b : m_brackets)
        if (b.id == id) return Reply(BracketJsonLocked(b));
    return NotFound("no such bracket");
}

}  // namespace sandbox
