/*
 * Converts between angles in degrees and quaternions: Euler and AngleAxis build theirs from one
 * half-angle helper, and eulerAngles reads the angles back from the matrix of the same Y * X * Z
 * product, so the two must keep the same axis order.
 */
#include "platform/engine/vector.h"

#include <algorithm>

namespace engine {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

Quaternion AxisRotation(float radians, float ax, float ay, float az) {
    float s = std::sin(radians * 0.5f);
    return {ax * s, ay * s, az * s, std::cos(radians * 0.5f)};
}

// -90 becomes 270; the last check turns a result that rounds up to 360 into 0.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0;
    return d;
}

}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    Quaternion qx = AxisRotation(xDeg * kDegToRad, 1, 0, 0);
    Quaternion qy = AxisRotation(yDeg * kDegToRad, 0, 1, 0);
    Quaternion qz = AxisRotation(zDeg * kDegToRad, 0, 0, 1);
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    return AxisRotation(degrees * kDegToRad, n.x, n.y, n.z);
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // q and -q are the same turn, hence fabs; rounding can push the dot past 1, where acos gives
    // NaN.
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRadToDeg;
}

Vector3 Quaternion::eulerAngles() const {
    // Rotation matrix entries of R = Ry * Rx * Rz.
    float m02 = 2 * (x * z + w * y);
    float m00 = 1 - 2 * (y * y + z * z);
    float m10 = 2 * (x * y + w * z);
    float m11 = 1 - 2 * (x * x + z * z);
    float m12 = 2 * (y * z - w * x);
    float m20 = 2 * (x * z - w * y);
    float m22 = 1 - 2 * (x * x + y * y);
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx), ey, ez;
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {  // gimbal lock: fold Z into Y
        // At X = 90 only Y - Z can be told: Euler(90, 30, 10) reads back as (90, 20, 0).
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

}  // namespace engine
