#pragma once
// The hit detector on the test target of the marketing shots one and two: the first bullet to
// touch it sets `hit` and has the marketing manager drop the shot's prop; later hits change
// nothing until a shot restarts and clears `hit`.

#include "platform/Node.h"
#include "platform/physics/ContactHandlers.h"

namespace game
{

class TargetCheck : public eng::Component, public eng::ITriggerHandler, public eng::ICollisionHandler
{
public:
    bool hit = false;

    void OnTriggerEnter(eng::Collider& other) override;
    void OnCollisionEnter(const eng::Collision& collision) override;
    // A bullet reached the target.
    void Hit();
};

} // namespace game
