#pragma once
// A 4 × 4 matrix for the 3D views. Conventions, the ones OpenGL uses, so a renderer can upload it as is:
// - storage is column-major: m[column * 4 + row]; Data() is 16 floats in that order;
// - points are column vectors multiplied on the right: world = model * local, clip = proj * view * world;
// - view space is right-handed with the camera looking down −Z (the scene's own forward is +Z, see
//   Camera.h); projections map the visible depth range to clip z in [−1, 1].

#include "platform/Math.h"

namespace eng
{

struct Vec4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

struct Mat4
{
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    static Mat4 Translation(Vec3 t);
    static Mat4 Scale(Vec3 s);
    static Mat4 Rotation(Quat q);
    // Translation * Rotation * Scale, the model matrix of a node.
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    // Vertical field of view in degrees; aspect is width / height.
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    static Mat4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);

    float& At(int row, int column) { return m[column * 4 + row]; }
    float At(int row, int column) const { return m[column * 4 + row]; }
    const float* Data() const { return m; }

    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;
    // The point with w = 1, divided by the resulting w (for projections).
    Vec3 MultiplyPoint(Vec3 p) const;
    // The point with w = 1, ignoring the last row (for affine matrices).
    Vec3 MultiplyPoint3x4(Vec3 p) const;
    Vec3 MultiplyVector(Vec3 v) const;
    // The general inverse; a singular matrix yields the identity.
    Mat4 Inverse() const;
    Mat4 Transposed() const;
};

} // namespace eng
