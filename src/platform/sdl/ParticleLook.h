#pragma once
// How a living particle shows, the same on the range and in the interface: its size and colour at
// its age, and the flat hexagon it is drawn as (facing the eye on the range, flat on the canvas in
// the interface).
//
// Size: with the system's size-over-lifetime module, the start size times that curve; without it
// a short pop in (half size to full over the first tenth of its life) and a shrink to 70% over
// its last third, so a burst neither appears nor vanishes as a block. Colour: the start colour,
// tinted by the colour-over-lifetime module when on, and always faded out toward its death
// (alpha × (1 − t²), t its age over its lifetime): visible most of its life, gone at its end.

#include "platform/Math.h"
#include "platform/ParticleSystem.h"
#include "platform/ui/UiGeometry.h"

namespace eng
{

class Node;
class Painter;

class ParticleLook
{
public:
    static constexpr int CORNERS = 6;
    static constexpr int TRIANGLES = CORNERS - 2; // a fan from the first corner

    float size = 0.0f; // across, in the particle's own units (world or canvas)
    Color color;

    static ParticleLook Of(const ParticleSystem& system, const Particle& particle);
    // Too faint or too small to leave a mark.
    bool Visible() const { return size > 0.0f && color.a >= 1.0f / 255.0f; }
    // Corner `i` of a hexagon of circumradius 1 with a flat top and bottom (x right, y up).
    static Vec2 Corner(int i);
    // Every living particle of an interface system, in canvas units through the painter's current
    // transform (canvas to output pixels), with its colour's alpha times `alpha`.
    static void Draw(Painter& painter, const ParticleSystem& system, float alpha);
    // The enabled systems on an interface node (and, with `subtree`, on its active descendants) in
    // canvas space through `canvasToPixels`, faded with the node's canvas groups. The painter's
    // transform is left as it was.
    static void DrawSystems(Painter& painter, const Node& node, const Affine2& canvasToPixels, bool subtree);
};

} // namespace eng
