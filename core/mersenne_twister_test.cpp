#include "core/mersenne_twister.h"

#include <cstdint>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "core/testing/reference_mt.h"

namespace Quinterra {
namespace {

using testing_support::ReferenceMT;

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
        for (int i = 0; i < 3000; ++i) ASSERT_EQ(reference.Next(), standard()) << "seed " << seed << " draw " << i;
    }
}

TEST(MersenneTwisterTest, AgreesWithTheReferenceAt1000And500) {
    for (std::uint32_t seed : kSeeds) {
        ReferenceMT<1000, 500> reference(seed);
        MersenneTwister mt(seed);
        for (int i = 0; i < 3000; ++i) ASSERT_EQ(mt.NextUInt(), reference.Next()) << "seed " << seed << " draw " << i;
    }
}

TEST(MersenneTwisterTest, DerivedValuesFollowTheDraws) {
    const struct {
        std::int32_t min, max;
    } ranges[] = {
        {0, 7}, {3, 7}, {-10, 10}, {5, 6}, {0, 52},
        {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()},
        {10, 3},  // an inverted range still computes in 64 bits, as the formula says
    };
    for (const auto& r : ranges) {
        ReferenceMT<1000, 500> reference(42U);
        MersenneTwister mt(42U);
        for (int i = 0; i < 1200; ++i) {
            const std::int64_t draw = reference.Next();
            const auto expected = static_cast<std::int32_t>(r.min + draw % (static_cast<std::int64_t>(r.max) - r.min));
            ASSERT_EQ(mt.NextInt(r.min, r.max), expected) << r.min << ".." << r.max << " draw " << i;
        }
    }
    ReferenceMT<1000, 500> reference(7U);
    MersenneTwister mt(7U);
    for (int i = 0; i < 1200; ++i) {
        const std::uint32_t draw = reference.Next();
        switch (i % 4) {
            case 0: ASSERT_EQ(mt.NextInt(), static_cast<std::int32_t>(draw)); break;
            case 1: ASSERT_EQ(mt.NextInt(100), static_cast<std::int32_t>(draw % 100)); break;
            case 2: ASSERT_EQ(mt.NextFloat(), static_cast<float>(draw & 0xffffU) / 65535.0f); break;
            default: ASSERT_EQ(mt.NextUInt(), draw); break;
        }
    }
}

TEST(MersenneTwisterTest, ZeroRangeGivesMinAndTakesOneDraw) {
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
