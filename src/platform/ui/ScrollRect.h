#pragma once
// A scroll view: dragging moves `content` inside `viewport` (this element when not set) along
// the enabled axes. Elastic lets the content be pulled past its edges with growing resistance
// and springs it back on release; Clamped stops it at the edges; Unrestricted lets it go.
// After a release with inertia the content coasts and slows down. All motion uses unscaled
// time, so a paused game still scrolls. The content is expected to be a direct child of the
// viewport with scale 1, as the designer builds scroll views.
// Normalized position: 0 shows the left / bottom end of the content, 1 the right / top end.

#include "platform/Event.h"
#include "platform/Node.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UiGeometry.h"

namespace eng
{

class RectTransform;

enum class MovementType
{
    Unrestricted,
    Elastic,
    Clamped,
};

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler
{
public:
    ScrollRect() { ReceiveUpdates(); }

    RectTransform* content = nullptr;  // must outlive the scroll view (its child)
    RectTransform* viewport = nullptr; // null: this element
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f; // seconds the spring-back takes, roughly
    bool inertia = true;
    float decelerationRate = 0.135f; // velocity kept per second
    Vec2 velocity;                   // canvas units per second
    Event<Vec2> onValueChanged;      // the new normalized position

    Vec2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 value);
    float HorizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedOnAxis(value, 0); }
    float VerticalNormalizedPosition() const { return NormalizedOnAxis(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedOnAxis(value, 1); }
    void StopMovement() { velocity = {}; }
    bool Dragging() const { return dragging; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    void OnDisable() override;
    void Update() override;

private:
    RectTransform* View() const;
    // Viewport rectangle and content bounds, both in the viewport's local space.
    bool Bounds(Rect& view, Rect& contentBounds) const;
    // How far the content, moved by `delta`, would have to move back to sit inside the view.
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 position);
    float NormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(float value, int axis);
    void Coast(float dt);

    bool dragging = false;
    Vec2 pointerStartLocal;
    Vec2 contentStartPosition;
    Vec2 previousPosition;
    bool havePrevious = false;
};

} // namespace eng
