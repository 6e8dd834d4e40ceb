/*
 * Converts points and rays between world, viewport and screen space and builds the matrices for
 * the same view. Screen conversions go through PixelRect and viewport-to-world ones through
 * LocalPoint, so both follow the camera's target, rect and lens. Nothing is cached: each call
 * reads the node and the fields afresh.
 */
#include "platform/Camera.h"

#include "platform/Engine.h"

#include <algorithm>
#include <cmath>

namespace eng
{

Vec2 Camera::TargetSize() const
{
    return targetTexture.empty() ? GetEngine().ScreenSize() : targetTextureSize;
}

Rect Camera::PixelRect() const
{
    Vec2 size = TargetSize();
    return {rect.x * size.x, rect.y * size.y, rect.width * size.x, rect.height * size.y};
}

float Camera::Aspect() const
{
    Rect r = PixelRect();
    // A viewport without height gets aspect 1 instead of a division by zero.
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Mat4 Camera::ViewMatrix() const
{
    const Node& n = GetNode();
    // Applied right to left: move the camera to the origin, undo its rotation, then flip z. A
    // point 5 units ahead has local z 5 and view z -5.
    return Mat4::Scale({1.0f, 1.0f, -1.0f}) * Mat4::Rotation(n.Rotation().Inverse()) * Mat4::Translation(-n.Position());
}

Mat4 Camera::ProjectionMatrix() const
{
    float aspect = Aspect();
    if (orthographic)
    {
        float h = orthographicSize;
        return Mat4::Orthographic(-h * aspect, h * aspect, -h, h, nearClipPlane, farClipPlane);
    }
    return Mat4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

Vec3 Camera::LocalPoint(Vec2 viewport, float z) const
{
    // Maps 0..1 to -1..1, so 0.75 becomes 0.5; with orthographicSize 5 and aspect 2 that is 5
    // units to the right.
    float ndcX = viewport.x * 2.0f - 1.0f;
    float ndcY = viewport.y * 2.0f - 1.0f;
    if (orthographic)
    {
        return {ndcX * orthographicSize * Aspect(), ndcY * orthographicSize, z};
    }
    float tanHalf = std::tan(fieldOfView * DEG2RAD * 0.5f);
    return {ndcX * tanHalf * Aspect() * z, ndcY * tanHalf * z, z};
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const
{
    const Node& n = GetNode();
    Quat r = n.Rotation();
    Vec3 nearLocal = LocalPoint(viewport, nearClipPlane);
    Vec3 origin = n.Position() + r * nearLocal;
    // Orthographic rays are parallel. Perspective rays spread from the node, so the offset to the
    // near point is already the direction, which needs a nonzero nearClipPlane.
    Vec3 dir = orthographic ? n.Forward() : (r * nearLocal).Normalized();
    return {origin, dir};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const
{
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const
{
    const Node& n = GetNode();
    Vec3 local = n.Rotation().Inverse() * (world - n.Position());
    float z = local.z;
    float halfW;
    float halfH;
    if (orthographic)
    {
        halfH = orthographicSize;
        halfW = orthographicSize * Aspect();
    }
    else
    {
        float tanHalf = std::tan(fieldOfView * DEG2RAD * 0.5f);
        // Keeps z's sign despite the name, so a point behind the camera converts back correctly
        // through LocalPoint, which multiplies by the same z. Only depths near 0 are replaced, to
        // avoid dividing by zero.
        float depthAbs = std::fabs(z) > 1e-6f ? z : 1e-6f;
        halfH = tanHalf * depthAbs;
        halfW = halfH * Aspect();
    }
    return {(local.x / halfW + 1.0f) * 0.5f, (local.y / halfH + 1.0f) * 0.5f, z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const
{
    Vec3 v = WorldToViewportPoint(world);
    Vec2 s = ViewportToScreenPoint({v.x, v.y});
    return {s.x, s.y, v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const
{
    const Node& n = GetNode();
    return n.Position() + n.Rotation() * LocalPoint({viewport.x, viewport.y}, viewport.z);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const
{
    Vec2 v = ScreenToViewportPoint({screen.x, screen.y});
    return ViewportToWorldPoint({v.x, v.y, screen.z});
}

Vec2 Camera::ScreenToViewportPoint(Vec2 screen) const
{
    Rect r = PixelRect();
    // An empty viewport divides by 1 instead of 0.
    float w = r.width > 0.0f ? r.width : 1.0f;
    float h = r.height > 0.0f ? r.height : 1.0f;
    return {(screen.x - r.x) / w, (screen.y - r.y) / h};
}

Vec2 Camera::ViewportToScreenPoint(Vec2 viewport) const
{
    Rect r = PixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height};
}

std::vector<Camera*> Camera::CamerasInDrawOrder(const Node& root)
{
    std::vector<Camera*> cameras;
    root.GetComponentsInChildren(cameras);
    std::erase_if(cameras, [](const Camera* c) { return !c->IsActiveAndEnabled(); });
    // An empty texture name compares below any other, which puts screen cameras first; stability
    // keeps scene order for equal depths.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b)
                     {
                         if (a->targetTexture != b->targetTexture)
                         {
                             return a->targetTexture < b->targetTexture;
                         }
                         return a->depth < b->depth;
                     });
    return cameras;
}

} // namespace eng
