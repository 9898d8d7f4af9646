/*
 * Serves each draw in the process from one shared generator, so the order of calls decides which
 * value a caller gets. Reseeding swaps the generator for a new one, and both Range overloads and
 * Value then advance it.
 */
#include "core/orvel_random.h"

#include "core/log.h"
#include "core/mersenne_twister.h"
#include "core/orvel_manager.h"

namespace Quinterra {
namespace {

struct RandomState {
    std::uint32_t seed = OrvelRandom::DEFAULT_SEED;
    MersenneTwister mt{OrvelRandom::DEFAULT_SEED};
};

// Built on first use, so a draw made before any InitState still finds a generator with the default
// seed.
RandomState& State() {
    static RandomState state;
    return state;
}

}  // namespace

void OrvelRandom::InitState() {
    ORVELManager* manager = ORVELManager::Instance();
    if (!manager) {
        Log::Show("OrvelRandom: no platform manager, seeding with the default seed", Log::LogType::WARNING);
        InitState(DEFAULT_SEED);
        return;
    }
    InitState(manager->CurrentSeed);
}

// For example, -123456 becomes 4294843840.
void OrvelRandom::InitState(std::int32_t newSeed) { InitState(static_cast<std::uint32_t>(newSeed)); }

void OrvelRandom::InitState(std::uint32_t newSeed) {
    RandomState& state = State();
    state.seed = newSeed;
    state.mt = MersenneTwister(newSeed);
}

std::int32_t OrvelRandom::Range(std::int32_t min, std::int32_t max) { return State().mt.NextInt(min, max); }

float OrvelRandom::Range(float min, float max) {
    // Returns before the draw, so a rejected call does not shift the sequence for later callers.
    if (min > max) {
        Log::Show("In parameters are not the minimum/maximum value expected", Log::LogType::ERROR);
        return min;
    }
    // With -1.5 and 2.5, a draw of 0.25 gives 4 * 0.25 - 1.5 = -0.5. Equal bounds still use up a
    // draw.
    return (max - min) * State().mt.NextFloat() + min;
}

float OrvelRandom::Value() { return State().mt.NextFloat(); }

}  // namespace Quinterra
