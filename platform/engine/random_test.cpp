/*
 * Checks the bounds of the ranges, the exact ends of float draws and the replay of a sequence. The
 * generator is shared by the process and starts from a system seed, so each test sets a seed or
 * state first and its outcome repeats.
 */
#include "platform/engine/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace engine {
namespace {

TEST(RandomTest, IntRangeExcludesTheMaximum) {
    Random::InitState(42);
    struct Case {
        int min, max;
    };
    for (Case c : {Case{0, 3}, Case{-2, 2}, Case{5, 6}, Case{10, 4}}) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(c.min, c.max));
        std::set<int> expected;
        if (c.min < c.max)
            for (int v = c.min; v < c.max; ++v) expected.insert(v);
        else
            for (int v = c.max + 1; v <= c.min; ++v) expected.insert(v);  // reversed: (max, min]
        // Equality checks both ways: no value outside the range, and none inside it missing after
        // 2000 draws.
        EXPECT_EQ(seen, expected);
    }
    EXPECT_EQ(Random::Range(7, 7), 7);
    for (int i = 0; i < 100; ++i) {
        int v = Random::Range(INT_MIN, INT_MAX);  // the span overflows an int
        EXPECT_LT(v, INT_MAX);
    }
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
    // States whose next draw is the largest and the smallest the generator can give.
    Random::SetState({0, 1, 2, 0x7FFFF0});
    // The first word is 0, so the draw is 0x7FFFF0 ^ (0x7FFFF0 >> 19) = 0x7FFFF0 ^ 0xF = 0x7FFFFF,
    // all 23 bits that value() keeps.
    EXPECT_EQ(Random::Range(2.0f, 5.0f), 5.0f);
    // The draw is 0 because the first and last words are; the 1 keeps SetState from reseeding an
    // all-zero state.
    Random::SetState({0, 1, 0, 0});
    EXPECT_EQ(Random::Range(2.0f, 5.0f), 2.0f);
    Random::SetState({0, 1, 2, 0x7FFFF0});
    EXPECT_EQ(Random::value(), 1.0f);

    Random::InitState(7);
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
    for (int i = 0; i < 5000; ++i) {
        float v = Random::Range(-1.5f, 2.5f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 2.5f);
        float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
}

TEST(RandomTest, SeedReplaysTheSequence) {
    auto draw = [] {
        std::vector<float> out;
        // Alternates float and int draws, so the replay covers both kinds on the one sequence.
        for (int i = 0; i < 20; ++i) out.push_back(i % 2 ? Random::value() : static_cast<float>(Random::Range(0, 1000)));
        return out;
    };
    Random::InitState(1234);
    std::vector<float> first = draw();
    Random::InitState(1234);
    EXPECT_EQ(draw(), first);
    Random::InitState(1235);
    EXPECT_NE(draw(), first);

    Random::InitState(99);
    // A copy, so the draws that follow do not change it.
    Random::State saved = Random::state();
    std::vector<float> a = draw();
    Random::SetState(saved);
    EXPECT_EQ(draw(), a);
}

}  // namespace
}  // namespace engine
