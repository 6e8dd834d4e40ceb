/*
 * Turns coloured and textured shapes into vertices in output pixels and sends them to SDL in
 * batches. Shape methods choose a batch through Solid or Use, append corners through Vertex, which
 * applies the current transform, and then add triangle indices. A batch is sent when the texture
 * changes, when untextured shapes switch between opaque and translucent, when the clip is set, or
 * when the caller calls Flush. Destruction sends nothing, so the last shapes need a Flush of their
 * own.
 */
#include "platform/sdl/Painter.h"

#include <algorithm>
#include <cmath>

namespace eng
{

SDL_Color ToSdlColor(Color c)
{
    // Clamping comes first so the rounded value stays within 0 to 255 and the cast cannot wrap:
    // 0.5 becomes 127.5 and rounds to 128.
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); };
    return SDL_Color{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Color Multiply(Color a, Color b)
{
    return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

SDL_Texture* MakeWhiteTexture(SDL_Renderer* renderer)
{
    SDL_Texture* made = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (made != nullptr)
    {
        const Uint32 pixel = 0xFFFFFFFFu;
        // The last argument is the row pitch in bytes, one pixel of four. All bits set is opaque
        // white, so a vertex colour multiplied by it comes out unchanged.
        SDL_UpdateTexture(made, nullptr, &pixel, 4);
        SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    }
    return made;
}

Painter::~Painter()
{
    // SDL frees a renderer's textures along with it, so the painter has to go before its renderer
    // does.
    for (SDL_Texture* plain : white)
    {
        SDL_DestroyTexture(plain);
    }
}

void Painter::SetTransform(const Affine2& localToPixels)
{
    // No flush is needed here: queued vertices were already transformed when they were added.
    toPixels = localToPixels;
}

float Painter::PixelsPerUnit() const
{
    // The determinant is the area scale, so its root is the length scale: scales of 2 and 8 give
    // 16, hence 4. The absolute value lets mirrored transforms work too.
    return std::sqrt(std::fabs(toPixels.Determinant()));
}

void Painter::Use(SDL_Texture* next, bool opaque)
{
    // Opacity splits only untextured batches. Flush has to run before the members change, because
    // it reads them to decide how to send the old batch.
    if (next != texture || (next == nullptr && opaque != batchOpaque))
    {
        Flush();
        texture = next;
        batchOpaque = opaque;
    }
}

SDL_Color Painter::Solid(Color color)
{
    SDL_Color sc = ToSdlColor(color);
    // Opacity is judged after rounding, so an alpha of 0.999 becomes 255 and counts as opaque.
    const bool opaque = sc.a == 255;
    if (!opaque && !whiteFailed)
    {
        const bool pureWhite = sc.r == 255 && sc.g == 255 && sc.b == 255;
        SDL_Texture*& plain = white[pureWhite ? 1 : 0];
        if (plain == nullptr)
        {
            plain = MakeWhiteTexture(renderer);
            // One failure stops further attempts, and later translucent shapes go untextured.
            whiteFailed = plain == nullptr;
        }
        if (plain != nullptr)
        {
            Use(plain);
            return sc;
        }
    }
    Use(nullptr, opaque);
    if (opaque)
    {
        // Recorded after Use, which may have flushed and emptied the index list; the start is then
        // 0.
        shapeStarts.push_back(indices.size());
    }
    return sc;
}

int Painter::Vertex(Vec2 local, SDL_Color color, float u, float v)
{
    Vec2 p = toPixels.Apply(local);
    vertices.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, color, SDL_FPoint{u, v}});
    // The index holds only until the next Flush, so shape methods call Solid or Use before adding
    // their first vertex.
    return static_cast<int>(vertices.size()) - 1;
}

void Painter::Flush()
{
    if (!indices.empty())
    {
        const int vertexCount = static_cast<int>(vertices.size());
        if (texture == nullptr && batchOpaque)
        {
            // A closing entry gives the last shape an end: starts 0 and 6 with 9 indices become
            // the ranges 0 to 6 and 6 to 9.
            shapeStarts.push_back(indices.size());
            for (std::size_t i = 0; i + 1 < shapeStarts.size(); ++i)
            {
                const std::size_t from = shapeStarts[i];
                const std::size_t to = shapeStarts[i + 1];
                if (to > from)
                {
                    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                    // Indices count from the start of the whole batch, so each call gets the full
                    // vertex array and only the index range moves.
                    SDL_RenderGeometry(renderer, nullptr, vertices.data(), vertexCount,
                                       indices.data() + static_cast<std::ptrdiff_t>(from), static_cast<int>(to - from));
                }
            }
            // Untextured geometry takes its blending from this renderer state, so a translucent
            // batch without a white texture relies on it being on again.
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        }
        else
        {
            // Textures blend by their own mode; translucent shapes come on a white texture.
            SDL_RenderGeometry(renderer, texture, vertices.data(), vertexCount, indices.data(),
                               static_cast<int>(indices.size()));
        }
        // Counts batches: five opaque shapes in one batch add 1 here, though each had its own SDL
        // call.
        ++drawCalls;
    }
    vertices.clear();
    indices.clear();
    shapeStarts.clear();
}

void Painter::StripIndices(int first, int pairs)
{
    // Each quad of the strip in two halves, every first half before every second half: two
    // triangles in a row never share an edge, so SDL never takes them for a rectangle.
    for (int half = 0; half < 2; ++half)
    {
        for (int i = 0; i < pairs; ++i)
        {
            const int a = first + 2 * i;
            // The modulo closes the strip: with 4 pairs from 0, the last step has a = 6 and b = 0,
            // giving 6, 7, 1 and later 6, 1, 0.
            const int b = first + 2 * ((i + 1) % pairs);
            if (half == 0)
            {
                indices.insert(indices.end(), {a, a + 1, b + 1});
            }
            else
            {
                indices.insert(indices.end(), {a, b + 1, b});
            }
        }
    }
}

void Painter::SetClip(const SDL_Rect* clip)
{
    // SDL applies the clip in force when geometry is submitted, so queued shapes must go out under
    // the old one.
    Flush();
    SDL_RenderSetClipRect(renderer, clip);
}

void Painter::Triangle(Vec2 a, Vec2 b, Vec2 c, Color color)
{
    SDL_Color sc = Solid(color);
    indices.push_back(Vertex(a, sc));
    indices.push_back(Vertex(b, sc));
    indices.push_back(Vertex(c, sc));
}

void Painter::Quad(const Vec2 (&corners)[4], Color color)
{
    SDL_Color sc = Solid(color);
    int first = Vertex(corners[0], sc);
    for (int i = 1; i < 4; ++i)
    {
        Vertex(corners[i], sc);
    }
    // Both triangles share the diagonal from corner 0 to corner 2, so the corners must follow the
    // outline in order.
    for (int i : {0, 1, 2, 0, 2, 3})
    {
        indices.push_back(first + i);
    }
}

void Painter::FilledRect(Rect r, Color color)
{
    Vec2 corners[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    Quad(corners, color);
}

void Painter::ConvexPolygon(const std::vector<Vec2>& points, Color color)
{
    if (points.size() < 3)
    {
        return;
    }
    SDL_Color sc = Solid(color);
    int first = Vertex(points[0], sc);
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        Vertex(points[i], sc);
    }
    // n points give n - 2 triangles: five points give 0 1 2, 0 2 3 and 0 3 4.
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i)
    {
        indices.push_back(first);
        indices.push_back(first + i);
        indices.push_back(first + i + 1);
    }
}

int Painter::ArcSegments(float radius) const
{
    float pixels = radius * PixelsPerUnit();
    // Segments per quarter circle: a radius of 10 pixels gives 3 + 2 = 5, and 30 pixels or more
    // gives the limit of 12.
    return std::clamp(static_cast<int>(pixels / 3.0f) + 2, 2, 12);
}

void Painter::RoundRectPoints(Rect r, float radius, int segments, std::vector<Vec2>& out) const
{
    // Always 4 · (segments + 1) points, so an outline's inner and outer edges pair up.
    out.clear();
    // A 10 by 4 rectangle caps the radius at 2. A negative radius, as an outline's inner edge can
    // ask for, becomes 0 and the points of each corner coincide.
    radius = std::max(0.0f, std::min(radius, std::min(r.width, r.height) * 0.5f));
    const Vec2 centres[4] = {{r.x + r.width - radius, r.y + radius},
                             {r.x + r.width - radius, r.y + r.height - radius},
                             {r.x + radius, r.y + r.height - radius},
                             {r.x + radius, r.y + radius}};
    for (int corner = 0; corner < 4; ++corner)
    {
        // Starts at the top of the top right corner and, as y points down, runs clockwise on
        // screen.
        float start = -PI * 0.5f + static_cast<float>(corner) * PI * 0.5f;
        for (int i = 0; i <= segments; ++i)
        {
            float a = start + (PI * 0.5f) * static_cast<float>(i) / static_cast<float>(segments);
            out.push_back({centres[corner].x + std::cos(a) * radius, centres[corner].y + std::sin(a) * radius});
        }
    }
}

void Painter::RoundRect(Rect r, float radius, Color color)
{
    RoundRectPoints(r, radius, radius > 0.0f ? ArcSegments(radius) : 1, scratch);
    ConvexPolygon(scratch, color);
}

void Painter::RoundRectOutline(Rect r, float radius, float width, Color color)
{
    int segments = radius > 0.0f ? ArcSegments(radius) : 1;
    RoundRectPoints(r, radius, segments, scratch);
    Rect inner{r.x + width, r.y + width, r.width - 2.0f * width, r.height - 2.0f * width};
    // The border meets itself when twice its width reaches the shorter side: 10 by 6 with width 3
    // leaves no height inside, so the whole shape is filled.
    if (inner.width <= 0.0f || inner.height <= 0.0f)
    {
        ConvexPolygon(scratch, color);
        return;
    }
    // Takes the outer edge's segment count; one worked out from the smaller inner radius could
    // differ and break the pairing.
    RoundRectPoints(inner, radius - width, segments, scratchInner);
    SDL_Color sc = Solid(color);
    int n = static_cast<int>(scratch.size());
    int first = static_cast<int>(vertices.size());
    for (int i = 0; i < n; ++i)
    {
        Vertex(scratch[static_cast<std::size_t>(i)], sc);
        Vertex(scratchInner[static_cast<std::size_t>(i)], sc);
    }
    StripIndices(first, n);
}

void Painter::Circle(Vec2 centre, float radius, Color color)
{
    int segments = ArcSegments(radius) * 4;
    scratch.clear();
    // Stops one step short of the full turn, whose point would repeat the first.
    for (int i = 0; i < segments; ++i)
    {
        float a = 2.0f * PI * static_cast<float>(i) / static_cast<float>(segments);
        scratch.push_back({centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius});
    }
    ConvexPolygon(scratch, color);
}

void Painter::Ring(Vec2 centre, float radius, float width, Color color)
{
    int segments = ArcSegments(radius) * 4;
    SDL_Color sc = Solid(color);
    int first = static_cast<int>(vertices.size());
    for (int i = 0; i < segments; ++i)
    {
        float a = 2.0f * PI * static_cast<float>(i) / static_cast<float>(segments);
        Vec2 dir{std::cos(a), std::sin(a)};
        Vertex(centre + dir * radius, sc);
        // A width of at least the radius pulls the inner edge into the centre, which fills the
        // ring.
        Vertex(centre + dir * std::max(0.0f, radius - width), sc);
    }
    StripIndices(first, segments);
}

void Painter::Line(Vec2 a, Vec2 b, float width, Color color)
{
    Vec2 d = b - a;
    float length = d.Length();
    // A line without length has no direction, and the division below would be by zero.
    if (length <= 0.0f)
    {
        return;
    }
    // The perpendicular, half the width long: from (0, 0) to (10, 0) with width 2, d is (10, 0)
    // and n is (0, 1).
    Vec2 n = Vec2{-d.y, d.x} * (width * 0.5f / length);
    Vec2 corners[4] = {a + n, b + n, b - n, a - n};
    Quad(corners, color);
}

void Painter::TexturedQuad(SDL_Texture* tex, const Vec2 (&corners)[4], const Vec2 (&uv)[4], Color color)
{
    Use(tex);
    SDL_Color sc = ToSdlColor(color);
    int first = static_cast<int>(vertices.size());
    for (int i = 0; i < 4; ++i)
    {
        Vertex(corners[i], sc, uv[i].x, uv[i].y);
    }
    for (int i : {0, 1, 2, 0, 2, 3})
    {
        indices.push_back(first + i);
    }
}

void Painter::Geometry(SDL_Texture* tex, const std::vector<SDL_Vertex>& more, const std::vector<int>& moreIndices)
{
    Use(tex);
    int first = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), more.begin(), more.end());
    for (int i : moreIndices)
    {
        // Incoming indices count from 0 within their own vertices, so they move up by the vertices
        // already in the batch.
        indices.push_back(first + i);
    }
}

} // namespace eng
