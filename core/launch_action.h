#pragma once
// What the scene launcher carries out when the scene "Launcher" is loaded next. The values are
// stored in the settings asset, so they never change.
#include <cstdint>

namespace Quinterra {

enum class LaunchAction : std::int32_t {
    None = 0,
    ExitOrvel = 1,
    EnterOrvel = 2,
    EnterGame = 3,
    ExitGame = 4,
    OpenQT = 5,
    CloseQT = 6,
};

}  // namespace Quinterra
