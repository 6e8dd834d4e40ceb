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
// 0, 0): SDL's software renderer blends an untextured triangle through a scratch surface of its
// own (allocations each time), while textured ones blend in place. Null when the renderer cannot
// make one (then draw untextured).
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
    // Starts (or continues) a batch for a shape of `color`: untextured when opaque, else on a
    // white texture (untextured when there is none); opaque and translucent batches are apart.
    SDL_Color Solid(Color color);
    int Vertex(Vec2 local, SDL_Color color, float u = 0.0f, float v = 0.0f);
    int ArcSegments(float radius) const;
    // The triangles of a closed strip of `pairs` vertex pairs from `first` (outer, inner, outer...).
    void StripIndices(int first, int pairs);
    void RoundRectPoints(Rect r, float radius, int segments, std::vector<Vec2>& out) const;

    SDL_Renderer* renderer;
    Affine2 toPixels;
    SDL_Texture* texture = nullptr;
    bool batchOpaque = false; // of an untextured batch: drawn without blending
    // The white textures of translucent shapes, [tinted, pure white], each made on first use.
    // SDL's software renderer rebuilds a texture's blit set-up (an allocation) whenever its
    // colour modulation switches on or off, so tinted and white shapes keep apart.
    SDL_Texture* white[2] = {};
    bool whiteFailed = false;
    // Of an opaque untextured batch: where each shape's indices start. SDL's software renderer
    // fills a rectangle it finds in a call with blending and leaves blending on for the rest of
    // the call, which blends the triangles after it through a scratch surface each; one unblended
    // call a shape keeps them in place (and strips list their triangles so that no two in a row
    // make a rectangle).
    std::vector<std::size_t> shapeStarts;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<Vec2> scratch;
    std::vector<Vec2> scratchInner;
    int drawCalls = 0;
};

} // namespace eng
