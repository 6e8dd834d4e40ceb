#include "platform/sdl/RangeView.h"

#include "platform/Camera.h"

#include <cmath>

namespace eng
{

RangeView::RangeView(Vec3 position, Quat rotation, float fieldOfView, float nearClip, float farClip)
    : position(position), rotation(rotation), fieldOfView(fieldOfView), nearClip(nearClip), farClip(farClip),
      focal(1.0f / std::tan(fieldOfView * DEG2RAD * 0.5f)), right(rotation * Vec3::Right()), up(rotation * Vec3::Up()),
      forward(rotation * Vec3::Forward())
{
}

RangeView RangeView::Of(const Camera& camera)
{
    const Node& node = camera.GetNode();
    RangeView view(node.Position(), node.Rotation(), camera.fieldOfView, camera.nearClipPlane, camera.farClipPlane);
    if (camera.orthographic)
    {
        view.SetOrthographic(camera.orthographicSize);
    }
    return view;
}

RangeView& RangeView::SetOrthographic(float halfHeight)
{
    orthographic = true;
    orthographicSize = halfHeight > 1e-6f ? halfHeight : 1e-6f;
    return *this;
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
