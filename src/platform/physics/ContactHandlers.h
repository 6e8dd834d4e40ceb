#pragma once
// Contact callbacks. Components that implement these interfaces receive the contacts of colliders on
// their own node. A contact exists while two colliders touch and at least one of them sits on a node
// with a Rigidbody; when either collider is a trigger it is a trigger contact, otherwise a collision.
// Enter is raised in the physics step in which the contact begins, exit in the step in which it ends,
// but not when a collider is disabled or destroyed. When a callback disables one side (a bullet going
// back to its pool), the other side still hears of the contact in the same step. A fast body that
// passes through a collider within one step still raises enter (and exit on the next step). The data
// passed is transient: do not keep references to it past the call.

#include "platform/Math.h"

namespace eng
{

class Collider;
class Node;
class Rigidbody;

// The other side of a collision, as seen by the receiving node.
struct Collision
{
    Collider* collider = nullptr;   // the other collider
    Node* node = nullptr;           // its node
    Rigidbody* rigidbody = nullptr; // its body, or null for a static collider
    Vec3 point;                     // where they touch, world space
    Vec3 normal = Vec3::Up();       // from the other collider towards the receiver
    Vec3 relativeVelocity;          // the receiver's velocity minus the other's, before the impact
};

class ITriggerHandler
{
public:
    virtual ~ITriggerHandler() = default;
    virtual void OnTriggerEnter(Collider& other) = 0;
    virtual void OnTriggerExit(Collider& other) { (void)other; }
};

class ICollisionHandler
{
public:
    virtual ~ICollisionHandler() = default;
    virtual void OnCollisionEnter(const Collision& collision) = 0;
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
};

} // namespace eng
