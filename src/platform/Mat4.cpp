/*
 * Builds the affine and projection matrices and multiplies, transposes and inverts them. Each
 * builder starts from the identity that a default Mat4 holds and writes just the entries that
 * differ, addressing them by row and column through At, while Inverse works on the flat array. In
 * a * b the right-hand matrix acts on a point first. The three Multiply methods go through the
 * Vec4 product and differ in the w they feed in and in what they do with the w that comes out.
 */
#include "platform/Mat4.h"

#include <cmath>

namespace eng
{

// The offset sits in column 3, which a product multiplies by w: a point with w = 1 is moved, a
// direction with w = 0 is not.
Mat4 Mat4::Translation(Vec3 t)
{
    Mat4 r;
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

Mat4 Mat4::Scale(Vec3 s)
{
    Mat4 r;
    r.At(0, 0) = s.x;
    r.At(1, 1) = s.y;
    r.At(2, 2) = s.z;
    return r;
}

Mat4 Mat4::Rotation(Quat q)
{
    // Columns are the rotated unit axes.
    Vec3 axes[3] = {q * Vec3::Right(), q * Vec3::Up(), q * Vec3::Forward()};
    Mat4 r;
    for (int c = 0; c < 3; ++c)
    {
        r.At(0, c) = axes[c].x;
        r.At(1, c) = axes[c].y;
        r.At(2, c) = axes[c].z;
    }
    return r;
}

Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s)
{
    // Scaling the columns of the rotation equals multiplying by Scale on the right, without two
    // full matrix products. With s.x = 2 the rotated local x axis doubles in length, so the scale
    // acts before the rotation.
    Mat4 r = Rotation(q);
    const float scale[3] = {s.x, s.y, s.z};
    for (int c = 0; c < 3; ++c)
    {
        for (int row = 0; row < 3; ++row)
        {
            r.At(row, c) *= scale[c];
        }
    }
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

// Takes n and f as positive distances that must differ. With n = 1 and f = 3 the depth entries are
// -2 and -3: view z = -1 gives 2 - 3 = -1 over w = 1, so -1, and z = -3 gives 6 - 3 = 3 over w =
// 3, so 1.
Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float n, float f)
{
    float t = 1.0f / std::tan(fovYDegrees * DEG2RAD * 0.5f);
    Mat4 r;
    r.At(0, 0) = t / aspect;
    r.At(1, 1) = t;
    r.At(2, 2) = -(f + n) / (f - n);
    r.At(2, 3) = -2.0f * f * n / (f - n);
    // Puts -z into w, so that the later divide shrinks things with distance. The identity's 1 in
    // the corner must then be cleared, or w would be 1 - z.
    r.At(3, 2) = -1.0f;
    r.At(3, 3) = 0.0f;
    return r;
}

// Maps each pair of bounds to -1 and 1 and leaves w at 1. With l = 0 and rt = 800 the x scale is
// 0.0025 and the offset -1, so x = 800 lands on 1. The two bounds of a pair must differ.
Mat4 Mat4::Orthographic(float l, float rt, float b, float t, float n, float f)
{
    Mat4 r;
    r.At(0, 0) = 2.0f / (rt - l);
    r.At(1, 1) = 2.0f / (t - b);
    r.At(2, 2) = -2.0f / (f - n);
    r.At(0, 3) = -(rt + l) / (rt - l);
    r.At(1, 3) = -(t + b) / (t - b);
    r.At(2, 3) = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const
{
    // The sums go into a separate matrix because every entry still needs the operands unchanged.
    Mat4 r;
    for (int c = 0; c < 4; ++c)
    {
        for (int row = 0; row < 4; ++row)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
            {
                sum += At(row, k) * o.At(k, c);
            }
            r.At(row, c) = sum;
        }
    }
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const
{
    const float in[4] = {v.x, v.y, v.z, v.w};
    float out[4] = {0, 0, 0, 0};
    for (int row = 0; row < 4; ++row)
    {
        for (int k = 0; k < 4; ++k)
        {
            out[row] += At(row, k) * in[k];
        }
    }
    return {out[0], out[1], out[2], out[3]};
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const
{
    Vec4 r = *this * Vec4{p.x, p.y, p.z, 1.0f};
    // A w near zero is replaced to avoid dividing by zero, and a tiny negative one becomes
    // positive. A larger negative w, as for a point behind a perspective camera, is kept.
    float w = std::fabs(r.w) > 1e-12f ? r.w : 1e-12f;
    return {r.x / w, r.y / w, r.z / w};
}

Vec3 Mat4::MultiplyPoint3x4(Vec3 p) const
{
    Vec4 r = *this * Vec4{p.x, p.y, p.z, 1.0f};
    return {r.x, r.y, r.z};
}

// With w = 0 the translation column drops out, but scale still applies, so the length may change.
Vec3 Mat4::MultiplyVector(Vec3 v) const
{
    Vec4 r = *this * Vec4{v.x, v.y, v.z, 0.0f};
    return {r.x, r.y, r.z};
}

Mat4 Mat4::Transposed() const
{
    Mat4 r;
    for (int c = 0; c < 4; ++c)
    {
        for (int row = 0; row < 4; ++row)
        {
            r.At(row, c) = At(c, row);
        }
    }
    return r;
}

Mat4 Mat4::Inverse() const
{
    // Cofactor expansion in double precision, so projections with a far plane far away stay exact enough.
    double a[16];
    for (int i = 0; i < 16; ++i)
    {
        // The column-major order can be kept as it is, since inverting a transposed matrix gives
        // the transposed inverse.
        a[i] = m[i];
    }
    double inv[16];
    // Each inv entry is a signed 3 × 3 cofactor, already in its transposed place, and lacks only
    // the division by the determinant.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    // Reuses the cofactors of the first column, so the determinant costs four more products.
    double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The limit is absolute, not relative to the entries: a uniform scale of 0.001 has a
    // determinant of 1e-9 and is still inverted.
    if (std::fabs(det) < 1e-30)
    {
        return Identity();
    }
    Mat4 r;
    for (int i = 0; i < 16; ++i)
    {
        r.m[i] = static_cast<float>(inv[i] / det);
    }
    return r;
}

} // namespace eng
