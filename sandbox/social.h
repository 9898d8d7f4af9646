#pragma once
// The players' social side: bot players (id, nickname, country, online flag), friendships and
// friend requests between any two players, the league tables, the games history and the
// notices, each kept per player. Signed routes know the player from the session. What a bot
// does (a request, an answer, coming online) is pushed over the realtime channel to the
// players whose channel is open. Built into every sandbox; thread-safe.
#include "sandbox/message.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sandbox {

class Sandbox;

struct BotPlayer {
    // Longer than 10 characters, as the server's ids are.
    std::string playerId;
    std::string nickname;
    std::string country = "ES";
    bool online = false;
    int avatarIdx = 0;
};

class Social {
public:
    // Adds the routes to the sandbox's API host; the sandbox does this when it is made.
    void Install(Sandbox& sandbox);

    // False (nothing added) for an id of 10 characters or fewer, or one already known.
    bool AddBot(BotPlayer bot);
    std::optional<BotPlayer> FindBot(std::string_view playerId) const;
    // In the order added.
    std::vector<BotPlayer> Bots() const;
    // Pushes "connect" / "disconnect" to the bot's friends when the flag changes; false for an
    // unknown bot.
    bool SetBotOnline(std::string_view botId, bool online);

    // Friendships and requests, both ways by player id.
    void MakeFriends(const std::string& a, const std::string& b);
    // A pending request, as POST "player/friends/requests" leaves it.
    void AddRequest(const std::string& from, const std::string& to);
    bool AreFriends(std::string_view a, std::string_view b) const;
    bool HasRequest(std::string_view from, std::string_view to) const;
    std::vector<std::string> FriendsOf(std::string_view playerId) const;
    // Test actions: the bot sends the player a request, or answers the player's request (false
    // when there is none). Each is pushed to the player.
    bool BotSendsRequest(std::string_view botId, std::string_view playerId);
    bool BotAcceptsRequest(std::string_view botId, std::string_view playerId);
    bool BotRejectsRequest(std::string_view botId, std::string_view playerId);

    // GET "player/ranking?currency=eur|zb": the table seeded for that currency (a JSON object
    // with the client's RankingData keys), or one made of the bots and the player.
    void SetRanking(std::string currency, std::string json);
    // GET "player/rank/end/award" for the player: {} unless seeded.
    void SetRankingEndAward(std::string playerId, std::string json);

    // GET "player/matches/": the player's history items in the order added.
    void AddHistoryMatch(const std::string& playerId, nlohmann::ordered_json item);

    // A notice for the player (a JSON object with the server's keys; "read" false unless
    // given). GET "player/notifications?read=0" lists the unread ones.
    void AddNotification(const std::string& playerId, nlohmann::ordered_json notice);
    // Ids the player's PUT "player/notifications/readed" calls carried, in order.
    std::vector<std::vector<std::string>> ReadMarks(std::string_view playerId) const;
    std::size_t UnreadCount(std::string_view playerId) const;

    // A world file: {"bots": [{playerId, nickname, country, online, avatarIdx}], and for
    // `playerId` (the seeded player) "friends" (bot ids), "notifications" and "history"
    // (objects with the server's keys)}. False with the reason when it does not read; then
    // nothing is added.
    bool LoadWorld(std::string_view json, const std::string& playerId, std::string& error);
    void Clear();

private:
    struct Push {
        std::string playerId;
        std::string text;
    };

    Response Friends(const Request& request) const;
    Response RequestsSent(const Request& request) const;
    Response RequestsReceived(const Request& request) const;
    Response Search(const Request& request) const;
    Response SendRequest(const Request& request);
    Response Answer(const Request& request);
    Response Unfriend(const Request& request);
    Response Ranking(const Request& request) const;
    Response RankingEnd(const Request& request) const;
    Response History(const Request& request) const;
    Response Notifications(const Request& request) const;
    Response MarkRead(const Request& request);

    // Callers hold m_mutex.
    nlohmann::ordered_json EntryLocked(const std::string& playerId) const;
    bool KnownLocked(std::string_view playerId) const;
    std::string MessageLocked(std::string_view action, const std::string& playerId, bool withPlayer) const;
    void Send(std::vector<Push> pushes) const;

    mutable std::mutex m_mutex;
    Sandbox* m_sandbox = nullptr;
    std::vector<BotPlayer> m_bots;
    std::set<std::pair<std::string, std::string>> m_friends;   // both orders
    std::set<std::pair<std::string, std::string>> m_requests;  // (from, to)
    std::map<std::string, std::string, std::less<>> m_rankings;
    std::map<std::string, std::string, std::less<>> m_rankEnd;
    std::map<std::string, std::vector<nlohmann::ordered_json>, std::less<>> m_history;
    std::map<std::string, std::vector<nlohmann::ordered_json>, std::less<>> m_notices;
    std::map<std::string, std::vector<std::vector<std::string>>, std::less<>> m_readMarks;
};

// The shipped assets/sandbox/world.json ("{}" when it cannot be read).
std::string DefaultWorld();

}  // namespace sandbox
