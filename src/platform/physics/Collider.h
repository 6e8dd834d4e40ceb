#pragma once
// The shape of a node for ray casts and contacts. `center` (and each shape's size) is in the node's
// local space; the node's world position, rotation and scale apply. The collision layer is the node's
// `layer`. Only enabled colliders on nodes active in the hierarchy take part: a collider joins its
// engine's physics world when it becomes active and enabled and leaves it when it stops being so.
// A trigger collider reports contacts but never blocks a moving body.

#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Ray.h"

#include <cstdint>

namespace eng
{

class Rigidbody;
struct RaycastHit;
struct ShapeContact;
class SphereCollider;
class BoxCollider;

class Collider : public Component
{
public:
    enum class Shape
    {
        Sphere,
        Box,
    };

    Vec3 center;            // local space
    bool isTrigger = false; // reports contacts, blocks nothing

    virtual Shape GetShape() const = 0;
    int Layer() const { return GetNode().layer; }
    // The body on this collider's node, if any.
    Rigidbody* AttachedRigidbody() const;
    // True while the collider is part of the physics world.
    bool InWorld() const { return inWorld; }
    // Order in which colliders joined the world; ties between equal hits go to the earlier one.
    std::uint64_t Serial() const { return serial; }

    // Ray against this collider alone; `ray.direction` must be unit length.
    virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;
    // A sphere of `radius` moved along the ray; the hit point lies on this collider.
    virtual bool SphereCast(const Ray& ray, float radius, float maxDistance, RaycastHit& hit) const = 0;
    virtual Vec3 ClosestPoint(Vec3 world) const = 0;
    // Radius of the largest sphere around the world centre that fits inside the shape; a moving
    // body sweeps this sphere between steps.
    virtual float InnerRadius() const = 0;
    // Radius of the smallest sphere around the world centre that holds the whole shape.
    virtual float BoundingRadius() const = 0;
    // Kept until the node's world transform or `center` changes.
    Vec3 WorldCenter() const;

    // Touch test between two colliders; `out.normal` points from `other` towards this one.
    bool Overlaps(const Collider& other, ShapeContact& out) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FillHit(RaycastHit& hit, const Ray& ray, float distance, Vec3 normal) const;

private:
    friend class Physics;
    bool inWorld = false;
    std::uint64_t serial = 0;
    std::uint64_t boundStamp = 0; // the physics step whose bound cache holds this collider
    std::size_t boundSlot = 0;
    mutable std::uint64_t centreStamp = 0; // the node's world stamp when worldCentre was worked out
    mutable Vec3 centreFrom;
    mutable Vec3 worldCentre;
};

} // namespace eng
