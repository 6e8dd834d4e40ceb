/*
 * Builds the camera bases that the inline projection code in the header works from: a view is made
 * from a scene camera, an aim point or a fixed default.
 */
#include "platform/sdl/RangeView.h"

#include "platform/Camera.h"

#include <cmath>

namespace eng
{

// The axes and focal length are worked out once here; a 90 degree lens gives 1 / tan(45°) = 1.
RangeView::RangeView(Vec3 eye, Quat attitude, float fovDegrees, float nearPlane, float farPlane)
    : position(eye), rotation(attitude), fieldOfView(fovDegrees), nearClip(nearPlane), farClip(farPlane),
      focal(1.0f / std::tan(fovDegrees * DEG2RAD * 0.5f)), right(attitude * Vec3::Right()), up(attitude * Vec3::Up()),
      forward(attitude * Vec3::Forward())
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
    // The floor also catches zero, negative and NaN sizes, keeping the division in PixelsPerUnit
    // finite.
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
