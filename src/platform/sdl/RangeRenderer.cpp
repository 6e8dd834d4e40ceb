/*
 * Draws the 3D scene through SDL as flat triangles sorted from far to near, with no depth buffer.
 * Each Draw calls Gather, which walks the node tree for models, particle systems and cameras. A
 * camera's target and viewport are settled in DrawCamera; DrawView then projects the scene into
 * scratch, with one entry per triangle in order, sorts these and passes the result to Submit. The
 * buffers, width and height are members refilled for each view, so views must be drawn one after
 * another. mainView and mainViewport outlive the frame for WorldToOutput.
 */
#include "platform/sdl/RangeRenderer.h"

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/ModelRenderer.h"
#include "platform/Node.h"
#include "platform/ParticleSystem.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/ParticleLook.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace eng
{

namespace
{

// The two shares add up to 1: a face square to the light keeps its full colour, and one turned
// away keeps 45% of it.
constexpr float AMBIENT = 0.45f;
constexpr float DIFFUSE = 0.55f;

std::uint8_t Channel(float v)
{
    // Adding a half before the cast rounds instead of truncating: 0.5 gives 127.5 + 0.5 = 128.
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

RangeRenderer::~RangeRenderer()
{
    // These textures belong to the renderer that made them, and SDL frees them with it, so this
    // object has to be destroyed first.
    for (Target& target : targets)
    {
        SDL_DestroyTexture(target.texture);
    }
    SDL_DestroyTexture(white);
}

SDL_Texture* RangeRenderer::Texture(const std::string& name) const
{
    for (const Target& target : targets)
    {
        if (target.name == name)
        {
            return target.texture;
        }
    }
    // Null until a camera has drawn to that name. A texture found here is replaced when its camera
    // asks for another size, so the pointer should not be kept across frames without listening to
    // onTexture.
    return nullptr;
}

void RangeRenderer::Collect(const Node& node, bool inInterface)
{
    if (!node.ActiveInHierarchy())
    {
        return;
    }
    // The flag passes down the tree, so particle systems at or below a Canvas are left out here.
    // Models below one are still collected.
    inInterface = inInterface || node.GetComponent<Canvas>() != nullptr;
    for (const auto& component : node.Components())
    {
        if (!component->Enabled())
        {
            continue;
        }
        if (const auto* model = dynamic_cast<const ModelRenderer*>(component.get()))
        {
            visible.push_back(model);
        }
        else if (const auto* system = dynamic_cast<const ParticleSystem*>(component.get()))
        {
            if (!inInterface && system->ParticleCount() > 0)
            {
                effects.push_back(system);
            }
        }
        else if (const auto* camera = dynamic_cast<const Camera*>(component.get()))
        {
            // The count before insertion records the scene order, which breaks ties later because
            // std::sort does not keep equal entries in place.
            cameras.push_back({camera, cameras.size()});
        }
    }
    for (const auto& child : node.Children())
    {
        Collect(*child, inInterface);
    }
}

void RangeRenderer::Gather(Engine& engine, SDL_Renderer* renderer)
{
    if (renderer != owner)
    {
        // Textures of another renderer are that renderer's to free.
        targets.clear();
        white = MakeWhiteTexture(renderer);
        owner = renderer;
    }
    // These lists hold plain pointers into the node tree and are rebuilt on each draw, so they
    // must not be used once nodes may have changed.
    visible.clear();
    effects.clear();
    cameras.clear();
    modelsDrawn = 0;
    trianglesDrawn = 0;
    particlesDrawn = 0;
    Collect(engine.Root(), false);
    // The screen first, then textures by name; within one target by depth, then scene order.
    std::sort(cameras.begin(), cameras.end(),
              [](const Ordered& a, const Ordered& b)
              {
                  // The screen has an empty target name, which compares less than any other
                  // string. Cameras sharing a texture end up next to each other.
                  const int byTarget = a.camera->targetTexture.compare(b.camera->targetTexture);
                  if (byTarget != 0)
                  {
                      return byTarget < 0;
                  }
                  if (a.camera->depth != b.camera->depth)
                  {
                      return a.camera->depth < b.camera->depth;
                  }
                  return a.sceneOrder < b.sceneOrder;
              });
    for (Target& target : targets)
    {
        // Lets TargetTexture clear each texture once, when its first camera of the frame arrives.
        target.drawnThisFrame = false;
    }
}

void RangeRenderer::Draw(SDL_Renderer* renderer, Engine& engine, const SDL_Rect& viewport)
{
    if (renderer == nullptr)
    {
        return;
    }
    Gather(engine, renderer);
    const float clock = static_cast<float>(engine.time.time);
    // An empty viewport makes WorldToOutput fail until a view for the screen has been set.
    mainViewport = {0, 0, 0, 0};
    bool screenCamera = false;
    for (const Ordered& entry : cameras)
    {
        const bool onScreen = entry.camera->targetTexture.empty();
        // Only the first screen camera, the one with the lowest depth, becomes the main view;
        // later ones draw over it.
        DrawCamera(renderer, *entry.camera, clock, onScreen && !screenCamera);
        screenCamera = screenCamera || onScreen;
    }
    // Cameras that draw only to textures leave the screen empty, so the stored view fills it, with
    // a mask that lets through layers 0 to 31.
    if (!screenCamera)
    {
        mainView = view;
        mainViewport = viewport;
        DrawView(renderer, view, viewport, ~0, {true, skyTop, skyHorizon}, clock);
    }
}

bool RangeRenderer::WorldToOutput(Vec3 world, Vec2& pixel, float& pixelsPerUnit) const
{
    const Vec3 v = mainView.ToView(world);
    // Fails for points nearer than the near plane or behind the eye, where the projection has no
    // meaning, and leaves both outputs untouched.
    if (mainViewport.w <= 0 || mainViewport.h <= 0 || v.z < mainView.NearClip())
    {
        return false;
    }
    const float w = static_cast<float>(mainViewport.w);
    const float h = static_cast<float>(mainViewport.h);
    const Vec3 p = mainView.ToPixel(v, w, h);
    // ToPixel counts from the viewport's own corner, so the viewport's position is added.
    pixel = {static_cast<float>(mainViewport.x) + p.x, static_cast<float>(mainViewport.y) + p.y};
    pixelsPerUnit = mainView.PixelsPerUnit(v.z, h);
    return true;
}

void RangeRenderer::Draw(SDL_Renderer* renderer, Engine& engine, const SDL_Rect& viewport, const RangeView& from)
{
    if (renderer == nullptr)
    {
        return;
    }
    Gather(engine, renderer);
    // Ignores the scene's cameras and leaves mainView alone, so WorldToOutput keeps answering for
    // the last camera-driven draw.
    DrawView(renderer, from, viewport, ~0, {true, skyTop, skyHorizon}, static_cast<float>(engine.time.time));
}

SDL_Texture* RangeRenderer::TargetTexture(SDL_Renderer* renderer, const Camera& camera)
{
    // SDL refuses a texture without width or height, so each side is at least one pixel.
    const int w = std::max(1, static_cast<int>(camera.targetTextureSize.x));
    const int h = std::max(1, static_cast<int>(camera.targetTextureSize.y));
    Target* target = nullptr;
    for (Target& t : targets)
    {
        target = t.name == camera.targetTexture ? &t : target;
    }
    if (target == nullptr)
    {
        targets.push_back({camera.targetTexture});
        // Taken after the insertion, which may move the whole vector and leave older pointers
        // dangling.
        target = &targets.back();
    }
    if (target->texture == nullptr || target->width != w || target->height != h)
    {
        SDL_DestroyTexture(target->texture);
        target->texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        target->width = w;
        target->height = h;
        // The entry stays in the list with a null texture, so the next call tries to create it
        // again.
        if (target->texture == nullptr)
        {
            return nullptr; // no render targets on this renderer: the view stays empty
        }
        SDL_SetTextureBlendMode(target->texture, SDL_BLENDMODE_BLEND);
        if (onTexture)
        {
            // The old texture is already destroyed at this point, so whoever shows it has to take
            // the new pointer.
            onTexture(target->name, target->texture);
        }
    }
    // A second camera on the same texture finds the flag set and draws over the first one's
    // picture instead of erasing it.
    if (!target->drawnThisFrame)
    {
        // Each frame starts from a clear texture, so nothing of the last frame lingers.
        target->drawnThisFrame = true;
        SDL_Texture* previous = SDL_GetRenderTarget(renderer);
        SDL_SetRenderTarget(renderer, target->texture);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_SetRenderTarget(renderer, previous);
    }
    return target->texture;
}

void RangeRenderer::DrawCamera(SDL_Renderer* renderer, const Camera& camera, float clock, bool main)
{
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_Texture* texture = nullptr;
    if (!camera.targetTexture.empty())
    {
        texture = TargetTexture(renderer, camera);
        if (texture == nullptr)
        {
            // The render target has not been switched yet, so there is nothing to restore.
            return;
        }
    }
    SDL_SetRenderTarget(renderer, texture);
    // The screen is the renderer's viewport (the game's canvas in a letterboxed window, else the
    // whole output); a texture's is all of it.
    SDL_Rect screen{};
    // Read after the switch of target, because SDL reports the viewport of the current one.
    SDL_RenderGetViewport(renderer, &screen);
    const int w = screen.w;
    const int h = screen.h;
    // Camera rectangles are fractions of the target from its bottom-left; SDL's rows go down.
    const Rect r = camera.rect;
    // Edges are rounded rather than sizes, so neighbouring cameras share an edge without a gap: on
    // 101 pixels, a split at 0.5 puts both at 51.
    const int left = static_cast<int>(std::lround(Clamp01(r.x) * static_cast<float>(w)));
    const int right = static_cast<int>(std::lround(Clamp01(r.x + r.width) * static_cast<float>(w)));
    const int bottom = static_cast<int>(std::lround(Clamp01(r.y) * static_cast<float>(h)));
    const int top = static_cast<int>(std::lround(Clamp01(r.y + r.height) * static_cast<float>(h)));
    // Flips from bottom-up to top-down: with h = 100, a rectangle from 0 to 0.25 has top = 25 and
    // starts at row 75.
    const SDL_Rect viewport{screen.x + left, screen.y + h - top, right - left, top - bottom};
    Backdrop backdrop{camera.clearColor, camera.backgroundColor, camera.backgroundColor};
    if (texture == nullptr)
    {
        // On the screen the background reads as sky: lighter toward the horizon.
        backdrop.bottom = Lerp(camera.backgroundColor, Color::White(), 0.55f);
    }
    const RangeView from = RangeView::Of(camera);
    if (main)
    {
        mainView = from;
        mainViewport = viewport;
    }
    DrawView(renderer, from, viewport, camera.cullingMask, backdrop, clock);
    SDL_SetRenderTarget(renderer, previous);
}

void RangeRenderer::DrawView(SDL_Renderer* renderer, const RangeView& from, const SDL_Rect& viewport, int cullingMask,
                             const Backdrop& backdrop, float clock)
{
    if (viewport.w <= 0 || viewport.h <= 0)
    {
        return;
    }
    // Projection, the off-screen tests and the backdrop read these members, so they must be set
    // before anything is added.
    width = static_cast<float>(viewport.w);
    height = static_cast<float>(viewport.h);
    scratch.clear();
    order.clear();
    drawn.clear();
    const auto mask = static_cast<unsigned>(cullingMask);
    for (const ModelRenderer* model : visible)
    {
        const int layer = model->GetNode().layer;
        // The range test comes first because shifting a 32-bit value by 32 or more, or by a
        // negative count, is undefined. Layer 3 needs the bit of value 8.
        if (layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0)
        {
            AddModel(*model, from, clock);
            // Counts models that pass the mask, even if none of their triangles survive, and
            // counts a model once per view.
            ++modelsDrawn;
        }
    }
    for (const ParticleSystem* system : effects)
    {
        const int layer = system->GetNode().layer;
        if (layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0)
        {
            AddParticles(*system, from);
        }
    }
    // Lower layers are painted first whatever their depth; within a layer the farthest goes first.
    // Equal depths fall back to the order of adding, so coplanar triangles do not swap from frame
    // to frame.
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
    // The backdrop goes into the list before the sorted triangles, so they are painted over it.
    Fill(backdrop);
    for (const Sorted& s : order)
    {
        // An entry's first is the position of three consecutive vertices in scratch. Sorting the
        // small entries and copying once avoids moving vertices during the sort.
        drawn.push_back(scratch[s.first]);
        drawn.push_back(scratch[s.first + 1]);
        drawn.push_back(scratch[s.first + 2]);
    }
    trianglesDrawn += order.size();

    // The caller's viewport, clip and blend mode are saved here and put back at the end, so
    // interface drawing that follows is not disturbed.
    SDL_Rect oldViewport;
    SDL_RenderGetViewport(renderer, &oldViewport);
    const bool hadClip = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
    SDL_Rect oldClip;
    SDL_RenderGetClipRect(renderer, &oldClip);
    SDL_BlendMode oldBlend;
    SDL_GetRenderDrawBlendMode(renderer, &oldBlend);

    SDL_RenderSetViewport(renderer, &viewport);
    // SDL measures the clip from the viewport's corner, so it starts at 0, 0, and the viewport is
    // set before the clip both here and when restoring.
    const SDL_Rect clip{0, 0, viewport.w, viewport.h};
    SDL_RenderSetClipRect(renderer, &clip);
    Submit(renderer);

    SDL_SetRenderDrawBlendMode(renderer, oldBlend);
    SDL_RenderSetViewport(renderer, &oldViewport);
    SDL_RenderSetClipRect(renderer, hadClip ? &oldClip : nullptr);
}

// Back to front in runs: opaque triangles without blending, translucent ones blended through the
// white texture (SDL's software renderer would blend untextured ones through a scratch surface each,
// the dearest part of its frame).
void RangeRenderer::Submit(SDL_Renderer* renderer)
{
    // A triangle counts as opaque only if all three of its vertices are.
    auto opaque = [this](std::size_t first)
    { return drawn[first].color.a == 255 && drawn[first + 1].color.a == 255 && drawn[first + 2].color.a == 255; };
    std::size_t start = 0;
    while (start < drawn.size())
    {
        const bool solid = opaque(start);
        std::size_t end = start + 3;
        // A run ends at the first change: opaque, opaque, translucent, opaque takes three calls.
        // Joining the outer runs would break the back to front order.
        while (end < drawn.size() && opaque(end) == solid)
        {
            end += 3;
        }
        // This mode governs untextured geometry only, so it matters for solid runs and for
        // translucent ones when the white texture could not be made.
        SDL_SetRenderDrawBlendMode(renderer, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer, solid ? nullptr : white, drawn.data() + start, static_cast<int>(end - start),
                           nullptr, 0);
        start = end;
    }
}

void RangeRenderer::Fill(const Backdrop& backdrop)
{
    if (!backdrop.fill)
    {
        return;
    }
    const SDL_Color top = ToSdl(backdrop.top);
    const SDL_Color low = ToSdl(backdrop.bottom);
    const float w = width;
    const float h = height;
    // SDL blends vertex colours across each triangle, so two upper and two lower colours give a
    // smooth vertical gradient.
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
    // Brought into view space once per model, because the normals below are worked out from
    // view-space corners.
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
            // The pose applies in model space, then the node's scale, rotation and position, then
            // the view; another order would distort scaled or turned models.
            p = from.ToView(position + rotation * Scaled(joint.Apply(p), scale));
        }
        Vec3 normal = Cross(v[1] - v[0], v[2] - v[0]);
        // The eye is the origin of view space, so v[0] is the line of sight. Triangles without
        // area give 0 and are dropped as well, which keeps a zero normal away from Normalized.
        if (Dot(normal, v[0]) >= 0.0f)
        {
            continue; // faces away from the eye
        }
        // The light vector points the way the light travels, hence the minus: a face meeting it
        // head on has a dot product of -1 and gets 0.45 + 0.55 = 1.
        const float lit = AMBIENT + DIFFUSE * std::max(0.0f, -Dot(normal.Normalized(), light));
        const Color c{t.color.r * renderer.tint.r * lit, t.color.g * renderer.tint.g * lit,
                      t.color.b * renderer.tint.b * lit, t.color.a * renderer.tint.a};
        if (c.a <= 0.0f)
        {
            continue;
        }
        AddTriangle(v, ToSdl(c), t, from);
    }
}

// A particle is flat and faces the eye, so it projects to the same hexagon scaled by its depth.
void RangeRenderer::AddParticles(const ParticleSystem& system, const RangeView& from)
{
    for (const Particle& particle : system.Particles())
    {
        const ParticleLook look = ParticleLook::Of(system, particle);
        const Vec3 v = from.ToView(particle.position);
        if (!look.Visible() || v.z < from.NearClip() || v.z > from.FarClip())
        {
            continue;
        }
        const Vec3 centre = from.ToPixel(v, width, height);
        // Size is the full width in world units, so half of it times the scale at this depth gives
        // the radius in pixels.
        const float radius = look.size * 0.5f * from.PixelsPerUnit(v.z, height);
        if (centre.x + radius < 0.0f || centre.x - radius > width || centre.y + radius < 0.0f ||
            centre.y - radius > height)
        {
            continue;
        }
        const SDL_Color color = ToSdl(look.color);
        auto corner = [&](int i)
        {
            const Vec2 c = ParticleLook::Corner(i);
            // Corner has y up while pixel rows go down, so y is subtracted.
            return SDL_Vertex{{centre.x + c.x * radius, centre.y - c.y * radius}, color, {0.0f, 0.0f}};
        };
        for (int i = 1; i + 1 < ParticleLook::CORNERS; ++i)
        {
            // The triangles of one particle share its centre depth. The scratch size is read
            // before the corners are added, so it points at the first of them.
            order.push_back(
                {v.z, static_cast<std::uint32_t>(scratch.size()), static_cast<std::uint8_t>(ModelLayer::Standing)});
            scratch.push_back(corner(0));
            scratch.push_back(corner(i));
            scratch.push_back(corner(i + 1));
        }
        ++particlesDrawn;
    }
}

// Cuts the triangle at the near plane (keeping the part in front) before projecting it.
void RangeRenderer::AddTriangle(const Vec3 (&v)[3], SDL_Color color, const ModelTriangle& source, const RangeView& from)
{
    const float nearZ = from.NearClip();
    int inFront = 0;
    for (const Vec3& p : v)
    {
        inFront += p.z >= nearZ ? 1 : 0;
    }
    // The far plane only drops triangles that lie wholly beyond it; one that crosses it is drawn
    // in full.
    if (inFront == 0 || (v[0].z > from.FarClip() && v[1].z > from.FarClip() && v[2].z > from.FarClip()))
    {
        return;
    }
    if (inFront == 3)
    {
        EmitTriangle(v[0], v[1], v[2], color, source, from);
        return;
    }
    // One corner in front leaves a triangle and two leave a quad, so four places are enough.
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
            // The ends lie on opposite sides of the plane, so the divisor is not zero: with nearZ
            // = 0.1, a.z = 0.3 and b.z = -0.1, the cut is at -0.2 / -0.4 = 0.5.
            poly[count++] = Lerp(a, b, (nearZ - a.z) / (b.z - a.z));
        }
    }
    EmitTriangle(poly[0], poly[1], poly[2], color, source, from);
    if (count == 4)
    {
        // The other half of the quad, split along the diagonal from poly[0] to poly[2] so that
        // both halves keep the winding.
        EmitTriangle(poly[0], poly[2], poly[3], color, source, from);
    }
}

void RangeRenderer::EmitTriangle(const Vec3& a, const Vec3& b, const Vec3& c, SDL_Color color,
                                 const ModelTriangle& source, const RangeView& from)
{
    const Vec3 p[3] = {from.ToPixel(a, width, height), from.ToPixel(b, width, height), from.ToPixel(c, width, height)};
    // Wholly outside the viewport: SDL would clip it anyway, but sorting it costs.
    if ((p[0].x < 0 && p[1].x < 0 && p[2].x < 0) || (p[0].x > width && p[1].x > width && p[2].x > width) ||
        (p[0].y < 0 && p[1].y < 0 && p[2].y < 0) || (p[0].y > height && p[1].y > height && p[2].y > height))
    {
        return;
    }
    // The mean depth stands for the whole triangle. The decal offset makes it sort nearer, so it
    // is painted after the surface it lies on: a depth of 10 with an offset of 0.05 sorts as 9.95.
    order.push_back({(a.z + b.z + c.z) / 3.0f - source.decal, static_cast<std::uint32_t>(scratch.size()),
                     static_cast<std::uint8_t>(source.layer)});
    for (const Vec3& q : p)
    {
        scratch.push_back(SDL_Vertex{{q.x, q.y}, color, {0.0f, 0.0f}});
    }
}

} // namespace eng
