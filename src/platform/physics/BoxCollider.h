#pragma once
// An oriented box collider: `size` along the node's local axes, turned and scaled with the node.

#include "platform/physics/Collider.h"
#include "platform/physics/Shapes.h"

#include <cstdint>

namespace eng
{

class BoxCollider : public Collider
{
public:
    BoxCollider() = default;
    explicit BoxCollider(Vec3 boxSize, Vec3 boxCenter = {}) : size(boxSize) { center = boxCenter; }

    Vec3 size = Vec3::One(); // local units

    Shape GetShape() const override { return Shape::Box; }
    Obb World() const;

    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    // The box is grown by the cast radius on every side, which is slightly generous at its edges
    // and corners: a sweep may touch a little early there, never late.
    bool SphereCast(const Ray& ray, float castRadius, float maxDistance, RaycastHit& hit) const override;
    Vec3 ClosestPoint(Vec3 world) const override;
    float InnerRadius() const override;
    float BoundingRadius() const override;

private:
    // World() as last worked out, kept until the node's world transform, `center` or `size` changes.
    mutable Obb worldBox;
    mutable std::uint64_t boxStamp = 0;
    mutable Vec3 keptCenter;
    mutable Vec3 keptSize;
};

} // namespace eng
