#pragma once
// The process-wide random source the card game deals from. Every player of a match reseeds it with
// the match seed before the deal, so all of them draw the same sequence.
#include <cstdint>

namespace Quinterra {

class OrvelRandom {
public:
    // The seed in use until the first reseeding (the published generator's default).
    static constexpr std::uint32_t DEFAULT_SEED = 5489U;

    // Reseeds from the platform manager's CurrentSeed; the default seed when there is no manager.
    static void InitState();
    // A signed seed is taken as its unsigned 32-bit pattern.
    static void InitState(std::int32_t newSeed);
    static void InitState(std::uint32_t newSeed);

    // Integer in [min, max); min equal to max gives min.
    static std::int32_t Range(std::int32_t min, std::int32_t max);
    // Float in [min, max]; min above max logs an error and gives min.
    static float Range(float min, float max);
    // Float in [0, 1].
    static float Value();
};

}  // namespace Quinterra
