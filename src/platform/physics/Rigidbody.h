#pragma once
// A body the physics world moves in its fixed steps (see Physics.h). A dynamic body falls with the
// world's gravity when `useGravity` is set and moves by `velocity`; its sweep between steps stops it at
// the first solid collider in its way (the velocity into that collider is removed) and reports every
// collider it touched, so fast projectiles do not pass through thin targets. A kinematic body is moved
// by the game (transform, tweens, MovePosition); the world only measures its `velocity` from the
// distance it moved over the game time since the last step (frames and physics steps do not line up,
// so a step count would make the figure jump), so others can lead their shots on it. Only the colliders on the
// body's own node belong to it.
//
// A solid stop leaves the body touching the obstacle's surface, not inside it: a projectile's own ray
// cast over its last step (centre to centre) then falls short of the surface by the projectile's
// radius. Projectiles take their hit from OnCollisionEnter (both sides receive it) or cast a sphere of
// their radius a little past their path.

#include "platform/Math.h"
#include "platform/Node.h"

namespace eng
{

class Rigidbody : public Component
{
public:
    Vec3 velocity;        // world units per second
    Vec3 angularVelocity; // radians per second about a world axis (its direction)
    bool useGravity = true;
    bool isKinematic = false;

    Vec3 Position() const { return GetNode().Position(); }
    void MovePosition(Vec3 world) { GetNode().SetPosition(world); }
    void MoveRotation(Quat world) { GetNode().SetRotation(world); }
    bool InWorld() const { return inWorld; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    bool inWorld = false;
    bool hasLastPosition = false;
    Vec3 lastPosition;         // kinematic bodies: where the last step saw it
    double lastSampleTime = 0; // and the game time it saw it at
};

} // namespace eng
