/*
 * Answers ray, sphere cast and nearest point queries for one sphere by passing its world-space
 * centre and radius to the shared sphere test.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace eng
{

WorldSphere SphereCollider::World() const
{
    const WorldFigures& f = Figures();
    return {f.centre, f.sphereRadius};
}

bool SphereCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const
{
    float distance = 0.0f;
    Vec3 normal;
    if (!RaySphere(ray.origin, ray.direction, maxDistance, World(), distance, normal))
    {
        return false;
    }
    FillHit(hit, ray, distance, normal);
    return true;
}

// Casts a plain ray at a sphere grown by castRadius, so distance is how far the moving centre
// travels. With radii 1 and 0.5 and a start 5 from the centre, it is 3.5. A cast that starts
// already touching reports nothing.
bool SphereCollider::SphereCast(const Ray& ray, float castRadius, float maxDistance, RaycastHit& hit) const
{
    WorldSphere grown = World();
    grown.radius += castRadius;
    float distance = 0.0f;
    Vec3 normal;
    if (!RaySphere(ray.origin, ray.direction, maxDistance, grown, distance, normal))
    {
        return false;
    }
    FillHit(hit, ray, distance, normal);
    hit.point = hit.point - normal * castRadius;
    return true;
}

Vec3 SphereCollider::ClosestPoint(Vec3 world) const
{
    WorldSphere s = World();
    Vec3 d = world - s.centre;
    if (d.SqrMagnitude() <= s.radius * s.radius)
    {
        return world;
    }
    return s.centre + d.Normalized() * s.radius;
}

} // namespace eng
