#pragma once
// Lays out an interface Text in its rectangle: style runs, word wrapping, alignment, auto sizing
// and inline sprites, into glyph quads in the element's local units. Built once per change of the
// text and reused every frame (see UiRenderer).

#include "platform/Math.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiGeometry.h"

#include <vector>

namespace eng
{

class Font;

struct TextGlyphQuad
{
    Vec2 corners[4]; // top-left, top-right, bottom-right, bottom-left, local units
    Vec2 uv[4];
    Color color;
};

struct TextInlineSprite
{
    Rect rect;
    Color color;
    int spriteIndex = 0;
};

struct TextLayoutResult
{
    std::vector<TextGlyphQuad> glyphs;
    std::vector<TextInlineSprite> sprites;
    float fontSize = 0.0f; // the size used (auto sizing picks it)
    int lines = 0;
    bool fits = true; // false when even the smallest size overflows the rectangle
};

// `pixelsPerUnit` picks the raster size of the glyphs so that they are sharp on the output.
TextLayoutResult LayoutText(Font& font, const Text& text, Rect rect, float pixelsPerUnit);

} // namespace eng
