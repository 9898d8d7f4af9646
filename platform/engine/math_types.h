/*
 * Defines small value structs for vectors, rotations, rectangles and transforms, with the short
 * operations inline and the longer ones declared for the source file. Vectors and rectangles start
 * at zero, while quaternions and matrices start as identity, so a default one changes nothing it
 * is applied to. Vectors and quaternions compare within a tolerance, but rectangles compare
 * exactly. Transforms chain by multiplication, with the rightmost factor acting first, and
 * quaternions are expected to stay unit length.
 */
#pragma once
// Value types of the engine's 2-D/3-D maths: single precision, left-handed, rotations in
// degrees at the API and applied in z, x, y order, equality within the engine's tolerance.
#include <cmath>
#include <string>

namespace engine {

namespace math_detail {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;
// Floor for the product of two lengths in the Angle functions; below it an angle has no useful
// meaning and 0 is returned.
constexpr float kEpsilonNormal = 1e-15f;
// Compared with a squared distance so that no square root is needed: 1e-5 squared is 1e-10.
constexpr float kEqualSqr = 9.99999944e-11f;  // two vectors within 1e-5 compare equal
// NaN fails both comparisons and passes through unchanged.
inline float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }
}  // namespace math_detail

// Vector2 has a constructor taking a Vector3, so the name must be known before the struct is
// complete.
struct Vector3;

// Two-component vector, small enough that its functions pass it by value.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2(const Vector3& v);  // drops z, as the engine's implicit conversion did

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    // Index 0 is x and every other value gives y; there is no range check.
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // (3, 4) has length 5 and becomes (0.6, 0.8). At a length of 1e-5 or less the direction is
    // mostly noise, so the result is zero and callers can test for that.
    Vector2 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector2(x / m, y / m) : zero();
    }
    void Normalize() { *this = normalized(); }
    void Set(float x_, float y_) { x = x_; y = y_; }

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y).magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, math_detail::Clamp01(t)); }
    // t outside 0..1 extrapolates: from 0 to 10 with t = 2 gives 20, where Lerp would stop at 10.
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Steps along the straight line without passing the target when the step is not negative; a
    // negative step moves away from it.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        Vector2 d(target.x - current.x, target.y - current.y);
        float m = d.magnitude();
        // Landing exactly on the target avoids rounding jitter at the end. The zero test matters
        // for a negative step, where the first test fails and d / m would be 0 / 0.
        if (m <= maxDistanceDelta || m == 0.0f) return target;
        return {current.x + d.x / m * maxDistanceDelta, current.y + d.y / m * maxDistanceDelta};
    }
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // fmin and fmax return the other operand when one is NaN, so a single NaN component does not
    // spread.
    static Vector2 Min(Vector2 a, Vector2 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y)}; }
    static Vector2 Max(Vector2 a, Vector2 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y)}; }
    // Unsigned angle in degrees.
    static float Angle(Vector2 from, Vector2 to) {
        // One root of the product replaces two separate lengths.
        float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denom < math_detail::kEpsilonNormal) return 0.0f;
        float c = Dot(from, to) / denom;
        // Rounding can leave the cosine of parallel vectors just above 1, and acos would then
        // return NaN.
        c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
        return std::acos(c) * math_detail::kRad2Deg;
    }
    std::string ToString() const;
};

// Three-component vector, used for positions, directions, scales and Euler angles in degrees.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    // The default z lets a flat point be written with two numbers.
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Implicit on purpose, like the opposite conversion. Because both directions exist, a mixed
    // Vector2 + Vector3 or a mixed == is ambiguous and one side must be converted by hand.
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    // Positive z points away from the viewer when x is right and y is up, which is what makes the
    // axes left-handed.
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    // 0 is x, 1 is y, and other indices fall through to z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Same cut-off as Vector2: lengths up to 1e-5 give zero. Quaternion::AngleAxis and
    // LookRotation rely on that exact zero to spot unusable input.
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : zero();
    }
    void Normalize() { *this = normalized(); }
    void Set(float x_, float y_, float z_) { x = x_; y = y_; z = z_; }

    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, and zero when they are parallel. Order sets the sign: right
    // cross up is forward, up cross right is back.
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) {
        return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).magnitude();
    }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, math_detail::Clamp01(t));
    }
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // From (0, 0, 0) to (10, 0, 0) with a step of 3, m is 10 and k is 0.3, so the result is (3, 0,
    // 0). A step of 10 or more returns the target itself.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
        Vector3 d(target.x - current.x, target.y - current.y, target.z - current.z);
        float m = d.magnitude();
        if (m <= maxDistanceDelta || m == 0.0f) return target;
        float k = maxDistanceDelta / m;
        return {current.x + d.x * k, current.y + d.y * k, current.z + d.z * k};
    }
    // The component-wise product; Vector3 has no operator* of its own for two vectors.
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Min(const Vector3& a, const Vector3& b) {
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    }
    static Vector3 Max(const Vector3& a, const Vector3& b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    }
    // Shortens but never lengthens for a non-negative limit: (6, 8, 0) limited to 5 has m = 10 and
    // k = 0.5, giving (3, 4, 0).
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
        float m = v.magnitude();
        if (m <= maxLength || m == 0.0f) return v;
        float k = maxLength / m;
        return {v.x * k, v.y * k, v.z * k};
    }
    // Unsigned, from 0 to 180 degrees, and 0 if either vector has practically no length. Swapping
    // the arguments gives the same value.
    static float Angle(const Vector3& from, const Vector3& to) {
        float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denom < math_detail::kEpsilonNormal) return 0.0f;
        float c = Dot(from, to) / denom;
        c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
        return std::acos(c) * math_detail::kRad2Deg;
    }
    std::string ToString() const;
};

// Placed after Vector3 because reading v.x and v.y needs the complete type.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

// Homogeneous vector for use with Matrix4x4, where w decides how much of the translation column is
// added.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // The default w of 0 makes the value a direction, which a matrix does not translate; pass 1
    // for a point.
    constexpr Vector4(const Vector3& v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // 0, 1 and 2 are x, y and z; other indices give w. The matrix product fills its result through
    // this.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    static float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        t = math_detail::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
};

// Vector arithmetic. Equality is approximate, as the engine's was: vectors closer than 1e-5
// compare equal.
constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(Vector2 a, float d) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator*(float d, Vector2 a) { return {a.x * d, a.y * d}; }
// Component by component, not a dot product; use Dot for that.
constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
// Nothing guards against a zero divisor, so the usual floating-point infinities or NaN come out.
constexpr Vector2 operator/(Vector2 a, float d) { return {a.x / d, a.y / d}; }
constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
inline Vector2& operator+=(Vector2& a, Vector2 b) { return a = a + b; }
inline Vector2& operator-=(Vector2& a, Vector2 b) { return a = a - b; }
inline Vector2& operator*=(Vector2& a, float d) { return a = a * d; }
inline Vector2& operator/=(Vector2& a, float d) { return a = a / d; }
// The test is strict and not transitive: x values 0, 0.8e-5 and 1.6e-5 match their neighbours, but
// the first and last differ. Such values make poor keys in a map or set.
inline bool operator==(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < math_detail::kEqualSqr; }
inline bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(const Vector3& a, float d) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator*(float d, const Vector3& a) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator/(const Vector3& a, float d) { return {a.x / d, a.y / d, a.z / d}; }
inline Vector3& operator+=(Vector3& a, const Vector3& b) { return a = a + b; }
inline Vector3& operator-=(Vector3& a, const Vector3& b) { return a = a - b; }
inline Vector3& operator*=(Vector3& a, float d) { return a = a * d; }
inline Vector3& operator/=(Vector3& a, float d) { return a = a / d; }
// The tolerance is absolute, so it does not grow with large coordinates. A vector holding NaN is
// unequal even to itself.
inline bool operator==(const Vector3& a, const Vector3& b) {
    return (a - b).sqrMagnitude() < math_detail::kEqualSqr;
}
inline bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator*(const Vector4& a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
constexpr Vector4 operator*(float d, const Vector4& a) { return a * d; }
constexpr Vector4 operator/(const Vector4& a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
inline bool operator==(const Vector4& a, const Vector4& b) {
    return (a - b).sqrMagnitude() < math_detail::kEqualSqr;
}
inline bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }

// Rotation stored as a vector part x, y, z and a scalar w. The constructor takes its numbers as
// given, so whoever fills them by hand must keep the length at 1 or call Normalize.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Rotation by z degrees around z, then x around x, then y around y.
    static Quaternion Euler(float x, float y, float z);
    // The components are angles about the x, y and z axes, not an order of rotation.
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // Angle in degrees; the axis may have another length than 1, as it is normalised first.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    // This is the conjugate, which equals the inverse only for unit length; no division corrects
    // for other lengths.
    static Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
    // For unit quaternions this is the cosine of half the angle between them, with a negative sign
    // when they lie on opposite halves of the sphere.
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Cheaper than Slerp, but the turning speed varies a little along the way. t is clamped to
    // 0..1 in both.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Normalize(const Quaternion& q);
    // Turns forward (0, 0, 1) onto the given direction, with upwards settling the roll. The
    // lengths of both arguments do not matter beyond being non-zero.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up());

    // Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion normalized() const { return Normalize(*this); }
    std::string ToString() const;
};

// Combines two rotations, the right one applied first.
Quaternion operator*(const Quaternion& a, const Quaternion& b);
Vector3 operator*(const Quaternion& rotation, const Vector3& point);
// Equal when their dot product is within 1e-6 of 1, as the engine's test was.
bool operator==(const Quaternion& a, const Quaternion& b);
inline bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }

// Axis-aligned rectangle kept as a corner and a size. The max edges are computed from those, so
// changing x or y directly moves the whole rectangle.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect zero() { return {}; }
    // Edges (1, 2) and (4, 6) give position (1, 2) and size (3, 4). Edges passed in reverse order
    // give a negative size.
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    // Setting a side keeps the opposite side where it is.
    void SetXMin(float v) { float mx = xMax(); x = v; width = mx - x; }
    // The far edge must be read before y changes, because yMax() is computed from y. With y = 20
    // and height 50, setting 30 keeps the edge at 70 and leaves a height of 40.
    void SetYMin(float v) { float my = yMax(); y = v; height = my - y; }
    // x stays put here, so there is nothing to save first; a value below x makes the width
    // negative.
    void SetXMax(float v) { width = v - x; }
    void SetYMax(float v) { height = v - y; }

    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }
    void SetPosition(Vector2 p) { x = p.x; y = p.y; }
    void SetSize(Vector2 s) { width = s.x; height = s.y; }
    // Moves the rectangle and leaves its size alone.
    void SetCenter(Vector2 c) { x = c.x - width / 2.0f; y = c.y - height / 2.0f; }

    // Min edges inside, max edges outside; a negative size is not flipped.
    bool Contains(Vector2 point) const {
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    // Strict comparisons mean rectangles that merely share an edge do not overlap.
    bool Overlaps(const Rect& other) const {
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
    }
    std::string ToString() const;
};

// Exact comparison, unlike the vectors, so a change far below 1e-5 still counts as different.
inline bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

// 4x4 matrix stored column by column (m[column * 4 + row]); acts on column vectors.
struct Matrix4x4 {
    // The initialiser is the identity, which reads the same by rows or by columns. Translation
    // sits in m[12], m[13] and m[14].
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return {}; }
    // The default is identity, so the entries have to be cleared explicitly.
    static Matrix4x4 zero() {
        Matrix4x4 r;
        for (float& v : r.m) v = 0.0f;
        return r;
    }
    static Matrix4x4 Translate(const Vector3& t);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& s);
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& q, const Vector3& s);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    // Row first, then column: (0, 3) is m[12], the x translation. Both must be 0 to 3, as nothing
    // checks them.
    float& operator()(int row, int column) { return m[column * 4 + row]; }
    float operator()(int row, int column) const { return m[column * 4 + row]; }

    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    Vector3 MultiplyPoint(const Vector3& p) const;      // with the projective divide
    Vector3 MultiplyPoint3x4(const Vector3& p) const;   // affine only
    Vector3 MultiplyVector(const Vector3& v) const;     // no translation
    // A column is four neighbouring floats, while a row takes every fourth one.
    Vector4 GetColumn(int i) const { return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]}; }
    Vector4 GetRow(int i) const { return {m[i], m[4 + i], m[8 + i], m[12 + i]}; }
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
// Keeps w, with no projective divide.
Vector4 operator*(const Matrix4x4& a, const Vector4& v);

}  // namespace engine
