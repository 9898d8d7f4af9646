#pragma once
// The match and challenge calls; the transport makes the one instance. A versus match goes from
// its request (a bet, a challenge or the answer to one) through its partial scores to one live
// END, whose reply settles it; the score file and the game video go to the object store.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/server_call_group.h"
#include "data/play_records.h"
#include "data/score_records.h"
#include "platform/engine/record.h"
#include "platform/engine/routine.h"

namespace Quinterra {

class ServerMatchCalls : public ServerCallGroup {
public:
    using ServerCallGroup::ServerCallGroup;

    struct PlayerFromMatch {
        std::string id;
        std::string nickname;
        std::int32_t avatarIdx = 0;
        std::string avatar;
        std::string avatarUrl;
        std::string avatarImage;
        std::string country;
    };
    // The reply to a match request or a challenge start.
    struct MatchResponse {
        std::string id;
        std::string status;
        std::string gameId;
        std::string token;
        std::string date;
        std::vector<PlayerFromMatch> players;
        bool chl = false;
    };
    // `type` "SCORE" or "END"; `date` the device's UTC time, round-trip form.
    struct MatchScoreSend {
        std::string type;
        float score = 0.0f;
        std::string date;
        std::int32_t seed = 0;
    };
    struct BeginChallengeData {
        std::string playerId;
        std::string betId;
    };
    // `action`: "A" accepts, "R" rejects.
    struct ChallengeResponseData {
        std::string matchId;
        std::string action;
    };
    // The uploaded score file: only the time stamp and the score of each entry.
    struct ScoresData {
        std::vector<Score> S;
    };

    static constexpr const char* SCORE_EVENT = "SCORE";
    static constexpr const char* END_EVENT = "END";

    using ResultCallback = std::function<void(bool)>;
    // (ok, the caller's id, unchanged).
    using LoadCallback = std::function<void(bool, const std::string&)>;

    // From a match or challenge request until its live END is sent (at most one per match);
    // the end of the session clears it.
    bool matchIsOpen = false;

    // The bet's match: stored in the data hub (MatchAdquired(true)). A failure keeps the stored
    // match and is released once.
    void GetMatch(std::string id);
    // A failure clears the stored match (MatchAdquired(false)).
    void ChallengeStart(std::string otherPlayerId, std::string betId);
    void SendChallengeResponse(std::string matchId, bool accepted);
    // A "SCORE" event for the stored match; false at once without one.
    void PushPartialScore(float value, ResultCallback callback);
    // The live END of the stored match, once per open match; without an open or a stored match
    // nothing is sent and it answers at once MatchEnd(none) and callback(false).
    void LocalGameEnds(float value, ResultCallback callback);
    // The restored END of a score sent again: no statistics, no match-end event.
    void LocalGameEnds(float value, std::int32_t currentSeed, std::string matchId, ResultCallback callback);
    // Without a key (no player id, or one of 10 characters or fewer, or no GameID) nothing is
    // sent, it is logged and the callback answers false.
    void SendFullScore(const PlayerMatchScore& playerMatchScore, ResultCallback callback);
    // Publicly readable MP4. Without a key or a match id nothing is sent and it is logged; the
    // completion (if any) answers once either way.
    void SendGameVideo(std::vector<std::uint8_t> video, std::string matchId, std::string playerId,
                       ResultCallback completion = nullptr);
    void GetMatchResults(std::string id);
    void GetTurnsChallenge(LoadCallback callback, std::string callbackID, bool skipCheckConnection);

    // The stored match a match reply gives: the token date is the digits of `date`.
    static MatchBeginData MatchFromReply(const MatchResponse& reply);
    // The object-store address of a match file ("score.json", "video.mp4"); none when the game
    // id is empty or the player id has 10 characters or fewer.
    static std::optional<std::string> MatchFileUrl(std::string_view gameId, std::string_view matchId,
                                                   std::string_view playerId, std::string_view fileName);

private:
    engine::Routine GetMatchData(std::string id);
    engine::Routine BeginChallenge(BeginChallengeData body);
    engine::Routine ChallengeResponse(ChallengeResponseData body);
    engine::Routine PushScoreToServer(std::string matchId, MatchScoreSend body, ResultCallback callback);
    engine::Routine SendGameEnds(std::string matchId, MatchScoreSend body, ResultCallback callback, bool live);
    engine::Routine SendPlayerMatchScore(std::string url, std::vector<std::uint8_t> file, ResultCallback callback);
    engine::Routine SendVideo(std::string url, std::vector<std::uint8_t> video, ResultCallback completion);
    engine::Routine GetMatchResultsFromServer(std::string id);
    engine::Routine GetChallengeTurns(LoadCallback callback, std::string callbackID, bool skipCheckConnection);

    // A match reply stored in the data hub; false when it did not read.
    bool StoreMatch(const Result<MatchResponse>& reply);
    // The stored match's id; none without one.
    std::optional<std::string> StoredMatchId() const;
    MatchScoreSend ScoreEvent(const char* type, float value, std::int32_t seed) const;
    std::string GameId() const;
    // Any failure no one else heard of (offline, no session, a body that did not read), once.
    template <class T>
    void ReleaseSilent(const Result<T>& result) const {
        if (!result.ok() && !result.released()) ReleaseError(CallerError(result));
    }
};

ORVEL_RECORD(ServerMatchCalls::PlayerFromMatch, id, nickname, avatarIdx, avatar, avatarUrl, avatarImage, country)
ORVEL_RECORD(ServerMatchCalls::MatchResponse, id, status, gameId, token, date, players, chl)
ORVEL_RECORD(ServerMatchCalls::MatchScoreSend, type, score, date, seed)
ORVEL_RECORD(ServerMatchCalls::BeginChallengeData, playerId, betId)
ORVEL_RECORD(ServerMatchCalls::ChallengeResponseData, matchId, action)
ORVEL_RECORD(ServerMatchCalls::ScoresData, S)

}  // namespace Quinterra
