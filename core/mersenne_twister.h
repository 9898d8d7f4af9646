#pragma once
// The generator behind OrvelRandom: MT19937 with a 1000-word state and a middle offset of 500.
// Every copy of the app must draw the same numbers from the same seed, so nothing here may change.
#include <array>
#include <cstdint>

namespace Quinterra {

class MersenneTwister {
public:
    static constexpr int n = 1000;
    static constexpr int m = 500;

    explicit MersenneTwister(std::uint32_t seed);

    std::uint32_t NextUInt();
    std::int32_t NextInt();
    // Draw modulo max; a zero max gives 0 (one draw is still taken).
    std::int32_t NextInt(std::int32_t max);
    // min plus the draw modulo (max - min), in 64 bits; max equal to min gives min (one draw taken).
    std::int32_t NextInt(std::int32_t min, std::int32_t max);
    // The low 16 bits of a draw over 65535: 0 and 1 both occur.
    float NextFloat();

private:
    void Twist();

    int m_index;
    std::array<std::uint32_t, n> m_mt;
};

}  // namespace Quinterra
