#pragma once
// A perspective view of the range: where the eye is, where it looks (the node convention: +z
// forward, +y up, +x right on screen) and its lens. Turns world points into view space (x right,
// y up, z the distance in front) and view points into pixels of a viewport (origin top-left).

#include "platform/Math.h"

namespace eng
{

class Camera;

class RangeView
{
public:
    RangeView() : RangeView(Vec3{}, Quat::Identity()) {}
    RangeView(Vec3 position, Quat rotation, float fieldOfView = 60.0f, float nearClip = 0.3f, float farClip = 1000.0f);

    // The view of a scene camera (its node's place and turn, its lens).
    static RangeView Of(const Camera& camera);
    // Parallel projection showing `halfHeight` world units above and below the centre.
    RangeView& SetOrthographic(float halfHeight);
    // A view from `eye` toward `target`, keeping world up up.
    static RangeView LookAt(Vec3 eye, Vec3 target, float fieldOfView = 60.0f);
    // Behind and above the firing line, looking down the lanes: the view while the scene has no camera.
    static RangeView OverRange();

    Vec3 Position() const { return position; }
    Quat Rotation() const { return rotation; }
    float FieldOfView() const { return fieldOfView; }
    float NearClip() const { return nearClip; }
    float FarClip() const { return farClip; }

    Vec3 ToView(Vec3 world) const
    {
        Vec3 d = world - position;
        return {Dot(d, right), Dot(d, up), Dot(d, forward)};
    }
    Vec3 DirectionToView(Vec3 direction) const
    {
        return {Dot(direction, right), Dot(direction, up), Dot(direction, forward)};
    }
    // Pixel (x right, y down from the viewport's top-left) and distance of a view point in front of
    // the eye; callers clip at the near plane first.
    // Pixels one world unit spans at distance `z` in a viewport `height` pixels high.
    float PixelsPerUnit(float z, float height) const
    {
        return (orthographic ? 1.0f / orthographicSize : focal / z) * height * 0.5f;
    }
    Vec3 ToPixel(Vec3 view, float width, float height) const
    {
        const float scale = PixelsPerUnit(view.z, height);
        return {width * 0.5f + view.x * scale, height * 0.5f - view.y * scale, view.z};
    }
    Vec3 WorldToPixel(Vec3 world, float width, float height) const { return ToPixel(ToView(world), width, height); }

private:
    Vec3 position;
    Quat rotation;
    float fieldOfView;
    float nearClip;
    float farClip;
    float focal; // 1 / tan(fov / 2)
    bool orthographic = false;
    float orthographicSize = 5.0f;
    Vec3 right;
    Vec3 up;
    Vec3 forward;
};

} // namespace eng
