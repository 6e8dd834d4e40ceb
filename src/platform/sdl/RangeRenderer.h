#pragma once
// Draws the 3D range: every active, enabled ModelRenderer under the scene's root, posed by its
// pose name and time, flat-shaded from one light, sorted back to front (the ground first, then by
// each triangle's depth) and sent to SDL_RenderGeometry in one batch. Meshes are built once per
// model id; the vertex and sort buffers are kept between frames, so a warm frame allocates nothing.

#include "platform/Math.h"
#include "platform/sdl/Models.h"
#include "platform/sdl/RangePose.h"
#include "platform/sdl/RangeView.h"

#include <SDL.h>
#include <cstdint>
#include <vector>

namespace eng
{

class Engine;
class ModelRenderer;
class Node;

class RangeRenderer
{
public:
    // Draws into `viewport` (output pixels), clipped to it; the renderer's viewport and clip are
    // restored afterwards.
    void Draw(SDL_Renderer* renderer, Engine& engine, const SDL_Rect& viewport);
    // The same, from a given view (tests and off-screen views).
    void Draw(SDL_Renderer* renderer, Engine& engine, const SDL_Rect& viewport, const RangeView& view);

    // The view used while the scene has no camera of its own.
    RangeView view = RangeView::OverRange();
    Vec3 lightDirection = Vec3{-0.35f, -1.0f, 0.45f}.Normalized(); // the way the light travels
    Color skyTop = {0.42f, 0.62f, 0.86f, 1.0f};
    Color skyHorizon = {0.80f, 0.88f, 0.95f, 1.0f};

    Models& GetModels() { return models; }
    std::size_t TrianglesDrawn() const { return drawn.size() / 3; }
    std::size_t ModelsDrawn() const { return modelsDrawn; }

private:
    struct Sorted
    {
        float depth;
        std::uint32_t first; // index of the triangle's first vertex in `scratch`
        std::uint8_t layer;
    };

    void Collect(const Node& node);
    void AddModel(const ModelRenderer& renderer, const RangeView& view, float clock);
    void AddTriangle(const Vec3 (&v)[3], SDL_Color color, ModelLayer layer, const RangeView& view);
    void EmitTriangle(const Vec3& a, const Vec3& b, const Vec3& c, SDL_Color color, ModelLayer layer,
                      const RangeView& view);
    void Sky(const SDL_Rect& viewport);

    Models models;
    std::vector<const ModelRenderer*> visible;
    std::vector<SDL_Vertex> scratch;
    std::vector<Sorted> order;
    std::vector<SDL_Vertex> drawn;
    float width = 0.0f;
    float height = 0.0f;
    std::size_t modelsDrawn = 0;
};

} // namespace eng
