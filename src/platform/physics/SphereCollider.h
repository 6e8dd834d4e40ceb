#pragma once
// A sphere collider. Its world radius is `radius` times the largest absolute axis of the node's scale.

#include "platform/physics/Collider.h"
#include "platform/physics/Shapes.h"

namespace eng
{

class SphereCollider : public Collider
{
public:
    SphereCollider() : Collider(Shape::Sphere) {}
    explicit SphereCollider(float sphereRadius, Vec3 localCenter = {}) : Collider(Shape::Sphere), radius(sphereRadius)
    {
        center = localCenter;
    }

    float radius = 0.5f; // local units

    WorldSphere World() const;

    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    bool SphereCast(const Ray& ray, float castRadius, float maxDistance, RaycastHit& hit) const override;
    Vec3 ClosestPoint(Vec3 world) const override;
};

} // namespace eng
