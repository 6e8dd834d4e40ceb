/*
 * Sends trigger and collision contacts with projectiles into one latch, so whichever comes first
 * starts the drop.
 */
#include "tools/TargetCheck.h"

#include "barracks/PooledProjectile.h"
#include "platform/physics/Collider.h"
#include "tools/MarketingManager.h"

namespace game
{

void TargetCheck::OnTriggerEnter(eng::Collider& other)
{
    if (other.GetNode().GetComponent<PooledProjectile>() != nullptr)
    {
        Hit();
    }
}

void TargetCheck::OnCollisionEnter(const eng::Collision& collision)
{
    if (collision.node != nullptr && collision.node->GetComponent<PooledProjectile>() != nullptr)
    {
        Hit();
    }
}

void TargetCheck::Hit()
{
    if (hit)
    {
        return;
    }
    // Set even without a manager, so the target stays spent until a shot clears it.
    hit = true;
    if (MarketingManager* manager = MarketingManager::TryGet())
    {
        manager->MoveTarget();
    }
}

} // namespace game
