/*
 * Compares the shared random source with a separate MersenneTwister given the same seed, which
 * checks the number of draws taken as well as their values. The source outlives a single test, so
 * each test reseeds it before drawing and does not depend on the order they run in.
 */
#include "core/orvel_random.h"

#include <gtest/gtest.h>

#include "core/mersenne_twister.h"
#include "core/orvel_manager.h"
#include "app/testing/manager_fixture.h"
#include "platform/engine/debug.h"

namespace Quinterra {
namespace {

TEST(OrvelRandomTest, RangeCases) {
    OrvelRandom::InitState(12345U);
    // The upper bound is excluded, so 5 is the only value that the range from 5 to 6 can give.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(OrvelRandom::Range(5, 6), 5);
    EXPECT_EQ(OrvelRandom::Range(3.0f, 3.0f), 3.0f);
    for (int i = 0; i < 100; ++i) {
        const float value = OrvelRandom::Range(-1.5f, 2.5f);
        ASSERT_GE(value, -1.5f);
        ASSERT_LE(value, 2.5f);
        const float unit = OrvelRandom::Value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
    }

    engine::LogCapture capture;
    OrvelRandom::InitState(777U);
    EXPECT_EQ(OrvelRandom::Range(2.0f, 1.0f), 2.0f);  // no draw taken
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].type, engine::LogType::Error);
    EXPECT_EQ(capture.Lines()[0].text, "In parameters are not the minimum/maximum value expected");
    // This generator has made no draw yet. Had the rejected Range taken one, the two would be a
    // step apart and the next line would compare different draws.
    MersenneTwister expected(777U);
    EXPECT_EQ(OrvelRandom::Range(0, 1000), expected.NextInt(0, 1000));
}

TEST(OrvelRandomTest, EqualBoundsGiveMinAndTakeOneDraw) {
    OrvelRandom::InitState(2024U);
    MersenneTwister expected(2024U);
    EXPECT_EQ(OrvelRandom::Range(5, 5), 5);
    // Matches the draw that Range(5, 5) used up although its result was already certain; without
    // it this generator would lag one step behind.
    expected.NextUInt();
    EXPECT_EQ(OrvelRandom::Range(0, 52), expected.NextInt(0, 52));
}

TEST(OrvelRandomTest, ReseedingRestartsTheSequence) {
    OrvelRandom::InitState(-1);
    // The range holds 1073741824 values, so two different sequences would hardly agree by chance.
    const int first = OrvelRandom::Range(0, 1 << 30);
    OrvelRandom::InitState(0xffffffffU);  // the same 32-bit pattern
    EXPECT_EQ(OrvelRandom::Range(0, 1 << 30), first);
    MersenneTwister expected(0xffffffffU);
    EXPECT_EQ(first, expected.NextInt(0, 1 << 30));
}

TEST(OrvelRandomTest, InitStateWithoutArgumentsUsesTheManagerSeed) {
    {
        engine::Runtime runtime;
        orvel::testing::ScopedManager manager;
        // A negative seed also takes the path through the signed overload, and the expected
        // generator gets the same bit pattern by the cast below.
        manager->CurrentSeed = -123456;
        OrvelRandom::InitState();
        MersenneTwister expected(static_cast<std::uint32_t>(-123456));
        EXPECT_EQ(OrvelRandom::Range(0, 100000), expected.NextInt(0, 100000));
    }
    // The manager went with the block above, so the next InitState finds none.
    engine::LogCapture capture;
    OrvelRandom::InitState();  // no manager: the default seed, logged
    MersenneTwister expected(OrvelRandom::DEFAULT_SEED);
    EXPECT_EQ(OrvelRandom::Range(0, 100000), expected.NextInt(0, 100000));
    EXPECT_TRUE(capture.Contains("no platform manager"));
}

}  // namespace
}  // namespace Quinterra
