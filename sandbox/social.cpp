/*
 * Keeps the social state in memory and serves it two ways: to signed "player/..." routes, and to
 * direct calls that seed data or act as a bot. Both work on the same containers, guarded by one
 * non-recursive mutex. A call that notifies somebody changes the state and builds the message text
 * under the lock, leaves that scope, and then hands the pushes to Send, which takes the lock
 * again. The helpers ending in Locked expect the lock to be held already. Install supplies the
 * sandbox pointer; until then bots are the only known players and pushes are dropped.
 */
#include "sandbox/social.h"

#include "platform/base/encoding.h"
#include "platform/engine/files.h"
#include "sandbox/sandbox.h"

#include <algorithm>
#include <cctype>

namespace sandbox {
namespace {

using Json = nlohmann::ordered_json;

// Smallest accepted length, not the largest refused one: "0123456789" (10) is refused and
// "01234567890" (11) is taken. AddBot and LoadWorld share it so that a bot which passes the file
// check is not refused for its length later.
constexpr std::size_t kShortestBotId = 11;

// Callers start from Json::array(), so an empty result goes out as {"items":[]}; a default-made
// Json would go out as null.
Response Items(Json items) {
    Json body;
    body["items"] = std::move(items);
    return Response::Json(200, body.dump());
}

Response Empty() { return Response::Json(200, "{}"); }

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes outside ASCII can be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The body's text field, or nullopt when the body is not an object holding one.
std::optional<std::string> TextField(const Request& request, const char* key) {
    // The false argument turns parse exceptions off, so a malformed body becomes a discarded value
    // that the next line turns into nullopt.
    auto json = Json::parse(request.body, nullptr, false);
    // The order matters: contains runs before json[key], since operator[] on a non-const object
    // would insert the missing key. An empty text still counts as present, so callers that mind
    // must check for it.
    if (json.is_discarded() || !json.is_object() || !json.contains(key) || !json[key].is_string()) return std::nullopt;
    return json[key].get<std::string>();
}

}  // namespace

// Keeps a plain pointer to the sandbox and gives it handlers that capture this object, so neither
// may go away or move while requests can still arrive.
void Social::Install(Sandbox& sandbox) {
    {
        std::lock_guard lock(m_mutex);
        m_sandbox = &sandbox;
    }
    // The handler outlives this call, so it captures the member pointer by value. Each route is
    // registered as Signed because the handlers take the acting player from request.playerId
    // rather than from the body or the query.
    auto route = [&](const char* method, const char* pattern, auto call) {
        sandbox.AddRoute(method, pattern, [this, call](const Request& r) { return (this->*call)(r); }, Signing::Signed);
    };
    route("GET", "player/friends", &Social::Friends);
    route("GET", "player/friends/requests", &Social::RequestsSent);
    route("GET", "player/friends/requests/me", &Social::RequestsReceived);
    route("GET", "player/players", &Social::Search);
    route("POST", "player/friends/requests", &Social::SendRequest);
    route("PUT", "player/friends/response", &Social::Answer);
    route("DELETE", "player/friends/{id}", &Social::Unfriend);
    route("GET", "player/ranking", &Social::Ranking);
    route("GET", "player/rank/end/award", &Social::RankingEnd);
    route("GET", "player/matches/", &Social::History);
    route("GET", "player/notifications", &Social::Notifications);
    route("PUT", "player/notifications/readed", &Social::MarkRead);
}

// ---- bots and friendships

bool Social::AddBot(BotPlayer bot) {
    std::lock_guard lock(m_mutex);
    // KnownLocked looks at accounts as well as bots, so a bot cannot take the id of a registered
    // player. The check and the insertion share one lock, so two threads cannot both add the same
    // id.
    if (bot.playerId.size() < kShortestBotId || KnownLocked(bot.playerId)) return false;
    m_bots.push_back(std::move(bot));
    return true;
}

// Returns a copy, which stays valid after the lock is released even if the list grows or is
// cleared.
std::optional<BotPlayer> Social::FindBot(std::string_view playerId) const {
    std::lock_guard lock(m_mutex);
    for (const BotPlayer& bot : m_bots)
        if (bot.playerId == playerId) return bot;
    return std::nullopt;
}

std::vector<BotPlayer> Social::Bots() const {
    std::lock_guard lock(m_mutex);
    return m_bots;
}

bool Social::SetBotOnline(std::string_view botId, bool online) {
    std::vector<Push> pushes;
    {
        std::lock_guard lock(m_mutex);
        auto bot = std::find_if(m_bots.begin(), m_bots.end(), [&](const BotPlayer& b) { return b.playerId == botId; });
        if (bot == m_bots.end()) return false;
        // Setting the flag to the value it already has is a success but not a change, so friends
        // get no second "connect" or "disconnect".
        if (bot->online == online) return true;
        bot->online = online;
        const std::string text = MessageLocked(online ? "connect" : "disconnect", bot->playerId, false);
        // Friendships are stored in both orders, so matching the first half alone finds each
        // friend exactly once.
        for (const auto& [a, b] : m_friends)
            if (a == botId) pushes.push_back({b, text});
    }
    // Must come after the scope above has ended: Send locks m_mutex itself and would deadlock if
    // it were still held.
    Send(std::move(pushes));
    return true;
}

// Stores both orders and drops pending requests in both directions, so the pair is not left as
// friends with a request still open. The ids are not checked and nothing is pushed.
void Social::MakeFriends(const std::string& a, const std::string& b) {
    std::lock_guard lock(m_mutex);
    m_friends.insert({a, b});
    m_friends.insert({b, a});
    m_requests.erase({a, b});
    m_requests.erase({b, a});
}

// Seeds the request without checking the ids or pushing. The set keeps one entry however often the
// same pair is added.
void Social::AddRequest(const std::string& from, const std::string& to) {
    std::lock_guard lock(m_mutex);
    m_requests.insert({from, to});
}

// A single lookup is enough, and the argument order does not matter, because each friendship is
// inserted and erased in both orders.
bool Social::AreFriends(std::string_view a, std::string_view b) const {
    std::lock_guard lock(m_mutex);
    return m_friends.contains({std::string(a), std::string(b)});
}

// Direction counts here: a request from A to B does not show up when asked as B to A.
bool Social::HasRequest(std::string_view from, std::string_view to) const {
    std::lock_guard lock(m_mutex);
    return m_requests.contains({std::string(from), std::string(to)});
}

std::vector<std::string> Social::FriendsOf(std::string_view playerId) const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> out;
    // The set is sorted by pair, so the friends come out in id order, not in the order they were
    // added.
    for (const auto& [a, b] : m_friends)
        if (a == playerId) out.push_back(b);
    return out;
}

bool Social::BotSendsRequest(std::string_view botId, std::string_view playerId) {
    std::vector<Push> pushes;
    {
        std::lock_guard lock(m_mutex);
        const std::string bot(botId), player(playerId);
        // Checks the sender's id and the friendship; the receiving player's id is taken as given.
        if (!KnownLocked(bot) || m_friends.contains({bot, player})) return false;
        // Repeating a pending request leaves the set unchanged, yet the call still pushes again
        // and returns true.
        m_requests.insert({bot, player});
        pushes.push_back({player, MessageLocked("friendRequest", bot, true)});
    }
    Send(std::move(pushes));
    return true;
}

bool Social::BotAcceptsRequest(std::string_view botId, std::string_view playerId) {
    std::vector<Push> pushes;
    {
        std::lock_guard lock(m_mutex);
        const std::string bot(botId), player(playerId);
        // The key is (player, bot) because the player asked. erase returns the number removed, so
        // it tests for the request and uses it up in one step; a second answer finds nothing and
        // returns false.
        if (!m_requests.erase({player, bot})) return false;
        m_friends.insert({bot, player});
        m_friends.insert({player, bot});
        pushes.push_back({player, MessageLocked("friendRequestAccept", bot, false)});
    }
    Send(std::move(pushes));
    return true;
}

bool Social::BotRejectsRequest(std::string_view botId, std::string_view playerId) {
    std::vector<Push> pushes;
    {
        std::lock_guard lock(m_mutex);
        const std::string bot(botId), player(playerId);
        // Removing the request is the whole state change of a rejection; m_friends is left as it
        // is.
        if (!m_requests.erase({player, bot})) return false;
        pushes.push_back({player, MessageLocked("friendRequestReject", bot, false)});
    }
    Send(std::move(pushes));
    return true;
}

// ---- seeds

void Social::SetRanking(std::string currency, std::string json) {
    std::lock_guard lock(m_mutex);
    // The key is lowered to match the lookup in Ranking, so a table seeded as "EUR" is served for
    // "eur". The text is neither parsed nor checked here, and a later seed for the same currency
    // replaces it.
    m_rankings[Lower(currency)] = std::move(json);
}

void Social::SetRankingEndAward(std::string playerId, std::string json) {
    std::lock_guard lock(m_mutex);
    m_rankEnd[std::move(playerId)] = std::move(json);
}

void Social::AddHistoryMatch(const std::string& playerId, nlohmann::ordered_json item) {
    std::lock_guard lock(m_mutex);
    m_history[playerId].push_back(std::move(item));
}

void Social::AddNotification(const std::string& playerId, nlohmann::ordered_json notice) {
    std::lock_guard lock(m_mutex);
    // Filling in the defaults needs an object (or null, which becomes one): operator[] with a text
    // key throws on other JSON types. LoadWorld therefore checks its items before they get here.
    if (!notice.contains("read")) notice["read"] = false;
    if (!notice.contains("playerId")) notice["playerId"] = playerId;
    m_notices[playerId].push_back(std::move(notice));
}

// One inner list per accepted call, so two calls with one id each give two lists, not one list of
// two. A player who made no such call gets an empty result.
std::vector<std::vector<std::string>> Social::ReadMarks(std::string_view playerId) const {
    std::lock_guard lock(m_mutex);
    auto it = m_readMarks.find(playerId);
    return it == m_readMarks.end() ? std::vector<std::vector<std::string>>{} : it->second;
}

std::size_t Social::UnreadCount(std::string_view playerId) const {
    std::lock_guard lock(m_mutex);
    auto it = m_notices.find(playerId);
    if (it == m_notices.end()) return 0;
    return static_cast<std::size_t>(std::count_if(it->second.begin(), it->second.end(), [](const Json& n) {
        return !n.value("read", false);
    }));
}

// Runs in two passes: the first checks the lists and collects the bots without touching any
// member, the second adds. The adding calls lock one by one, so another thread may see a partly
// loaded world. Loading adds to the present state and does not clear it.
bool Social::LoadWorld(std::string_view json, const std::string& playerId, std::string& error) {
    const Json world = Json::parse(json, nullptr, false);
    if (world.is_discarded() || !world.is_object()) {
        error = "the world file is not a JSON object";
        return false;
    }
    // Gives nullptr both for an absent key and for one that is not a list; the loop below tells
    // the two apart. The pointer refers into world, so it is good only during this call.
    auto listOf = [&](const char* key) -> const Json* {
        if (!world.contains(key)) return nullptr;
        return world[key].is_array() ? &world[key] : nullptr;
    };
    for (const char* key : {"bots", "friends", "notifications", "history"}) {
        // Absent lists are fine, which makes "{}" a valid, empty world. A key that is present with
        // another type is an error.
        if (world.contains(key) && !listOf(key)) {
            error = std::string("\"") + key + "\" is not a list";
            return false;
        }
    }
    // Bots wait here instead of being added at once, because a later bot or list may still fail.
    // With one good bot and "history":[1], the call returns false and the bot is not added.
    std::vector<BotPlayer> bots;
    if (const Json* list = listOf("bots")) {
        for (const Json& b : *list) {
            if (!b.is_object() || !b.contains("playerId") || !b["playerId"].is_string()) {
                error = "a bot needs a text \"playerId\"";
                return false;
            }
            BotPlayer bot{b["playerId"].get<std::string>(), b.value("nickname", std::string()),
                          b.value("country", std::string("ES")), b.value("online", false), b.value("avatarIdx", 0)};
            // The length must be checked here, with a reason given, because the result of AddBot
            // is ignored further down.
            if (bot.playerId.size() < kShortestBotId) {
                error = "bot id \"" + bot.playerId + "\" is 10 characters or fewer";
                return false;
            }
            bots.push_back(std::move(bot));
        }
    }
    for (const char* key : {"notifications", "history"})
        if (const Json* list = listOf(key))
            for (const Json& item : *list)
                if (!item.is_object()) {
                    error = std::string("\"") + key + "\" holds objects";
                    return false;
                }
    // A bot whose id is already known is skipped and the first one stays. Loading the same file
    // twice thus keeps one copy of each bot, while its notifications and history are appended
    // again.
    for (BotPlayer& bot : bots) AddBot(std::move(bot));
    // The remaining lists belong to a player, so without an id the bots alone are loaded. The
    // other lists have still been checked above.
    if (playerId.empty()) return true;
    // Unlike the lists of objects, an entry that is not text is skipped and does not fail the
    // load. The ids need not belong to bots in this file.
    if (const Json* list = listOf("friends"))
        for (const Json& id : *list)
            if (id.is_string()) MakeFriends(playerId, id.get<std::string>());
    if (const Json* list = listOf("notifications"))
        for (const Json& item : *list) AddNotification(playerId, item);
    if (const Json* list = listOf("history"))
        for (const Json& item : *list) AddHistoryMatch(playerId, item);
    return true;
}

// Leaves m_sandbox in place, so the installed routes, account lookups and pushes go on working
// over the emptied state.
void Social::Clear() {
    std::lock_guard lock(m_mutex);
    m_bots.clear();
    m_friends.clear();
    m_requests.clear();
    m_rankings.clear();
    m_rankEnd.clear();
    m_history.clear();
    m_notices.clear();
    m_readMarks.clear();
}

// ---- routes

Response Social::Friends(const Request& request) const {
    // Held for the whole scan, which is why entries come from EntryLocked; calling FindBot here
    // would lock the same mutex twice.
    std::lock_guard lock(m_mutex);
    Json items = Json::array();
    for (const auto& [a, b] : m_friends)
        if (a == request.playerId) items.push_back(EntryLocked(b));
    return Items(std::move(items));
}

Response Social::RequestsSent(const Request& request) const {
    std::lock_guard lock(m_mutex);
    Json items = Json::array();
    // The caller is the first half of the pair here, and the entry describes the other side;
    // RequestsReceived reads the same set the other way round.
    for (const auto& [from, to] : m_requests)
        if (from == request.playerId) items.push_back(EntryLocked(to));
    return Items(std::move(items));
}

Response Social::RequestsReceived(const Request& request) const {
    std::lock_guard lock(m_mutex);
    Json items = Json::array();
    for (const auto& [from, to] : m_requests)
        if (to == request.playerId) items.push_back(EntryLocked(from));
    return Items(std::move(items));
}

// Looks through bots alone, so registered accounts are not found. The match is a case-blind
// substring: "AN" finds "Ana" and "Juana". An empty "q" matches each bot, whereas a missing one is
// refused.
Response Social::Search(const Request& request) const {
    const std::optional<std::string> query = request.QueryParameter("q");
    if (!query) return Response::Error(400, "BadRequest", "a search needs \"q\"");
    const std::string wanted = Lower(*query);
    std::lock_guard lock(m_mutex);
    Json items = Json::array();
    for (const BotPlayer& bot : m_bots)
        if (Lower(bot.nickname).find(wanted) != std::string::npos) items.push_back(EntryLocked(bot.playerId));
    return Items(std::move(items));
}

Response Social::SendRequest(const Request& request) {
    const std::optional<std::string> friendId = TextField(request, "friendId");
    if (!friendId || friendId->empty()) return Response::Error(400, "BadRequest", "a request needs \"friendId\"");
    std::vector<Push> pushes;
    {
        std::lock_guard lock(m_mutex);
        if (*friendId == request.playerId) return Response::Error(400, "BadRequest", "a player cannot befriend itself");
        if (!KnownLocked(*friendId)) return Response::Error(404, "NotFound", "no such player");
        // An existing friendship is a conflict, but a request already pending is not: the set
        // keeps one entry and the receiver is pushed again.
        if (m_friends.contains({request.playerId, *friendId}))
            return Response::Error(409, "Conflict", "already friends");
        m_requests.insert({request.playerId, *friendId});
        // Passing true adds the sender's entry to the message, so the receiver gets the nickname
        // and country without another call.
        pushes.push_back({*friendId, MessageLocked("friendRequest", request.playerId, true)});
    }
    Send(std::move(pushes));
    return Empty();
}

Response Social::Answer(const Request& request) {
    const std::optional<std::string> friendId = TextField(request, "friendId");
    const std::optional<std::string> action = TextField(request, "action");
    if (!friendId || !action || (*action != "A" && *action != "R"))
        return Response::Error(400, "BadRequest", "an answer needs \"friendId\" and \"action\" A or R");
    std::vector<Push> pushes;
    {
        std::lock_guard lock(m_mutex);
        // "friendId" is the one who asked, so it comes first in the key. Erasing settles the
        // request for either answer, and answering again gives 404.
        if (!m_requests.erase({*friendId, request.playerId})) return Response::Error(404, "NotFound", "no such request");
        const bool accepted = *action == "A";
        if (accepted) {
            m_friends.insert({*friendId, request.playerId});
            m_friends.insert({request.playerId, *friendId});
        }
        // The push goes to the one who asked, while the message carries the id of the player who
        // answered.
        pushes.push_back(
            {*friendId, MessageLocked(accepted ? "friendRequestAccept" : "friendRequestReject", request.playerId, false)});
    }
    Send(std::move(pushes));
    return Empty();
}

Response Social::Unfriend(const Request& request) {
    // The id arrives as a path segment, so it is decoded before being compared with the stored
    // ids.
    const std::string friendId = base::PercentDecode(request.params.at("id"));
    std::lock_guard lock(m_mutex);
    if (!m_friends.erase({request.playerId, friendId})) return Response::Error(404, "NotFound", "not a friend");
    // The mirrored pair has to go too, or the other side would still list this player as a friend.
    // Nobody is pushed about it.
    m_friends.erase({friendId, request.playerId});
    return Empty();
}

Response Social::Ranking(const Request& request) const {
    const std::string currency = Lower(request.QueryParameter("currency").value_or(""));
    if (currency != "eur" && currency != "zb")
        return Response::Error(400, "BadRequest", "\"currency\" is eur or zb");
    std::lock_guard lock(m_mutex);
    // A seeded table is sent exactly as stored, with no merging of bots or of the asking player.
    if (auto seeded = m_rankings.find(currency); seeded != m_rankings.end()) return Response::Json(200, seeded->second);
    // Bots ranked in the order added, the player after them.
    const std::string unit = currency == "eur" ? "EUR" : "ZB";
    Json players = Json::array();
    auto row = [&](const std::string& id, int rank) {
        Json entry = EntryLocked(id);
        Json item;
        item["id"] = id;
        item["nickname"] = entry["nickname"];
        // Crowns fall by one per rank and end at 0 for the player. With two bots, ranks 1, 2 and 3
        // get 2, 1 and 0.
        item["crowns"] = static_cast<int>(m_bots.size()) + 1 - rank;
        item["award"] = 0;
        item["rank"] = rank;
        item["avatarIdx"] = entry["avatarIdx"];
        item["avatar"] = "";
        item["avatarUrl"] = "";
        item["country"] = entry["country"];
        item["currency"] = unit;
        return item;
    };
    int rank = 0;
    for (const BotPlayer& bot : m_bots) players.push_back(row(bot.playerId, ++rank));
    Json me = row(request.playerId, ++rank);
    // Copied, not moved, because the same row is used again below as "currentPlayer".
    players.push_back(me);
    Json body;
    body["players"] = std::move(players);
    body["currentPlayer"] = std::move(me);
    body["countdown"] = 86400;
    body["amount"] = 0;
    body["totalMatches"] = 5;
    body["currentMatches"] = 0;
    return Response::Json(200, body.dump());
}

Response Social::RankingEnd(const Request& request) const {
    std::lock_guard lock(m_mutex);
    auto it = m_rankEnd.find(request.playerId);
    return it == m_rankEnd.end() ? Empty() : Response::Json(200, it->second);
}

Response Social::History(const Request& request) const {
    std::lock_guard lock(m_mutex);
    auto it = m_history.find(request.playerId);
    Json items = Json::array();
    if (it != m_history.end())
        for (const Json& item : it->second) items.push_back(item);
    return Items(std::move(items));
}

Response Social::Notifications(const Request& request) const {
    // "read=0" the unread, "read=1" the read, no filter all.
    const std::optional<std::string> read = request.QueryParameter("read");
    if (read && *read != "0" && *read != "1") return Response::Error(400, "BadRequest", "\"read\" is 0 or 1");
    std::lock_guard lock(m_mutex);
    Json items = Json::array();
    // With a filter, the notice's flag must equal (*read == "1"): "1" keeps the true ones and "0"
    // the false ones. Without one the comparison is skipped.
    if (auto it = m_notices.find(request.playerId); it != m_notices.end())
        for (const Json& notice : it->second)
            if (!read || notice.value("read", false) == (*read == "1")) items.push_back(notice);
    return Items(std::move(items));
}

Response Social::MarkRead(const Request& request) {
    auto json = Json::parse(request.body, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("items") || !json["items"].is_array())
        return Response::Error(400, "BadRequest", "a read mark needs \"items\"");
    std::vector<std::string> ids;
    // The ids are collected before the lock is taken and before any notice changes, so a list with
    // one bad element is refused as a whole.
    for (const Json& id : json["items"]) {
        if (!id.is_string()) return Response::Error(400, "BadRequest", "\"items\" holds ids");
        ids.push_back(id.get<std::string>());
    }
    std::lock_guard lock(m_mutex);
    if (auto it = m_notices.find(request.playerId); it != m_notices.end())
        for (Json& notice : it->second)
            if (std::find(ids.begin(), ids.end(), notice.value("id", std::string())) != ids.end()) notice["read"] = true;
    // The call is recorded even when its ids match no notice. This comes last because it moves ids
    // away, and the loop above still needs them.
    m_readMarks[request.playerId].push_back(std::move(ids));
    return Empty();
}

// ---- helpers

bool Social::KnownLocked(std::string_view playerId) const {
    for (const BotPlayer& bot : m_bots)
        if (bot.playerId == playerId) return true;
    // Accounts are consulted once a sandbox is installed. The lookup runs with m_mutex held, so it
    // must not call back into a method here that locks.
    return m_sandbox && m_sandbox->Accounts().FindByPlayer(playerId).has_value();
}

// Does not fail for an unknown id: the entry then has an empty nickname and country and is
// offline. For an account only the nickname is filled in; country, avatar and online flag come
// from bots alone. ordered_json keeps the keys in the order they are assigned.
nlohmann::ordered_json Social::EntryLocked(const std::string& playerId) const {
    Json entry;
    entry["playerId"] = playerId;
    entry["friendId"] = playerId;
    std::string nickname, country;
    int avatarIdx = 0;
    bool online = false;
    auto bot = std::find_if(m_bots.begin(), m_bots.end(), [&](const BotPlayer& b) { return b.playerId == playerId; });
    if (bot != m_bots.end()) {
        nickname = bot->nickname;
        country = bot->country;
        avatarIdx = bot->avatarIdx;
        online = bot->online;
    } else if (m_sandbox) {
        if (std::optional<AccountView> account = m_sandbox->Accounts().FindByPlayer(playerId))
            nickname = account->nickname;
    }
    entry["nickname"] = nickname;
    entry["avatarIdx"] = avatarIdx;
    entry["avatar"] = "";
    entry["avatarUrl"] = "";
    entry["country"] = country;
    entry["multi"] = 0;
    entry["totalGems"] = 0;
    entry["online"] = online;
    return entry;
}

// playerId is the one who acted, not the receiver, so one text can serve several receivers. Before
// Install there is no sandbox clock and the time stamp is 0.
std::string Social::MessageLocked(std::string_view action, const std::string& playerId, bool withPlayer) const {
    Json message;
    message["action"] = action;
    message["timeStamp"] = m_sandbox ? m_sandbox->NowUnixSeconds() : 0;
    message["playerId"] = playerId;
    if (withPlayer) message["player"] = EntryLocked(playerId);
    return message.dump();
}

// Call it with m_mutex released, since it locks to copy the pointer. The pushing itself happens
// outside the lock, so other calls are not held up by it.
void Social::Send(std::vector<Push> pushes) const {
    Sandbox* sandbox;
    {
        std::lock_guard lock(m_mutex);
        sandbox = m_sandbox;
    }
    if (!sandbox) return;
    for (const Push& push : pushes) sandbox->Realtime().PushTo(push.playerId, push.text);
}

// A file that is missing or empty gives "{}", which LoadWorld accepts, so the failure shows up as
// a world without bots and not as an error.
std::string DefaultWorld() {
    std::optional<std::string> body = engine::Files::Read(std::string(ORVEL_ASSETS_DIR) + "/sandbox/world.json");
    return body && !body->empty() ? std::move(*body) : std::string("{}");
}

}  // namespace sandbox
