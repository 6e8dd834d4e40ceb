#pragma once
// The range view's input. A drag on its background scrolls the range sideways: the range root
// follows the finger, `scrollSpeed` range units per canvas unit of drag, within its bounds. A tap
// (a press released without a drag) goes through the range camera onto the spots: a tap on a spot,
// or on the soldier standing there, reaches that spot as a tap on its timer does.

#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/ui/EventHandlers.h"

namespace eng
{
class Camera;
class RectTransform;
} // namespace eng

namespace game
{

class SoldierSpot;

class ShootingRangeController : public eng::Component,
                                public eng::IBeginDragHandler,
                                public eng::IDragHandler,
                                public eng::IPointerClickHandler
{
public:
    // The range root's x stays within these.
    static constexpr float MAX_LEFT_SCROLL = -15.0f;
    // How far the tap ray reaches into the range, range units.
    static constexpr float TAP_RAY_LENGTH = 200.0f;

    eng::Vec3 startPos; // pointer position where the drag's press began
    // Range units the root moves per canvas unit of drag (the scene sets it so the range keeps
    // under the finger at the stand).
    float scrollSpeed = 1.0f;
    eng::RectTransform* myRectTransform = nullptr;
    eng::Node* shootingRangeTransform = nullptr; // the range root; the stand's when left empty
    eng::Camera* rangeCamera = nullptr;          // the camera showing the range; the game's main one when empty

    void OnBeginDrag(eng::PointerEventData& eventData) override;
    void OnDrag(eng::PointerEventData& eventData) override;
    void OnPointerClick(eng::PointerEventData& eventData) override;

    // The spot whose place (the spot and the soldier on it) is nearest the eye under a screen
    // point, or none.
    SoldierSpot* SpotUnderPointer(eng::Vec2 screen) const;

protected:
    void Start() override;

private:
    // Moves the range root by a drag of `pixels` across the screen, within its bounds.
    void ScrollBy(float pixels);
    eng::Camera* RangeCamera() const;
    // Canvas units per screen pixel of the canvas this view is drawn in (1 with no canvas).
    float CanvasUnitsPerPixel() const;
};

} // namespace game
