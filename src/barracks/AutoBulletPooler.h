#pragma once
// On the range's catch colliders (the back wall, the floor, the sky box): a bullet that touches one
// has missed and goes back to its pool at once.

#include "platform/Node.h"
#include "platform/physics/ContactHandlers.h"

namespace game
{

class AutoBulletPooler : public eng::Component, public eng::ICollisionHandler, public eng::ITriggerHandler
{
public:
    void OnCollisionEnter(const eng::Collision& collision) override;
    void OnTriggerEnter(eng::Collider& other) override;
};

} // namespace game
