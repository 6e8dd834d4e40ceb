#pragma once
// Draws the interface: the canvases placed in the world first (over the 3D view, facing the eye,
// farther ones first), then every live overlay canvas back to front; in each the active nodes in
// hierarchy order by their RectTransforms. Images are procedural sprites (SpriteArt), raw images
// show registered textures, texts are laid out once per change and drawn from the glyph atlas.
// Mask and RectMask2D clip their subtrees to their rectangles' screen bounds.

#include "platform/sdl/Font.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/TextLayout.h"
#include "platform/sdl/WorldProjection.h"

#include <SDL.h>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng
{

class Canvas;
class Engine;
class Image;
class Node;
class RawImage;
class Text;

struct UiDrawStats
{
    int nodes = 0;       // nodes drawn this frame
    int textLayouts = 0; // texts laid out anew this frame
    int drawCalls = 0;
};

class UiRenderer
{
public:
    UiRenderer(SDL_Renderer* renderer, Font& font);

    // Draws every canvas of `engine` onto an output of `outputSize` pixels.
    void Draw(Engine& engine, Vec2 outputSize);
    // Draws every canvas of `engine` into the part `screen` of the output (pixels, origin top-left):
    // the engine's screen, as in a letterboxed window.
    void DrawInto(Engine& engine, const SDL_Rect& screen);
    // Where world-space canvases go; without one they are not drawn. Not owned.
    void SetWorld(const WorldProjection* projection) { world = projection; }
    // Textures a RawImage can show by name (render textures of off-screen views).
    void SetTexture(const std::string& name, SDL_Texture* texture);
    const UiDrawStats& Stats() const { return stats; }
    Painter& GetPainter() { return painter; }

private:
    struct Frame
    {
        Canvas* canvas = nullptr;
        Affine2 canvasToPixels;
    };
    struct WorldPlaced
    {
        Canvas* canvas = nullptr;
        Vec2 pixel;
        float pixelsPerUnit = 0.0f;
    };
    struct CachedText
    {
        std::string source;
        Color color;
        float fontSize = 0, fontSizeMin = 0, fontSizeMax = 0, lineSpacing = 0;
        int style = 0, alignment = 0, pixelsBucket = 0, generation = -1;
        bool rich = true, wrap = true, autoSize = false;
        Rect rect;
        TextLayoutResult layout;
        std::uint64_t lastUsed = 0;
    };

    void DrawCanvas(Canvas& canvas, const SDL_Rect& screen);
    void DrawWorldCanvases(const std::vector<Canvas*>& inDrawOrder);
    void DrawNode(Node& node, const Frame& frame, const Rect& parentRect, const Affine2& parentToCanvas, bool root);
    void DrawImage(const Image& image, Rect rect);
    void DrawRawImage(const RawImage& image, Rect rect);
    void DrawText(const Text& text, Rect rect);
    void AddGlyphs(const TextLayoutResult& layout, Color factor, Vec2 offset, const Color* flat);
    const TextLayoutResult& Layout(const Text& text, Rect rect);
    SDL_Rect PixelBounds(Rect rect) const;
    void PushClip(const SDL_Rect& clip);
    void PopClip();
    void SweepTextCache();

    SDL_Renderer* renderer;
    Font& font;
    Painter painter;
    std::unordered_map<std::string, SDL_Texture*> textures;
    std::unordered_map<const Text*, CachedText> texts;
    const WorldProjection* world = nullptr;
    std::vector<WorldPlaced> worldCanvases;
    std::vector<SDL_Rect> clips;
    std::vector<SDL_Vertex> glyphVertices;
    std::vector<int> glyphIndices;
    std::vector<Canvas*> drawOrder; // this frame's canvases, kept between frames
    std::vector<Vec2> fillPoints;   // a filled image's outline, kept between frames
    std::vector<Vec2> fillUv;
    std::uint64_t frameNumber = 0;
    UiDrawStats stats;
};

} // namespace eng
