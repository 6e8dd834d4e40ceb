#include "platform/physics/Collider.h"

#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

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

void Collider::FillHit(RaycastHit& hit, const Ray& ray, float distance, Vec3 normal) const
{
    hit.collider = const_cast<Collider*>(this);
    hit.node = &GetNode();
    hit.rigidbody = AttachedRigidbody();
    hit.distance = distance;
    hit.point = ray.GetPoint(distance);
    hit.normal = normal;
}

Vec3 Collider::WorldCenter() const
{
    const Node& n = GetNode();
    const std::uint64_t stamp = n.WorldStamp();
    if (stamp != centreStamp || std::memcmp(&centreFrom, &center, sizeof center) != 0)
    {
        worldCentre = center == Vec3{} ? n.Position() : n.TransformPoint(center);
        centreStamp = stamp;
        centreFrom = center;
    }
    return worldCentre;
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
        out.normal = -out.normal;
        return true;
    }
    return OverlapObbObb(static_cast<const BoxCollider&>(*this).World(), static_cast<const BoxCollider&>(other).World(),
                         out);
}

} // namespace eng
