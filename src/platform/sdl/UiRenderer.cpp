/*
 * Draws the interface canvases through one Painter: those placed in the world first, then the
 * screen overlays above them. Each canvas gets a transform from its units to output pixels, and
 * DrawNode walks its nodes from parent to child, resolving rectangles, drawing graphics and
 * particles, and clipping the children of masks. The painter's current transform and the clip
 * stack are shared state, so a node sets its transform before anything measures or draws, and each
 * pushed clip is popped on the way out. Text layouts are kept between frames and rebuilt only when
 * an input changes.
 */
#include "platform/sdl/UiRenderer.h"

#include "platform/Engine.h"
#include "platform/sdl/ParticleLook.h"
#include "platform/sdl/SpriteArt.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace eng
{

namespace
{
// Serves both as the interval between sweeps and as the idle age beyond which a layout is dropped.
constexpr std::uint64_t TEXT_CACHE_SWEEP_FRAMES = 300;

// Reads the first point unconditionally, so the list must not be empty.
Rect Bounds(const std::vector<Vec2>& points)
{
    Vec2 lo = points.front();
    Vec2 hi = points.front();
    for (Vec2 p : points)
    {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
}

Rect FitSquare(Rect r)
{
    float side = std::min(r.width, r.height);
    return {r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
}
} // namespace

UiRenderer::UiRenderer(SDL_Renderer* output, Font& textFont) : renderer(output), font(textFont), painter(output) {}

// A null texture removes the name; a RawImage that still uses it is then drawn as a flat coloured
// rectangle.
void UiRenderer::SetTexture(const std::string& name, SDL_Texture* texture)
{
    if (texture == nullptr)
    {
        textures.erase(name);
    }
    else
    {
        textures[name] = texture;
    }
}

void UiRenderer::Draw(Engine& engine, Vec2 outputSize)
{
    DrawInto(engine, SDL_Rect{0, 0, static_cast<int>(outputSize.x), static_cast<int>(outputSize.y)});
}

void UiRenderer::DrawInto(Engine& engine, const SDL_Rect& screen)
{
    ++frameNumber;
    stats = {};
    painter.ResetStats();
    // Layout groups settle now, so changes made during this frame's updates show at once.
    engine.pointer.UpdateLayouts();
    engine.pointer.CanvasesInDrawOrder(drawOrder);
    const std::vector<Canvas*>& inDrawOrder = drawOrder;
    // World canvases come first so that the overlays cover them.
    DrawWorldCanvases(inDrawOrder);
    for (Canvas* canvas : inDrawOrder)
    {
        // The root's mode decides, so a nested canvas follows the canvas it hangs under.
        if (canvas->RootCanvas().renderMode == RenderMode::ScreenSpaceOverlay)
        {
            DrawCanvas(*canvas, screen);
        }
    }
    painter.Flush();
    // Read after the flush, so that whatever the flush submits can be counted.
    stats.drawCalls = painter.DrawCalls();
    // Sweeping at the end of the frame means no layout is dropped while it is being drawn.
    if (frameNumber % TEXT_CACHE_SWEEP_FRAMES == 0)
    {
        SweepTextCache();
    }
}

void UiRenderer::DrawCanvas(Canvas& canvas, const SDL_Rect& screen)
{
    // Canvas units to output pixels (y down), from where the canvas maps three points; screen
    // pixels start at the screen's bottom-left.
    Canvas& root = canvas.RootCanvas();
    // The images of the origin and of one unit along each axis define the whole mapping.
    Vec2 o = root.CanvasToScreen({0.0f, 0.0f});
    Vec2 ex = root.CanvasToScreen({1.0f, 0.0f}) - o;
    Vec2 ey = root.CanvasToScreen({0.0f, 1.0f}) - o;
    const Vec2 bottomLeft{static_cast<float>(screen.x), static_cast<float>(screen.y + screen.h)};
    // The y terms are negated because SDL's y grows downwards. With two pixels per unit and the
    // origin at the centre of a 1920 by 1080 screen, the canvas point (0, 10) lands on pixel (960,
    // 520).
    Frame frame{&canvas, Affine2{ex.x, -ex.y, ey.x, -ey.y, bottomLeft.x + o.x, bottomLeft.y - o.y}};
    DrawNode(canvas.GetNode(), frame, Rect{}, Affine2{}, true);
}

void UiRenderer::DrawWorldCanvases(const std::vector<Canvas*>& inDrawOrder)
{
    if (world == nullptr)
    {
        return;
    }
    // Each canvas faces the eye at its node's place: canvas units become world units by the node's
    // scale, then pixels by the depth there. Farther canvases go first so nearer ones cover them.
    worldCanvases.clear();
    for (Canvas* canvas : inDrawOrder)
    {
        WorldPlaced placed;
        placed.canvas = canvas;
        // WorldToOutput supplies the pixel and the pixels per world unit at that depth; when it
        // returns false the canvas is left out for this frame.
        if (canvas->RootCanvas().renderMode == RenderMode::WorldSpace &&
            world->WorldToOutput(canvas->RootCanvas().GetNode().Position(), placed.pixel, placed.pixelsPerUnit))
        {
            worldCanvases.push_back(placed);
        }
    }
    if (worldCanvases.empty())
    {
        return;
    }
    // Fewer pixels per unit means farther away. The sort must be stable: canvases under the same
    // root have equal values and have to keep their draw order.
    std::stable_sort(worldCanvases.begin(), worldCanvases.end(),
                     [](const WorldPlaced& a, const WorldPlaced& b) { return a.pixelsPerUnit < b.pixelsPerUnit; });
    // Keeps these canvases inside the world's viewport; the pop after the loop frees the overlays
    // from that limit.
    PushClip(world->WorldViewport());
    for (const WorldPlaced& placed : worldCanvases)
    {
        Node& rootNode = placed.canvas->RootCanvas().GetNode();
        Rect rect;
        Affine2 pivotToCanvas;
        RectTransform::ResolveSpace(rootNode, rect, pivotToCanvas);
        const Vec3 scale = rootNode.LossyScale();
        // At 50 pixels per world unit, a node scale of 0.01 makes one canvas unit half a pixel.
        const float kx = placed.pixelsPerUnit * scale.x;
        const float ky = placed.pixelsPerUnit * scale.y;
        const Vec2 pivot{pivotToCanvas.tx, pivotToCanvas.ty};
        // The offsets make the pivot land exactly on placed.pixel: its own scaled position cancels
        // out in both axes.
        const Affine2 canvasToPixels{kx, 0.0f, 0.0f, -ky, placed.pixel.x - pivot.x * kx, placed.pixel.y + pivot.y * ky};
        DrawNode(placed.canvas->GetNode(), Frame{placed.canvas, canvasToPixels}, Rect{}, Affine2{}, true);
    }
    PopClip();
}

// Draws a node before its children, so children appear on top. `parentRect` and `parentToCanvas`
// matter only below the root, which resolves its own space.
void UiRenderer::DrawNode(Node& node, const Frame& frame, const Rect& parentRect, const Affine2& parentToCanvas,
                          bool root)
{
    if (!node.ActiveInHierarchy())
    {
        return;
    }
    if (!root)
    {
        // A nested canvas that sorts on its own is drawn in its own turn.
        if (Canvas* nested = node.GetComponent<Canvas>(); nested != nullptr && &nested->SortingCanvas() == nested)
        {
            return;
        }
    }
    RectTransform* rt = RectTransform::Of(node);
    Rect rect;
    Affine2 toCanvas;
    if (root)
    {
        // A root canvas's own space has its origin at its pivot (the centre for an overlay canvas); a
        // nested canvas drawn in its own turn is placed through the RectTransforms above it.
        if (!RectTransform::ResolveSpace(node, rect, toCanvas))
        {
            return;
        }
    }
    else if (rt == nullptr)
    {
        // Out of the layout, but its particles are still the canvas's (a burst placed by a point).
        ParticleLook::DrawSystems(painter, node, frame.canvasToPixels, true);
        // The walk stops here, because children would have no parent rectangle to be laid out in.
        return;
    }
    else
    {
        rect = rt->RectIn(parentRect);
        // Composing with the parent's mapping carries rotation and scale down the tree.
        toCanvas = parentToCanvas * rt->LocalToParentIn(parentRect);
    }
    ++stats.nodes;
    Mask* mask = node.GetComponent<Mask>();
    bool masked = (mask != nullptr && mask->IsActiveAndEnabled());
    RectMask2D* rectMask = node.GetComponent<RectMask2D>();
    // Both kinds of mask clip to the pixel bounds of the node's rectangle, not to the shape of its
    // picture.
    bool clipsChildren = masked || (rectMask != nullptr && rectMask->IsActiveAndEnabled());
    // Must come before the drawing and the PixelBounds calls below, which work in the painter's
    // current transform.
    painter.SetTransform(frame.canvasToPixels * toCanvas);
    for (const auto& component : node.Components())
    {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        // A mask with showMaskGraphic off hides the node's own graphics but still clips its
        // children.
        if (graphic == nullptr || !graphic->IsActiveAndEnabled() || (masked && !mask->showMaskGraphic))
        {
            continue;
        }
        if (auto* image = dynamic_cast<Image*>(graphic))
        {
            DrawImage(*image, rect);
        }
        else if (auto* raw = dynamic_cast<RawImage*>(graphic))
        {
            DrawRawImage(*raw, rect);
        }
        else if (auto* text = dynamic_cast<Text*>(graphic))
        {
            DrawText(*text, rect);
        }
    }
    ParticleLook::DrawSystems(painter, node, frame.canvasToPixels, false);
    if (clipsChildren)
    {
        // Taken before the loop, since each child replaces the painter's transform with its own.
        PushClip(PixelBounds(rect));
    }
    for (const auto& child : node.Children())
    {
        DrawNode(*child, frame, rect, toCanvas, false);
    }
    if (clipsChildren)
    {
        PopClip();
    }
}

void UiRenderer::DrawImage(const Image& image, Rect rect)
{
    Color color = image.DrawColor();
    // An alpha of 0.002 is about half a step of an 8-bit channel, so nothing visible is skipped.
    if (color.a <= 0.002f || rect.width <= 0.0f || rect.height <= 0.0f)
    {
        return;
    }
    const std::string& sprite = image.ActiveSprite();
    if (image.preserveAspect && !sprite.empty())
    {
        rect = FitSquare(rect);
    }
    // A completely filled image needs no cutting and takes the same path as a plain one.
    if (image.type != ImageType::Filled || image.FillFraction() >= 1.0f)
    {
        DrawSprite(painter, sprite, rect, color);
        return;
    }
    std::vector<Vec2>& points = fillPoints;
    std::vector<Vec2>& uv = fillUv;
    image.FillPolygon(rect, points, uv);
    // Fewer than three points enclose no area; the check also gives Bounds the points it needs.
    if (points.size() < 3)
    {
        return;
    }
    // A radial fill is not a rectangle, so a clip rectangle cannot cut it; the polygon is drawn in
    // plain colour instead.
    if (sprite.empty() || image.fillMethod == FillMethod::Radial360)
    {
        painter.ConvexPolygon(points, color);
        return;
    }
    // A straight fill shows the part of the sprite inside the filled rectangle.
    PushClip(PixelBounds(Bounds(points)));
    // The sprite is drawn at its full rectangle and cut by the clip, so a partly filled bar
    // reveals its picture rather than squeezing it.
    DrawSprite(painter, sprite, rect, color);
    PopClip();
}

void UiRenderer::DrawRawImage(const RawImage& image, Rect rect)
{
    Color color = image.DrawColor();
    // An empty name and an unknown one end alike, as a flat rectangle in the image's colour.
    auto it = image.texture.empty() ? textures.end() : textures.find(image.texture);
    if (it == textures.end())
    {
        painter.FilledRect(rect, color);
        return;
    }
    const Rect& uv = image.uvRect;
    Vec2 corners[4] = {{rect.x, rect.y + rect.height},
                       {rect.x + rect.width, rect.y + rect.height},
                       {rect.x + rect.width, rect.y},
                       {rect.x, rect.y}};
    // Texture rows run top to bottom; uvRect is in 0..1 with its origin at the bottom.
    Vec2 uvs[4] = {{uv.x, 1.0f - (uv.y + uv.height)},
                   {uv.x + uv.width, 1.0f - (uv.y + uv.height)},
                   {uv.x + uv.width, 1.0f - uv.y},
                   {uv.x, 1.0f - uv.y}};
    painter.TexturedQuad(it->second, corners, uvs, color);
}

const TextLayoutResult& UiRenderer::Layout(const Text& text, Rect rect)
{
    // Rounds the scale to 1/64 steps so that tiny changes reuse the layout: 1.5 and 1.503 both
    // give 96.
    int bucket = static_cast<int>(std::lround(painter.PixelsPerUnit() * 64.0f));
    // The key is the Text's address, and a first call creates an empty entry. The comparison below
    // decides whether the stored layout still applies.
    CachedText& cached = texts[&text];
    cached.lastUsed = frameNumber;
    // Every input that LayoutText depends on has to be compared here and stored below, or a change
    // to it would keep showing the old layout. The tint and the outline are left out because
    // DrawText applies them afterwards, so a fade costs no new layout.
    bool same = cached.generation == font.Generation() && cached.source == text.text && cached.color == text.color &&
                cached.fontSize == text.fontSize && cached.fontSizeMin == text.fontSizeMin &&
                cached.fontSizeMax == text.fontSizeMax && cached.lineSpacing == text.lineSpacing &&
                cached.style == static_cast<int>(text.fontStyle) &&
                cached.alignment == static_cast<int>(text.alignment) && cached.pixelsBucket == bucket &&
                cached.rich == text.richText && cached.wrap == text.wordWrapping &&
                cached.autoSize == text.enableAutoSizing && cached.rect == rect;
    if (!same)
    {
        ++stats.textLayouts;
        // Uses the rounded scale rather than the exact one, so the result depends only on values
        // that are compared.
        cached.layout = LayoutText(font, text, rect, static_cast<float>(bucket) / 64.0f);
        // Rasterising may have restarted the atlas; the layout then belongs to the new generation.
        cached.generation = font.Generation();
        cached.source = text.text;
        cached.color = text.color;
        cached.fontSize = text.fontSize;
        cached.fontSizeMin = text.fontSizeMin;
        cached.fontSizeMax = text.fontSizeMax;
        cached.lineSpacing = text.lineSpacing;
        cached.style = static_cast<int>(text.fontStyle);
        cached.alignment = static_cast<int>(text.alignment);
        cached.pixelsBucket = bucket;
        cached.rich = text.richText;
        cached.wrap = text.wordWrapping;
        cached.autoSize = text.enableAutoSizing;
        cached.rect = rect;
    }
    return cached.layout;
}

void UiRenderer::DrawText(const Text& text, Rect rect)
{
    if (text.text.empty())
    {
        return;
    }
    Color factor = text.tint;
    // Group alpha is multiplied in per frame and reaches glyphs, outline and inline sprites alike.
    factor.a *= CanvasGroup::GroupAlpha(text.GetNode());
    if (factor.a <= 0.002f)
    {
        return;
    }
    const TextLayoutResult& layout = Layout(text, rect);
    for (const TextInlineSprite& sprite : layout.sprites)
    {
        // An inline sprite keeps its own colours and takes only the alpha of its run, plus the
        // tint.
        DrawSprite(painter, sprite.spriteIndex == 0 ? "coin" : "", sprite.rect,
                   Multiply(Color{1, 1, 1, sprite.color.a}, factor));
    }
    // Asked for after Layout, which may have rasterised new glyphs into the atlas.
    SDL_Texture* atlas = font.Texture(renderer);
    if (atlas == nullptr || layout.glyphs.empty())
    {
        return;
    }
    // The buffers are members, refilled for each text, and the outline and the text go out in one
    // Geometry call.
    glyphVertices.clear();
    glyphIndices.clear();
    if (text.outlineWidth > 0.0f)
    {
        // The rim is the glyphs drawn in the outline colour at eight offsets, under the text.
        const float w = text.outlineWidth;
        // The diagonal copies lie about 1.41 times the width away. With an outline, ten glyphs
        // become 90 quads, or 360 vertices and 540 indices.
        const Vec2 offsets[8] = {{-w, 0}, {w, 0}, {0, -w}, {0, w}, {-w, -w}, {w, -w}, {-w, w}, {w, w}};
        for (Vec2 offset : offsets)
        {
            AddGlyphs(layout, factor, offset, &text.outlineColor);
        }
    }
    // Appended last so that the text lies over its rim.
    AddGlyphs(layout, factor, {}, nullptr);
    painter.Geometry(atlas, glyphVertices, glyphIndices);
}

// Appends the layout's glyph quads, moved by `offset` (canvas units), in their own colours or all in
// `flat` (keeping each glyph's alpha), times `factor`.
void UiRenderer::AddGlyphs(const TextLayoutResult& layout, Color factor, Vec2 offset, const Color* flat)
{
    const Affine2& map = painter.Transform();
    for (const TextGlyphQuad& q : layout.glyphs)
    {
        Color color = q.color;
        if (flat != nullptr)
        {
            color = Color{flat->r, flat->g, flat->b, flat->a * q.color.a};
        }
        const SDL_Color c = ToSdlColor(Multiply(color, factor));
        const int first = static_cast<int>(glyphVertices.size());
        for (int i = 0; i < 4; ++i)
        {
            // Vertices are written in output pixels, so the transform is applied here; the offset
            // is added before it and therefore scales with the canvas.
            const Vec2 p = map.Apply(q.corners[i] + offset);
            glyphVertices.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{q.uv[i].x, q.uv[i].y}});
        }
        // Two triangles share the diagonal from corner 0 to corner 2; `first` shifts the indices
        // past the glyphs already in the buffer.
        for (int i : {0, 1, 2, 0, 2, 3})
        {
            glyphIndices.push_back(first + i);
        }
    }
}

SDL_Rect UiRenderer::PixelBounds(Rect rect) const
{
    const Affine2& map = painter.Transform();
    // All four corners are needed, because a flip or rotation can make any of them the extreme
    // one.
    Vec2 corners[4] = {map.Apply(rect.Min()), map.Apply(rect.Max()), map.Apply({rect.x, rect.y + rect.height}),
                       map.Apply({rect.x + rect.width, rect.y})};
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (Vec2 c : corners)
    {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    // Rounds outwards so that partly covered pixels stay inside: 10.4 to 20.2 becomes left 10 and
    // width 11.
    int left = static_cast<int>(std::floor(x0));
    int top = static_cast<int>(std::floor(y0));
    return SDL_Rect{left, top, static_cast<int>(std::ceil(x1)) - left, static_cast<int>(std::ceil(y1)) - top};
}

// Narrows the current clip: the new rectangle is cut to the one on top of the stack, so a nested
// mask cannot show more than its parent.
void UiRenderer::PushClip(const SDL_Rect& clip)
{
    SDL_Rect next = clip;
    if (!clips.empty() && !SDL_IntersectRect(&clips.back(), &clip, &next))
    {
        // Without an overlap an empty clip is still pushed, which hides the content and keeps
        // pushes and pops paired.
        next = SDL_Rect{clip.x, clip.y, 0, 0};
    }
    clips.push_back(next);
    // The pointer leads into the vector, whose elements may move on push_back, so it is taken only
    // afterwards.
    painter.SetClip(&clips.back());
}

// Restores the enclosing clip, or none when the stack runs empty. Calls must match PushClip one
// for one, since popping an empty vector is undefined.
void UiRenderer::PopClip()
{
    clips.pop_back();
    painter.SetClip(clips.empty() ? nullptr : &clips.back());
}

void UiRenderer::SweepTextCache()
{
    for (auto it = texts.begin(); it != texts.end();)
    {
        // A layout last used at frame 290 survives the sweep at 300 and goes at 600, being 310
        // frames old. The Text pointer itself is not followed, so an entry may outlive its Text.
        it = frameNumber - it->second.lastUsed > TEXT_CACHE_SWEEP_FRAMES ? texts.erase(it) : std::next(it);
    }
}

} // namespace eng
