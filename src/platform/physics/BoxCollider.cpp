/*
 * Answers ray, sphere-sweep and closest-point queries against the world-space box that Collider
 * caches in Figures.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/physics/Physics.h"

namespace eng
{

const Obb& BoxCollider::World() const
{
    return Figures().box;
}

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const
{
    float distance = 0.0f;
    Vec3 normal;
    if (!RayObb(ray.origin, ray.direction, maxDistance, World(), distance, normal))
    {
        return false;
    }
    FillHit(hit, ray, distance, normal);
    return true;
}

bool BoxCollider::SphereCast(const Ray& ray, float castRadius, float maxDistance, RaycastHit& hit) const
{
    // A copy, so the cached box stays as it is. Sweeping the sphere becomes a ray test of its
    // centre: a half size of 1 with radius 0.25 grows to 1.25.
    Obb grown = World();
    grown.half += Vec3{castRadius, castRadius, castRadius};
    float distance = 0.0f;
    Vec3 normal;
    if (!RayObb(ray.origin, ray.direction, maxDistance, grown, distance, normal))
    {
        return false;
    }
    FillHit(hit, ray, distance, normal);
    // Until here the point is the sphere's centre at contact; this moves it onto the real box.
    hit.point = ClosestPointOnObb(World(), hit.point);
    return true;
}

Vec3 BoxCollider::ClosestPoint(Vec3 world) const
{
    return ClosestPointOnObb(World(), world);
}

} // namespace eng
