#pragma once
// Batched 2D drawing on an SDL renderer. Shapes are given in a local space that SetTransform maps
// to output pixels (y down), so the same art draws at any position, size, scale or rotation.
// Triangles are collected and sent in as few SDL_RenderGeometry calls as the texture and clip
// changes allow.

#include "platform/Math.h"
#include "platform/ui/UiGeometry.h"

#include <SDL.h>
#include <vector>

namespace eng
{

SDL_Color ToSdlColor(Color c);
Color Multiply(Color a, Color b);
// A 1 × 1 white texture that blends. Translucent shapes are drawn through it (texture coordinates
// 0, 0): SDL's software renderer blends untextured triangles through a scratch surface each, while
// textured ones blend in place. Null when the renderer cannot make one (then draw untextured).
SDL_Texture* MakeWhiteTexture(SDL_Renderer* renderer);

class Painter
{
public:
    explicit Painter(SDL_Renderer* output) : renderer(output) {}
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    SDL_Renderer* Renderer() const { return renderer; }
    void SetTransform(const Affine2& localToPixels);
    const Affine2& Transform() const { return toPixels; }
    // Output pixels per local unit (the transform's mean scale), for choosing curve detail.
    float PixelsPerUnit() const;

    void Triangle(Vec2 a, Vec2 b, Vec2 c, Color color);
    void Quad(const Vec2 (&corners)[4], Color color);
    void FilledRect(Rect r, Color color);
    // A convex polygon (or a fan around its first point).
    void ConvexPolygon(const std::vector<Vec2>& points, Color color);
    void RoundRect(Rect r, float radius, Color color);
    void RoundRectOutline(Rect r, float radius, float width, Color color);
    void Circle(Vec2 centre, float radius, Color color);
    void Ring(Vec2 centre, float radius, float width, Color color);
    void Line(Vec2 a, Vec2 b, float width, Color color);
    // A textured quad: corners and texture coordinates in the same order.
    void TexturedQuad(SDL_Texture* texture, const Vec2 (&corners)[4], const Vec2 (&uv)[4], Color color);
    // Pre-transformed geometry (output pixels), for cached layouts.
    void Geometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices);

    // Clips what follows to `clip` (output pixels); null draws everywhere.
    void SetClip(const SDL_Rect* clip);
    void Flush();
    int DrawCalls() const { return drawCalls; }
    void ResetStats() { drawCalls = 0; }

private:
    void Use(SDL_Texture* texture, bool opaque = false);
    // Starts (or continues) an untextured batch for `color`; opaque and translucent batches are apart.
    SDL_Color Solid(Color color);
    int Vertex(Vec2 local, SDL_Color color, float u = 0.0f, float v = 0.0f);
    int ArcSegments(float radius) const;
    void RoundRectPoints(Rect r, float radius, int segments, std::vector<Vec2>& out) const;

    SDL_Renderer* renderer;
    Affine2 toPixels;
    SDL_Texture* texture = nullptr;
    bool batchOpaque = false;     // of an untextured batch: drawn without blending
    SDL_Texture* white = nullptr; // made on the first translucent batch
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<Vec2> scratch;
    std::vector<Vec2> scratchInner;
    int drawCalls = 0;
};

} // namespace eng
