/*
 * Registers colliders with the engine's physics world as they are enabled, disabled and destroyed,
 * and works out the world-space figures that casts and contacts read. Figures recomputes on the
 * first read after a change, so code that writes `center` or a size has nothing to notify.
 * Overlaps picks the test for the pair of shapes and keeps the normal's direction the same for
 * each pairing.
 */
#include "platform/physics/Collider.h"

#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng
{

Rigidbody* Collider::AttachedRigidbody() const
{
    return GetNode().GetComponent<Rigidbody>();
}

void Collider::OnEnable()
{
    GetEngine().physics.Add(*this);
}

void Collider::OnDisable()
{
    GetEngine().physics.Remove(*this);
}

void Collider::OnDestroy()
{
    GetEngine().physics.Forget(*this);
}

// The point is taken on the ray itself, so for a sphere cast it is the sphere's centre and the
// caller has to move it onto the surface.
void Collider::FillHit(RaycastHit& hit, const Ray& ray, float distance, Vec3 normal) const
{
    hit.collider = const_cast<Collider*>(this);
    hit.node = &GetNode();
    hit.rigidbody = AttachedRigidbody();
    hit.distance = distance;
    hit.point = ray.GetPoint(distance);
    hit.normal = normal;
}

// Packs a sphere's radius into x so that one comparison in Figures serves both shapes.
Vec3 Collider::SizeFigures() const
{
    return shape == Shape::Box ? static_cast<const BoxCollider*>(this)->size
                               : Vec3{static_cast<const SphereCollider*>(this)->radius, 0.0f, 0.0f};
}

const Collider::WorldFigures& Collider::Figures() const
{
    const Node& n = GetNode();
    const std::uint64_t stamp = n.WorldStamp();
    const Vec3 size = SizeFigures();
    // Comparing bytes instead of values means a NaN matches itself and does not force a recompute
    // on each read, while 0 and -0 count as different.
    auto same = [](const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    if (stamp == figures.stamp && same(figures.fromCenter, center) && same(figures.fromSize, size))
    {
        return figures;
    }
    WorldFigures& f = figures;
    f.stamp = stamp;
    f.fromCenter = center;
    f.fromSize = size;
    f.centre = center == Vec3{} ? n.Position() : n.TransformPoint(center);
    const Vec3 s = n.LossyScale();
    if (shape == Shape::Box)
    {
        const Quat r = n.Rotation();
        Obb& box = f.box;
        box.centre = f.centre;
        box.axis[0] = r * Vec3::Right();
        box.axis[1] = r * Vec3::Up();
        box.axis[2] = r * Vec3::Forward();
        // Mirrored nodes have negative scale, but half sizes must stay positive: size 2 at scale
        // -3 gives 3.
        box.half = {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
        // The nearest pair of faces limits the sphere that fits inside.
        f.innerRadius = std::min({box.half.x, box.half.y, box.half.z});
        // Half the box's diagonal: a scaled size of (2, 2, 1) has length 3, giving 1.5.
        f.boundingRadius = Vec3{size.x * s.x, size.y * s.y, size.z * s.z}.Magnitude() * 0.5f;
        const Vec3* a = box.axis;
        // Each world axis adds up the reach of all three turned half sizes. A box with half sizes
        // of 1, turned 45 degrees about z, reaches 0.707 + 0.707, about 1.414, along x.
        f.extent = {std::fabs(a[0].x) * box.half.x + std::fabs(a[1].x) * box.half.y + std::fabs(a[2].x) * box.half.z,
                    std::fabs(a[0].y) * box.half.x + std::fabs(a[1].y) * box.half.y + std::fabs(a[2].y) * box.half.z,
                    std::fabs(a[0].z) * box.half.x + std::fabs(a[1].z) * box.half.y + std::fabs(a[2].z) * box.half.z};
    }
    else
    {
        // The largest scale applies to the whole sphere, so it stays round under uneven scale:
        // radius 0.5 at scale (1, -3, 2) becomes 1.5.
        const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        f.sphereRadius = size.x * scale;
        f.innerRadius = f.sphereRadius;
        f.boundingRadius = f.sphereRadius;
        f.extent = {f.sphereRadius, f.sphereRadius, f.sphereRadius};
    }
    return f;
}

bool Collider::Overlaps(const Collider& other, ShapeContact& out) const
{
    const bool thisSphere = GetShape() == Shape::Sphere;
    const bool otherSphere = other.GetShape() == Shape::Sphere;
    if (thisSphere && otherSphere)
    {
        return OverlapSphereSphere(static_cast<const SphereCollider&>(*this).World(),
                                   static_cast<const SphereCollider&>(other).World(), out);
    }
    if (thisSphere)
    {
        return OverlapSphereObb(static_cast<const SphereCollider&>(*this).World(),
                                static_cast<const BoxCollider&>(other).World(), out);
    }
    if (otherSphere)
    {
        if (!OverlapSphereObb(static_cast<const SphereCollider&>(other).World(),
                              static_cast<const BoxCollider&>(*this).World(), out))
        {
            return false;
        }
        // The arguments were swapped to put the sphere first, so the normal points from this box
        // to the other collider and has to be turned round.
        out.normal = -out.normal;
        return true;
    }
    return OverlapObbObb(static_cast<const BoxCollider&>(*this).World(), static_cast<const BoxCollider&>(other).World(),
                         out);
}

} // namespace eng
