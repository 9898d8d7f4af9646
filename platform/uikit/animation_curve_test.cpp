#include "platform/uikit/animation_curve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace uikit {
namespace {

// The same segment as a cubic Bezier (control points a third of a tangent-scaled interval from
// each key), evaluated by repeated linear interpolation.
float Reference(const std::vector<Keyframe>& keys, float t) {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    std::size_t i = 0;
    while (keys[i + 1].time <= t) ++i;
    const Keyframe& a = keys[i];
    const Keyframe& b = keys[i + 1];
    float dt = b.time - a.time;
    float s = (t - a.time) / dt;
    float p[4] = {a.value, a.value + a.outTangent * dt / 3.0f, b.value - b.inTangent * dt / 3.0f, b.value};
    for (int n = 3; n > 0; --n)
        for (int k = 0; k < n; ++k) p[k] = p[k] + (p[k + 1] - p[k]) * s;
    return p[0];
}

TEST(AnimationCurveTest, MatchesReferenceEvaluation) {
    AnimationCurve fourKeys;
    // Added out of order: the curve keeps its keys sorted.
    fourKeys.AddKey(Keyframe(2.0f, -1.0f, 0.5f, -3.0f));
    fourKeys.AddKey(Keyframe(0.0f, 0.0f, 0.0f, 4.0f));
    fourKeys.AddKey(Keyframe(3.5f, 2.0f, 1.0f, 0.0f));
    fourKeys.AddKey(Keyframe(0.5f, 1.5f, -2.0f, 1.0f));
    ASSERT_EQ(fourKeys.length(), 4);

    struct Case {
        const char* name;
        AnimationCurve curve;
    };
    const Case cases[] = {
        {"linear", AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f)},
        {"ease-in-out", AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f)},
        {"four keys", fourKeys},
    };
    const float times[] = {-1.0f, 0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 1.0f, 1.3f, 1.5f, 2.0f, 2.2f, 2.9f, 3.0f, 3.4f, 3.5f, 5.0f};
    for (const Case& c : cases) {
        for (float t : times)
            EXPECT_NEAR(c.curve.Evaluate(t), Reference(c.curve.keys(), t), 1e-5f) << c.name << " at " << t;
    }

    // Spot values that pin the shape, not just the agreement.
    AnimationCurve linear = AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
    EXPECT_FLOAT_EQ(linear.Evaluate(2.0f), 15.0f);
    EXPECT_FLOAT_EQ(linear.Evaluate(2.5f), 17.5f);
    AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(fourKeys.Evaluate(0.5f), 1.5f);
    EXPECT_FLOAT_EQ(fourKeys.Evaluate(10.0f), 2.0f);
}

TEST(AnimationCurveTest, DegenerateCurves) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    EXPECT_EQ(AnimationCurve{Keyframe(1.0f, 7.0f, 5.0f, 5.0f)}.Evaluate(-3.0f), 7.0f);
    EXPECT_EQ(AnimationCurve{Keyframe(1.0f, 7.0f)}.Evaluate(9.0f), 7.0f);
    EXPECT_EQ(AnimationCurve::Linear(2.0f, 3.0f, 2.0f, 9.0f).length(), 1);

    // An infinite tangent holds the left value (a step).
    AnimationCurve step{Keyframe(0.0f, 1.0f, 0.0f, INFINITY), Keyframe(1.0f, 5.0f)};
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);

    AnimationCurve curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(curve.AddKey(1.0f, 3.0f), -1);
    EXPECT_EQ(curve.AddKey(0.5f, 3.0f), 1);
    EXPECT_EQ(curve.MoveKey(1, Keyframe(0.0f, 9.0f)), -1);  // time taken: the old key stays
    EXPECT_EQ(curve.length(), 3);
    EXPECT_EQ(curve[1].value, 3.0f);
    curve.RemoveKey(7);
    curve.RemoveKey(1);
    EXPECT_EQ(curve.length(), 2);
}

}  // namespace
}  // namespace uikit
