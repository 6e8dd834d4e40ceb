#pragma once
// Primitive shapes for the code-built models: boxes, cylinders, cones, discs and quads, each
// appended as flat triangles to a model with the builder's current joint and drawing layer.
// Closed shapes orient every face away from their own centre, so callers never think of winding.

#include "platform/sdl/Models.h"

namespace eng
{

class ModelsBuilder
{
public:
    explicit ModelsBuilder(Model& target) : model(target) {}

    ModelsBuilder& SetJoint(ModelJoint value)
    {
        joint = value;
        return *this;
    }
    ModelsBuilder& SetLayer(ModelLayer value)
    {
        layer = value;
        return *this;
    }
    // Marks of `level` (0: none) sort in front of the surface they lie on and of lower levels.
    ModelsBuilder& SetDecal(int level)
    {
        decal = DECAL_STEP * static_cast<float>(level);
        return *this;
    }
    static constexpr float DECAL_STEP = 0.03f;

    // An axis-aligned box (turned by `rotation` about its centre).
    void Box(Vec3 center, Vec3 size, Color color, Quat rotation = Quat::Identity());
    // A cylinder (a prism of `sides`) from one cap centre to the other.
    void Cylinder(Vec3 from, Vec3 to, float radius, int sides, Color color);
    // A cone from its base centre to its tip.
    void Cone(Vec3 base, Vec3 tip, float radius, int sides, Color color);
    // A flat disc facing `normal`, one-sided.
    void Disc(Vec3 center, float radius, int sides, Vec3 normal, Color color);
    // A flat ring between two radii facing `normal`, one-sided: rings laid side by side never overlap,
    // so they need no drawing order among themselves.
    void Ring(Vec3 center, float inner, float outer, int sides, Vec3 normal, Color color);
    // A one-sided quad, facing where Cross(b - a, c - a) points.
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color);
    // A triangle turned to face away from `inside`.
    void Face(Vec3 a, Vec3 b, Vec3 c, Vec3 inside, Color color);
    void Triangle(Vec3 a, Vec3 b, Vec3 c, Color color);

private:
    static void Basis(Vec3 axis, Vec3& u, Vec3& v);

    Model& model;
    ModelJoint joint = ModelJoint::Root;
    ModelLayer layer = ModelLayer::Standing;
    float decal = 0.0f;
};

// Colours from 0-255 channels, the way the palette is written.
constexpr Color Rgb(int r, int g, int b, int a = 255)
{
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}

} // namespace eng
