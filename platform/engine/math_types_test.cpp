/*
 * Checks the maths types against hand-worked values: rotation directions and order, Euler round
 * trips, interpolation, vector helpers, rectangle edges and matrix composition. Rotated and
 * transformed vectors go through ExpectNear with an explicit tolerance, while EXPECT_EQ on vectors
 * uses their own approximate ==.
 */
#include "platform/engine/math_types.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Compares by component, so a failure shows which axis is off. The default tolerance of 1e-4
// leaves room for rounding in sine and cosine.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(MathTypesTest, EulerRotatesInLeftHandedAxes) {
    struct Case {
        Vector3 euler, input, expected;
    };
    // Cases with one angle pin down each axis's direction of turn; those with two fail if the
    // order of axes changes.
    const Case cases[] = {
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{0, 180, 0}, Vector3::right(), Vector3::left()},
        // z is applied first, then x, then y.
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},
        {{0, 90, 90}, Vector3::right(), Vector3::up()},
        {{90, 0, 90}, Vector3::right(), Vector3::forward()},
    };
    for (const Case& c : cases) {
        // The helper would report its own line, so the trace names the angles of the failing case.
        SCOPED_TRACE(c.euler.ToString());
        ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
    }
}

TEST(MathTypesTest, EulerAnglesRoundTrip) {
    // 359 tests wrapping near a full turn, and x = 90 takes the branch of eulerAngles() where z is
    // forced to 0.
    const Vector3 angles[] = {{0, 0, 0}, {10, 20, 30}, {350, 45, 270}, {80, 200, 5}, {0, 0, 359}, {90, 30, 0}};
    for (const Vector3& e : angles) {
        SCOPED_TRACE(e.ToString());
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        // Same rotation, and the same angles away from the poles.
        EXPECT_TRUE(Quaternion::Euler(back) == Quaternion::Euler(e) ||
                    Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(e)) < 0.01f);
        if (e.x < 89.0f) ExpectNear(back, e, 0.01f);
    }
}

TEST(MathTypesTest, QuaternionComposeInverseAndInterpolate) {
    Quaternion a = Quaternion::Euler(0, 90, 0);
    Quaternion b = Quaternion::AngleAxis(90, Vector3::up());
    EXPECT_TRUE(a == b);
    // Two quarter turns make a half turn: the dot product with identity is about 0, and acos(0)
    // doubled is 180 degrees.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), a * a), 180.0f, 1e-3f);
    ExpectNear(Quaternion::Inverse(a) * (a * Vector3(1, 2, 3)), Vector3(1, 2, 3));
    // Halfway through a 90 degree turn is 45 degrees.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Slerp(Quaternion::identity(), a, 0.5f)),
                45.0f, 1e-3f);
    ExpectNear(Quaternion::LookRotation(Vector3::right()) * Vector3::forward(), Vector3::right());
    // Forward is parallel to the default upwards here, so this covers the replacement right
    // vector.
    ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
}

TEST(MathTypesTest, VectorHelpers) {
    EXPECT_FLOAT_EQ(Vector3(3, 4, 0).magnitude(), 5.0f);
    // A zero vector must normalise to zero rather than NaN.
    EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
    // The same t = 2 shows the difference between the clamped and unclamped versions.
    EXPECT_EQ(Vector2::Lerp({0, 0}, {10, 20}, 2.0f), Vector2(10, 20));
    EXPECT_EQ(Vector2::LerpUnclamped({0, 0}, {10, 20}, 2.0f), Vector2(20, 40));
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), Vector3(3, 0, 0));
    // Fixes the handedness of the cross product.
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_NEAR(Vector2::Angle({1, 0}, {0, 5}), 90.0f, 1e-4f);
    // Approximate equality and the implicit 2-D/3-D conversions.
    EXPECT_EQ(Vector3(1, 1, 1), Vector3(1.000001f, 1, 1));
    // A gap of 0.001 is well outside the 1e-5 tolerance.
    EXPECT_NE(Vector3(1, 1, 1), Vector3(1.001f, 1, 1));
    Vector2 flat = Vector3(1, 2, 3);
    Vector3 lifted = Vector2(4, 5);
    EXPECT_EQ(flat, Vector2(1, 2));
    EXPECT_EQ(lifted, Vector3(4, 5, 0));
    EXPECT_EQ(Vector3(1.5f, 2, -3).ToString(), "(1.50, 2.00, -3.00)");
}

TEST(MathTypesTest, RectEdgesAndContains) {
    Rect r(10, 20, 100, 50);
    EXPECT_EQ(r.center(), Vector2(60, 45));
    EXPECT_FLOAT_EQ(r.xMax(), 110);
    EXPECT_TRUE(r.Contains({10, 20}));    // min edges inside
    EXPECT_FALSE(r.Contains({110, 45}));  // max edges outside
    EXPECT_FALSE(r.Contains({60, 70}));
    // The rectangle ends at (110, 70), so this one shares a one-unit corner, while the next starts
    // on the edge and merely touches.
    EXPECT_TRUE(r.Overlaps(Rect(109, 69, 10, 10)));
    EXPECT_FALSE(r.Overlaps(Rect(110, 20, 10, 10)));
    // The left side moves from 10 to 0 with the right side held at 110, so the width grows from
    // 100 to 110.
    r.SetXMin(0);
    EXPECT_FLOAT_EQ(r.width, 110);
    EXPECT_FLOAT_EQ(r.xMax(), 110);
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
}

TEST(MathTypesTest, MatrixTrsAndInverse) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 0, 90), {2, 2, 2});
    // (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0), then moved by (1, 2, 3) to (1, 4, 3).
    // Another order of the three steps would give a different point.
    ExpectNear(m.MultiplyPoint3x4({1, 0, 0}), {1, 4, 3});
    ExpectNear(m.MultiplyVector({1, 0, 0}), {0, 2, 0});
    // The inverse takes the point from the first check back to where it started.
    ExpectNear(m.inverse().MultiplyPoint({1, 4, 3}), {1, 0, 0});
    Matrix4x4 o = Matrix4x4::Ortho(0, 200, 0, 100, -1, 1);
    // The top right corner maps to (1, 1), and the middle of the box to the origin.
    ExpectNear(o.MultiplyPoint({200, 100, 0}), {1, 1, 0});
    ExpectNear(o.MultiplyPoint({100, 50, 0}), {0, 0, 0});
    EXPECT_EQ(Matrix4x4::Scale({0, 1, 1}).inverse().m[0], 0.0f);  // singular gives zero
}

}  // namespace
}  // namespace engine
