/*
 * Starts one linear local move; a loop count of -1 repeats it without end.
 */
#include "barracks/LoopPositionTween.h"

#include "platform/NodeTweens.h"

namespace game
{

void LoopPositionTween::Start()
{
    eng::Tween tween = eng::DOLocalMove(GetNode(), tweenEndPos, tweenDuration).SetEase(eng::Ease::Linear);
    if (loop)
    {
        tween.SetLoops(-1, loopType);
    }
}

} // namespace game
