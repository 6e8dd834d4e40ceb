#pragma once
// The shape of a node for ray casts and contacts. `center` (and each shape's size) is in the node's
// local space; the node's world position, rotation and scale apply. The collision layer is the node's
// `layer`. Only enabled colliders on nodes active in the hierarchy take part: a collider joins its
// engine's physics world when it becomes active and enabled and leaves it when it stops being so.
// A trigger collider reports contacts but never blocks a moving body.

#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Ray.h"
#include "platform/physics/Shapes.h"

#include <cstddef>
#include <cstdint>

namespace eng
{

class Rigidbody;
struct RaycastHit;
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

    Shape GetShape() const { return shape; }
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
    float InnerRadius() const { return Figures().innerRadius; }
    // Radius of the smallest sphere around the world centre that holds the whole shape.
    float BoundingRadius() const { return Figures().boundingRadius; }
    Vec3 WorldCenter() const { return Figures().centre; }

    // Touch test between two colliders; `out.normal` points from `other` towards this one.
    bool Overlaps(const Collider& other, ShapeContact& out) const;

protected:
    explicit Collider(Shape kind) : shape(kind) {}

    // Everything the physics reads of the shape in world space, worked out together and kept until
    // the node's world transform, `center` or the shape's own size changes (compared bit for bit).
    // Each figure is worked out exactly as it always was, so keeping them changes no result.
    struct WorldFigures
    {
        std::uint64_t stamp = 0; // the node's world stamp they were worked out at; 0: never
        Vec3 fromCenter;         // `center` then
        Vec3 fromSize;           // the box's `size`, or the sphere's `radius` in x
        Vec3 centre;
        float boundingRadius = 0.0f;
        float innerRadius = 0.0f;
        Vec3 extent;               // half size of the world axis-aligned box round `centre` that holds the shape
        Obb box;                   // boxes
        float sphereRadius = 0.0f; // spheres
    };
    const WorldFigures& Figures() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FillHit(RaycastHit& hit, const Ray& ray, float distance, Vec3 normal) const;

private:
    friend class Physics;
    Vec3 SizeFigures() const;

    Shape shape;
    bool inWorld = false;
    std::uint64_t serial = 0;
    std::size_t slot = 0; // position in the physics world's list while in it
    mutable WorldFigures figures;
};

} // namespace eng
