#include "platform/physics/BoxCollider.h"

#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng
{

Obb BoxCollider::World() const
{
    const Node& n = GetNode();
    const std::uint64_t stamp = n.WorldStamp();
    if (stamp == boxStamp && std::memcmp(&keptCenter, &center, sizeof center) == 0 &&
        std::memcmp(&keptSize, &size, sizeof size) == 0)
    {
        return worldBox;
    }
    Quat r = n.Rotation();
    Vec3 s = n.LossyScale();
    Obb box;
    box.centre = WorldCenter();
    box.axis[0] = r * Vec3::Right();
    box.axis[1] = r * Vec3::Up();
    box.axis[2] = r * Vec3::Forward();
    box.half = {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
    worldBox = box;
    boxStamp = stamp;
    keptCenter = center;
    keptSize = size;
    return box;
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
    Obb grown = World();
    grown.half += Vec3{castRadius, castRadius, castRadius};
    float distance = 0.0f;
    Vec3 normal;
    if (!RayObb(ray.origin, ray.direction, maxDistance, grown, distance, normal))
    {
        return false;
    }
    FillHit(hit, ray, distance, normal);
    hit.point = ClosestPointOnObb(World(), hit.point);
    return true;
}

Vec3 BoxCollider::ClosestPoint(Vec3 world) const
{
    return ClosestPointOnObb(World(), world);
}

float BoxCollider::InnerRadius() const
{
    Obb box = World();
    return std::min({box.half.x, box.half.y, box.half.z});
}

float BoxCollider::BoundingRadius() const
{
    Vec3 s = GetNode().LossyScale();
    return Vec3{size.x * s.x, size.y * s.y, size.z * s.z}.Magnitude() * 0.5f;
}

} // namespace eng
