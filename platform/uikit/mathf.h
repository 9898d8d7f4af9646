#pragma once
// Scalar helpers with the engine's float semantics (rounding half to even, Repeat that works
// for negative values, SmoothDamp as a critically damped spring).
#include <cmath>
#include <initializer_list>
#include <limits>

namespace uikit {

class Mathf {
public:
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive float (a denormal), as the engine defines it.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    static float Clamp01(float value);

    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b, 0..1; 0 when a equals b.
    static float InverseLerp(float a, float b, float value);
    static float LerpAngle(float a, float b, float t);
    // The shortest signed difference between two angles in degrees, -180..180.
    static float DeltaAngle(float current, float target);

    // t wrapped into 0..length (also for negative t).
    static float Repeat(float t, float length);
    // t bounced between 0 and length.
    static float PingPong(float t, float length);
    // Hermite ease between from and to; t clamped.
    static float SmoothStep(float from, float to, float t);
    // Moves current towards target like a critically damped spring that reaches it in about
    // smoothTime; currentVelocity carries the spring's speed between calls.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float maxSpeed, float deltaTime);
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);

    // True when a and b differ by less than a relative tolerance (a millionth of the larger).
    static bool Approximately(float a, float b);

    // 1 for zero and positive values, -1 for negative ones.
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    static float Abs(float f) { return std::fabs(f); }
    static int Abs(int v) { return v < 0 ? -v : v; }
    static float Min(float a, float b) { return a < b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static float Min(std::initializer_list<float> values);
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    static float Max(std::initializer_list<float> values);

    // Half-way values round to the even neighbour (2.5 gives 2).
    static float Round(float f) { return std::nearbyint(f); }
    static int RoundToInt(float f) { return ToInt(std::nearbyint(f)); }
    static float Floor(float f) { return std::floor(f); }
    static int FloorToInt(float f) { return ToInt(std::floor(f)); }
    static float Ceil(float f) { return std::ceil(f); }
    static int CeilToInt(float f) { return ToInt(std::ceil(f)); }

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float p) { return std::exp(p); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Tan(float f) { return std::tan(f); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }

private:
    static int ToInt(float f);
};

}  // namespace uikit
