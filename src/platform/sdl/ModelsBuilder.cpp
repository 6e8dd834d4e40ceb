/*
 * Turns simple shapes into flat coloured triangles appended to the model the builder refers to.
 * Shapes end in Triangle, which stamps the current joint, layer and decal on the triangle, so
 * those settings must be made before the shape is drawn and stay in force until changed. Solids,
 * discs and rings go through Face, which picks the winding from a reference point, while Quad
 * keeps the caller's corner order. Round shapes first ask Basis for two axes across their length.
 */
#include "platform/sdl/ModelsBuilder.h"

#include <cmath>

namespace eng
{

void ModelsBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c, Color color)
{
    model.triangles.push_back(ModelTriangle{a, b, c, color, joint, layer, decal});
}

// The normal is compared with the direction from `inside` to the centroid, and b and c are swapped
// when they disagree. If `inside` lies in the triangle's own plane the dot product is zero and the
// given order stays, so pass a point clearly off that plane.
void ModelsBuilder::Face(Vec3 a, Vec3 b, Vec3 c, Vec3 inside, Color color)
{
    Vec3 normal = Cross(b - a, c - a);
    Vec3 centroid = (a + b + c) / 3.0f;
    if (Dot(normal, centroid - inside) < 0.0f)
    {
        Triangle(a, c, b, color);
    }
    else
    {
        Triangle(a, b, c, color);
    }
}

// Splits along the a-c diagonal, so the corners must follow the outline in order.
void ModelsBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color)
{
    Triangle(a, b, c, color);
    Triangle(a, c, d, color);
}

void ModelsBuilder::Box(Vec3 center, Vec3 size, Color color, Quat rotation)
{
    Vec3 h = size * 0.5f;
    Vec3 corners[8];
    for (int i = 0; i < 8; ++i)
    {
        // Bits 0, 1 and 2 of i pick the sign of x, y and z: corner 5 is (+x, -y, +z). The index
        // table below depends on this numbering.
        Vec3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        corners[i] = center + rotation * local;
    }
    // Faces as corner quads: -x, +x, -y, +y, -z, +z.
    static constexpr int FACES[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                        {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : FACES)
    {
        Face(corners[f[0]], corners[f[1]], corners[f[2]], center, color);
        Face(corners[f[0]], corners[f[2]], corners[f[3]], center, color);
    }
}

void ModelsBuilder::Basis(Vec3 axis, Vec3& u, Vec3& v)
{
    Vec3 n = axis.Normalized();
    // An axis within about 26 degrees of vertical is nearly parallel to Up, and their cross
    // product would shrink toward zero, so Right takes over.
    Vec3 helper = std::fabs(n.y) < 0.9f ? Vec3::Up() : Vec3::Right();
    u = Cross(helper, n).Normalized();
    v = Cross(n, u);
}

void ModelsBuilder::Cylinder(Vec3 from, Vec3 to, float radius, int sides, Color color)
{
    Vec3 u;
    Vec3 v;
    Basis(to - from, u, v);
    Vec3 center = (from + to) * 0.5f;
    for (int i = 0; i < sides; ++i)
    {
        float a0 = 2.0f * PI * static_cast<float>(i) / static_cast<float>(sides);
        float a1 = 2.0f * PI * static_cast<float>(i + 1) / static_cast<float>(sides);
        Vec3 r0 = (u * std::cos(a0) + v * std::sin(a0)) * radius;
        Vec3 r1 = (u * std::cos(a1) + v * std::sin(a1)) * radius;
        Face(from + r0, from + r1, to + r1, center, color);
        Face(from + r0, to + r1, to + r0, center, color);
        Face(from, from + r0, from + r1, center, color);
        Face(to, to + r1, to + r0, center, color);
    }
}

void ModelsBuilder::Cone(Vec3 base, Vec3 tip, float radius, int sides, Color color)
{
    Vec3 u;
    Vec3 v;
    Basis(tip - base, u, v);
    // A quarter of the way up is off the base plane; the base centre itself would leave the cap's
    // winding undecided.
    Vec3 inside = base + (tip - base) * 0.25f;
    for (int i = 0; i < sides; ++i)
    {
        float a0 = 2.0f * PI * static_cast<float>(i) / static_cast<float>(sides);
        float a1 = 2.0f * PI * static_cast<float>(i + 1) / static_cast<float>(sides);
        Vec3 r0 = base + (u * std::cos(a0) + v * std::sin(a0)) * radius;
        Vec3 r1 = base + (u * std::cos(a1) + v * std::sin(a1)) * radius;
        Face(r0, r1, tip, inside, color);
        Face(base, r0, r1, inside, color);
    }
}

void ModelsBuilder::Disc(Vec3 center, float radius, int sides, Vec3 normal, Color color)
{
    Vec3 u;
    Vec3 v;
    Basis(normal, u, v);
    // A point one unit behind the disc makes Face turn the front toward `normal`.
    Vec3 below = center - normal.Normalized();
    for (int i = 0; i < sides; ++i)
    {
        float a0 = 2.0f * PI * static_cast<float>(i) / static_cast<float>(sides);
        float a1 = 2.0f * PI * static_cast<float>(i + 1) / static_cast<float>(sides);
        Face(center, center + (u * std::cos(a0) + v * std::sin(a0)) * radius,
             center + (u * std::cos(a1) + v * std::sin(a1)) * radius, below, color);
    }
}

void ModelsBuilder::Ring(Vec3 center, float inner, float outer, int sides, Vec3 normal, Color color)
{
    Vec3 u;
    Vec3 v;
    Basis(normal, u, v);
    Vec3 below = center - normal.Normalized();
    for (int i = 0; i < sides; ++i)
    {
        float a0 = 2.0f * PI * static_cast<float>(i) / static_cast<float>(sides);
        float a1 = 2.0f * PI * static_cast<float>(i + 1) / static_cast<float>(sides);
        Vec3 d0 = u * std::cos(a0) + v * std::sin(a0);
        Vec3 d1 = u * std::cos(a1) + v * std::sin(a1);
        Face(center + d0 * inner, center + d0 * outer, center + d1 * outer, below, color);
        Face(center + d0 * inner, center + d1 * outer, center + d1 * inner, below, color);
    }
}

} // namespace eng
