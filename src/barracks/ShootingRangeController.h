#pragma once
// Lets the player scroll the range sideways by dragging on its background: each drag event moves
// the range root a fixed step towards the side the finger is on, relative to where the drag began.

#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/ui/EventHandlers.h"

namespace eng
{
class RectTransform;
}

namespace game
{

class ShootingRangeController : public eng::Component, public eng::IBeginDragHandler, public eng::IDragHandler
{
public:
    // The range root's x stays within these.
    static constexpr float MAX_LEFT_SCROLL = -15.0f;

    eng::Vec3 startPos; // pointer position at drag start
    float scrollSpeed = 1.0f;
    eng::RectTransform* myRectTransform = nullptr;
    eng::Node* shootingRangeTransform = nullptr; // the range root; the stand's when left empty

    void OnBeginDrag(eng::PointerEventData& eventData) override;
    void OnDrag(eng::PointerEventData& eventData) override;

protected:
    void Start() override;
};

} // namespace game
