/*
 * Holds two groups of static events, one for matches and challenges and one for tournaments, with
 * the functions that raise them. The functions with inline bodies only forward to their event,
 * while those defined in the .cpp also write the manager's flag, so raising one of their events
 * directly would skip that write. Match and tournament data pass by pointer or reference, and
 * their structs are only declared here.
 */
#pragma once
// Match, challenge and tournament events of the hub (EventsManager derives from this).
// StartMatching, StartChallenge and Trigger_TournamentTurnBegin set ORVELManager::isOrvelGame,
// MatchEnd and Trigger_TournamentTurnFinished clear it, before the first handler runs (nothing
// is set while no manager exists).
#include <string>

#include "core/hub_event.h"

namespace Quinterra {

struct MatchEndData;
struct TournamentEndData;
struct TournamentModeData;
struct TournamentScoreData;

struct MatchEvents {
    using MatchStart = engine::Delegate<void(const std::string& betId)>;
    // matchEndData is null when the end-of-match report failed.
    using MatchEnds = engine::Delegate<void(const MatchEndData* matchEndData)>;
    using ChallengeStart = engine::Delegate<void(const std::string& betId)>;
    using ChallengeResponseSent = engine::Delegate<void(bool accepted)>;
    using VideoSent = engine::Delegate<void()>;

    static inline HubEvent<MatchStart> OnStartMatching;
    // Handlers must check the pointer before reading it. It gives them no ownership, so a handler
    // that needs the data later should copy it during the call.
    static inline HubEvent<MatchEnds> OnMatchFinished;
    static inline HubEvent<ChallengeStart> OnStartChallenge;
    static inline HubEvent<ChallengeResponseSent> OnChallengeResponseSent;
    static inline HubEvent<VideoSent> OnVideoSent;

    static void StartMatching(const std::string& betId);
    // The default argument stands for failure: MatchEnd() hands null to the handlers, while
    // MatchEnd(&data) hands them the result.
    static void MatchEnd(const MatchEndData* matchEndData = nullptr);
    static void StartChallenge(const std::string& betId);
    static void Trigger_ChallengeResponseSent(bool accepted) { OnChallengeResponseSent(accepted); }
    static void VideoSentToServer() { OnVideoSent(); }
};

struct TournamentEvents {
    using TournamentLoaded = engine::Delegate<void(const TournamentModeData& tData)>;
    using TournamentRegistered = engine::Delegate<void(const TournamentEndData& turn)>;
    using TournamentScore = engine::Delegate<void(const TournamentScoreData& scoreData)>;
    using TournamentTurnBegin = engine::Delegate<void()>;
    using TournamentTurnFinished = engine::Delegate<void()>;

    static inline HubEvent<TournamentLoaded> OnTournamentLoaded;
    static inline HubEvent<TournamentRegistered> OnTournamentRegistered;
    static inline HubEvent<TournamentScore> OnTournamentScore;
    static inline HubEvent<TournamentTurnBegin> OnTournamentTurnBegin;
    // Carries no score: score data travels through OnTournamentScore, and raising one of the two
    // does not raise the other.
    static inline HubEvent<TournamentTurnFinished> OnTournamentTurnFinished;

    static void Trigger_TournamentLoaded(const TournamentModeData& tData) { OnTournamentLoaded(tData); }
    static void Trigger_TournamentRegistered(const TournamentEndData& turn) { OnTournamentRegistered(turn); }
    static void Trigger_TournamentScore(const TournamentScoreData& scoreData) { OnTournamentScore(scoreData); }
    static void Trigger_TournamentTurnBegin();
    static void Trigger_TournamentTurnFinished();
};

}  // namespace Quinterra
