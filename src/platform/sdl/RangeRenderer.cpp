#include "platform/sdl/RangeRenderer.h"

#include "platform/Engine.h"
#include "platform/ModelRenderer.h"
#include "platform/Node.h"

#include <algorithm>
#include <cmath>

namespace eng
{

namespace
{

constexpr float AMBIENT = 0.45f;
constexpr float DIFFUSE = 0.55f;

std::uint8_t Channel(float v)
{
    return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f);
}

SDL_Color ToSdl(Color c)
{
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

Vec3 Scaled(Vec3 v, Vec3 s)
{
    return {v.x * s.x, v.y * s.y, v.z * s.z};
}

} // namespace

void RangeRenderer::Draw(SDL_Renderer* renderer, Engine& engine, const SDL_Rect& viewport)
{
    Draw(renderer, engine, viewport, view);
}

void RangeRenderer::Collect(const Node& node)
{
    if (!node.ActiveInHierarchy())
    {
        return;
    }
    for (const auto& component : node.Components())
    {
        if (const auto* model = dynamic_cast<const ModelRenderer*>(component.get());
            model != nullptr && model->Enabled())
        {
            visible.push_back(model);
        }
    }
    for (const auto& child : node.Children())
    {
        Collect(*child);
    }
}

void RangeRenderer::Draw(SDL_Renderer* renderer, Engine& engine, const SDL_Rect& viewport, const RangeView& from)
{
    if (renderer == nullptr || viewport.w <= 0 || viewport.h <= 0)
    {
        return;
    }
    width = static_cast<float>(viewport.w);
    height = static_cast<float>(viewport.h);
    visible.clear();
    scratch.clear();
    order.clear();
    drawn.clear();
    Collect(engine.Root());
    const float clock = static_cast<float>(engine.time.time);
    for (const ModelRenderer* model : visible)
    {
        AddModel(*model, from, clock);
    }
    modelsDrawn = visible.size();
    std::sort(order.begin(), order.end(),
              [](const Sorted& a, const Sorted& b)
              {
                  if (a.layer != b.layer)
                  {
                      return a.layer < b.layer;
                  }
                  if (a.depth != b.depth)
                  {
                      return a.depth > b.depth;
                  }
                  return a.first < b.first;
              });
    Sky(viewport);
    for (const Sorted& s : order)
    {
        drawn.push_back(scratch[s.first]);
        drawn.push_back(scratch[s.first + 1]);
        drawn.push_back(scratch[s.first + 2]);
    }

    SDL_Rect oldViewport;
    SDL_RenderGetViewport(renderer, &oldViewport);
    const bool hadClip = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
    SDL_Rect oldClip;
    SDL_RenderGetClipRect(renderer, &oldClip);
    SDL_BlendMode oldBlend;
    SDL_GetRenderDrawBlendMode(renderer, &oldBlend);

    SDL_RenderSetViewport(renderer, &viewport);
    const SDL_Rect clip{0, 0, viewport.w, viewport.h};
    SDL_RenderSetClipRect(renderer, &clip);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, drawn.data(), static_cast<int>(drawn.size()), nullptr, 0);

    SDL_SetRenderDrawBlendMode(renderer, oldBlend);
    SDL_RenderSetViewport(renderer, &oldViewport);
    SDL_RenderSetClipRect(renderer, hadClip ? &oldClip : nullptr);
}

void RangeRenderer::Sky(const SDL_Rect& viewport)
{
    const SDL_Color top = ToSdl(skyTop);
    const SDL_Color low = ToSdl(skyHorizon);
    const float w = static_cast<float>(viewport.w);
    const float h = static_cast<float>(viewport.h);
    const SDL_Vertex quad[6] = {{{0, 0}, top, {0, 0}}, {{w, 0}, top, {0, 0}}, {{w, h}, low, {0, 0}},
                                {{0, 0}, top, {0, 0}}, {{w, h}, low, {0, 0}}, {{0, h}, low, {0, 0}}};
    drawn.insert(drawn.end(), quad, quad + 6);
}

void RangeRenderer::AddModel(const ModelRenderer& renderer, const RangeView& from, float clock)
{
    const Model& model = models.Get(renderer.modelId);
    const Node& node = renderer.GetNode();
    const Vec3 position = node.Position();
    const Quat rotation = node.Rotation();
    const Vec3 scale = node.LossyScale();
    JointTransform joints[MODEL_JOINTS];
    RangePose::Compute(model, RangePose::Parse(renderer.pose), renderer.poseTime, clock, joints);
    const Vec3 light = from.DirectionToView(lightDirection);
    for (const ModelTriangle& t : model.triangles)
    {
        const JointTransform& joint = joints[static_cast<int>(t.joint)];
        if (!joint.visible)
        {
            continue;
        }
        Vec3 v[3] = {t.a, t.b, t.c};
        for (Vec3& p : v)
        {
            p = from.ToView(position + rotation * Scaled(joint.Apply(p), scale));
        }
        Vec3 normal = Cross(v[1] - v[0], v[2] - v[0]);
        if (Dot(normal, v[0]) >= 0.0f)
        {
            continue; // faces away from the eye
        }
        const float lit = AMBIENT + DIFFUSE * std::max(0.0f, -Dot(normal.Normalized(), light));
        const Color c{t.color.r * renderer.tint.r * lit, t.color.g * renderer.tint.g * lit,
                      t.color.b * renderer.tint.b * lit, t.color.a * renderer.tint.a};
        if (c.a <= 0.0f)
        {
            continue;
        }
        AddTriangle(v, ToSdl(c), t.layer, from);
    }
}

// Cuts the triangle at the near plane (keeping the part in front) before projecting it.
void RangeRenderer::AddTriangle(const Vec3 (&v)[3], SDL_Color color, ModelLayer layer, const RangeView& from)
{
    const float nearZ = from.NearClip();
    int inFront = 0;
    for (const Vec3& p : v)
    {
        inFront += p.z >= nearZ ? 1 : 0;
    }
    if (inFront == 0 || (v[0].z > from.FarClip() && v[1].z > from.FarClip() && v[2].z > from.FarClip()))
    {
        return;
    }
    if (inFront == 3)
    {
        EmitTriangle(v[0], v[1], v[2], color, layer, from);
        return;
    }
    Vec3 poly[4];
    int count = 0;
    for (int i = 0; i < 3; ++i)
    {
        const Vec3& a = v[i];
        const Vec3& b = v[(i + 1) % 3];
        if (a.z >= nearZ)
        {
            poly[count++] = a;
        }
        if ((a.z >= nearZ) != (b.z >= nearZ))
        {
            poly[count++] = Lerp(a, b, (nearZ - a.z) / (b.z - a.z));
        }
    }
    EmitTriangle(poly[0], poly[1], poly[2], color, layer, from);
    if (count == 4)
    {
        EmitTriangle(poly[0], poly[2], poly[3], color, layer, from);
    }
}

void RangeRenderer::EmitTriangle(const Vec3& a, const Vec3& b, const Vec3& c, SDL_Color color, ModelLayer layer,
                                 const RangeView& from)
{
    const Vec3 p[3] = {from.ToPixel(a, width, height), from.ToPixel(b, width, height), from.ToPixel(c, width, height)};
    // Wholly outside the viewport: SDL would clip it anyway, but sorting it costs.
    if ((p[0].x < 0 && p[1].x < 0 && p[2].x < 0) || (p[0].x > width && p[1].x > width && p[2].x > width) ||
        (p[0].y < 0 && p[1].y < 0 && p[2].y < 0) || (p[0].y > height && p[1].y > height && p[2].y > height))
    {
        return;
    }
    order.push_back(
        {(a.z + b.z + c.z) / 3.0f, static_cast<std::uint32_t>(scratch.size()), static_cast<std::uint8_t>(layer)});
    for (const Vec3& q : p)
    {
        scratch.push_back(SDL_Vertex{{q.x, q.y}, color, {0.0f, 0.0f}});
    }
}

} // namespace eng
