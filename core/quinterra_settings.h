#pragma once
// The settings record the launcher hands to the platform manager, and the enumerations it
// carries. The values are stored in the settings asset, so they never change.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/record.h"

namespace Quinterra {

// Selects the API and object-store hosts, the realtime URL and the configuration folder.
enum class ENVIRONMENT : std::int32_t { SAND_BOX = 0, PRODUCTION = 1, BETA = 2, DEVELOPMENT = 3 };

// Sent to the server when not Full.
enum class BUILD_TYPE : std::int32_t { Full = 0, NoPayments = 1 };

// The value's name as written in code ("SAND_BOX", "NoPayments"); "" for a value outside the
// enumeration.
std::string_view ToString(ENVIRONMENT environment);
std::string_view ToString(BUILD_TYPE buildType);
// The environment's name in lower case ("sand_box"): its settings group and configuration
// folder. "" outside the enumeration.
std::string LowerCaseName(ENVIRONMENT environment);

struct QuinterraSettings {
    static constexpr int ENVIRONMENT_COUNT = 4;

    ENVIRONMENT Environment = ENVIRONMENT::SAND_BOX;
    BUILD_TYPE BuildType = BUILD_TYPE::Full;
    // The game's id on the platform.
    std::string GameID;
};

ORVEL_RECORD(QuinterraSettings, Environment, BuildType, GameID)

}  // namespace Quinterra
