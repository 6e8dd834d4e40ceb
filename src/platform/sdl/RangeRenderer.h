#pragma once
// Draws the 3D range: every active, enabled ModelRenderer under the scene's root, posed by its
// pose name and time, flat-shaded from one light, sorted back to front (the ground first, then by
// each triangle's depth) and sent to SDL_RenderGeometry in runs, opaque ones unblended and
// translucent ones through a white texture (cheap in SDL's software renderer). Meshes are built
// once per model id; vertex, sort and camera lists are kept between frames, so a warm frame
// allocates nothing.
//
// Each active camera of the scene draws the models on its culling layers: screen cameras into
// their part of the output, cameras with a target texture into an SDL texture of that name, which
// `onTexture` hands to the interface (a RawImage naming the texture shows it). A scene without a
// screen camera is drawn from `view` into the viewport the window gives.
//
// Particle systems outside the interface (no Canvas on their node or an ancestor) are drawn with
// the models: each living particle a flat hexagon facing the eye, of its size and colour at its
// age (ParticleLook), sorted by depth with the triangles, for the cameras whose culling layers hold
// the system's node. Interface systems are the UiRenderer's.

#include "platform/Math.h"
#include "platform/sdl/Models.h"
#include "platform/sdl/RangePose.h"
#include "platform/sdl/RangeView.h"
#include "platform/sdl/WorldProjection.h"

#include <SDL.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng
{

class Camera;
class Engine;
class ModelRenderer;
class Node;
class ParticleSystem;

class RangeRenderer : public WorldProjection
{
public:
    RangeRenderer() = default;
    // Destroys the render textures: destroy this before the SDL_Renderer it drew with.
    ~RangeRenderer();
    RangeRenderer(const RangeRenderer&) = delete;
    RangeRenderer& operator=(const RangeRenderer&) = delete;

    // One frame: the texture cameras, then the screen cameras, whose rectangles are fractions of
    // the renderer's current viewport (or `view` into `viewport`, output pixels, when the scene has
    // none). The renderer's target, viewport, clip and blend mode are restored afterwards.
    void Draw(SDL_Renderer* renderer, Engine& engine, const SDL_Rect& viewport);
    // Everything from one given view into `viewport`, cameras aside (tests and tools).
    void Draw(SDL_Renderer* renderer, Engine& engine, const SDL_Rect& viewport, const RangeView& from);

    // The view used while the scene has no screen camera of its own.
    RangeView view = RangeView::OverRange();
    Vec3 lightDirection = Vec3{-0.35f, -1.0f, 0.45f}.Normalized(); // the way the light travels
    Color skyTop = {0.42f, 0.62f, 0.86f, 1.0f};
    Color skyHorizon = {0.80f, 0.88f, 0.95f, 1.0f};
    // Called when a render texture is made (or remade at a new size) for a camera's target name.
    std::function<void(const std::string& name, SDL_Texture* texture)> onTexture;

    Models& GetModels() { return models; }
    // Figures of the last frame, all views together.
    std::size_t TrianglesDrawn() const { return trianglesDrawn; }
    std::size_t ModelsDrawn() const { return modelsDrawn; }
    std::size_t ParticlesDrawn() const { return particlesDrawn; }
    // Answered for the last frame's main view: the first screen camera, or `view` when there was none.
    bool WorldToOutput(Vec3 world, Vec2& pixel, float& pixelsPerUnit) const override;
    SDL_Rect WorldViewport() const override { return mainViewport; }
    // The texture a camera draws into, once drawn; null before.
    SDL_Texture* Texture(const std::string& name) const;

private:
    struct Sorted
    {
        float depth;
        std::uint32_t first; // index of the triangle's first vertex in `scratch`
        std::uint8_t layer;
    };
    struct Ordered
    {
        const Camera* camera;
        std::size_t sceneOrder;
    };
    struct Target
    {
        std::string name;
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool drawnThisFrame = false;
    };
    struct Backdrop
    {
        bool fill = true;
        Color top;
        Color bottom;
    };

    void Collect(const Node& node, bool inInterface);
    void Gather(Engine& engine, SDL_Renderer* renderer);
    void DrawCamera(SDL_Renderer* renderer, const Camera& camera, float clock, bool main);
    SDL_Texture* TargetTexture(SDL_Renderer* renderer, const Camera& camera);
    void DrawView(SDL_Renderer* renderer, const RangeView& from, const SDL_Rect& viewport, int cullingMask,
                  const Backdrop& backdrop, float clock);
    void AddModel(const ModelRenderer& renderer, const RangeView& from, float clock);
    void AddParticles(const ParticleSystem& system, const RangeView& from);
    void AddTriangle(const Vec3 (&v)[3], SDL_Color color, const ModelTriangle& source, const RangeView& from);
    void EmitTriangle(const Vec3& a, const Vec3& b, const Vec3& c, SDL_Color color, const ModelTriangle& source,
                      const RangeView& from);
    void Fill(const Backdrop& backdrop);
    void Submit(SDL_Renderer* renderer);

    Models models;
    std::vector<const ModelRenderer*> visible;
    std::vector<const ParticleSystem*> effects;
    std::vector<Ordered> cameras;
    std::vector<SDL_Vertex> scratch;
    std::vector<Sorted> order;
    std::vector<SDL_Vertex> drawn;
    std::vector<Target> targets;
    SDL_Renderer* owner = nullptr; // the renderer the textures belong to
    SDL_Texture* white = nullptr;  // translucent triangles are drawn through it
    RangeView mainView;
    SDL_Rect mainViewport{0, 0, 0, 0};
    float width = 0.0f;
    float height = 0.0f;
    std::size_t modelsDrawn = 0;
    std::size_t trianglesDrawn = 0;
    std::size_t particlesDrawn = 0;
};

} // namespace eng
