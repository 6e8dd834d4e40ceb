/*
 * Supplies the arithmetic that the transforms and matrices are built on. The types are plain
 * values: operators return new ones and the compound forms assign the result back. Angles enter
 * and leave in degrees and are turned into radians just before a trigonometric call. Quaternion
 * rotation relies on unit length, which AngleAxis provides for a non-zero axis and the products
 * keep up to rounding.
 */
#pragma once
// Small value types of the scene: vectors, rotations and colours, in single precision like the
// design's numbers.

#include <cmath>

namespace eng
{

constexpr float PI = 3.14159265358979323846f;
constexpr float DEG2RAD = PI / 180.0f;
constexpr float RAD2DEG = 180.0f / PI;

struct Vec2
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // The result has length 1 or is exactly zero, when the input is no longer than 1e-5.
    // LookRotation tests for that zero to detect a missing direction.
    Vec3 Normalized() const
    {
        float m = Magnitude();
        return m > 1e-5f ? *this / m : Vec3{};
    }
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
};

constexpr Vec3 operator*(float s, Vec3 v)
{
    return v * s;
}
constexpr float Dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// The order matters: Cross(Right, Up) is Forward, and swapping the two negates it.
constexpr Vec3 Cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Distance(Vec3 a, Vec3 b)
{
    return (a - b).Magnitude();
}
// t is not clamped, so values outside 0 to 1 extrapolate: from 10 to 20 with t = 1.5 gives 25. Use
// Clamp01 on t first where that is unwanted.
constexpr float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t)
{
    return a + (b - a) * t;
}
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t)
{
    return a + (b - a) * t;
}
// NaN fails both comparisons and comes back as NaN.
constexpr float Clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
// Expects lo to be no greater than hi.
constexpr float Clamp(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Unit quaternion. Euler angles are in degrees, applied Z, then X, then Y (the usual game-engine order).
struct Quat
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // Compares components, so a quaternion and its negative are unequal although they rotate
    // alike.
    constexpr bool operator==(const Quat&) const = default;
    static constexpr Quat Identity() { return {}; }
    // The axis may have any length above the limit of Normalized. A quaternion holds the half
    // angle: 90 degrees about Up gives h = 45 degrees and roughly (0, 0.707, 0, 0.707).
    static Quat AngleAxis(float degrees, Vec3 axis)
    {
        Vec3 n = axis.Normalized();
        float h = degrees * DEG2RAD * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    static Quat Euler(Vec3 degrees);
    // Rotation that looks along `forward` with `up` kept as close to up as possible.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
    Vec3 EulerAngles() const;
    // The right-hand rotation acts first: (a * b) * v equals a * (b * v).
    Quat operator*(Quat o) const
    {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Rotates with two cross products instead of the full q * v * inverse, which holds for unit
    // quaternions only. Turning Right by 90 degrees about Up: t is about (0, 0, -1.414), t * w
    // gives (0, 0, -1), the last cross product (-1, 0, 0), and the sum is (0, 0, -1).
    Vec3 operator*(Vec3 v) const
    {
        Vec3 q{x, y, z};
        Vec3 t = Cross(q, v) * 2.0f;
        return v + t * w + Cross(q, t);
    }
    // Negating the vector part gives the inverse only at unit length; there is no division by the
    // squared length.
    Quat Inverse() const { return {-x, -y, -z, w}; }
};

Quat Slerp(Quat a, Quat b, float t);

// The default is opaque white, which leaves a colour unchanged when multiplied with it. Channels
// are not clamped.
struct Color
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Alpha is blended like the other channels and does not weight them.
constexpr Color Lerp(Color a, Color b, float t)
{
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

} // namespace eng
