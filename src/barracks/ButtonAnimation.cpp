/*
 * Shrinks the node to 95% on press and swings it through 110% back to full size on release. Both
 * handlers do nothing unless Awake found a button and it is interactable.
 */
#include "barracks/ButtonAnimation.h"

#include "platform/Engine.h"
#include "platform/NodeTweens.h"
#include "platform/ui/Button.h"

namespace game
{

void ButtonAnimation::Awake()
{
    button = GetNode().GetComponent<eng::Button>();
}

bool ButtonAnimation::CanAnimate() const
{
    return button != nullptr && button->IsInteractable();
}

void ButtonAnimation::OnPointerDown(eng::PointerEventData&)
{
    if (CanAnimate())
    {
        eng::DOScale(GetNode(), 0.95f, 0.05f).SetEase(eng::Ease::Linear);
    }
}

void ButtonAnimation::OnPointerUp(eng::PointerEventData&)
{
    if (!CanAnimate())
    {
        return;
    }
    eng::Sequence bounce = GetEngine().tweens.NewSequence();
    // The last step ends at exactly 1.0, so the size is restored wherever the press had left it.
    bounce.Append(eng::DOScale(GetNode(), 1.1f, 0.05f).SetEase(eng::Ease::Linear))
        .Append(eng::DOScale(GetNode(), 1.0f, 0.1f).SetEase(eng::Ease::Linear))
        .SetLink(&GetNode());
}

} // namespace game
