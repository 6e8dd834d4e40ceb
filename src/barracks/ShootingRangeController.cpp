#include "barracks/ShootingRangeController.h"

#include "barracks/SoldierStand.h"
#include "core/Const.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace game
{

void ShootingRangeController::Start()
{
    if (myRectTransform == nullptr)
    {
        myRectTransform = eng::RectTransform::Of(GetNode());
    }
}

void ShootingRangeController::OnBeginDrag(eng::PointerEventData& eventData)
{
    startPos = eng::Vec3{eventData.position.x, eventData.position.y, 0.0f};
}

void ShootingRangeController::OnDrag(eng::PointerEventData& eventData)
{
    eng::Node* range = shootingRangeTransform;
    if (range == nullptr && SoldierStand::instance != nullptr)
    {
        range = SoldierStand::instance->shootingRangeTransform;
    }
    if (range == nullptr)
    {
        return;
    }
    float x = range->localPosition.x;
    if (eventData.position.x < startPos.x)
    {
        x -= scrollSpeed;
    }
    else if (eventData.position.x > startPos.x)
    {
        x += scrollSpeed;
    }
    range->localPosition.x = std::clamp(x, MAX_LEFT_SCROLL, Const::SHOOTING_RANGE_MIN_SCROLL);
}

} // namespace game
