#pragma once
// The scene steps the platform's switches are made of, as routines: each starts its work, checks
// once per frame whether it is done, then runs `finished` when one is given.
#include <functional>
#include <string>

#include "platform/engine/routine.h"
#include "platform/engine/scene_manager.h"

namespace Quinterra {

engine::Routine LoadSceneRoutine(std::string sceneName, engine::LoadSceneMode mode, std::function<void()> finished);
engine::Routine UnloadSceneRoutine(std::string sceneName, std::function<void()> finished);
// Releases unused assets and waits for that; then forces a garbage collection and waits one
// frame.
engine::Routine CleanLoopRoutine(std::function<void()> finished);

}  // namespace Quinterra
