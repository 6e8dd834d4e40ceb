#include "platform/sdl/RangeView.h"

#include <cmath>

namespace eng
{

RangeView::RangeView(Vec3 position, Quat rotation, float fieldOfView, float nearClip, float farClip)
    : position(position), rotation(rotation), fieldOfView(fieldOfView), nearClip(nearClip), farClip(farClip),
      focal(1.0f / std::tan(fieldOfView * DEG2RAD * 0.5f)), right(rotation * Vec3::Right()), up(rotation * Vec3::Up()),
      forward(rotation * Vec3::Forward())
{
}

RangeView RangeView::LookAt(Vec3 eye, Vec3 target, float fieldOfView)
{
    return RangeView(eye, Quat::LookRotation(target - eye, Vec3::Up()), fieldOfView);
}

RangeView RangeView::OverRange()
{
    return LookAt({0.0f, 4.2f, -8.5f}, {0.0f, 0.3f, 6.0f}, 50.0f);
}

} // namespace eng
