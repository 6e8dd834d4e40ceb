/*
 * Loops a sweep of one rectangle while the component is enabled. OnEnable records the start
 * position and OnDisable restores it, so a sweep cut off midway does not shift the next one.
 */
#include "barracks/ShineAnimation.h"

#include "platform/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace game
{

void ShineAnimation::OnEnable()
{
    if (shineOBJ == nullptr || endPos == nullptr)
    {
        return;
    }
    originalMaskPos = shineOBJ->anchoredPosition;
    eng::Vec2 end{endPos->localPosition.x, endPos->localPosition.y};
    if (auto* endRect = eng::RectTransform::Of(*endPos))
    {
        // The tween moves anchoredPosition, so a rectangle's own anchoredPosition is preferred to
        // its localPosition.
        end = endRect->anchoredPosition;
    }
    eng::RectTransform* shine = shineOBJ;
    seq = GetEngine().tweens.NewSequence();
    // A cycle lasts 1.75 s: 1 s at rest, then 0.75 s of sliding.
    seq.AppendInterval(1.0f)
        .Append(eng::DOAnchorPos(*shine, end, 0.75f).SetEase(eng::Ease::Linear))
        .SetLoops(-1)
        .SetLink(&shine->GetNode());
}

void ShineAnimation::OnDisable()
{
    if (!seq.IsActive())
    {
        return;
    }
    seq.Kill();
    // Killed, the shine goes back to where it started, ready for the next sweep.
    if (shineOBJ != nullptr && !shineOBJ->GetNode().IsDestroyed())
    {
        shineOBJ->anchoredPosition = originalMaskPos;
    }
}

} // namespace game
