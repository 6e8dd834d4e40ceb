/*
 * Turns styled text into positioned glyph quads and inline sprites inside a rectangle. LayoutText
 * flattens the runs into one list of items, and PickSize measures them, breaks them into lines and
 * tests the fit, repeating this at smaller sizes when auto sizing is on. The lines are then walked
 * from the top down, moving a pen by each item's advance. The advances and lines left by
 * PickSize's last pass belong to the size it returns, so the placement must use that same scale.
 * Coordinates are local units with y growing upwards.
 */
#include "platform/sdl/TextLayout.h"

#include "platform/sdl/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng
{

namespace
{
constexpr float LINE_HEIGHT = 1.15f; // of the font size
// Sideways shift per unit of height above the baseline.
constexpr float ITALIC_SLANT = 0.2f;
constexpr float SPRITE_ADVANCE = 1.05f; // of the size

// One character, sprite or break with its style copied in, so the later steps need no access to
// the runs. A break keeps its size because an empty line takes its height from it.
struct Item
{
    enum class Kind
    {
        Char,
        Sprite,
        Break,
    };
    Kind kind = Kind::Char;
    std::uint32_t codepoint = 0;
    int spriteIndex = 0;
    float size = 0.0f;
    Color color;
    bool bold = false;
    bool italic = false;
    float advance = 0.0f; // filled per size
};

// A half-open range of item indices, begin up to but not including end.
struct Line
{
    std::size_t begin = 0;
    std::size_t end = 0;
    float width = 0.0f;
    float size = 0.0f; // largest size on the line
};

// Decodes UTF-8; a malformed byte stands for itself so nothing is lost silently.
std::size_t DecodeUtf8(const std::string& s, std::size_t i, std::uint32_t& out)
{
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    // The lead byte's top bits give the number of bytes to follow: 0xE2 starts with 1110, so two
    // follow. A continuation byte in lead position gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || (extra > 0 && i + static_cast<std::size_t>(extra) >= s.size()))
    {
        out = c;
        return 1;
    }
    // The mask keeps the lead byte's payload bits. For E2 82 AC it leaves 2, and the loop then
    // makes 0x82 and finally 0x20AC.
    std::uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k)
    {
        unsigned char cc = byte(i + static_cast<std::size_t>(k));
        // Only the lead byte is consumed here, so the byte that broke the sequence is decoded
        // afresh on the next call.
        if ((cc & 0xC0) != 0x80)
        {
            out = c;
            return 1;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    out = cp;
    return 1 + static_cast<std::size_t>(extra);
}

std::vector<Item> Flatten(const std::vector<TextRun>& runs)
{
    std::vector<Item> items;
    for (const TextRun& run : runs)
    {
        Item base;
        base.size = run.size;
        base.color = run.color;
        base.bold = run.bold;
        base.italic = run.italic;
        if (run.kind == TextRun::Kind::LineBreak)
        {
            base.kind = Item::Kind::Break;
            items.push_back(base);
            continue;
        }
        if (run.kind == TextRun::Kind::Sprite)
        {
            base.kind = Item::Kind::Sprite;
            base.spriteIndex = run.spriteIndex;
            items.push_back(base);
            continue;
        }
        for (std::size_t i = 0; i < run.text.size();)
        {
            Item item = base;
            i += DecodeUtf8(run.text, i, item.codepoint);
            // A newline inside a run's text acts just like a LineBreak run.
            item.kind = item.codepoint == '\n' ? Item::Kind::Break : Item::Kind::Char;
            items.push_back(item);
        }
    }
    return items;
}

bool IsSpace(const Item& item)
{
    return item.kind == Item::Kind::Char && (item.codepoint == ' ' || item.codepoint == '\t');
}

// Advances depend on the scale, so this must run again before BreakLines for every size tried.
void Measure(Font& font, std::vector<Item>& items, float scale)
{
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        Item& item = items[i];
        float size = item.size * scale;
        if (item.kind == Item::Kind::Sprite)
        {
            item.advance = size * SPRITE_ADVANCE;
        }
        else if (item.kind == Item::Kind::Char)
        {
            item.advance = font.Advance(item.codepoint, size, item.bold);
            if (i + 1 < items.size() && items[i + 1].kind == Item::Kind::Char)
            {
                // Kerning is folded into the left character's advance, so line widths and the pen
                // both include it without further work.
                item.advance += font.Kerning(item.codepoint, items[i + 1].codepoint, size, item.bold);
            }
        }
        else
        {
            item.advance = 0.0f;
        }
    }
}

// Greedy word wrap: a word that does not fit moves to the next line; spaces at a wrap are dropped.
std::vector<Line> BreakLines(const std::vector<Item>& items, float maxWidth, bool wrap, float scale)
{
    std::vector<Line> lines;
    Line line;
    // Closes the current line at `end` and starts an empty one there; callers then move begin past
    // whatever is to be dropped.
    auto finish = [&](std::size_t end)
    {
        line.end = end;
        lines.push_back(line);
        line = Line{};
        line.begin = end;
    };
    std::size_t i = 0;
    bool wrapped = false; // the current line began at a wrap, not at a line break
    while (i < items.size())
    {
        if (items[i].kind == Item::Kind::Break)
        {
            wrapped = false;
            line.size = std::max(line.size, items[i].size * scale);
            // The break item falls between two lines: this one ends before it and the next begins
            // after it.
            finish(i);
            line.begin = ++i;
            continue;
        }
        // A word is a stretch of items that are all spaces or all not. Sprites count as non-space,
        // so one touching a word wraps together with it.
        std::size_t wordEnd = i;
        float wordWidth = 0.0f;
        bool space = IsSpace(items[i]);
        while (wordEnd < items.size() && items[wordEnd].kind != Item::Kind::Break && IsSpace(items[wordEnd]) == space)
        {
            wordWidth += items[wordEnd].advance;
            ++wordEnd;
        }
        // A line that is still empty never wraps, so a word wider than the rectangle gets a line
        // of its own and overflows, which Fits then reports. The 0.01 absorbs rounding in the
        // summed advances.
        if (wrap && !space && line.end > line.begin && line.width + wordWidth > maxWidth + 0.01f)
        {
            // Trailing spaces of the finished line do not count toward its width.
            std::size_t end = line.end;
            while (end > line.begin && IsSpace(items[end - 1]))
            {
                line.width -= items[--end].advance;
            }
            finish(end);
            line.begin = i;
            line.end = i;
            wrapped = true;
        }
        if (space && wrapped && line.end == line.begin)
        {
            i = wordEnd; // no leading spaces on a wrapped line
            line.begin = i;
            line.end = i;
            continue;
        }
        for (std::size_t k = i; k < wordEnd; ++k)
        {
            line.size = std::max(line.size, items[k].size * scale);
        }
        line.width += wordWidth;
        line.end = wordEnd;
        i = wordEnd;
    }
    // The last line is added even when it is empty, so the result has at least one line, also for
    // text without items.
    finish(items.size());
    return lines;
}

// Spacing counts only between lines: two lines of size 20 with spacing 4 give 2 * (23 + 4) - 4 =
// 50. A line without a size of its own uses baseSize.
float BlockHeight(const std::vector<Line>& lines, float baseSize, float spacing)
{
    float h = 0.0f;
    for (const Line& line : lines)
    {
        h += (line.size > 0.0f ? line.size : baseSize) * LINE_HEIGHT + spacing;
    }
    return std::max(0.0f, h - spacing);
}

// Half a unit of slack in both directions keeps rounding from rejecting a size that just fits.
bool Fits(const std::vector<Line>& lines, Rect rect, float baseSize, float spacing)
{
    for (const Line& line : lines)
    {
        if (line.width > rect.width + 0.5f)
        {
            return false;
        }
    }
    return BlockHeight(lines, baseSize, spacing) <= rect.height + 0.5f;
}

float LineStartX(const Text& text, Rect rect, float width)
{
    switch (text.alignment)
    {
    case TextAlignment::TopLeft:
    case TextAlignment::Left:
    case TextAlignment::BottomLeft:
        return rect.x;
    case TextAlignment::TopRight:
    case TextAlignment::Right:
    case TextAlignment::BottomRight:
        return rect.x + rect.width - width;
    default:
        return rect.x + (rect.width - width) * 0.5f;
    }
}

// Returns the top edge of the block, from which lines go down. A block 40 high centred in a
// rectangle from 0 to 100 starts at 70 and ends at 30.
float BlockTop(const Text& text, Rect rect, float height)
{
    switch (text.alignment)
    {
    case TextAlignment::TopLeft:
    case TextAlignment::Top:
    case TextAlignment::TopRight:
        return rect.y + rect.height;
    case TextAlignment::BottomLeft:
    case TextAlignment::Bottom:
    case TextAlignment::BottomRight:
        return rect.y + height;
    default:
        return rect.y + (rect.height + height) * 0.5f;
    }
}

void EmitGlyph(Font& font, const Item& item, float size, float pen, float baseline, float pixelsPerUnit,
               TextLayoutResult& out)
{
    // Glyphs are rasterised at whole pixel sizes from 4 to 256; beyond those limits the image is
    // scaled to the wanted size instead.
    int pixels = std::clamp(static_cast<int>(std::lround(size * pixelsPerUnit)), 4, 256);
    const GlyphImage* g = font.Glyph(item.codepoint, pixels, item.bold);
    if (g == nullptr)
    {
        return;
    }
    // Converts raster pixels back to local units: size 20 at 1.5 pixels per unit is rasterised at
    // 30, so k is 2/3.
    float k = size / static_cast<float>(pixels);
    float left = pen + g->x0 * k;
    float right = pen + g->x1 * k;
    // Glyph image offsets grow downwards from the baseline while local y grows upwards, hence the
    // subtraction.
    float top = baseline - g->y0 * k;
    float bottom = baseline - g->y1 * k;
    float slant = item.italic ? ITALIC_SLANT : 0.0f;
    TextGlyphQuad q;
    // Italics shear around the baseline: a corner 10 units above it moves 2 to the right, one
    // below it moves left.
    q.corners[0] = {left + (top - baseline) * slant, top};
    q.corners[1] = {right + (top - baseline) * slant, top};
    q.corners[2] = {right + (bottom - baseline) * slant, bottom};
    q.corners[3] = {left + (bottom - baseline) * slant, bottom};
    q.uv[0] = {g->u0, g->v0};
    q.uv[1] = {g->u1, g->v0};
    q.uv[2] = {g->u1, g->v1};
    q.uv[3] = {g->u0, g->v1};
    q.color = item.color;
    out.glyphs.push_back(q);
}

// Returns the chosen size and leaves `items`, `lines` and `fits` as they were computed for it.
float PickSize(Font& font, const Text& text, std::vector<Item>& items, Rect rect, std::vector<Line>& lines, bool& fits)
{
    // The item sizes are relative to this base, and scale divides by it, so it must not be zero.
    float base = text.fontSize > 0.0f ? text.fontSize : 1.0f;
    if (!text.enableAutoSizing)
    {
        Measure(font, items, 1.0f);
        lines = BreakLines(items, rect.width, text.wordWrapping, 1.0f);
        fits = Fits(lines, rect, base, text.lineSpacing);
        return base;
    }
    float hi = std::max(text.fontSizeMax, text.fontSizeMin);
    float lo = std::min(text.fontSizeMax, text.fontSizeMin);
    // Tries whole sizes downwards and ends exactly on the lower bound: limits 18.5 and 36 give 36,
    // 35 and so on to 19, then 18.5. The bound is accepted even when it does not fit, which ends
    // the loop.
    for (float size = std::floor(hi);; size -= 1.0f)
    {
        float current = std::max(size, lo);
        float scale = current / base;
        Measure(font, items, scale);
        lines = BreakLines(items, rect.width, text.wordWrapping, scale);
        fits = Fits(lines, rect, current, text.lineSpacing);
        if (fits || current <= lo)
        {
            return current;
        }
    }
}
} // namespace

TextLayoutResult LayoutText(Font& font, const Text& text, Rect rect, float pixelsPerUnit)
{
    TextLayoutResult out;
    if (!font.Loaded())
    {
        return out;
    }
    std::vector<Item> items = Flatten(text.Runs());
    std::vector<Line> lines;
    float chosen = PickSize(font, text, items, rect, lines, out.fits);
    // Must repeat the base rule of PickSize, or glyph sizes would no longer match the measured
    // advances.
    float scale = chosen / (text.fontSize > 0.0f ? text.fontSize : 1.0f);
    out.fontSize = chosen;
    out.lines = static_cast<int>(lines.size());
    float y = BlockTop(text, rect, BlockHeight(lines, chosen, text.lineSpacing));
    for (const Line& line : lines)
    {
        float lineSize = line.size > 0.0f ? line.size : chosen;
        // The extra line height is split evenly above and below the text: at size 40 the extra is
        // 6, so 3 go above the ascent.
        float baseline = y - font.Ascent(lineSize) - (LINE_HEIGHT - 1.0f) * 0.5f * lineSize;
        float pen = LineStartX(text, rect, line.width);
        for (std::size_t i = line.begin; i < line.end; ++i)
        {
            const Item& item = items[i];
            float size = item.size * scale;
            if (item.kind == Item::Kind::Sprite)
            {
                // The sprite is 0.95 of the size in an advance of 1.05, which leaves 0.05 free on
                // either side.
                float side = size * 0.95f;
                out.sprites.push_back(
                    {Rect{pen + (item.advance - side) * 0.5f, baseline + font.Descent(size) * 0.6f, side, side},
                     item.color, item.spriteIndex});
            }
            else if (item.kind == Item::Kind::Char && !IsSpace(item))
            {
                EmitGlyph(font, item, size, pen, baseline, pixelsPerUnit, out);
            }
            // Spaces draw nothing but still move the pen.
            pen += item.advance;
        }
        y -= lineSize * LINE_HEIGHT + text.lineSpacing;
    }
    return out;
}

} // namespace eng
