#pragma once
// World-space shape tests shared by the colliders and the physics world. Ray tests ignore a shape
// the ray starts inside, as game engines' ray casts do, so a body's own collider never blocks a
// cast made from its centre.

#include "platform/Math.h"

namespace eng
{

struct WorldSphere
{
    Vec3 centre;
    float radius = 0.5f;
};

// An oriented box: centre, three unit axes and the half size along each.
struct Obb
{
    Vec3 centre;
    Vec3 axis[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};
    Vec3 half = {0.5f, 0.5f, 0.5f};
};

// A touch between two shapes: `normal` points from the second shape towards the first; `point` lies
// on the second shape's surface.
struct ShapeContact
{
    Vec3 point;
    Vec3 normal = Vec3::Up();
};

// `direction` must be unit length. On a hit, `distance` is in world units along the ray.
bool RaySphere(Vec3 origin, Vec3 direction, float maxDistance, const WorldSphere& s, float& distance, Vec3& normal);
bool RayObb(Vec3 origin, Vec3 direction, float maxDistance, const Obb& box, float& distance, Vec3& normal);

Vec3 ClosestPointOnObb(const Obb& box, Vec3 p);
bool OverlapSphereSphere(const WorldSphere& a, const WorldSphere& b, ShapeContact& out);
bool OverlapSphereObb(const WorldSphere& a, const Obb& b, ShapeContact& out);
bool OverlapObbObb(const Obb& a, const Obb& b, ShapeContact& out);

} // namespace eng
