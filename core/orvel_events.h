#pragma once
// The hub between the platform and the game it hosts; in the global namespace, beside the card
// game. Handler types are those of Quinterra::EventsManager; rules as for EventsManager.
#include "core/events_manager.h"

class OrvelEvents {
public:
    OrvelEvents() = delete;

    using EventsManager = Quinterra::EventsManager;

    static inline Quinterra::HubEvent<EventsManager::GameStarted> OnStartGame;
    static inline Quinterra::HubEvent<EventsManager::MatchAdquired> OnMatchReady;
    static inline Quinterra::HubEvent<EventsManager::GamePlaying> OnGamePlaying;
    static inline Quinterra::HubEvent<EventsManager::OrvelMode> OnOrvelMode;
    static inline Quinterra::HubEvent<EventsManager::OrvelModeExit> OnOrvelExit;
    static inline Quinterra::HubEvent<EventsManager::ScreenOrientationMode> SetScreenOrientationMode;
    static inline Quinterra::HubEvent<EventsManager::BeginVideoRecording> OnBeginVideoRecording;
    static inline Quinterra::HubEvent<EventsManager::EndVideoRecording> OnEndVideoRecording;
    static inline Quinterra::HubEvent<EventsManager::VideoPauseRecording> OnVideoPauseRecording;
    static inline Quinterra::HubEvent<EventsManager::VideoResumeRecording> OnVideoResumeRecording;
    static inline Quinterra::HubEvent<EventsManager::GameTutorialReset> OnGameTutorialReset;
    static inline Quinterra::HubEvent<EventsManager::AudioMute> OnAudioMute;
    static inline Quinterra::HubEvent<EventsManager::AudioRestored> OnAudioRestored;
    static inline Quinterra::HubEvent<EventsManager::AudioSetVolumen> OnAudioSetVolumen;
    static inline Quinterra::HubEvent<EventsManager::GameQuickTutorialBegin> OnGameQuickTutorialBegin;
    static inline Quinterra::HubEvent<EventsManager::GameQuickTutorialEnd> OnGameQuickTutorialEnd;

    // A competition game starts: derives the match seed, hides the platform for the game
    // (which raises EventsManager::OnUnSubscribe), then raises OnStartGame. The scene switch
    // happens in later frames, so OnStartGame's handlers run first. Without a platform manager
    // it logs an error and does nothing.
    static void GameStart();
    static void MatchAdquired(bool _found) { OnMatchReady(_found); }
    static void GamePlaying() { OnGamePlaying(); }
    static void OrvelMode() { OnOrvelMode(); }
    static void OrvelExit() { OnOrvelExit(); }
    static void SetScreenOrientation(bool isLandscape) { SetScreenOrientationMode(isLandscape); }
    static void BeginRecordVideo() { OnBeginVideoRecording(); }
    static void EndRecordVideo() { OnEndVideoRecording(); }
    static void PauseVideoRecording() { OnVideoPauseRecording(); }
    static void ResumeVideoRecording() { OnVideoResumeRecording(); }
    static void GameTutorialReset() { OnGameTutorialReset(); }
    static void Trigger_AudioMute() { OnAudioMute(); }
    static void Trigger_AudioRestored() { OnAudioRestored(); }
    static void Trigger_AudioSetVolumen(float amount) { OnAudioSetVolumen(amount); }
    static void GameQuickTutorialBegin() { OnGameQuickTutorialBegin(); }
    static void GameQuickTutorialEnd() { OnGameQuickTutorialEnd(); }
};
