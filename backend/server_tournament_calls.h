#pragma once
// The tournament and bracket calls and the uploads of a turn's score file and video; the
// transport makes the one instance.
//
// Calls that show the loading indicator hide it once, after their reply has been handled. The
// calls that report only through events (GetTurn, TurnStart, TurnEnd, GetResults,
// GetTournament) release a failure the transport told no one of (offline, no session, a body
// that does not read) themselves, once.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/server_call_group.h"
#include "core/full_localized_error.h"
#include "data/bracket_records.h"
#include "data/play_records.h"
#include "data/score_records.h"
#include "data/tournament_records.h"
#include "platform/engine/record.h"
#include "platform/engine/routine.h"

namespace Quinterra {

class ServerTournamentCalls : public ServerCallGroup {
public:
    // (ok, the caller's id, unchanged).
    using LoadCallback = std::function<void(bool, const std::string&)>;
    // (ok, the reply's text or "ERROR").
    using TextCallback = std::function<void(bool, const std::string&)>;
    using OkCallback = std::function<void(bool)>;
    // (the entry, or none with the error).
    using BracketEntryCallback =
        std::function<void(const std::optional<PlayBracketData>&, const std::optional<FullLocalizedError>&)>;
    // (the bracket, or none with the error).
    using BracketCallback =
        std::function<void(const std::optional<BracketData>&, const std::optional<FullLocalizedError>&)>;
    using OneBracketCallback = std::function<void(const std::optional<BracketData>&)>;

    static constexpr const char* SCORE_END = "f";
    static constexpr const char* SCORE_PARTIAL = "p";

    // The body of the turn start, score and end: the moment of the call in UTC ("o", 7 fraction
    // digits, "Z").
    struct CallDate {
        std::string date;
        static CallDate Now();
    };
    // The score file's content.
    struct PlayerScoresData {
        std::vector<PlayerScore> S;
    };

    using ServerCallGroup::ServerCallGroup;

    // ---- tournaments
    // The lobby's live tournaments, to the play data; brackets among them keep their token date.
    void GetTournamentList(LoadCallback _callback, std::string _callbackID);
    // OnTournamentLoaded.
    void GetTournament(std::string tournametId);
    // The reply's text, unparsed.
    void GetTournamentByCode(std::string code, TextCallback _callback);
    // Registers for a turn: the turn id is kept, then OnTournamentRegistered.
    void GetTurn(std::string tournamentId);
    // Both ids are kept before OnTournamentTurnBegin.
    void TurnStart(std::string tournamentId, std::string turnId);
    void PushScore(std::string tournamentId, std::string turnId, float value, OkCallback callback = nullptr);
    // OnTournamentTurnFinished; a failure leaves errorEndingTournament set, is released once
    // and raises nothing. `done` hears once whether the end was taken, before the indicator
    // goes.
    void TurnEnd(std::string tournamentId, std::string turnId, float value, OkCallback done = nullptr);
    // The same end, resent: no indicator, no state, no event.
    void SendTournamentTurnEnd(std::string tournamentId, std::string turnId, float value, OkCallback _callback);
    // OnTournamentScore.
    void GetResults(std::string tournamentId);
    void GetActiveTurns(LoadCallback _callback, std::string _callbackID, bool skipCheckConnection);
    // A failed load still answers true: the games page's combined load goes on.
    void GetHistoryTournaments(LoadCallback _callback, std::string _callbackID, bool skipCheckConnection);

    // ---- brackets
    // The bracket configurations, typed "bracket", to the play data. An empty body fails.
    void GetBracketPlayConfigs(LoadCallback _callback, std::string _callbackID);
    // From a configuration (configId), again into an open bracket (bracketId) or its next match
    // (bracketId, matchId); the reply's ids become the turn state.
    void StartPlayBracket(std::string _configId, std::string _bracketId, std::string _matchdId,
                          BracketEntryCallback _callback);
    void BracketPartialScore(std::string _bracketId, std::string _matchId, float _score, OkCallback callback = nullptr);
    // With _notify, OnTournamentTurnFinished after the callback; a failure sets
    // errorEndingTournament.
    void FinishBracket(std::string _bracketId, std::string _matchId, float _score, BracketCallback _callback,
                       bool _notify);
    void GetActiveBrackets(LoadCallback onGetAllGamesData, std::string _callbackID, bool _skipCheckConnection);
    void GetFinishedBrackets(LoadCallback onGetAllGamesData, std::string _callbackID, bool _skipCheckConnection);
    void GetABracket(OneBracketCallback OnGetBracket, std::string _bracketId);

    // ---- uploads
    // The score file of a tournament turn or bracket match. Without a player id or a game id
    // nothing is sent and the callback hears false.
    void SendFullScore(PlayerMatchScore _playerMatchScore, OkCallback _callback);
    // The video under the key prefix `_url` (the key without "/video.mp4"), publicly readable;
    // OnVideoSent on success. `done` hears once whether it went.
    void SendGameVideo(std::vector<std::uint8_t> video, std::string _url, OkCallback done = nullptr);

    // The decimal digits of a tournament's date, run together: the seed's other half.
    static std::string TokenDate(std::string_view date);
    // A score as it goes into a path.
    static std::string ScoreText(float value);
    // "games/{game}/tourns/{tournament}/turns/{turn}/score.json", each id form-escaped.
    static std::string ScoreFileKey(std::string_view gameId, std::string_view tournamentId, std::string_view turnId);

private:
    engine::Routine GetTournaments(LoadCallback _callback, std::string _callbackID);
    engine::Routine GetATournament(std::string tournamentId);
    engine::Routine GetATournamentByCode(std::string code, TextCallback _callback);
    engine::Routine GetATurn(std::string tournamentId);
    engine::Routine BeginTurn(std::string tournamentId, std::string turnId);
    engine::Routine PushScoreForTurn(std::string tournamentId, std::string turnId, float value, OkCallback callback);
    engine::Routine EndTurnShown(std::string tournamentId, std::string turnId, float value, OkCallback done);
    engine::Routine EndTurn(std::string tournamentId, std::string turnId, float value, OkCallback _callback);
    engine::Routine GetTournamentResults(std::string tournamentId);
    engine::Routine GetCurrentTurns(LoadCallback _callback, std::string _callbackID, bool skipCheckConnection);
    engine::Routine GetTournamentsHistory(LoadCallback _callback, std::string _callbackID, bool skipCheckConnection);

    engine::Routine GetBracketConfigs(LoadCallback _callback, std::string _callbackID);
    engine::Routine SendStartPlayBracket(PlayBracketBodyData body, BracketEntryCallback _callback);
    engine::Routine PushScore(FinishBracketBodyData body, OkCallback callback);
    engine::Routine StartFinishBracket(FinishBracketBodyData body, BracketCallback _callback, bool _notify);
    engine::Routine CallActiveBrackets(LoadCallback callback, std::string _callbackID, bool _skipCheckConnection);
    engine::Routine CallGetFinishedBrackets(LoadCallback callback, std::string _callbackID, bool _skipCheckConnection);
    engine::Routine CallGetABracket(OneBracketCallback OnGetBracket, std::string _bracketId);

    engine::Routine SendPlayerTournamentScore(PlayerMatchScore score, OkCallback _callback);
    engine::Routine SendVideo(std::vector<std::uint8_t> video, std::string _url, OkCallback done);

    // "player/tourns/{t}/turns/{u}/" + tail, each id one path segment.
    static std::string TurnPath(std::string_view tournamentId, std::string_view turnId, std::string_view tail);
};

ORVEL_RECORD(ServerTournamentCalls::CallDate, date)
ORVEL_RECORD(ServerTournamentCalls::PlayerScoresData, S)

}  // namespace Quinterra
