/*
 * Runs a match's traffic with the server: starting it or a challenge, sending scores and the end,
 * uploading files and fetching results. The public calls check what they need and start a routine,
 * which awaits the request, updates the data manager and tells callers through callbacks or
 * events. Starting a match sets matchIsOpen, and the first live end clears it, so a match is ended
 * once. The stored match supplies the id for live scores, which is why a start has to succeed
 * before they can be sent.
 */
#include "backend/server_match_calls.h"

#include <utility>

#include "core/events_manager.h"
#include "core/log.h"
#include "core/orvel_manager.h"
#include "core/ui_events.h"
#include "data/preferences_data.h"
#include "platform/base/date_time.h"
#include "platform/base/encoding.h"
#include "platform/base/strings.h"
#include "platform/engine/scene_manager.h"

namespace Quinterra {
namespace {

// Object-store keys leave out the first characters of a player id, which all ids share.
constexpr std::size_t kPlayerIdPrefix = 10;

// The id is encoded so that characters with a meaning in a URL stay part of its one path segment.
std::string MatchPath(std::string_view matchId) { return "player/matches/" + base::PercentEncode(matchId); }

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

void ShowLoading() { UIEvents::Trigger_ShowLoading(); }
void HideLoading() { UIEvents::Trigger_HideLoading(false); }

}  // namespace

// ---- records and keys

MatchBeginData ServerMatchCalls::MatchFromReply(const MatchResponse& reply) {
    MatchBeginData match;
    match.id = reply.id;
    match.chl = reply.chl;
    match.token = reply.token;
    match.tokenDate = base::AsciiDigits(reply.date);
    // The number of players is known, so the list is allocated once; players keep the order of the
    // reply.
    match.players.reserve(reply.players.size());
    for (const PlayerFromMatch& from : reply.players) {
        PlayerData player;
        player.playerId = from.id;
        player.nickname = from.nickname;
        player.avatarUrl = from.avatarUrl;
        player.country = from.country;
        match.players.push_back(std::move(player));
    }
    return match;
}

std::optional<std::string> ServerMatchCalls::MatchFileUrl(std::string_view gameId, std::string_view matchId,
                                                          std::string_view playerId, std::string_view fileName) {
    // An id of ten characters or fewer would leave nothing for the key, and substr throws when the
    // start lies past the end. "bot-ana-000001" has 14 characters and gives "0001".
    if (gameId.empty() || playerId.size() <= kPlayerIdPrefix) return std::nullopt;
    return ServerDataManager::BASE_S3_URL() + "games/" + base::FormUrlEncode(gameId) + "/matches/" +
           base::FormUrlEncode(matchId) + "/players/" + base::FormUrlEncode(playerId.substr(kPlayerIdPrefix)) + "/" +
           std::string(fileName);
}

// Without a manager the id is empty, which MatchFileUrl turns into no URL, so the uploads then
// answer false.
std::string ServerMatchCalls::GameId() const { return orvelManager ? orvelManager->Settings().GetValue().GameID : ""; }

std::optional<std::string> ServerMatchCalls::StoredMatchId() const {
    const MatchBeginData* match = dataManager ? dataManager->GetMatchData() : nullptr;
    if (!match) return std::nullopt;
    // Returns a copy, so a routine keeps its id even if the stored match is replaced while the
    // request is under way.
    return match->id;
}

ServerMatchCalls::MatchScoreSend ServerMatchCalls::ScoreEvent(const char* type, float value, std::int32_t seed) const {
    // The time is taken when the event is built, before its routine waits for the network, so a
    // slow request does not shift it.
    return MatchScoreSend{type, value, base::DateTime::UtcNow().ToString("o"), seed};
}

bool ServerMatchCalls::StoreMatch(const Result<MatchResponse>& reply) {
    // Tells whether the request succeeded, not whether something was stored: without a data
    // manager a good reply still gives true.
    if (!reply) return false;
    if (dataManager) dataManager->SetMatchData(MatchFromReply(*reply), true);
    return true;
}

// ---- starting a match

void ServerMatchCalls::GetMatch(std::string id) {
    // Opened before the reply is known and left open if the request fails; LocalGameEnds therefore
    // also asks for a stored match.
    matchIsOpen = true;
    StartOnManager(GetMatchData(std::move(id)), "GetMatch");
}

engine::Routine ServerMatchCalls::GetMatchData(std::string id) {
    // "Tutorial" is only ever loaded additively, so guided matches say False.
    const bool tutorial = engine::SceneManager::GetActiveScene().name() == "Tutorial";
    Result<MatchResponse> match;
    engine::Routine get = Get(match, "player/matches/bet/" + base::PercentEncode(id),
                              std::string("tutorial=") + (tutorial ? "True" : "False"));
    co_await get;
    if (!StoreMatch(match)) {
        Log::Show("ERROR GETTING MATCH", Log::LogType::MESSAGE);
        // The matchmaking view waits for a match or an error.
        ReleaseSilent(match);
        co_return;
    }
    Log::Show("RESULTADO BEGIN MATCH = " + match.reply(), Log::LogType::MESSAGE);
}

void ServerMatchCalls::ChallengeStart(std::string otherPlayerId, std::string betId) {
    matchIsOpen = true;
    StartOnManager(BeginChallenge(BeginChallengeData{std::move(otherPlayerId), std::move(betId)}), "ChallengeStart");
}

engine::Routine ServerMatchCalls::BeginChallenge(BeginChallengeData body) {
    Result<MatchResponse> match;
    engine::Routine post = Post(match, "player/challenges", engine::DumpRecord(body));
    co_await post;
    if (!StoreMatch(match)) {
        // Unlike GetMatchData, a failure here removes the held match, so later scores cannot go to
        // an earlier one.
        if (dataManager) dataManager->SetMatchData(std::nullopt, true);
        Log::Show("ERROR STARTING CHALLENGE MATCH!!!", Log::LogType::ERROR);
    }
}

void ServerMatchCalls::SendChallengeResponse(std::string matchId, bool accepted) {
    // A rejection opens it too.
    matchIsOpen = true;
    StartOnManager(ChallengeResponse(ChallengeResponseData{std::move(matchId), accepted ? "A" : "R"}),
                   "SendChallengeResponse");
}

engine::Routine ServerMatchCalls::ChallengeResponse(ChallengeResponseData body) {
    // The routine gets just the body, so the outcome is read back from its action: "A" is
    // accepted, anything else counts as rejected.
    const bool accepted = body.action == "A";
    Result<std::string> answered;
    engine::Routine put = Put(answered, "player/challenges/response", engine::DumpRecord(body));
    co_await put;
    if (!answered) {
        Log::Show("ERROR SENDING CHALLENGE RESPONSE", Log::LogType::MESSAGE);
        ReleaseSilent(answered);
        co_return;
    }
    // Raised after the server has taken the answer, so listeners do not act on one that failed to
    // arrive.
    EventsManager::Trigger_ChallengeResponseSent(accepted);
}

// ---- scores

void ServerMatchCalls::PushPartialScore(float value, ResultCallback callback) {
    // Needs a stored match but does not look at matchIsOpen, which guards the end alone.
    std::optional<std::string> matchId = StoredMatchId();
    if (!matchId) {
        Log::Show("No stored match for the partial score", Log::LogType::WARNING);
        if (callback) callback(false);
        return;
    }
    const std::int32_t seed = orvelManager ? orvelManager->CurrentSeed : 0;
    StartOnManager(PushScoreToServer(std::move(*matchId), ScoreEvent(SCORE_EVENT, value, seed), std::move(callback)),
                   "PushPartialScore");
}

// The parameters are taken by value because a coroutine goes on after its caller has returned;
// references could dangle after the co_await.
engine::Routine ServerMatchCalls::PushScoreToServer(std::string matchId, MatchScoreSend body, ResultCallback callback) {
    Result<std::string> sent;
    engine::Routine post = Post(sent, MatchPath(matchId) + "/event", engine::DumpRecord(body));
    co_await post;
    if (callback) callback(sent.ok());
}

void ServerMatchCalls::LocalGameEnds(float value, ResultCallback callback) {
    std::optional<std::string> matchId = StoredMatchId();
    // The flag is read and cleared before anything is sent, so a second end finds it false even
    // while the first is still under way. It is cleared too when no match is stored.
    const bool open = matchIsOpen;
    matchIsOpen = false;
    if (!open || !matchId) {
        // A second END, or one with no match: the result view must not wait for it.
        Log::Show(open ? "No stored match to end" : "No open match to end", Log::LogType::WARNING);
        EventsManager::MatchEnd(nullptr);
        if (callback) callback(false);
        return;
    }
    const std::int32_t seed = orvelManager ? orvelManager->CurrentSeed : 0;
    StartOnManager(SendGameEnds(std::move(*matchId), ScoreEvent(END_EVENT, value, seed), std::move(callback), true),
                   "LocalGameEnds");
}

// Ends a match named by the caller, with the caller's seed. It neither reads nor changes
// matchIsOpen or the stored match, and passes live as false so that no result is announced.
void ServerMatchCalls::LocalGameEnds(float value, std::int32_t currentSeed, std::string matchId,
                                     ResultCallback callback) {
    StartOnManager(SendGameEnds(std::move(matchId), ScoreEvent(END_EVENT, value, currentSeed), std::move(callback), false),
                   "LocalGameEnds");
}

engine::Routine ServerMatchCalls::SendGameEnds(std::string matchId, MatchScoreSend body, ResultCallback callback,
                                               bool live) {
    // Paired with a HideLoading on each of the three ways out; a new early return needs one too,
    // or the loading screen stays up.
    ShowLoading();
    if (!live) {
        // Only success matters here, so the reply is kept as text; statistics and the MatchEnd
        // event belong to the live path.
        Result<std::string> sent;
        engine::Routine post = Post(sent, MatchPath(matchId) + "/event", engine::DumpRecord(body));
        co_await post;
        if (callback) callback(sent.ok());
        HideLoading();
        co_return;
    }
    Result<MatchEndData> ended;
    engine::Routine post = Post(ended, MatchPath(matchId) + "/event", engine::DumpRecord(body));
    co_await post;
    if (!ended) {
        // Null tells listeners that the match ended without a result, so a view waiting for one
        // can go on.
        EventsManager::MatchEnd(nullptr);
        if (callback) callback(false);
        Log::Show("ERROR ENDING MATCH!!!", Log::LogType::ERROR);
        HideLoading();
        co_return;
    }
    Log::Show("RESULTADO ENDS =" + ended.reply(), Log::LogType::MESSAGE);
    if (orvelManager && orvelManager->preferenceData) orvelManager->preferenceData->SetBool("showAd", false);
    // Missing statistics become a default record for this log line alone; the held ones are
    // handled below.
    const Stats stats = ended->playerStats.value_or(Stats{});
    Log::Show("Total Matches ZBs: " + std::to_string(stats.GetTotalZBMatches()) +
                  " Total Matches ZB Win: " + std::to_string(stats.GetTotalZBMatchesWin()),
              Log::LogType::MESSAGE);
    if (dataManager) {
        // A reply without statistics leaves the held ones.
        if (ended->playerStats) dataManager->SetStats(*ended->playerStats);
        // Comes after SetStats so that the figures of this match are already in place.
        dataManager->SendMatchStats();
    }
    // Points at a local of this routine, so a listener has to copy what it wants to keep. The
    // statistics are stored by now and can be read from the handler.
    EventsManager::MatchEnd(&*ended);
    if (callback) callback(true);
    HideLoading();
}

// ---- uploads

void ServerMatchCalls::SendFullScore(const PlayerMatchScore& playerMatchScore, ResultCallback callback) {
    // Kept in a variable because the error message names it too.
    const std::string gameId = GameId();
    std::optional<std::string> url =
        MatchFileUrl(gameId, playerMatchScore.MatchId, playerMatchScore.PlayerId, "score.json");
    if (!url) {
        Log::Show("No score file key for player \"" + playerMatchScore.PlayerId + "\" and game \"" + gameId + "\"",
                  Log::LogType::ERROR);
        if (callback) callback(false);
        return;
    }
    const std::string file = engine::DumpRecord(ScoresData{playerMatchScore.GetScores()});
    StartOnManager(SendPlayerMatchScore(std::move(*url), Bytes(file), std::move(callback)), "SendFullScore");
}

engine::Routine ServerMatchCalls::SendPlayerMatchScore(std::string url, std::vector<std::uint8_t> file,
                                                       ResultCallback callback) {
    bool ok = false;
    // The reply handler writes to a local of this routine. That works because the routine awaits
    // the upload before it reads `ok`; if the handler is not called, the result stays false.
    engine::Routine put = serverDataManager->AWSPutBytesAsJsonToS3(
        std::move(url), std::move(file), [&](const std::string& reply) { ok = reply != ServerDataManager::ERROR_REPLY; },
        std::nullopt);
    co_await put;
    if (callback) callback(ok);
}

void ServerMatchCalls::SendGameVideo(std::vector<std::uint8_t> video, std::string matchId, std::string playerId,
                                     ResultCallback completion) {
    // The match id is tested here because MatchFileUrl checks the game and player ids only.
    std::optional<std::string> url = matchId.empty() ? std::nullopt : MatchFileUrl(GameId(), matchId, playerId, "video.mp4");
    if (!url) {
        Log::Show("No video key for match \"" + matchId + "\" and player \"" + playerId + "\"", Log::LogType::ERROR);
        if (completion) completion(false);
        return;
    }
    StartOnManager(SendVideo(std::move(*url), std::move(video), std::move(completion)), "SendGameVideo");
}

engine::Routine ServerMatchCalls::SendVideo(std::string url, std::vector<std::uint8_t> video, ResultCallback completion) {
    bool ok = false;
    engine::Routine put = serverDataManager->AWSPutBytes(
        url, std::move(video), [&](const std::string& reply) { ok = reply != ServerDataManager::ERROR_REPLY; },
        std::nullopt);
    co_await put;
    if (ok) {
        Log::Show("RESULTADO SEND VIDEO =" + url, Log::LogType::MESSAGE);
        // Raised before the completion callback, and on success only; a failure is told through
        // the callback alone.
        EventsManager::VideoSentToServer();
    } else {
        Log::Show("ERROR SENDING VIDEO", Log::LogType::MESSAGE);
    }
    if (completion) completion(ok);
}

// ---- results

void ServerMatchCalls::GetMatchResults(std::string id) {
    StartOnManager(GetMatchResultsFromServer(std::move(id)), "GetMatchResults");
}

engine::Routine ServerMatchCalls::GetMatchResultsFromServer(std::string id) {
    Result<MatchEndData> result;
    engine::Routine get = Get(result, MatchPath(id));
    co_await get;
    // No MatchEnd is raised on this path, unlike a failed live end; the error is released instead.
    if (!result) {
        Log::Show("ERROR GETTING MATCH RESULT", Log::LogType::MESSAGE);
        ReleaseSilent(result);
        co_return;
    }
    Log::Show("RESULTADO GET MATCH RESULT =" + result.reply(), Log::LogType::MESSAGE);
    // The same event as at a live end, so a fetched result reaches the same listeners. Statistics
    // and preferences are not touched here.
    EventsManager::MatchEnd(&*result);
}

void ServerMatchCalls::GetTurnsChallenge(LoadCallback callback, std::string callbackID, bool skipCheckConnection) {
    StartOnManager(GetChallengeTurns(std::move(callback), std::move(callbackID), skipCheckConnection),
                   "GetTurnsChallenge");
}

engine::Routine ServerMatchCalls::GetChallengeTurns(LoadCallback callback, std::string callbackID,
                                                    bool skipCheckConnection) {
    Result<MatchEndDataList> turns;
    engine::Routine get = Get(turns, "player/challenges/turns", {}, {.skipCheckConnection = skipCheckConnection});
    co_await get;
    if (!turns) {
        // The held challenge data stays as it was, and the caller gets its own id back with the
        // false.
        if (callback) callback(false, callbackID);
        Log::Show("ERROR GETTING CHALLENGE TURNS", Log::LogType::MESSAGE);
        co_return;
    }
    // Stored before the callback, which may read the new turns at once. The list is moved, so
    // `turns` must not be read after this.
    if (dataManager) dataManager->SetChallengeData(std::move(*turns));
    if (callback) callback(true, callbackID);
}

}  // namespace Quinterra
