#pragma once
// A 3D view of the scene from its node: the node's position, its rotation (looking along the node's
// forward, +Z, with its up, +Y, up on screen; the node's scale is ignored) and a perspective or
// orthographic lens.
//
// Screen conventions, shared with the pointer input: screen points are in pixels of the camera's
// target (the screen, or its render texture when `targetTexture` is set), origin at the bottom-left,
// x to the right and y up. `rect` is the viewport as a normalized part of the target (0..1, also from
// the bottom-left), so a camera drawing into the upper part of a portrait screen has
// rect {0, 0.5, 1, 0.5}. Viewport points are (0, 0) at the viewport's bottom-left and (1, 1) at its
// top-right. The z of a screen or viewport point is the distance in front of the camera along its
// forward, in world units (negative behind it).
//
// Matrices (Mat4.h conventions): ViewMatrix() maps world to a right-handed view space looking down −Z,
// ProjectionMatrix() maps view space to clip space with depth in [−1, 1]; a renderer sets its
// viewport to PixelRect() and draws with ProjectionMatrix() * ViewMatrix() * model.

#include "platform/Mat4.h"
#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Ray.h"
#include "platform/ui/UiGeometry.h"

#include <string>
#include <vector>

namespace eng
{

class Camera : public Component
{
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;        // half the view height in world units
    Rect rect = {0.0f, 0.0f, 1.0f, 1.0f}; // normalized viewport within the target
    float depth = 0.0f;                   // cameras on the same target draw lowest depth first
    int cullingMask = ~0;                 // layers drawn (bit 1 << node.layer)
    Color backgroundColor = {0.19f, 0.30f, 0.47f, 1.0f};
    bool clearColor = true; // false: draw over what the target already holds (depth only)
    // Render texture this camera draws into, by name; empty: the screen. Interface images showing
    // that texture (RawImage) name the same id.
    std::string targetTexture;
    Vec2 targetTextureSize = {512.0f, 512.0f}; // pixels, used when targetTexture is set

    Vec2 TargetSize() const;
    Rect PixelRect() const;
    float Aspect() const;

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    // The ray from the near plane through a screen point; its direction has unit length.
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ViewportPointToRay(Vec2 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec2 ScreenToViewportPoint(Vec2 screen) const;
    Vec2 ViewportToScreenPoint(Vec2 viewport) const;
    // The screen point lies inside this camera's viewport.
    bool ContainsScreenPoint(Vec2 screen) const { return PixelRect().Contains(screen); }

    // The active and enabled cameras under `root`, in draw order: by target (the screen first, then
    // textures by name), then by depth, then scene order.
    static std::vector<Camera*> CamerasInDrawOrder(const Node& root);

private:
    // The point at viewport (vx, vy) and distance `z` along the forward, in the camera's local frame.
    Vec3 LocalPoint(Vec2 viewport, float z) const;
};

} // namespace eng
