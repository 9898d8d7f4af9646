/*
 * Declares the callable signatures for the bridge and nothing else: no event is stored or raised
 * here, so the header needs the delegate template but not the hub event.
 */
#pragma once
// Handler types of the platform-game bridge (OrvelEvents); EventsManager derives from this.
#include "platform/engine/event.h"

namespace Quinterra {

// Aliases with the same signature are one type to the compiler: MatchAdquired and
// ScreenOrientationMode both take a bool, so swapping them still compiles and overloads can't tell
// them apart.
struct GameBridgeTypes {
    using GameStarted = engine::Delegate<void()>;
    using MatchAdquired = engine::Delegate<void(bool _found)>;
    using GamePlaying = engine::Delegate<void()>;
    using OrvelMode = engine::Delegate<void()>;
    using OrvelModeExit = engine::Delegate<void()>;
    using ScreenOrientationMode = engine::Delegate<void(bool isLandscape)>;
    using BeginVideoRecording = engine::Delegate<void()>;
    using EndVideoRecording = engine::Delegate<void()>;
    using VideoPauseRecording = engine::Delegate<void()>;
    using VideoResumeRecording = engine::Delegate<void()>;
    using GameTutorialReset = engine::Delegate<void()>;
    using AudioMute = engine::Delegate<void()>;
    using AudioRestored = engine::Delegate<void()>;
    using AudioSetVolumen = engine::Delegate<void(float amount)>;
    using GameQuickTutorialBegin = engine::Delegate<void()>;
    using GameQuickTutorialEnd = engine::Delegate<void()>;
};

}  // namespace Quinterra
