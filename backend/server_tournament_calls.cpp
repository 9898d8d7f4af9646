/*
 * Sends the game's tournament and bracket requests and uploads a turn's score file and video.
 * Public calls hand a coroutine to StartOnManager; the coroutine awaits one request, tests its
 * Result, then reports through a callback, an event or both. Where a reply is kept, its records
 * are completed first (token date, bracket type, TuneData) and stored in dataManager before the
 * callback or event, so listeners find the new state. The shared state includes the turn and
 * tournament ids and the error-ending flag, which starting a turn or bracket clears and a failed
 * TurnEnd or FinishBracket sets.
 */
#include "backend/server_tournament_calls.h"

#include <utility>

#include "core/events_manager.h"
#include "core/log.h"
#include "core/orvel_manager.h"
#include "core/ui_events.h"
#include "platform/base/date_time.h"
#include "platform/base/encoding.h"
#include "platform/base/strings.h"
#include "platform/base/number_format.h"

namespace Quinterra {
namespace {

// Passed by calls that deal with the failure entirely themselves: they either release the error
// without asking released(), or answer through their callback.
constexpr CallFlags kKeepError{.keepError = true};

// Every routine that shows the indicator runs straight through to one HideLoading at its end, with
// no co_return in between. An early return added to such a routine must hide it first, or the
// indicator stays up.
void ShowLoading() { UIEvents::Trigger_ShowLoading(); }
void HideLoading() { UIEvents::Trigger_HideLoading(false); }

// Escapes an id so that it stays a single path segment: "a/b" becomes "a%2Fb" instead of adding a
// level to the path.
std::string Segment(std::string_view id) { return base::PercentEncode(id); }

// The body is a record with the single field "date", as registered by ORVEL_RECORD in the header.
std::string Body(const ServerTournamentCalls::CallDate& date) { return engine::DumpRecord(date); }

}  // namespace

ServerTournamentCalls::CallDate ServerTournamentCalls::CallDate::Now() {
    return CallDate{base::DateTime::UtcNow().ToString("o")};
}

// Keeps the ASCII digits in their order and drops separators and letters: "08:15:30" gives
// "081530". A text without digits gives an empty token date.
std::string ServerTournamentCalls::TokenDate(std::string_view date) { return base::AsciiDigits(date); }

// Culture-invariant, so the decimal mark is a point whatever the device's locale: 12.5 becomes
// "12.5", not "12,5", which would change the path the server reads.
std::string ServerTournamentCalls::ScoreText(float value) { return base::ToStringInvariant(value); }

// Form escaping differs from Segment in how it treats a space: "a b" becomes "a+b" here, not
// "a%20b". The two are not interchangeable, since the escaped text is part of the file's address.
std::string ServerTournamentCalls::ScoreFileKey(std::string_view gameId, std::string_view tournamentId,
                                                std::string_view turnId) {
    return "games/" + base::FormUrlEncode(gameId) + "/tourns/" + base::FormUrlEncode(tournamentId) + "/turns/" +
           base::FormUrlEncode(turnId) + "/score.json";
}

// The ids are escaped here but the tail is not, so that it may hold slashes of its own: "t1", "u2"
// and "end/12.5" give "player/tourns/t1/turns/u2/end/12.5". Callers must pass any variable part of
// the tail through Segment themselves.
std::string ServerTournamentCalls::TurnPath(std::string_view tournamentId, std::string_view turnId,
                                            std::string_view tail) {
    return "player/tourns/" + Segment(tournamentId) + "/turns/" + Segment(turnId) + "/" + std::string(tail);
}

// ---- tournaments

void ServerTournamentCalls::GetTournamentList(LoadCallback _callback, std::string _callbackID) {
    // Arguments are taken by value and moved into the coroutine, whose frame then owns them. A
    // reference parameter could dangle, because the caller may be gone by the time the reply
    // arrives.
    StartOnManager(GetTournaments(std::move(_callback), std::move(_callbackID)), "GetTournamentList");
}

engine::Routine ServerTournamentCalls::GetTournaments(LoadCallback _callback, std::string _callbackID) {
    // The result is a local of the coroutine, so it stays alive across the await while the request
    // fills it. It must not be dereferenced before the test below.
    Result<TournamentList> list;
    engine::Routine get = Get(list, "game/tourns/actives");
    co_await get;
    if (!list) {
        Log::Show("ERROR GETTING TOURNAMENT LIST", Log::LogType::ERROR);
        if (_callback) _callback(false, _callbackID);
        co_return;
    }
    Log::Show("TOURNAMENT Data = " + list.reply());
    // Iterates by reference so that the date lands in the stored records. It has to run before the
    // items are moved out below.
    for (TournamentModeData& item : list->items)
        if (item.type != TournamentModeData::TOURNAMENT_TYPE_BRACKET) item.tokenDate = TokenDate(item.date);
    // Moves the items out, so the list must not be read after this. The callback comes afterwards
    // and can already look the tournaments up in the play data.
    if (dataManager) dataManager->AddTournaments(std::move(list->items), false);
    if (_callback) _callback(true, _callbackID);
}

void ServerTournamentCalls::GetTournament(std::string tournametId) {
    StartOnManager(GetATournament(std::move(tournametId)), "GetTournament");
}

engine::Routine ServerTournamentCalls::GetATournament(std::string tournamentId) {
    ShowLoading();
    Result<TournamentModeData> tournament;
    // With the error kept, the failure branch below releases it unconditionally, without the
    // released() test that GetATurn makes.
    engine::Routine get = Get(tournament, "game/tourns/" + Segment(tournamentId), {}, kKeepError);
    co_await get;
    if (!tournament) {
        Log::Show("ERROR GETTING A TOURNAMENT id=" + tournamentId, Log::LogType::ERROR);
        ReleaseError(CallerError(tournament));
    } else {
        // Set before the event, because listeners receive this record. Unlike the list load, this
        // applies to every type, brackets included.
        tournament->tokenDate = TokenDate(tournament->date);
        EventsManager::Trigger_TournamentLoaded(*tournament);
    }
    HideLoading();
}

void ServerTournamentCalls::GetTournamentByCode(std::string code, TextCallback _callback) {
    StartOnManager(GetATournamentByCode(std::move(code), std::move(_callback)), "GetTournamentByCode");
}

// Hands the reply's text on without parsing it. The indicator is hidden after the callback has
// run, and also when no callback was given.
engine::Routine ServerTournamentCalls::GetATournamentByCode(std::string code, TextCallback _callback) {
    ShowLoading();
    Result<std::string> reply;
    engine::Routine get = Get(reply, "player/tourns/code/add/" + Segment(code));
    co_await get;
    if (!reply) {
        // The text is the error marker here, not a server message, so the callback should decide
        // on the bool and not on the text.
        if (_callback) _callback(false, ServerDataManager::ERROR_REPLY);
        Log::Show("ERROR GETTING A TOURNAMENT BY CODE =" + code, Log::LogType::ERROR);
    } else if (_callback) {
        _callback(true, *reply);
    }
    HideLoading();
}

void ServerTournamentCalls::GetTurn(std::string tournamentId) {
    StartOnManager(GetATurn(std::move(tournamentId)), "GetTurn");
}

engine::Routine ServerTournamentCalls::GetATurn(std::string tournamentId) {
    ShowLoading();
    Result<TournamentEndData> turn;
    // The request carries no data beyond the id in the path, so the body is an empty JSON object.
    engine::Routine post = Post(turn, "game/tourns/" + Segment(tournamentId) + "/turn", "{}");
    co_await post;
    if (!turn) {
        Log::Show("ERROR DISPATCHING A TURN ON TOURNAMENT ID " + tournamentId, Log::LogType::ERROR);
        // Without kKeepError the error may have been released by the time the await ends. The test
        // keeps the player from getting the same failure twice.
        if (!turn.released()) ReleaseError(CallerError(turn));
    } else {
        // The date sits on the nested tournament record, not on the turn itself. It is filled in
        // before the event passes the whole record to listeners.
        turn->tourn.tokenDate = TokenDate(turn->tourn.date);
        // The turn id comes from the reply, since it is not known before registration. It is
        // stored ahead of the event so that a listener can start the turn at once.
        if (dataManager) dataManager->SetTurnId(turn->id);
        EventsManager::Trigger_TournamentRegistered(*turn);
    }
    HideLoading();
}

void ServerTournamentCalls::TurnStart(std::string tournamentId, std::string turnId) {
    StartOnManager(BeginTurn(std::move(tournamentId), std::move(turnId)), "TurnStart");
}

engine::Routine ServerTournamentCalls::BeginTurn(std::string tournamentId, std::string turnId) {
    // Clears what an earlier failed end left behind. This happens before the request, so the flag
    // stays cleared even when the start fails.
    if (dataManager) dataManager->SetErrorEndingTournament(false);
    // Taken before the request goes out, so the body holds the moment of the call and not that of
    // the reply.
    const CallDate date = CallDate::Now();
    ShowLoading();
    Result<std::string> reply;
    engine::Routine post = Post(reply, TurnPath(tournamentId, turnId, "start"), Body(date));
    co_await post;
    if (!reply) {
        Log::Show("ERROR STARTING FOR TOURNAMENT ID " + tournamentId + " TURN ID=" + turnId, Log::LogType::ERROR);
        if (!reply.released()) ReleaseError(CallerError(reply));
    } else {
        // Listeners of the event read both ids.
        if (dataManager) {
            // Both ids come from the arguments; the reply's text is not read. After a failed start
            // the previously stored ids stay as they were.
            dataManager->SetTurnId(turnId);
            dataManager->SetTournamentId(tournamentId);
        }
        EventsManager::Trigger_TournamentTurnBegin();
    }
    HideLoading();
}

void ServerTournamentCalls::PushScore(std::string tournamentId, std::string turnId, float value, OkCallback callback) {
    StartOnManager(PushScoreForTurn(std::move(tournamentId), std::move(turnId), value, std::move(callback)),
                   "PushScore");
}

// Works in the background of a running turn: no indicator, no stored state and no event. A failure
// reaches the callback and the log, and this routine does not release it as an error.
engine::Routine ServerTournamentCalls::PushScoreForTurn(std::string tournamentId, std::string turnId, float value,
                                                        OkCallback callback) {
    const CallDate date = CallDate::Now();
    // Converted once, so the path and the log line show the same text. For 12.5 the tail becomes
    // "score/12.5".
    const std::string score = ScoreText(value);
    Result<std::string> reply;
    engine::Routine post = Post(reply, TurnPath(tournamentId, turnId, "score/" + Segment(score)), Body(date));
    co_await post;
    if (!reply) {
        if (callback) callback(false);
        Log::Show("ERROR PUSHING SCORE FOR TOURNAMENT ID " + tournamentId + " TURN ID=" + turnId + " VALUE = " + score,
                  Log::LogType::ERROR);
        co_return;
    }
    if (callback) callback(true);
    Log::Show("Score pushed for tourname id = " + tournamentId + " for turn =" + turnId);
}

void ServerTournamentCalls::TurnEnd(std::string tournamentId, std::string turnId, float value, OkCallback done) {
    StartOnManager(EndTurnShown(std::move(tournamentId), std::move(turnId), value, std::move(done)), "TurnEnd");
}

engine::Routine ServerTournamentCalls::EndTurnShown(std::string tournamentId, std::string turnId, float value,
                                                    OkCallback done) {
    const CallDate date = CallDate::Now();
    const std::string score = ScoreText(value);
    ShowLoading();
    Result<std::string> reply;
    engine::Routine post = Post(reply, TurnPath(tournamentId, turnId, "end/" + Segment(score)), Body(date));
    co_await post;
    if (!reply) {
        // Set before `done` is called, so that the callback already sees the flag. A successful
        // end does not clear it; the next BeginTurn or SendStartPlayBracket does.
        if (dataManager) dataManager->SetErrorEndingTournament(true);
        Log::Show("ERROR ENDING FOR TOURNAMENT ID " + tournamentId + " TURN ID=" + turnId + " VALUE = " + score,
                  Log::LogType::ERROR);
        if (!reply.released()) ReleaseError(CallerError(reply));
    } else {
        Log::Show("Game Ended for tourname id = " + tournamentId + " for turn =" + turnId);
        EventsManager::Trigger_TournamentTurnFinished();
    }
    // Reached on both branches, after the event on success or the error's release on failure. ok()
    // tells whether the request succeeded, not what the reply's text says.
    if (done) done(reply.ok());
    HideLoading();
}

void ServerTournamentCalls::SendTournamentTurnEnd(std::string tournamentId, std::string turnId, float value,
                                                  OkCallback _callback) {
    StartOnManager(EndTurn(std::move(tournamentId), std::move(turnId), value, std::move(_callback)),
                   "SendTournamentTurnEnd");
}

// Sends to the same path as EndTurnShown but reports through the callback alone, leaving the
// error-ending flag untouched. The date is taken anew, so a resent end carries the moment of the
// resend.
engine::Routine ServerTournamentCalls::EndTurn(std::string tournamentId, std::string turnId, float value,
                                               OkCallback _callback) {
    const CallDate date = CallDate::Now();
    Result<std::string> reply;
    engine::Routine post =
        Post(reply, TurnPath(tournamentId, turnId, "end/" + Segment(ScoreText(value))), Body(date));
    co_await post;
    if (_callback) _callback(reply.ok());
}

void ServerTournamentCalls::GetResults(std::string tournamentId) {
    StartOnManager(GetTournamentResults(std::move(tournamentId)), "GetResults");
}

engine::Routine ServerTournamentCalls::GetTournamentResults(std::string tournamentId) {
    ShowLoading();
    Result<TournamentScoreData> scores;
    // The error is kept for the same reason as in GetATournament: the failure branch releases it
    // without asking whether that has been done.
    engine::Routine get = Get(scores, "game/tourns/" + Segment(tournamentId) + "/players", {}, kKeepError);
    co_await get;
    if (!scores) {
        Log::Show("ERROR GETTING TOURNAMENT RESULT id=" + tournamentId, Log::LogType::ERROR);
        ReleaseError(CallerError(scores));
    } else {
        EventsManager::Trigger_TournamentScore(*scores);
    }
    HideLoading();
}

void ServerTournamentCalls::GetActiveTurns(LoadCallback _callback, std::string _callbackID, bool skipCheckConnection) {
    StartOnManager(GetCurrentTurns(std::move(_callback), std::move(_callbackID), skipCheckConnection), "GetActiveTurns");
}

// On failure it returns before the store, so the active turns already held stay in place.
// skipCheckConnection is passed on to the transport unchanged.
engine::Routine ServerTournamentCalls::GetCurrentTurns(LoadCallback _callback, std::string _callbackID,
                                                       bool skipCheckConnection) {
    Result<TournamentEndDataList> turns;
    engine::Routine get =
        Get(turns, "player/tourns/turns/actives", {}, CallFlags{.skipCheckConnection = skipCheckConnection});
    co_await get;
    if (!turns) {
        if (_callback) _callback(false, _callbackID);
        Log::Show("ERROR GETTING ACTIVE TURNS", Log::LogType::ERROR);
        co_return;
    }
    for (TournamentEndData& item : turns->items) item.tourn.tokenDate = TokenDate(item.tourn.date);
    // Moves the whole list, not just its items, so the token dates must be complete by now and the
    // list must not be read afterwards.
    if (dataManager) dataManager->SetTournamentsActiveTourns(std::move(*turns));
    if (_callback) _callback(true, _callbackID);
}

void ServerTournamentCalls::GetHistoryTournaments(LoadCallback _callback, std::string _callbackID,
                                                  bool skipCheckConnection) {
    StartOnManager(GetTournamentsHistory(std::move(_callback), std::move(_callbackID), skipCheckConnection),
                   "GetHistoryTournaments");
}

engine::Routine ServerTournamentCalls::GetTournamentsHistory(LoadCallback _callback, std::string _callbackID,
                                                             bool skipCheckConnection) {
    Result<TournamentEndDataList> history;
    engine::Routine get = Get(history, "player/tourns", {}, CallFlags{.skipCheckConnection = skipCheckConnection});
    co_await get;
    // Because the callback hears true either way, it cannot tell a failed load from a good one;
    // the log line is the trace of the failure. The history held so far is not overwritten.
    if (!history) {
        Log::Show("ERROR GETTING TOURNAMENT HISTORY LIST", Log::LogType::ERROR);
        // True all the same: the games page's combined load goes on with the history it holds.
        if (_callback) _callback(true, _callbackID);
        co_return;
    }
    for (TournamentEndData& item : history->items) item.tourn.tokenDate = TokenDate(item.tourn.date);
    if (dataManager) dataManager->SetTournamentHistoryData(std::move(*history));
    if (_callback) _callback(true, _callbackID);
}

// ---- brackets

void ServerTournamentCalls::GetBracketPlayConfigs(LoadCallback _callback, std::string _callbackID) {
    StartOnManager(GetBracketConfigs(std::move(_callback), std::move(_callbackID)), "GetBracketPlayConfigs");
}

engine::Routine ServerTournamentCalls::GetBracketConfigs(LoadCallback _callback, std::string _callbackID) {
    // An empty body does not read as the record: a failure like any other.
    Result<BracketConfigs> configs;
    engine::Routine get = Get(configs, "brackets/configs");
    co_await get;
    if (!configs) {
        Log::Show("ERROR GETTING BRACKETS CONFIGS", Log::LogType::ERROR);
        if (_callback) _callback(false, _callbackID);
        co_return;
    }
    Log::Show("BRACKETS CONFIGS = " + configs.reply());
    // The type is stamped here whatever the reply says, so that code testing for
    // TOURNAMENT_TYPE_BRACKET recognises these records. It must precede the move into the play
    // data.
    for (TournamentModeData& config : configs->configs) config.type = TournamentModeData::TOURNAMENT_TYPE_BRACKET;
    if (dataManager) dataManager->AddBrackets(std::move(configs->configs), false);
    if (_callback) _callback(true, _callbackID);
}

void ServerTournamentCalls::StartPlayBracket(std::string _configId, std::string _bracketId, std::string _matchdId,
                                             BracketEntryCallback _callback) {
    // Filled by position, so the order must match the fields of PlayBracketBodyData. All three are
    // strings, and a swapped pair would still compile.
    PlayBracketBodyData body{std::move(_configId), std::move(_bracketId), std::move(_matchdId)};
    StartOnManager(SendStartPlayBracket(std::move(body), std::move(_callback)), "StartPlayBracket");
}

engine::Routine ServerTournamentCalls::SendStartPlayBracket(PlayBracketBodyData body, BracketEntryCallback _callback) {
    Result<PlayBracketData> entry;
    engine::Routine post = Post(entry, "brackets", engine::DumpRecord(body));
    co_await post;
    if (!entry) {
        // Offline and without a session too, the caller hears why.
        if (_callback) _callback(std::nullopt, CallerError(entry));
        co_return;
    }
    if (dataManager) {
        // A bracket match reuses the state of a tournament turn: the match id takes the place of
        // the turn id and the bracket id that of the tournament id. For match "m7" in bracket
        // "b3", the turn id becomes "m7" and the tournament id "b3".
        dataManager->SetTurnId(entry->matchId);
        dataManager->SetTournamentId(entry->bracketId);
        // The seed is built from two parts of the same reply, the token and the digits of its
        // date. It has to be stored before the callback, which may go on to start the match.
        dataManager->SetPlayDataSeed(entry->token, TokenDate(entry->date));
        dataManager->SetErrorEndingTournament(false);
    }
    // Set on success alone; a refused entry returns earlier and leaves the game's mode unchanged.
    if (orvelManager) orvelManager->isOrvelGame = true;
    if (_callback) _callback(*entry, std::nullopt);
}

void ServerTournamentCalls::BracketPartialScore(std::string _bracketId, std::string _matchId, float _score,
                                                OkCallback callback) {
    // Filled by position with the match id ahead of the bracket id, the reverse of the parameter
    // order. SCORE_PARTIAL is what tells this body from the final one, since both go by PUT to
    // "brackets".
    FinishBracketBodyData body{SCORE_PARTIAL, std::move(_matchId), std::move(_bracketId), _score};
    StartOnManager(PushScore(std::move(body), std::move(callback)), "BracketPartialScore");
}

// The private overload for brackets, chosen by its record argument; the public PushScore of the
// same name serves tournament turns. The callback gets a plain bool, so the reason for a failure
// is not passed on.
engine::Routine ServerTournamentCalls::PushScore(FinishBracketBodyData body, OkCallback callback) {
    const std::string json = engine::DumpRecord(body);
    Log::Show("[BRACKETS PUT PARTIAL SCORE] Body: " + json);
    Result<std::string> reply;
    engine::Routine put = Put(reply, "brackets", json, kKeepError);
    co_await put;
    if (callback) callback(reply.ok());
}

void ServerTournamentCalls::FinishBracket(std::string _bracketId, std::string _matchId, float _score,
                                          BracketCallback _callback, bool _notify) {
    FinishBracketBodyData body{SCORE_END, std::move(_matchId), std::move(_bracketId), _score};
    StartOnManager(StartFinishBracket(std::move(body), std::move(_callback), _notify), "FinishBracket");
}

// On failure the callback gets the error and no bracket, and no event is raised even with _notify
// set.
engine::Routine ServerTournamentCalls::StartFinishBracket(FinishBracketBodyData body, BracketCallback _callback,
                                                          bool _notify) {
    const std::string json = engine::DumpRecord(body);
    Log::Show("[BRACKETS PUT FINAL SCORE] Body: " + json);
    Result<BracketData> bracket;
    engine::Routine put = Put(bracket, "brackets", json, kKeepError);
    co_await put;
    if (!bracket) {
        if (dataManager) dataManager->SetErrorEndingTournament(true);
        if (_callback) _callback(std::nullopt, CallerError(bracket));
        co_return;
    }
    Log::Show("[PUT END BRACKETS RESULTS] " + bracket.reply());
    // Runs before the callback so that it receives the finished record. GetABracket and the active
    // list do the same, which keeps a bracket consistent whichever call delivered it.
    bracket->TuneData();
    if (_callback) _callback(*bracket, std::nullopt);
    // Comes after the callback, so whatever the callback stores from the bracket is in place when
    // the event's listeners run.
    if (_notify) EventsManager::Trigger_TournamentTurnFinished();
}

void ServerTournamentCalls::GetActiveBrackets(LoadCallback onGetAllGamesData, std::string _callbackID,
                                              bool _skipCheckConnection) {
    StartOnManager(CallActiveBrackets(std::move(onGetAllGamesData), std::move(_callbackID), _skipCheckConnection),
                   "GetActiveBrackets");
}

engine::Routine ServerTournamentCalls::CallActiveBrackets(LoadCallback callback, std::string _callbackID,
                                                          bool _skipCheckConnection) {
    Result<PendingBracketDataList> list;
    engine::Routine get = Get(list, "brackets/", {}, CallFlags{.skipCheckConnection = _skipCheckConnection});
    co_await get;
    if (!list) {
        Log::Show("ERROR GETTING ACTIVE BRACKETS", Log::LogType::ERROR);
        if (callback) callback(false, _callbackID);
        co_return;
    }
    for (PendingBracketData& pending : list->brackets) {
        // An entry may come without its bracket, so the pointer or optional is tested first. The
        // match result is calculated for every entry, and after TuneData, so that it works on the
        // tuned bracket where there is one.
        if (pending.bracket) pending.bracket->TuneData();
        pending.CalculatePlayerMatchResult();
    }
    if (dataManager) dataManager->SetActiveBrackets(std::move(*list));
    if (callback) callback(true, _callbackID);
}

void ServerTournamentCalls::GetFinishedBrackets(LoadCallback onGetAllGamesData, std::string _callbackID,
                                                bool _skipCheckConnection) {
    StartOnManager(CallGetFinishedBrackets(std::move(onGetAllGamesData), std::move(_callbackID), _skipCheckConnection),
                   "GetFinishedBrackets");
}

engine::Routine ServerTournamentCalls::CallGetFinishedBrackets(LoadCallback callback, std::string _callbackID,
                                                               bool _skipCheckConnection) {
    Result<BracketEndDataList> list;
    engine::Routine get = Get(list, "brackets/matches", {}, CallFlags{.skipCheckConnection = _skipCheckConnection});
    co_await get;
    if (!list) {
        Log::Show("ERROR GETTING FINISHED BRACKETS", Log::LogType::ERROR);
        if (callback) callback(false, _callbackID);
        co_return;
    }
    // The type goes on the configuration nested in each match, as GetBracketConfigs does for
    // configurations loaded on their own.
    for (BracketEndData& match : list->matches) match.config.type = TournamentModeData::TOURNAMENT_TYPE_BRACKET;
    if (dataManager) dataManager->SetFinishedBrackets(std::move(*list));
    if (callback) callback(true, _callbackID);
}

void ServerTournamentCalls::GetABracket(OneBracketCallback OnGetBracket, std::string _bracketId) {
    StartOnManager(CallGetABracket(std::move(OnGetBracket), std::move(_bracketId)), "GetABracket");
}

// The caller gets the bracket or nothing. The reason for a failure is not handed over, unlike in
// StartFinishBracket, and nothing is stored in the play data.
engine::Routine ServerTournamentCalls::CallGetABracket(OneBracketCallback OnGetBracket, std::string _bracketId) {
    Result<BracketData> bracket;
    engine::Routine get = Get(bracket, "brackets/" + Segment(_bracketId));
    co_await get;
    if (!bracket) {
        Log::Show("ERROR GETTING BRACKET " + _bracketId, Log::LogType::ERROR);
        if (OnGetBracket) OnGetBracket(std::nullopt);
        co_return;
    }
    Log::Show("[BRACKET GET] : " + bracket.reply());
    bracket->TuneData();
    if (OnGetBracket) OnGetBracket(*bracket);
}

// ---- uploads

void ServerTournamentCalls::SendFullScore(PlayerMatchScore _playerMatchScore, OkCallback _callback) {
    StartOnManager(SendPlayerTournamentScore(std::move(_playerMatchScore), std::move(_callback)), "SendFullScore");
}

engine::Routine ServerTournamentCalls::SendPlayerTournamentScore(PlayerMatchScore score, OkCallback _callback) {
    // Without a manager the id is empty, so that case falls under the same check as a game id that
    // was not set.
    const std::string gameId = orvelManager ? orvelManager->Settings().GetValue().GameID : std::string();
    // Checked before anything is built. When both ids are missing the log names the player id, as
    // it is tested first.
    if (score.PlayerId.empty() || gameId.empty()) {
        Log::Show(std::string("Score file not sent: no ") + (score.PlayerId.empty() ? "player id" : "game id"),
                  Log::LogType::ERROR);
        if (_callback) _callback(false);
        co_return;
    }
    // Wraps the scores in a record so that the file is a JSON object with the list under "S", not
    // a bare array.
    const std::string json = engine::DumpRecord(PlayerScoresData{score.Scores});
    const std::string url =
        ServerDataManager::BASE_S3_URL() + ScoreFileKey(gameId, score.TournamentId, score.TurnId);
    // Starts as false, so an upload that ends without calling the lambda counts as failed. The
    // lambda may capture it by reference because it lives in this coroutine's frame, which stays
    // alive through the await.
    bool ok = false;
    engine::Routine put = serverDataManager->AWSPutBytesAsJsonToS3(
        url, std::vector<std::uint8_t>(json.begin(), json.end()),
        [&ok](const std::string& text) { ok = text != ServerDataManager::ERROR_REPLY; }, std::nullopt);
    co_await put;
    if (_callback) _callback(ok);
}

void ServerTournamentCalls::SendGameVideo(std::vector<std::uint8_t> video, std::string _url, OkCallback done) {
    StartOnManager(SendVideo(std::move(video), std::move(_url), std::move(done)), "SendGameVideo");
}

engine::Routine ServerTournamentCalls::SendVideo(std::vector<std::uint8_t> video, std::string _url, OkCallback done) {
    // An empty prefix would address "/video.mp4" directly under the base URL, so nothing is sent
    // and `done` hears false.
    if (_url.empty()) {
        Log::Show("Video not sent: no key", Log::LogType::ERROR);
        if (done) done(false);
        co_return;
    }
    // The prefix goes in as given, without escaping: "a/b" yields the base URL followed by
    // "a/b/video.mp4". Any escaping an id in it needs must be done by the caller.
    const std::string url = ServerDataManager::BASE_S3_URL() + _url + "/video.mp4";
    bool ok = false;
    // The bytes are moved rather than copied, as a video can be large; `video` must not be used
    // after this. Success is judged as for the score file, by the reply differing from
    // ERROR_REPLY.
    engine::Routine put = serverDataManager->AWSPutBytes(
        url, std::move(video), [&ok](const std::string& text) { ok = text != ServerDataManager::ERROR_REPLY; },
        std::nullopt);
    co_await put;
    if (!ok) {
        Log::Show("ERROR SENDING VIDEO", Log::LogType::MESSAGE);
        if (done) done(false);
        co_return;
    }
    Log::Show("RESULTADO SEND VIDEO =" + url, Log::LogType::MESSAGE);
    // Raised before `done`, so listeners of the event have run by the time the caller hears true.
    EventsManager::VideoSentToServer();
    if (done) done(true);
}

}  // namespace Quinterra
