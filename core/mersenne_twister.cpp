/*
 * Produces 32-bit draws from a block of state words: the constructor fills the block from the
 * seed, NextUInt hands out one tempered word at a time, and Twist renews the block once it is used
 * up. The integer and float forms take their draws from NextUInt too, so the order of calls
 * decides every later result.
 */
#include "core/mersenne_twister.h"

namespace Quinterra {
namespace {
constexpr std::uint32_t kMatrixA = 0x9908b0dfU;
constexpr std::uint32_t kUpperMask = 0x80000000U;
constexpr std::uint32_t kLowerMask = 0x7fffffffU;
}  // namespace

// Starting at n makes the first draw twist the seeded words before one is handed out.
MersenneTwister::MersenneTwister(std::uint32_t seed) : m_index(n) {
    m_mt[0] = seed;
    for (int i = 1; i < n; ++i) {
        m_mt[i] = 1812433253U * (m_mt[i - 1] ^ (m_mt[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
    }
}

void MersenneTwister::Twist() {
    // Works in place and upwards: from i = 500 on, (i + m) % n reads words already renewed in this
    // pass.
    for (int i = 0; i < n; ++i) {
        const std::uint32_t y = (m_mt[i] & kUpperMask) | (m_mt[(i + 1) % n] & kLowerMask);
        m_mt[i] = m_mt[(i + m) % n] ^ (y >> 1) ^ ((y & 1U) ? kMatrixA : 0U);
    }
}

std::uint32_t MersenneTwister::NextUInt() {
    if (m_index >= n) {
        Twist();
        m_index = 0;
    }
    std::uint32_t y = m_mt[m_index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680U;
    y ^= (y << 15) & 0xefc60000U;
    y ^= y >> 18;
    return y;
}

std::int32_t MersenneTwister::NextInt() { return static_cast<std::int32_t>(NextUInt()); }

std::int32_t MersenneTwister::NextInt(std::int32_t max) { return NextInt(0, max); }

std::int32_t MersenneTwister::NextInt(std::int32_t min, std::int32_t max) {
    const std::int64_t draw = NextUInt();
    const std::int64_t range = static_cast<std::int64_t>(max) - min;
    if (range == 0) return min;
    return static_cast<std::int32_t>(min + draw % range);
}

float MersenneTwister::NextFloat() { return static_cast<float>(NextUInt() & 0xffffU) / 65535.0f; }

}  // namespace Quinterra
