/*
 * Turns pointer drags into sideways movement of the range root, and clicks into clicks on the spot
 * under the pointer. Both drag handlers pass screen pixels to ScrollBy, which converts them to
 * canvas units, applies scrollSpeed and clamps the result. A click casts a ray through the range
 * camera, and the nearest spot hit receives the event.
 */
#include "barracks/ShootingRangeController.h"

#include "barracks/SoldierSpot.h"
#include "barracks/SoldierStand.h"
#include "core/Const.h"
#include "core/GameManager.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <vector>

namespace game
{

void ShootingRangeController::Start()
{
    if (myRectTransform == nullptr)
    {
        myRectTransform = eng::RectTransform::Of(GetNode());
    }
}

// With a press at x = 100 and this event at x = 130 after a delta of 5, the catch-up is 25 pixels;
// OnDrag adds the remaining 5.
void ShootingRangeController::OnBeginDrag(eng::PointerEventData& eventData)
{
    startPos = eng::Vec3{eventData.pressPosition.x, eventData.pressPosition.y, 0.0f};
    // The finger travelled the drag threshold before the drag began: the range catches up, so
    // that it stays under the finger from the press on. This event's own step follows as a drag.
    ScrollBy(eventData.position.x - eventData.delta.x - eventData.pressPosition.x);
}

void ShootingRangeController::OnDrag(eng::PointerEventData& eventData)
{
    // The root moves with the finger by what this event moved it, so the range stays under the
    // finger at any rate of pointer events.
    ScrollBy(eventData.delta.x);
}

void ShootingRangeController::ScrollBy(float pixels)
{
    eng::Node* range = shootingRangeTransform;
    if (range == nullptr)
    {
        range = SoldierStand::Get().shootingRangeTransform;
    }
    if (range == nullptr)
    {
        return;
    }
    // A drag of 50 pixels at a canvas scale of 2 is 25 canvas units, hence 25 range units at a
    // scrollSpeed of 1.
    const float x = range->localPosition.x + pixels * CanvasUnitsPerPixel() * scrollSpeed;
    // SHOOTING_RANGE_MIN_SCROLL is the upper bound here, despite its name; std::clamp needs it to
    // be no less than MAX_LEFT_SCROLL.
    range->localPosition.x = std::clamp(x, MAX_LEFT_SCROLL, Const::SHOOTING_RANGE_MIN_SCROLL);
}

void ShootingRangeController::OnPointerClick(eng::PointerEventData& eventData)
{
    if (SoldierSpot* spot = SpotUnderPointer(eventData.position))
    {
        spot->OnPointerClick(eventData);
    }
}

SoldierSpot* ShootingRangeController::SpotUnderPointer(eng::Vec2 screen) const
{
    const eng::Camera* camera = RangeCamera();
    if (camera == nullptr || !camera->ContainsScreenPoint(screen))
    {
        return nullptr;
    }
    const eng::Ray ray = camera->ScreenPointToRay(screen);
    std::vector<eng::RaycastHit> hits;
    GetEngine().physics.RaycastAll(ray.origin, ray.direction, hits, TAP_RAY_LENGTH, Const::SHOOTING_RANGE_LAYER);
    SoldierSpot* nearest = nullptr;
    // Starting at the ray's full length and comparing with <= lets a hit at exactly that distance
    // count; on a tie the later hit wins.
    float nearestDistance = TAP_RAY_LENGTH;
    for (const eng::RaycastHit& hit : hits)
    {
        SoldierSpot* spot = SoldierSpot::Owning(hit.node);
        if (spot != nullptr && hit.distance <= nearestDistance)
        {
            nearest = spot;
            nearestDistance = hit.distance;
        }
    }
    return nearest;
}

eng::Camera* ShootingRangeController::RangeCamera() const
{
    if (rangeCamera != nullptr)
    {
        return rangeCamera;
    }
    if (GameManager::Get().mainCamera != nullptr)
    {
        return GameManager::Get().mainCamera->GetComponent<eng::Camera>();
    }
    return nullptr;
}

float ShootingRangeController::CanvasUnitsPerPixel() const
{
    const eng::RectTransform* rect = myRectTransform != nullptr ? myRectTransform : eng::RectTransform::Of(GetNode());
    const eng::Canvas* canvas = rect != nullptr ? rect->GetCanvas() : nullptr;
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    // A zero or negative scale falls back to 1 instead of being divided by.
    return scale > 0.0f ? 1.0f / scale : 1.0f;
}

} // namespace game
