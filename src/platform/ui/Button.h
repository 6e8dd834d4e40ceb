#pragma once
// A pressable element. onClick runs on a tap (press and release on the button without a drag)
// while the button is interactable, enabled and active; a CanvasGroup above it with interactable
// off disables it too. The target graphic shows the state: by tint (ColorTint) or by sprite
// (SpriteSwap: the sprite of the state, the image's own sprite when the state has none).
// targetGraphic defaults to the Graphic on the button's node; a target elsewhere must live at
// least as long as the button (a child, as the designer builds them).

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"

#include <string>

namespace eng
{

enum class Transition
{
    None,
    ColorTint,
    SpriteSwap,
};

struct ColorBlock
{
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
};

// Sprites per state; the normal state shows the image's own sprite. An empty entry keeps it.
struct SpriteState
{
    std::string highlightedSprite;
    std::string pressedSprite;
    std::string disabledSprite;
};

enum class SelectionState
{
    Normal,
    Highlighted,
    Pressed,
    Disabled,
};

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public IPointerClickHandler
{
public:
    Button() { ReceiveUpdates(); }

    Event<> onClick;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    Graphic* targetGraphic = nullptr;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    // Interactable and not switched off by an enclosing CanvasGroup.
    bool IsInteractable() const;
    SelectionState CurrentState() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Keeps the visual in step with states set from outside (a CanvasGroup, a new sprite state).
    void Update() override { ApplyState(); }

private:
    void ApplyState();

    // The groups above the button, looked up once rather than on every frame's ApplyState.
    mutable CanvasGroupChain groups;
    bool interactable = true;
    bool pointerInside = false;
    bool pointerDown = false;
};

} // namespace eng
