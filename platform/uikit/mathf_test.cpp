/*
 * Checks the Mathf helpers against hand-worked values and, for SmoothDamp, against behaviour over
 * time. The first three tests are stateless: each expectation is a single call with a known
 * answer, chosen around wrap points, swapped or equal ends, ties and infinity. The last test runs
 * a simulation in which value and velocity pass from one frame to the next, so its checks depend
 * on the whole sequence of calls.
 */
#include "platform/uikit/mathf.h"

#include <gtest/gtest.h>

namespace uikit {
namespace {

TEST(MathfTest, RepeatAndPingPongTable) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // PingPong climbs to length and comes back, so it repeats every 2 * length. For t = -4 and
    // length 3, Repeat adds 6 to give 2; PingPong also lands on 2 in its period of 6, still on the
    // way up. For t = -1 that position is 5, on the way down, giving 6 - 5 = 1.
    const Case cases[] = {
        {0.0f, 3.0f, 0.0f, 0.0f},   {1.0f, 3.0f, 1.0f, 1.0f},   {3.0f, 3.0f, 0.0f, 3.0f},
        {4.0f, 3.0f, 1.0f, 2.0f},   {5.5f, 3.0f, 2.5f, 0.5f},   {6.0f, 3.0f, 0.0f, 0.0f},
        {7.5f, 3.0f, 1.5f, 1.5f},   {-1.0f, 3.0f, 2.0f, 1.0f},  {-4.0f, 3.0f, 2.0f, 2.0f},
        {0.75f, 0.5f, 0.25f, 0.25f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f) << c.t;
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t;
    }
}

TEST(MathfTest, InterpolationTable) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(10.0f, 20.0f, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10.0f, 20.0f, 1.5f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 1.5f), 25.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 12.5f), 0.25f);
    // Swapped ends still measure from the first argument: (12.5 - 20) / (10 - 20) = 0.75.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(20.0f, 10.0f, 12.5f), 0.75f);
    // Equal ends leave no range to divide by, and the expected answer is 0.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 7.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // The cubic t * t * (3 - 2t) at 0.25 is 0.0625 * 2.5 = 0.15625, scaled by the range of 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    // The short way round goes up through 360, and the result is not wrapped back to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
}

TEST(MathfTest, RoundingAndComparison) {
    // Ties go to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(0.1f), 1);
    // Infinity has no int value, so the conversion must saturate.
    EXPECT_EQ(Mathf::RoundToInt(Mathf::Infinity), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Max({1.0f, 7.0f, -2.0f}), 7.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    // Near zero the tolerance has to be smaller than 1e-30.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
    struct Case {
        float from, to, smoothTime, maxSpeed;
    };
    const Case cases[] = {{0.0f, 10.0f, 0.3f, Mathf::Infinity},
                          {10.0f, -5.0f, 0.1f, Mathf::Infinity},
                          {0.0f, 100.0f, 0.5f, 20.0f}};
    for (const Case& c : cases) {
        float value = c.from;
        // SmoothDamp updates this through its argument, so it must live across frames and restart
        // at rest for each case.
        float velocity = 0.0f;
        float previousDistance = std::fabs(c.to - c.from);
        float maxStep = 0.0f;
        for (int frame = 0; frame < 600; ++frame) {
            float next = Mathf::SmoothDamp(value, c.to, velocity, c.smoothTime, c.maxSpeed, 1.0f / 60.0f);
            float distance = std::fabs(c.to - next);
            // The small slack absorbs float rounding once the value has almost arrived.
            ASSERT_LE(distance, previousDistance + 1e-4f) << "moved away at frame " << frame;
            ASSERT_EQ(c.to > c.from ? next <= c.to : next >= c.to, true) << "overshot at frame " << frame;
            maxStep = std::max(maxStep, std::fabs(next - value));
            previousDistance = distance;
            value = next;
        }
        EXPECT_NEAR(value, c.to, 1e-3f);
        EXPECT_NEAR(velocity, 0.0f, 1e-2f);
        if (std::isfinite(c.maxSpeed)) {
            // At 20 units a second a 1/60 s frame may move 0.333, or 0.35 with the 5% allowance.
            EXPECT_LE(maxStep, c.maxSpeed / 60.0f * 1.05f);
        }
    }

    // Close to the target after about smoothTime-scaled time, as a critically damped spring is.
    float value = 0.0f, velocity = 0.0f;
    // Sixty frames make one second, four times the smoothTime of 0.25.
    for (int frame = 0; frame < 60; ++frame) value = Mathf::SmoothDamp(value, 1.0f, velocity, 0.25f, Mathf::Infinity, 1.0f / 60.0f);
    EXPECT_GT(value, 0.95f);
    EXPECT_LT(value, 1.0f);
}

}  // namespace
}  // namespace uikit
