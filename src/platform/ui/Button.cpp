/*
 * Turns pointer events and the interactable switch into a look for the target graphic and a click
 * event. The pointer handlers record a flag and then call ApplyState, which derives one state from
 * the flags and the groups above and writes it to the graphic. Update repeats this, so changes
 * made elsewhere show too. The click handler alone touches no look and only raises onClick.
 */
#include "platform/ui/Button.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace eng
{

namespace
{

// Scales alpha along with the colour and clamps nothing: a multiplier of 2 turns the disabled
// alpha of 0.5 into 1.
Color Scaled(Color c, float m)
{
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

} // namespace

void Button::Awake()
{
    if (targetGraphic == nullptr)
    {
        targetGraphic = GetNode().GetComponent<Graphic>();
    }
}

void Button::OnEnable()
{
    ApplyState();
}

void Button::OnDisable()
{
    // Without this reset, a button disabled in mid-press would still count as pressed when enabled
    // again.
    pointerInside = false;
    pointerDown = false;
    ApplyState();
}

void Button::SetInteractable(bool value)
{
    interactable = value;
    ApplyState();
}

bool Button::IsInteractable() const
{
    return interactable && groups.AllowInteraction(GetNode());
}

SelectionState Button::CurrentState() const
{
    // The order of the tests is the priority: disabled beats pressed, and pressed beats
    // highlighted, even once the pointer has left the button.
    if (!IsInteractable())
    {
        return SelectionState::Disabled;
    }
    if (pointerDown)
    {
        return SelectionState::Pressed;
    }
    return pointerInside ? SelectionState::Highlighted : SelectionState::Normal;
}

void Button::OnPointerDown(PointerEventData&)
{
    pointerDown = true;
    ApplyState();
}

void Button::OnPointerUp(PointerEventData&)
{
    pointerDown = false;
    ApplyState();
}

void Button::OnPointerEnter(PointerEventData&)
{
    pointerInside = true;
    ApplyState();
}

void Button::OnPointerExit(PointerEventData&)
{
    pointerInside = false;
    ApplyState();
}

void Button::OnPointerClick(PointerEventData&)
{
    if (!IsActiveAndEnabled() || !IsInteractable())
    {
        return;
    }
    onClick.Raise();
}

void Button::ApplyState()
{
    if (targetGraphic == nullptr)
    {
        // The image may have been added after the button.
        targetGraphic = GetNode().GetComponent<Graphic>();
    }
    if (targetGraphic == nullptr)
    {
        return;
    }
    SelectionState state = IsActiveAndEnabled() ? CurrentState() : SelectionState::Normal;
    if (transition == Transition::ColorTint)
    {
        // Indexed by SelectionState, so the entries must keep the enum's order: Pressed is 2 and
        // picks pressedColor.
        const Color* tints[] = {&colors.normalColor, &colors.highlightedColor, &colors.pressedColor,
                                &colors.disabledColor};
        targetGraphic->tint = Scaled(*tints[static_cast<int>(state)], colors.colorMultiplier);
    }
    auto* image = Node::CastComponent<Image>(targetGraphic);
    if (transition == Transition::SpriteSwap && image != nullptr)
    {
        const std::string* sprites[] = {nullptr, &spriteState.highlightedSprite, &spriteState.pressedSprite,
                                        &spriteState.disabledSprite};
        const std::string* chosen = sprites[static_cast<int>(state)];
        // Written for Normal too, so the previous state's sprite does not stay on.
        image->overrideSprite = chosen != nullptr ? *chosen : std::string();
    }
}

} // namespace eng
