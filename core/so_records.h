#pragma once
// Small records held by the app's asset variables.
#include <cstdint>
#include <string>

#include "platform/engine/record.h"

namespace Quinterra {

// A scene-object template, named as it is registered.
using SceneObjectTemplate = std::string;

// A template chosen by a key (the onboarding variants).
struct KeySceneObject {
    std::string Key;
    SceneObjectTemplate Template;
};
ORVEL_RECORD(KeySceneObject, Key, Template)

// One row of the level table: the level and the matches won to reach it.
struct Level {
    std::int32_t LevelId = 0;
    std::int32_t MatchesWin = 0;
};
ORVEL_RECORD(Level, LevelId, MatchesWin)

}  // namespace Quinterra
