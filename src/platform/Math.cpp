/*
 * Converts rotations between quaternions, Euler degrees and look directions, and blends two of
 * them.
 */
#include "platform/Math.h"

namespace eng
{

Quat Quat::Euler(Vec3 d)
{
    Quat qx = AngleAxis(d.x, Vec3::Right());
    Quat qy = AngleAxis(d.y, Vec3::Up());
    Quat qz = AngleAxis(d.z, Vec3::Forward());
    return qy * qx * qz;
}

Vec3 Quat::EulerAngles() const
{
    // Inverse of Euler() for the Y * X * Z order.
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push sinX past 1, where asin gives NaN, so the pitch is pinned to ±90 degrees.
    float ax = std::fabs(sinX) >= 1.0f ? std::copysign(PI / 2.0f, sinX) : std::asin(sinX);
    float ay = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    float az = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    // Brings negative angles into the positive turn: -30 becomes 330.
    auto wrap = [](float deg) { return deg < 0.0f ? deg + 360.0f : deg; };
    return {wrap(ax * RAD2DEG), wrap(ay * RAD2DEG), wrap(az * RAD2DEG)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up)
{
    Vec3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f)
    {
        return Identity();
    }
    float yaw = std::atan2(f.x, f.z) * RAD2DEG;
    // Negated because a positive turn about Right tips Forward downwards: looking straight up
    // gives -90.
    float pitch = -std::asin(Clamp(f.y, -1.0f, 1.0f)) * RAD2DEG;
    (void)up;
    return Euler({pitch, yaw, 0.0f});
}

Quat Slerp(Quat a, Quat b, float t)
{
    float cosTheta = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negative are the same rotation, so flipping one takes the shorter way
    // round.
    if (cosTheta < 0.0f)
    {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    float wa;
    float wb;
    // Near-equal rotations make sin(theta) almost zero, so plain linear weights are used and the
    // result is normalised below.
    if (cosTheta > 0.9995f)
    {
        wa = 1.0f - t;
        wb = t;
    }
    else
    {
        float theta = std::acos(cosTheta);
        float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    Quat r{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
    return {r.x / n, r.y / n, r.z / n, r.w / n};
}

} // namespace eng
