// The data hub's competition commands (versus matches, challenges, tournament turns, brackets)
// and the stored score: its saves, its reports and the retry of a report that failed.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "backend/server_data_manager.h"
#include "backend/server_match_calls.h"
#include "backend/server_tournament_calls.h"
#include "core/error_manager.h"
#include "core/events_manager.h"
#include "core/log.h"
#include "core/orvel_manager.h"
#include "core/time_utils.h"
#include "data/data_manager.h"
#include "data/network_controller.h"
#include "platform/engine/application.h"
#include "platform/engine/time.h"

namespace Quinterra {
namespace {

constexpr const char* kNoNetworkError = "no_network_connection";
// A stored score older than this is not reported again.
constexpr double kRecentSeconds = 3600;
// Caps the doubling in ScheduleScoreRetry: the waits run 1, 2, 4, 8, 16, 32 and then 60, since 64
// would pass the cap.
constexpr double kLongestRetrySeconds = 60;
// The part of a player id the object paths leave out.
constexpr std::size_t kPlayerIdPrefix = 10;

// The age of a stamp in seconds; a stamp that is not a number counts as old.
double AgeSeconds(const std::string& stamp) {
    double value = 0;
    const char* end = stamp.data() + stamp.size();
    auto [ptr, ec] = std::from_chars(stamp.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12x" would give 12; comparing ptr
    // with end refuses such a stamp. It also accepts "inf" and "nan", which isfinite turns away.
    if (stamp.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) {
        Log::Show("Stored score with an unreadable time stamp: treated as old", Log::LogType::WARNING);
        // Exactly the limit is enough, since UploadScores asks for an age below kRecentSeconds.
        return kRecentSeconds;
    }
    // Stamps are in milliseconds: one taken 10000 before now gives 10 seconds. A stamp ahead of
    // the clock gives a negative age, which passes as recent.
    return (TimeUtils::GetUtcTimeStamp() - value) / 1000.0;
}

using LoadCallback = std::function<void(bool, const std::string&)>;

// A load of the games page: forwarded, or answered false at once before Init.
template <class Group>
void ForwardLoad(Group* calls, void (Group::*load)(LoadCallback, std::string, bool), LoadCallback callback,
                 std::string callbackId) {
    if (!calls) {
        if (callback) callback(false, callbackId);
        return;
    }
    (calls->*load)(std::move(callback), std::move(callbackId), false);
}

}  // namespace

// ---- versus matches and challenges

ServerMatchCalls* DataManager::BeginVersusStart() {
    // Shared opening of NewMatch and SendChallenge. A null return means the failure has been
    // answered through SetMatchData already, so the caller has nothing left to tell.
    ServerMatchCalls* calls = m_serverManager ? m_serverManager->matchCalls() : nullptr;
    if (!calls || !CheckOnline()) {
        // The matchmaking view waits for an answer.
        SetMatchData(std::nullopt, true);
        return nullptr;
    }
    // An empty tournamentId is what marks a versus game in GetSeedData, PushPartialScoreToServer
    // and LocalGameEnds. An id left over from an earlier tournament would send this match's scores
    // there.
    tournamentId.clear();
    turnId.clear();
    return calls;
}

void DataManager::NewMatch(const std::string& betId) {
    if (ServerMatchCalls* calls = BeginVersusStart()) calls->GetMatch(betId);
}

void DataManager::SendChallenge(const std::string& betId) {
    if (ServerMatchCalls* calls = BeginVersusStart()) calls->ChallengeStart(friendIdToChallenge, betId);
}

void DataManager::SendChallengeResponse(const std::string& matchId, bool accepted) {
    tournamentId.clear();
    turnId.clear();
    if (ServerMatchCalls* calls = m_serverManager ? m_serverManager->matchCalls() : nullptr)
        calls->SendChallengeResponse(matchId, accepted);
}

void DataManager::GetChallengesTurns(std::function<void(bool, const std::string&)> callback, std::string callbackId) {
    ForwardLoad(m_serverManager ? m_serverManager->matchCalls() : nullptr, &ServerMatchCalls::GetTurnsChallenge,
                std::move(callback), std::move(callbackId));
}

void DataManager::GetMatchResults(const std::string& matchId) {
    if (ServerMatchCalls* calls = m_serverManager ? m_serverManager->matchCalls() : nullptr)
        calls->GetMatchResults(matchId);
}

void DataManager::StartResponseChallengeProcess(std::string otherPlayerId, std::string otherPlayerName) {
    StartNewChallengeProcess(std::move(otherPlayerId), std::move(otherPlayerName));
    respondingChallenge = true;
}

// ---- tournaments

void DataManager::GetTournament(const std::string& id) {
    if (ServerTournamentCalls* calls = m_serverManager ? m_serverManager->tournamentCalls() : nullptr)
        calls->GetTournament(id);
}

void DataManager::GetTournamentHistory(std::function<void(bool, const std::string&)> callback,
                                       std::string callbackId) {
    ForwardLoad(m_serverManager ? m_serverManager->tournamentCalls() : nullptr,
                &ServerTournamentCalls::GetHistoryTournaments, std::move(callback), std::move(callbackId));
}

void DataManager::GetTurn(const std::string& id) {
    if (ServerTournamentCalls* calls = m_serverManager ? m_serverManager->tournamentCalls() : nullptr)
        calls->GetTurn(id);
}

void DataManager::GetTournamentResults(const std::string& id) {
    if (ServerTournamentCalls* calls = m_serverManager ? m_serverManager->tournamentCalls() : nullptr)
        calls->GetResults(id);
}

void DataManager::GetTournamentActiveTurns(std::function<void(bool, const std::string&)> callback,
                                           std::string callbackId) {
    ForwardLoad(m_serverManager ? m_serverManager->tournamentCalls() : nullptr, &ServerTournamentCalls::GetActiveTurns,
                std::move(callback), std::move(callbackId));
}

void DataManager::TournamentTurnStart(const TournamentModeData& data, const std::string& id,
                                      const std::string& turn) {
    ServerTournamentCalls* calls = m_serverManager ? m_serverManager->tournamentCalls() : nullptr;
    if (!calls || !CheckOnline()) {
        // The rules view waits for the turn to begin or for an error.
        ErrorManager::ReleaseError(NoNetworkError(), false);
        return;
    }
    // Works on a copy, as data is const and the id comes as a separate argument. The record is
    // held before the call goes out, so GetSeedData and GetTopicId can read it once the turn
    // begins, and the turn's end can read its type.
    auto record = std::make_unique<TournamentModeData>(data);
    record->id = id;
    playData.Set(std::move(record));
    calls->TurnStart(id, turn);
}

std::string DataManager::GetTopicId() const { return playData ? playData->topicId : std::string(); }

// ---- brackets

void DataManager::StartBracket(const TournamentModeData& data, std::string configId, std::string bracketId,
                               std::string matchId, BracketEntryCallback callback) {
    // Held before the connection check, so the record changes even when the start is answered with
    // an error. Its type is what later sends scores and the end down the bracket path through
    // IsBracketPlay.
    playData.Set(std::make_unique<TournamentModeData>(data));
    ServerTournamentCalls* calls = m_serverManager ? m_serverManager->tournamentCalls() : nullptr;
    if (!calls || !CheckOnline()) {
        if (callback) callback(std::nullopt, NoNetworkError());
        return;
    }
    calls->StartPlayBracket(std::move(configId), std::move(bracketId), std::move(matchId), std::move(callback));
}

void DataManager::PlayABracket(const TournamentModeData& data, const std::string& bracketId,
                               const std::string& matchId, BracketEntryCallback callback) {
    StartBracket(data, data.id, bracketId, matchId, std::move(callback));
}

void DataManager::PlayNextBracket(const TournamentModeData& data, const std::string& bracketId,
                                  const std::string& matchId, BracketEntryCallback callback) {
    StartBracket(data, "", bracketId, matchId, std::move(callback));
}

void DataManager::ReEngageBracket(const TournamentModeData& data, const std::string& bracketId,
                                  BracketEntryCallback callback) {
    StartBracket(data, "", bracketId, "", std::move(callback));
}

void DataManager::GetABracket(BracketCallback callback, const std::string& bracketId) {
    ServerTournamentCalls* calls = m_serverManager ? m_serverManager->tournamentCalls() : nullptr;
    if (!calls) {
        if (callback) callback(std::nullopt);
        return;
    }
    calls->GetABracket(std::move(callback), bracketId);
}

void DataManager::OnFinishBracket(const std::optional<BracketData>& bracket, const std::optional<FullLocalizedError>&) {
    if (bracket) bracketData.Set(*bracket);
}

SeedData DataManager::GetSeedData() const {
    // tournamentId alone picks the source. A match still held from earlier is ignored while a
    // tournament id is set, and the play record is ignored while the id is empty.
    if (tournamentId.empty()) {
        if (const MatchBeginData* match = m_matchData.Get()) return {match->token, match->tokenDate};
        Log::Show("No match held: no seed data for the versus game", Log::LogType::ERROR);
        return {};
    }
    if (const auto* tournament = dynamic_cast<const TournamentModeData*>(playData.Get()))
        return {tournament->token, tournament->tokenDate};
    Log::Show("No tournament held for " + tournamentId + ": no seed data", Log::LogType::ERROR);
    return {};
}

FullLocalizedError DataManager::NoNetworkError() const {
    if (m_manager && m_manager->errorManager) return m_manager->errorManager->GetError(kNoNetworkError);
    return FullLocalizedError{{}, kNoNetworkError};
}

bool DataManager::IsBracketPlay(const PlayBaseModeData* data) {
    const auto* tournament = dynamic_cast<const TournamentModeData*>(data);
    return tournament && tournament->type == TournamentModeData::TOURNAMENT_TYPE_BRACKET;
}

std::string DataManager::GameId() const { return m_manager ? m_manager->Settings().GetValue().GameID : std::string(); }

// ---- the stored score

PlayerMatchScore* DataManager::StoredScore() {
    // Null before the local data manager exists, so callers check it. Edits made through the
    // pointer stay in memory until the block is saved.
    return localDataManager ? localDataManager->storage().GetStorageItemByID<PlayerMatchScore>(PLAYER_SCORE) : nullptr;
}

void DataManager::WriteStoredScore(engine::Files::Durability durability) {
    if (localDataManager) localDataManager->storage().SaveStorageItemByID(PLAYER_SCORE, durability);
}

std::string DataManager::SignedInPlayerId() {
    if (!m_serverManager || !m_serverManager->serverSessionData) return {};
    return GetPlayerData().playerId;
}

bool DataManager::HasScoreKey(const PlayerMatchScore& score) const {
    // Either kind of file needs a game id and a player id. "eu-west-1:7c1d-player" leaves
    // "7c1d-player" for a versus path, while the nine characters of "player-09" leave nothing, so
    // that score gets no versus key. A tournament score passes with any player id that is not
    // empty.
    if (GameId().empty() || score.PlayerId.empty()) return false;
    // A versus file's key holds the player id without its first characters.
    return !score.TournamentId.empty() || score.PlayerId.size() > kPlayerIdPrefix;
}

// Fills the block from the hub's present state, in memory only; a caller that needs it on disk
// writes it afterwards.
void DataManager::SaveScore(float score) {
    PlayerMatchScore* block = StoredScore();
    if (!block) {
        Log::Show("No storage block " + std::string(PLAYER_SCORE) + ": the score is not kept", Log::LogType::ERROR);
        return;
    }
    block->PlayerId = GetPlayerData().playerId;
    if (const MatchBeginData* match = m_matchData.Get()) block->MatchId = match->id;
    block->CurrentSeed = m_manager ? m_manager->CurrentSeed : 0;
    block->TournamentId = tournamentId;
    // playData may be gone after a restart, so the type kept here is what lets UploadScores choose
    // between a bracket finish and a turn end.
    const auto* tournament = dynamic_cast<const TournamentModeData*>(playData.Get());
    block->TournamentType = !tournamentId.empty() && tournament ? tournament->type : std::string();
    block->TurnId = turnId;
    block->AddScore(score);
}

void DataManager::SaveFinalScore(float score) {
    SaveScore(score);
    WriteStoredScore();
}

void DataManager::PushPartialScoreToServer(float score, std::function<void(bool)> callback) {
    // Saved and written before anything is sent, so a game cut short after this point leaves its
    // latest score for the next sign-in to upload.
    SaveScore(score);
    WriteStoredScore(engine::Files::Durability::Atomic);
    if (tournamentId.empty()) {
        ServerMatchCalls* calls = m_serverManager ? m_serverManager->matchCalls() : nullptr;
        if (!calls) {
            if (callback) callback(false);
            return;
        }
        calls->PushPartialScore(score, std::move(callback));
    } else if (IsBracketPlay(playData.Get())) {
        // In bracket play tournamentId holds the bracket's id and turnId the match's, which is why
        // the same two members serve both branches.
        BracketPartialPushScore(tournamentId, turnId, score, std::move(callback));
    } else {
        TournamentPushScore(tournamentId, turnId, score, std::move(callback));
    }
}

void DataManager::BracketPartialPushScore(const std::string& bracketId, const std::string& matchId, float score,
                                          std::function<void(bool)> callback) {
    ServerTournamentCalls* calls = m_serverManager ? m_serverManager->tournamentCalls() : nullptr;
    if (!calls) {
        if (callback) callback(false);
        return;
    }
    calls->BracketPartialScore(bracketId, matchId, score, std::move(callback));
}

void DataManager::TournamentPushScore(const std::string& id, const std::string& turn, float score,
                                      std::function<void(bool)> callback) {
    ServerTournamentCalls* calls = m_serverManager ? m_serverManager->tournamentCalls() : nullptr;
    if (!calls) {
        if (callback) callback(false);
        return;
    }
    calls->PushScore(id, turn, score, std::move(callback));
}

// Wraps a report's handler so the count of reports still out stays right. The count goes up here,
// not when the request leaves, so the returned function has to be handed to a call that answers;
// dropped unused, it would hold the count above zero and keep LocalGameEnds from resetting the
// block on a second end.
std::function<void(bool)> DataManager::ScoreReport(void (DataManager::*handler)(bool)) {
    ++m_scoreReportsInFlight;
    return [this, handler, alive = std::weak_ptr<bool>(m_alive)](bool success) {
        // The answer may arrive after the hub is gone. The weak flag is tried before any member is
        // touched, and a flag that still exists but reads false stops it as well.
        auto flag = alive.lock();
        if (!flag || !*flag) return;
        --m_scoreReportsInFlight;
        (this->*handler)(success);
    };
}

void DataManager::LocalGameEnds(float score) {
    if (tournamentId.empty()) {
        ServerMatchCalls* calls = m_serverManager ? m_serverManager->matchCalls() : nullptr;
        if (calls && !calls->matchIsOpen) {
            // Its end went already (or no match was opened): the call answers MatchEnd(none) at
            // once, and this end is final. A report of the block still out decides its fate.
            Log::Show("Game end without an open match: not reported again", Log::LogType::WARNING);
            // The block is reset here just when nothing else is going to settle it: no report out
            // and no retry waiting. With a retry waiting after an offline end of 30, a second end
            // of 31 leaves the stored 30 alone.
            calls->LocalGameEnds(score, [this, alive = std::weak_ptr<bool>(m_alive)](bool) {
                auto flag = alive.lock();
                if (flag && *flag && m_scoreReportsInFlight == 0 && !m_scoreRetry.waiting) ResetStoredData();
            });
            return;
        }
        SaveScore(score);
        if (!calls || !CheckOnline()) {
            // Writes the block and starts the retry wait, provided the score has a key. It comes
            // before MatchEnd, so a score with a key is saved before listeners run.
            OnFullScoreSent(false);
            // The result view waits on this end: it hears a failed one; the block stays for
            // UploadScores.
            EventsManager::MatchEnd(nullptr);
            return;
        }
        PlayerMatchScore* block = StoredScore();
        if (block) {
            block->AddScore(score);
            WriteStoredScore();
            // The file goes without a report of its own: on this path the end's answer below
            // decides whether the block is reset or retried.
            if (HasScoreKey(*block)) calls->SendFullScore(*block, nullptr);
            else Log::Show("Score file not sent: it has no key", Log::LogType::ERROR);
        }
        calls->LocalGameEnds(score, ScoreReport(&DataManager::OnFullScoreSent));
        return;
    }
    SaveScore(score);
    WriteStoredScore();
    if (IsBracketPlay(playData.Get())) FinishBracket(tournamentId, score);
    else TournamentTurnEnd(tournamentId, turnId, score);
}

void DataManager::TournamentEndFailed() {
    // Set before the event, so listeners that read the flag find the failure.
    errorEndingTournament = true;
    EventsManager::Trigger_TournamentTurnFinished();
}

ServerTournamentCalls* DataManager::BeginTournamentEnd() {
    ServerTournamentCalls* calls = m_serverManager ? m_serverManager->tournamentCalls() : nullptr;
    if (!calls || !CheckOnline()) {
        OnFullScoreSent(false);
        TournamentEndFailed();
        return nullptr;
    }
    if (PlayerMatchScore* block = StoredScore()) {
        // In contrast to a versus end, the file carries the report here: its answer resets the
        // block or starts the retry, and a failed end call does not touch the block.
        if (HasScoreKey(*block)) calls->SendFullScore(*block, ScoreReport(&DataManager::OnFullScoreSent));
        else Log::Show("Score file not sent: it has no key", Log::LogType::ERROR);
    }
    return calls;
}

void DataManager::FinishBracket(const std::string& bracketId, float score) {
    ServerTournamentCalls* calls = BeginTournamentEnd();
    if (!calls) return;
    calls->FinishBracket(
        bracketId, turnId, score,
        [this, alive = std::weak_ptr<bool>(m_alive)](const std::optional<BracketData>& bracket,
                                                     const std::optional<FullLocalizedError>& error) {
            auto flag = alive.lock();
            if (!flag || !*flag) return;
            OnFinishBracket(bracket, error);
            // A returned bracket is told by the call itself.
            if (!bracket) TournamentEndFailed();
        },
        true);
}

void DataManager::TournamentTurnEnd(const std::string& id, const std::string& turn, float score) {
    if (BeginTournamentEnd()) EndTurnLive(id, turn, score);
}

// The call tells the restorer of an accepted end and releases a refusal; a failed end is told
// here, so the restorer always hears once.
void DataManager::EndTurnLive(const std::string& id, const std::string& turn, float score) {
    // No null checks here: TournamentTurnEnd calls this after BeginTournamentEnd has found both
    // the manager and its calls.
    m_serverManager->tournamentCalls()->TurnEnd(id, turn, score, [this, alive = std::weak_ptr<bool>(m_alive)](bool ok) {
        auto flag = alive.lock();
        if (flag && *flag && !ok) TournamentEndFailed();
    });
}

void DataManager::OnFullScoreSent(bool success) {
    if (success) {
        ResetStoredData();
        return;
    }
    PlayerMatchScore* block = StoredScore();
    // An empty block has been settled by another report. When an upload's end is accepted first,
    // its reset empties Scores, and a file failure arriving later stops here instead of starting a
    // retry.
    if (!block || block->Scores.empty()) return;
    if (!HasScoreKey(*block)) {
        Log::Show("Stored score without a key: not sent again", Log::LogType::ERROR);
        return;
    }
    WriteStoredScore();
    ScheduleScoreRetry();
}

// Failure starts no retry from here; that is left to the file's report. The flag goes up either
// way, so OnUserLogged uploads no more while this hub lives.
void DataManager::OnEndScoreSent(bool success) {
    if (success) ResetStoredData();
    m_updatedScore = true;
}

void DataManager::OnUploadFinishBracket(const std::optional<BracketData>& bracket,
                                        const std::optional<FullLocalizedError>& error) {
    if (bracket && !error) ResetStoredData();
    m_updatedScore = true;
}

void DataManager::OnUserLogged() {
    // The flag holds back the sign-in alone: WaitToRetryScores calls UploadScores directly, so a
    // set flag does not stop a retry.
    if (!m_updatedScore) UploadScores();
}

void DataManager::UploadScores() {
    // A sign-in's upload takes the place of a waiting retry.
    CancelScoreRetry();
    PlayerMatchScore* block = StoredScore();
    if (!block) return;
    const std::string player = SignedInPlayerId();
    if (player.empty()) {
        // Kept for whoever signs in next: only then can it be told whose it is.
        Log::Show("Stored score kept: nobody is signed in");
        return;
    }
    // This also catches a block with no player id, since player is known not to be empty here.
    if (block->PlayerId != player) {
        ResetStoredData();
        m_updatedScore = true;
        return;
    }
    if (block->Scores.empty()) return;
    // Copied, and judged for age and key before any send, because a report may reset the block and
    // empty Scores.
    const PlayerScore last = block->Scores.back();
    const bool recent = AgeSeconds(last.T) < kRecentSeconds;
    const bool hasKey = HasScoreKey(*block);
    if (!hasKey) Log::Show("Score file not sent: it has no key", Log::LogType::ERROR);
    if (block->TournamentId.empty()) {
        ServerMatchCalls* calls = m_serverManager->matchCalls();
        // The file goes whatever the score's age. For an old one the block is reset straight
        // after, so a later failure of this file finds no scores left and starts no retry.
        if (hasKey) calls->SendFullScore(*block, ScoreReport(&DataManager::OnFullScoreSent));
        if (recent) {
            // Takes seed and match from the block, since after a restart the hub may hold no match
            // and another seed.
            calls->LocalGameEnds(last.S, block->CurrentSeed, block->MatchId, ScoreReport(&DataManager::OnEndScoreSent));
            return;
        }
    } else {
        ServerTournamentCalls* calls = m_serverManager->tournamentCalls();
        if (hasKey) calls->SendFullScore(*block, ScoreReport(&DataManager::OnFullScoreSent));
        if (recent) {
            if (block->TournamentType == TournamentModeData::TOURNAMENT_TYPE_BRACKET) {
                // Counted by hand, because a bracket's answer has two arguments and does not fit
                // the one-flag function ScoreReport returns. The decrement in the callback must
                // stay its pair.
                ++m_scoreReportsInFlight;
                calls->FinishBracket(
                    block->TournamentId, block->TurnId, last.S,
                    [this, alive = std::weak_ptr<bool>(m_alive)](const std::optional<BracketData>& bracket,
                                                                 const std::optional<FullLocalizedError>& error) {
                        auto flag = alive.lock();
                        if (!flag || !*flag) return;
                        --m_scoreReportsInFlight;
                        OnUploadFinishBracket(bracket, error);
                    },
                    false);
            } else {
                calls->SendTournamentTurnEnd(block->TournamentId, block->TurnId, last.S,
                                             ScoreReport(&DataManager::OnEndScoreSent));
            }
            return;
        }
    }
    // Too old to count: no late end report is taken.
    ResetStoredData();
}

void DataManager::ResetPlayerMatchData() { ResetStoredData(); }

void DataManager::ResetStoredData() {
    if (PlayerMatchScore* block = StoredScore()) {
        block->Reset();
        WriteStoredScore();
    }
    CancelScoreRetry();
    // Back to the shortest wait, so the next score's first failure is retried after one second.
    m_scoreRetry.delay = 1;
}

// ---- the retry of a failed report

void DataManager::ScheduleScoreRetry() {
    // One wait at a time: another failure during it neither starts a second routine nor doubles
    // the delay again.
    if (m_scoreRetry.waiting || !m_manager) return;
    // Read before the doubling, so this wait uses the old value: with 32 held, it waits 32 and
    // leaves min(64, 60) = 60 for the next.
    const double seconds = m_scoreRetry.delay;
    m_scoreRetry.delay = std::min(m_scoreRetry.delay * 2, kLongestRetrySeconds);
    m_scoreRetry.waiting = true;
    Log::Show("Stored score sent again in " + std::to_string(static_cast<int>(seconds)) + " s");
    m_scoreRetry.routine = m_manager->StartCoroutine(WaitToRetryScores(seconds, m_alive));
}

void DataManager::CancelScoreRetry() {
    if (!m_scoreRetry.waiting) return;
    m_scoreRetry.waiting = false;
    // The routine watches alive and not the waiting flag, so clearing the flag is not enough: left
    // running, it would still upload when its time came.
    if (m_manager && !m_scoreRetry.routine.isDone()) m_manager->StopCoroutine(m_scoreRetry.routine);
}

engine::Routine DataManager::WaitToRetryScores(double seconds, std::weak_ptr<bool> alive) {
    double waited = 0;
    while (waited < seconds) {
        co_await engine::NextFrame();
        auto flag = alive.lock();
        if (!flag || !*flag) co_return;
        // Time offline does not count: the wait goes on once the device is reachable again.
        if (engine::Application::internetReachability() != engine::NetworkReachability::NotReachable)
            waited += engine::Time::unscaledDeltaTime();
    }
    // Cleared before UploadScores, whose CancelScoreRetry would otherwise stop the very routine
    // that is running it. It also lets a new failure start the next wait.
    m_scoreRetry.waiting = false;
    // The chain of retries ends here instead of waiting again. The block stays stored, and the
    // delay goes back to one second for whatever upload comes next.
    if (SignedInPlayerId().empty()) {
        Log::Show("Stored score kept for the next sign-in: nobody is signed in");
        m_scoreRetry.delay = 1;
        co_return;
    }
    UploadScores();
}

}  // namespace Quinterra
