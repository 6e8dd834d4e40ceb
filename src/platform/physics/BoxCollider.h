#pragma once
// An oriented box collider: `size` along the node's local axes, turned and scaled with the node.

#include "platform/physics/Collider.h"
#include "platform/physics/Shapes.h"

namespace eng
{

class BoxCollider : public Collider
{
public:
    BoxCollider() : Collider(Shape::Box) {}
    explicit BoxCollider(Vec3 boxSize, Vec3 boxCenter = {}) : Collider(Shape::Box), size(boxSize)
    {
        center = boxCenter;
    }

    Vec3 size = Vec3::One(); // local units

    const Obb& World() const;

    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    // The box is grown by the cast radius on every side, which is slightly generous at its edges
    // and corners: a sweep may touch a little early there, never late.
    bool SphereCast(const Ray& ray, float castRadius, float maxDistance, RaycastHit& hit) const override;
    Vec3 ClosestPoint(Vec3 world) const override;
};

} // namespace eng
