#pragma once
// The engine's global random generator: xorshift128, seeded from the system at start-up or
// by InitState, so a seed replays the same sequence on every machine. Main thread only.
#include <cstdint>

#include "platform/engine/math_types.h"

namespace engine {

class Random {
public:
    struct State {
        std::uint32_t s0, s1, s2, s3;
    };

    static void InitState(int seed);
    static State state();
    static void SetState(const State& state);

    // In [min, max); min when the range is empty. With min > max the result lies in (max, min].
    static int Range(int min, int max);
    // In [min, max], both ends included.
    static float Range(float min, float max);
    // In [0, 1], both ends included.
    static float value();
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
};

}  // namespace engine
