/*
 * Checks the generator in two stages: the reference template is matched against std::mt19937 at
 * 624 and 397, then the same template at 1000 and 500 becomes the yardstick for MersenneTwister.
 * The remaining tests pin the range and float forms and the number of draws they use up.
 */
#include "core/mersenne_twister.h"

#include <cstdint>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "core/testing/reference_mt.h"

namespace Quinterra {
namespace {

using orvel::testing::ReferenceMT;

const std::uint32_t kSeeds[] = {0U, 1U, 5489U, 19650218U, 0x7fffffffU, 0xffffffffU};

TEST(MersenneTwisterTest, ReferenceAt624And397IsThePublishedGenerator) {
    ReferenceMT<624, 397> published(5489U);
    EXPECT_EQ(published.Next(), 3499211612U);
    EXPECT_EQ(published.Next(), 581869302U);
    EXPECT_EQ(published.Next(), 3890346734U);
    EXPECT_EQ(published.Next(), 3586334585U);
    EXPECT_EQ(published.Next(), 545404204U);
    for (std::uint32_t seed : kSeeds) {
        ReferenceMT<624, 397> reference(seed);
        std::mt19937 standard(seed);
        // With 624 words a block, 3000 draws need five twists, so the step from block to block is
        // compared too.
        for (int i = 0; i < 3000; ++i) ASSERT_EQ(reference.Next(), standard()) << "seed " << seed << " draw " << i;
    }
}

TEST(MersenneTwisterTest, AgreesWithTheReferenceAt1000And500) {
    for (std::uint32_t seed : kSeeds) {
        ReferenceMT<1000, 500> reference(seed);
        MersenneTwister mt(seed);
        // Draws 0, 1000 and 2000 each start a new block, which tests the index reset as well as
        // the first twist.
        for (int i = 0; i < 3000; ++i) ASSERT_EQ(mt.NextUInt(), reference.Next()) << "seed " << seed << " draw " << i;
    }
}

// Answers worked out by hand from this generator's first draws for seed 5489 (155710363,
// 1099826150, 772271165, 3299115975, 2770803179, 2546319960, 1369120890, 3110177213), so a
// slip in the sign or the width of the range arithmetic shows.
TEST(MersenneTwisterTest, DerivedValuesHaveKnownAnswers) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const struct {
        std::int32_t min, max, expected;
    } ranges[] = {
        {3, 7, 6},                  // 3 + 155710363 % 4
        {10, 3, 13},                // inverted: 10 + 1099826150 % -7, and the remainder keeps the draw's sign
        {-10, 10, -5},              // -10 + 772271165 % 20
        {kMin, kMax, 1151632327},   // kMin + 3299115975 % (2^32 - 1)
        {kMax, kMin, 623319530},    // kMax + 2770803179, truncated to 32 bits
    };
    // One generator serves the whole test, so the expectations depend on their order: each uses
    // the next draw of the list above.
    MersenneTwister mt(5489U);
    for (const auto& r : ranges) EXPECT_EQ(mt.NextInt(r.min, r.max), r.expected) << r.min << ".." << r.max;
    EXPECT_EQ(mt.NextInt(100), 60);              // 2546319960 % 100
    EXPECT_EQ(mt.NextFloat(), 8314.0f / 65535.0f);  // low 16 bits of 1369120890
    EXPECT_EQ(mt.NextInt(), -1184790083);        // 3110177213 - 2^32
}

TEST(MersenneTwisterTest, ZeroRangeGivesMinAndTakesOneDraw) {
    // Both generators share a seed. Three zero-range calls on one are matched by three discarded
    // draws on the other, so the fourth draws agree only if each call took exactly one.
    MersenneTwister mt(99U);
    MersenneTwister expected(99U);
    EXPECT_EQ(mt.NextInt(5, 5), 5);
    EXPECT_EQ(mt.NextInt(0), 0);
    EXPECT_EQ(mt.NextInt(-3, -3), -3);
    expected.NextUInt();
    expected.NextUInt();
    expected.NextUInt();
    EXPECT_EQ(mt.NextUInt(), expected.NextUInt());
}

}  // namespace
}  // namespace Quinterra
