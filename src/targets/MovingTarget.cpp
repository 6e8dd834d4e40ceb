#include "targets/MovingTarget.h"

#include "barracks/Soldier.h"
#include "core/Const.h"
#include "platform/NodeTweens.h"

#include <algorithm>

namespace game
{

void MovingTarget::Awake()
{
    Register();
    FindPhysicsParts();
    health = 1;
    originPos = originalPos = GetNode().localPosition;
    const float pace = std::max(speed, 0.01f);
    eng::DOLocalMove(GetNode(), endPos, eng::Distance(originalPos, endPos) / pace)
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Yoyo);
}

void MovingTarget::Die()
{
    for (Soldier* soldier : soldiersTaggeting)
    {
        if (soldier != nullptr)
        {
            soldier->stopLooking = true;
        }
    }
    // The slide goes on through the fall: only the base's own steps, not its tween stop.
    SetTargetState(false);
    Respawn();
    TriggerAnimation(Const::TARGET_TRIGGER_ANIMATION_TARGETDESTROY_PARAMETER);
}

} // namespace game
