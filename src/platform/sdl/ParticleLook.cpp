/*
 * Works out a particle's size and colour from its age, and draws interface particles as hexagons
 * through Painter. DrawSystems walks the node tree and passes each enabled system that has
 * particles to Draw, which asks Of for each particle's look and queues a fan of triangles.
 */
#include "platform/sdl/ParticleLook.h"

#include "platform/Node.h"
#include "platform/sdl/Painter.h"
#include "platform/ui/CanvasGroup.h"

#include <cmath>

namespace eng
{

namespace
{

constexpr float POP_IN = 0.1f;       // share of the life spent growing from half size
constexpr float SHRINK_FROM = 0.67f; // share of the life after which it shrinks
constexpr float SHRINK_TO = 0.7f;    // size at death, as a share of the full size

// sin and cos of 0°, 60°, ... 300°.
constexpr Vec2 HEXAGON[ParticleLook::CORNERS] = {{1.0f, 0.0f},  {0.5f, 0.8660254f},   {-0.5f, 0.8660254f},
                                                 {-1.0f, 0.0f}, {-0.5f, -0.8660254f}, {0.5f, -0.8660254f}};

float DefaultSizeCurve(float t)
{
    if (t < POP_IN)
    {
        // At t = 0.05 this gives 0.75, and it nears 1 at the end of the growth, so the size meets
        // the flat middle part without a jump.
        return 0.5f + 0.5f * t / POP_IN;
    }
    if (t > SHRINK_FROM)
    {
        // Halfway through the shrink, at t = 0.835, the size is 0.85.
        return Lerp(1.0f, SHRINK_TO, (t - SHRINK_FROM) / (1.0f - SHRINK_FROM));
    }
    return 1.0f;
}

} // namespace

ParticleLook ParticleLook::Of(const ParticleSystem& system, const Particle& particle)
{
    // A lifetime of zero or less counts as fully aged, which avoids the division and leaves the
    // particle with no alpha.
    const float t = particle.lifetime > 0.0f ? Clamp01(particle.age / particle.lifetime) : 1.0f;
    ParticleLook look;
    const auto& sizes = system.sizeOverLifetime;
    look.size = particle.size * (sizes.enabled ? Lerp(sizes.start, sizes.end, t) : DefaultSizeCurve(t));
    Color c = particle.color;
    if (system.colorOverLifetime.enabled)
    {
        // The tint starts from white, so a new particle shows its own colour unchanged.
        const Color tint = Lerp(Color::White(), system.colorOverLifetime.end, t);
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    }
    c.a *= 1.0f - t * t;
    look.color = c;
    return look;
}

Vec2 ParticleLook::Corner(int i)
{
    // The second modulo brings negative indices into range: -1 stays -1, then becomes 5.
    return HEXAGON[((i % CORNERS) + CORNERS) % CORNERS];
}

void ParticleLook::Draw(Painter& painter, const ParticleSystem& system, float alpha)
{
    for (const Particle& particle : system.Particles())
    {
        ParticleLook look = Of(system, particle);
        look.color.a *= alpha;
        if (!look.Visible())
        {
            continue;
        }
        const Vec2 centre{particle.position.x, particle.position.y};
        const float radius = look.size * 0.5f;
        const Vec2 first = centre + HEXAGON[0] * radius;
        for (int i = 1; i + 1 < CORNERS; ++i)
        {
            painter.Triangle(first, centre + HEXAGON[i] * radius, centre + HEXAGON[i + 1] * radius, look.color);
        }
    }
}

void ParticleLook::DrawSystems(Painter& painter, const Node& node, const Affine2& canvasToPixels, bool subtree)
{
    // An inactive node ends the walk here, so its children are not visited either.
    if (!node.ActiveInHierarchy())
    {
        return;
    }
    const Affine2 previous = painter.Transform();
    bool moved = false;
    for (const auto& component : node.Components())
    {
        const auto* system = dynamic_cast<const ParticleSystem*>(component.get());
        if (system == nullptr || !system->Enabled() || system->ParticleCount() == 0)
        {
            continue;
        }
        if (!moved)
        {
            painter.SetTransform(canvasToPixels);
            moved = true;
        }
        Draw(painter, *system, CanvasGroup::GroupAlpha(node));
    }
    if (moved)
    {
        // Restored before the children are visited, so each level saves and restores the same
        // outer transform. Triangles already queued are not affected.
        painter.SetTransform(previous);
    }
    if (!subtree)
    {
        return;
    }
    for (const auto& child : node.Children())
    {
        DrawSystems(painter, *child, canvasToPixels, true);
    }
}

} // namespace eng
