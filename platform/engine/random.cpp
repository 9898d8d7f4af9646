/*
 * Draws numbers from one process-wide state of four words, without a lock. Next advances that
 * state, and the ranges and shapes are built on it, so changing how many draws a method takes
 * changes what a seed replays after it.
 */
#include "platform/engine/random.h"

#include <cmath>
#include <random>

namespace engine {
namespace {

constexpr std::uint32_t kMantissaMask = 0x7FFFFF;

// Seed 0 is fine too: the second word becomes 1, so the state is not all zero.
Random::State Seeded(std::uint32_t seed) {
    // The same spreading of one word into four as Mersenne Twister's initialisation.
    Random::State s{};
    s.s0 = seed;
    s.s1 = s.s0 * 1812433253u + 1u;
    s.s2 = s.s1 * 1812433253u + 1u;
    s.s3 = s.s2 * 1812433253u + 1u;
    return s;
}

Random::State& Current() {
    static Random::State state = Seeded(std::random_device{}());
    return state;
}

std::uint32_t Next() {
    Random::State& s = Current();
    std::uint32_t t = s.s0 ^ (s.s0 << 11);
    s.s0 = s.s1;
    s.s1 = s.s2;
    s.s2 = s.s3;
    s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    return s.s3;
}

}  // namespace

void Random::InitState(int seed) { Current() = Seeded(static_cast<std::uint32_t>(seed)); }
Random::State Random::state() { return Current(); }
void Random::SetState(const State& state) {
    // An all-zero state would stay zero for ever.
    Current() = (state.s0 | state.s1 | state.s2 | state.s3) == 0 ? Seeded(0) : state;
}

int Random::Range(int min, int max) {
    // Returns without a draw, so the sequence does not move on.
    if (min == max) return min;
    if (min < max) {
        // Taken in 64 bits: INT_MIN to INT_MAX spans 4294967295, which overflows an int.
        std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
        return static_cast<int>(min + static_cast<std::int64_t>(Next() % span));
    }
    // Counts down from min: Range(10, 4) has span 6 and offsets 0 to 5, giving 10 down to 5.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(min) - max);
    return static_cast<int>(min - static_cast<std::int64_t>(Next() % span));
}

float Random::Range(float min, float max) {
    float t = value();
    float r = t * max + (1.0f - t) * min;  // exact at both ends
    // Rounding in between must not step outside the range.
    return std::fmin(std::fmax(r, std::fmin(min, max)), std::fmax(min, max));
}

// Both numbers fit a float exactly, so 23 set bits give exactly 1.
float Random::value() { return static_cast<float>(Next() & kMantissaMask) / static_cast<float>(kMantissaMask); }

Vector2 Random::insideUnitCircle() {
    float angle = Range(0.0f, 2.0f * math_detail::kPi);
    // The root spreads points evenly by area: half the radius holds a quarter of the disc, and
    // sqrt(0.25) is 0.5.
    float radius = std::sqrt(value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vector3 Random::onUnitSphere() {
    // Bands of equal height have equal area on a sphere, so an even z gives even coverage.
    float z = Range(-1.0f, 1.0f);
    float angle = Range(0.0f, 2.0f * math_detail::kPi);
    float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

// Volume grows with the cube of the radius, hence the cube root: an eighth of the points lie
// within half the radius.
Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

}  // namespace engine
