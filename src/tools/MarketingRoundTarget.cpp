/*
 * Counts projectile contacts on a round target; the one that uses up the last point plays the
 * fall, schedules the prop's hiding and asks the manager for a swap, until Rearm readies the
 * target again.
 */
#include "tools/MarketingRoundTarget.h"

#include "barracks/PooledProjectile.h"
#include "core/Const.h"
#include "platform/Animator.h"
#include "platform/physics/Collider.h"
#include "tools/MarketingManager.h"
#include "tools/MarketingMarkers.h"

namespace game
{

void MarketingRoundTarget::Awake()
{
    Target::Awake();
    // Saved before a hit can lower it, since Rearm restores this value.
    startingHP = hp;
    started = true;
    col = myCollider;
    if (animator == nullptr)
    {
        animator = targetAnimator;
    }
}

void MarketingRoundTarget::OnTriggerEnter(eng::Collider& other)
{
    if (other.GetNode().GetComponent<PooledProjectile>() != nullptr)
    {
        Hit();
    }
}

void MarketingRoundTarget::Hit()
{
    // A fallen target stops here, so each fall asks for one swap: with 3 points, only the third
    // hit gets past the checks.
    if (hp <= 0)
    {
        if (col != nullptr)
        {
            col->SetEnabled(false);
        }
        return;
    }
    --hp;
    if (hp > 0)
    {
        return;
    }
    if (animator != nullptr)
    {
        animator->SetTrigger(Const::TARGET_TRIGGER_ANIMATION_TARGETDESTROY_PARAMETER);
    }
    if (prop != nullptr)
    {
        propRoutine = StartRoutine(HidePropLater());
    }
    if (MarketingManager* manager = MarketingManager::TryGet())
    {
        manager->SwapTarget();
    }
}

void MarketingRoundTarget::Rearm()
{
    // A hide still waiting would switch off the prop that shot three has just shown again.
    if (propRoutine.Valid())
    {
        StopRoutine(propRoutine);
        propRoutine = {};
    }
    hp = startingHP;
    if (col != nullptr)
    {
        col->SetEnabled(true);
    }
    if (animator != nullptr)
    {
        animator->ResetTrigger(Const::TARGET_TRIGGER_ANIMATION_TARGETDESTROY_PARAMETER);
        animator->SetTrigger(Const::TARGET_TRIGGER_ANIMATION_TARGETSPAWN_PARAMETER);
    }
}

eng::Routine MarketingRoundTarget::HidePropLater()
{
    co_await eng::WaitSeconds(PROP_OFF_DELAY);
    if (prop != nullptr)
    {
        prop->TurnOff();
    }
}

} // namespace game
