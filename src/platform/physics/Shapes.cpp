/*
 * Answers ray and overlap questions for spheres and oriented boxes in world space. The functions
 * keep no state: they return false on a miss and write their outputs only on a hit, so callers
 * must not read those after false. Ray tests report the first entry point, while overlap tests
 * count exact touching as contact and give a normal that pushes the first shape off the second.
 * ClosestPointOnObb serves both box overlap tests.
 */
#include "platform/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng
{

// Solves t² + 2bt + c = 0, which holds only for a unit direction, and keeps the smaller root. From
// 5 units in front of a sphere of radius 1, c = 24, b = -5 and disc = 1, so t = 4.
bool RaySphere(Vec3 origin, Vec3 direction, float maxDistance, const WorldSphere& s, float& distance, Vec3& normal)
{
    Vec3 m = origin - s.centre;
    float c = Dot(m, m) - s.radius * s.radius;
    if (c <= 0.0f)
    {
        return false; // starts inside
    }
    float b = Dot(m, direction);
    if (b > 0.0f)
    {
        return false; // starts outside and points away
    }
    float disc = b * b - c;
    if (disc < 0.0f)
    {
        return false;
    }
    float t = -b - std::sqrt(disc);
    if (t < 0.0f || t > maxDistance)
    {
        return false;
    }
    distance = t;
    normal = (origin + direction * t - s.centre).Normalized();
    return true;
}

// Clips the ray against three pairs of parallel faces: tMin is the latest entry so far, tMax the
// earliest exit, and the ray misses once entry comes after exit.
bool RayObb(Vec3 origin, Vec3 direction, float maxDistance, const Obb& box, float& distance, Vec3& normal)
{
    Vec3 rel = origin - box.centre;
    const float half[3] = {box.half.x, box.half.y, box.half.z};
    float tMin = -std::numeric_limits<float>::infinity();
    float tMax = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 1.0f;
    bool inside = true;
    for (int i = 0; i < 3; ++i)
    {
        float o = Dot(rel, box.axis[i]);
        float d = Dot(direction, box.axis[i]);
        inside = inside && std::fabs(o) < half[i];
        if (std::fabs(d) < 1e-8f)
        {
            if (std::fabs(o) > half[i])
            {
                return false; // parallel to this slab and outside it
            }
            continue;
        }
        float t1 = (-half[i] - o) / d;
        float t2 = (half[i] - o) / d;
        float sign = -1.0f; // entering through the negative face
        // A ray running against the axis meets the positive face first. With half 1, o = 5 and d =
        // -1, t1 = 6 and t2 = 4 swap, and the normal's sign becomes +1.
        if (t1 > t2)
        {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        if (t1 > tMin)
        {
            tMin = t1;
            enterAxis = i;
            enterSign = sign;
        }
        tMax = std::min(tMax, t2);
        if (tMin > tMax)
        {
            return false;
        }
    }
    if (inside || enterAxis < 0 || tMin < 0.0f || tMin > maxDistance)
    {
        return false;
    }
    distance = tMin;
    normal = box.axis[enterAxis] * enterSign;
    return true;
}

Vec3 ClosestPointOnObb(const Obb& box, Vec3 p)
{
    Vec3 rel = p - box.centre;
    const float half[3] = {box.half.x, box.half.y, box.half.z};
    Vec3 q = box.centre;
    for (int i = 0; i < 3; ++i)
    {
        q += box.axis[i] * Clamp(Dot(rel, box.axis[i]), -half[i], half[i]);
    }
    return q;
}

bool OverlapSphereSphere(const WorldSphere& a, const WorldSphere& b, ShapeContact& out)
{
    Vec3 d = a.centre - b.centre;
    float r = a.radius + b.radius;
    if (d.SqrMagnitude() > r * r)
    {
        return false;
    }
    // Coinciding centres give no direction to normalise, so up stands in.
    out.normal = d.SqrMagnitude() > 1e-12f ? d.Normalized() : Vec3::Up();
    out.point = b.centre + out.normal * b.radius;
    return true;
}

bool OverlapSphereObb(const WorldSphere& a, const Obb& b, ShapeContact& out)
{
    Vec3 q = ClosestPointOnObb(b, a.centre);
    Vec3 d = a.centre - q;
    if (d.SqrMagnitude() > a.radius * a.radius)
    {
        return false;
    }
    if (d.SqrMagnitude() > 1e-12f)
    {
        out.normal = d.Normalized();
        out.point = q;
        return true;
    }
    // The centre is inside the box: push out through the nearest face.
    Vec3 rel = a.centre - b.centre;
    const float half[3] = {b.half.x, b.half.y, b.half.z};
    int best = 0;
    float bestGap = std::numeric_limits<float>::infinity();
    float sign = 1.0f;
    for (int i = 0; i < 3; ++i)
    {
        float o = Dot(rel, b.axis[i]);
        // With half 1 and o = 0.9 the gap is 0.1, so the contact point lands 0.1 further out, on
        // the face.
        float gap = half[i] - std::fabs(o);
        if (gap < bestGap)
        {
            bestGap = gap;
            best = i;
            sign = o < 0.0f ? -1.0f : 1.0f;
        }
    }
    out.normal = b.axis[best] * sign;
    out.point = a.centre + out.normal * bestGap;
    return true;
}

bool OverlapObbObb(const Obb& a, const Obb& b, ShapeContact& out)
{
    // Separating axis test over the 3 + 3 face axes and the 9 edge cross products, in that order;
    // each edge axis is worked out only when the face axes (and the edge axes before it) found no
    // gap, so boxes apart on a face axis skip the nine normalisations.
    const float ha[3] = {a.half.x, a.half.y, a.half.z};
    const float hb[3] = {b.half.x, b.half.y, b.half.z};
    const Vec3 d = a.centre - b.centre;
    float bestOverlap = std::numeric_limits<float>::infinity();
    Vec3 bestAxis = Vec3::Up();
    // False when `l` separates the boxes.
    auto overlapsOn = [&](Vec3 l)
    {
        float ra = 0.0f;
        float rb = 0.0f;
        for (int i = 0; i < 3; ++i)
        {
            ra += ha[i] * std::fabs(Dot(a.axis[i], l));
            rb += hb[i] * std::fabs(Dot(b.axis[i], l));
        }
        const float dist = Dot(d, l);
        // Zero means touching. Two aligned cubes of half 1 with centres 1.5 apart on x overlap by
        // 2 - 1.5 = 0.5 there and by 2 on y and z, so x gives the normal.
        const float overlap = ra + rb - std::fabs(dist);
        if (overlap < 0.0f)
        {
            return false;
        }
        if (overlap < bestOverlap)
        {
            bestOverlap = overlap;
            // d runs from b to a, so the flip keeps the normal pointing towards a.
            bestAxis = dist < 0.0f ? -l : l;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
    {
        if (!overlapsOn(a.axis[i]) || !overlapsOn(b.axis[i]))
        {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            const Vec3 c = Cross(a.axis[i], b.axis[j]);
            // Parallel edges give a cross product near zero, with no usable direction. The others
            // are normalised so that overlaps on different axes compare in world units.
            if (c.SqrMagnitude() > 1e-8f && !overlapsOn(c.Normalized()))
            {
                return false;
            }
        }
    }
    out.normal = bestAxis;
    out.point = ClosestPointOnObb(b, a.centre);
    return true;
}

} // namespace eng
