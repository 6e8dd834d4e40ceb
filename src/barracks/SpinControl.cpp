#include "barracks/SpinControl.h"

#include "platform/ui/PointerEventData.h"

#include <cmath>

namespace game
{

void SpinControl::OnDrag(eng::PointerEventData& eventData)
{
    const eng::Vec2 delta = prevPos - eventData.position;
    prevPos = eventData.position;
    const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    if (objectControlling == nullptr || length <= 0.0f || delta.x == 0.0f)
    {
        return; // no sideways motion, no turn
    }
    // The axis (0, d.x, 0) is normalised, so only the side matters; the angle is 10 × |d|² = 10.
    const float side = delta.x > 0.0f ? 1.0f : -1.0f;
    objectControlling->localRotation =
        objectControlling->localRotation * eng::Quat::AngleAxis(DEGREES_PER_EVENT * side, eng::Vec3::Up());
}

} // namespace game
