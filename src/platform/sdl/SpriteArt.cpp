/*
 * Paints the game's pictures from simple shapes, choosing each by its text id. DrawSprite is the
 * way in: it deals with an empty id, offers the id to DrawHudSprite, then walks a chain of exact
 * names and prefixes down to a plain fallback frame. The chosen helper paints back to front
 * through the Painter, so later shapes cover earlier ones, and combines its colours with the
 * caller's tint. Positions are fractions of the target rectangle with y growing upward, which lets
 * a picture scale to any size. Nothing is remembered between calls; the only shared data are
 * constant colour tables, and LevelColor ties a soldier's uniform to its level.
 */
#include "platform/sdl/SpriteArt.h"

#include "platform/sdl/Painter.h"
#include "platform/sdl/SpriteArtHud.h"

#include <algorithm>
#include <cstdlib>

namespace eng
{

namespace
{
// The order matters: the first entry is level 1. Inserting or removing one recolours the levels
// after it and moves the point where LevelColor starts its darker round.
constexpr Color LEVEL_COLORS[] = {
    {0.55f, 0.62f, 0.40f, 1.0f}, {0.35f, 0.55f, 0.85f, 1.0f}, {0.85f, 0.45f, 0.25f, 1.0f}, {0.65f, 0.35f, 0.80f, 1.0f},
    {0.90f, 0.25f, 0.30f, 1.0f}, {0.20f, 0.70f, 0.65f, 1.0f}, {0.95f, 0.75f, 0.20f, 1.0f}, {0.40f, 0.40f, 0.45f, 1.0f},
    {0.95f, 0.50f, 0.70f, 1.0f}, {0.30f, 0.80f, 0.35f, 1.0f}, {0.60f, 0.30f, 0.20f, 1.0f}, {0.85f, 0.85f, 0.90f, 1.0f},
};
// Taken from the array itself, so LevelColor's wrap-around follows when a colour is added or
// removed.
constexpr int LEVEL_COLOR_COUNT = static_cast<int>(sizeof LEVEL_COLORS / sizeof LEVEL_COLORS[0]);

// Scales the colour channels and leaves alpha alone, so a shaded part is as opaque as its base.
// Nothing is clamped; the callers here pass factors from 0.55 to 0.8.
Color Shade(Color c, float f)
{
    return Color{c.r * f, c.g * f, c.b * f, c.a};
}

// `c` moved a share `f` of the way to white.
Color Lighten(Color c, float f)
{
    // Each channel covers a share of its own distance to 1, so it cannot pass 1 while `f` stays
    // within 0..1: 0.55 with f = 0.45 becomes 0.55 + 0.45 * 0.45 = 0.7525.
    return Color{c.r + (1.0f - c.r) * f, c.g + (1.0f - c.g) * f, c.b + (1.0f - c.b) * f, c.a};
}

// A point of `r` given in 0..1 fractions of its width and height.
Vec2 At(Rect r, float fx, float fy)
{
    // Fractions are not clamped, so a value outside 0..1 lands outside `r`. A larger `fy` is
    // higher on the screen.
    return {r.x + r.width * fx, r.y + r.height * fy};
}

// The piece of `r` between two corners given as fractions. The lower-left corner comes first and
// the upper-right second, as every caller here passes them.
Rect Part(Rect r, float fx0, float fy0, float fx1, float fy1)
{
    return Rect::MinMax(At(r, fx0, fy0), At(r, fx1, fy1));
}

// The largest centred square in `r`: portraits and icons keep their shape in any cell.
Rect Square(Rect r)
{
    // A 200 by 100 cell gives a side of 100, shifted 50 to the right and 0 up.
    float side = std::min(r.width, r.height);
    return {r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
}

// Everything is measured against the square's side `u`, so proportions hold at any size. A level
// of 0, which std::atoi gives for an id without a number, wears the level 1 uniform and has no
// chevrons.
void Soldier(Painter& p, int level, Rect r, Color tint)
{
    Rect s = Square(r);
    float u = s.width;
    Color uniform = LevelColor(level);
    auto c = [&](Color col) { return Multiply(col, tint); };
    // Body, with a collar in the level colour's dark shade.
    p.RoundRect(Part(s, 0.22f, 0.04f, 0.78f, 0.46f), u * 0.12f, c(uniform));
    // Uses the same `uniform` as the body, only darker, so collar and helmet follow the level
    // colour without tables of their own.
    p.RoundRect(Part(s, 0.36f, 0.36f, 0.64f, 0.46f), u * 0.03f, c(Shade(uniform, 0.65f)));
    // Head and helmet; higher levels wear a crest.
    p.Circle(At(s, 0.5f, 0.60f), u * 0.16f, c(palette::SKIN));
    // Has to come after the head: the head reaches up to 0.76 and the helmet covers it from 0.64,
    // leaving the face below.
    p.RoundRect(Part(s, 0.31f, 0.64f, 0.69f, 0.80f), u * 0.07f, c(Shade(uniform, 0.55f)));
    if (level >= 4)
    {
        p.RoundRect(Part(s, 0.45f, 0.78f, 0.55f, 0.90f), u * 0.03f, c(palette::GOLD));
    }
    p.Circle(At(s, 0.44f, 0.58f), u * 0.018f, c(palette::INK));
    p.Circle(At(s, 0.56f, 0.58f), u * 0.018f, c(palette::INK));
    // The gun grows with the level: longer barrel, thicker stock.
    float barrel = 0.30f + 0.04f * static_cast<float>(std::min(level, 8));
    // Growth stops at level 8. The barrel's reach goes from 0.34 of the square at level 1 to 0.62
    // at level 8, where it ends at 0.80 across and is still inside the square; its thickness goes
    // from 0.066 to 0.108.
    p.Line(At(s, 0.18f, 0.26f), At(s, 0.18f + barrel, 0.30f),
           u * (0.06f + 0.006f * static_cast<float>(std::min(level, 8))), c(palette::INK));
    // The stock keeps one size and is drawn over the barrel's rear end, hiding where the line
    // starts.
    p.RoundRect(Part(s, 0.12f, 0.18f, 0.26f, 0.30f), u * 0.02f, c(Color{0.45f, 0.30f, 0.18f, 1.0f}));
    // Rank chevrons: one per level up to three, a star above that.
    int chevrons = std::min(level, 3);
    for (int i = 0; i < chevrons; ++i)
    {
        // Steps of 0.07 stack the marks at 0.10, 0.17 and 0.24; each is 0.04 tall, so they stay
        // apart. Levels from 3 up show the same three.
        float y = 0.10f + 0.07f * static_cast<float>(i);
        p.Line(At(s, 0.62f, y + 0.04f), At(s, 0.68f, y), u * 0.025f, c(palette::GOLD));
        p.Line(At(s, 0.68f, y), At(s, 0.74f, y + 0.04f), u * 0.025f, c(palette::GOLD));
    }
}

void Coin(Painter& p, Rect r, Color tint)
{
    Rect s = Square(r);
    Vec2 centre = At(s, 0.5f, 0.5f);
    p.Circle(centre, s.width * 0.5f, Multiply(palette::GOLD_DARK, tint));
    // The smaller disc leaves a dark rim a tenth of the side wide: 10 pixels on a 100 pixel coin.
    p.Circle(centre, s.width * 0.40f, Multiply(palette::GOLD, tint));
    p.RoundRect(Part(s, 0.44f, 0.28f, 0.56f, 0.72f), s.width * 0.05f, Multiply(palette::GOLD_DARK, tint));
}

void Box(Painter& p, bool gift, Rect r, Color tint)
{
    Rect s = Square(r);
    Color body = gift ? Color{0.85f, 0.22f, 0.30f, 1.0f} : Color{0.62f, 0.42f, 0.22f, 1.0f};
    Color band = gift ? palette::GOLD : Color{0.42f, 0.27f, 0.12f, 1.0f};
    p.RoundRect(Part(s, 0.14f, 0.10f, 0.86f, 0.66f), s.width * 0.05f, Multiply(body, tint));
    // The lid overlaps the body by 0.04 and is wider on both sides, so no gap opens between them
    // when the sizes are rounded to pixels.
    p.RoundRect(Part(s, 0.10f, 0.62f, 0.90f, 0.76f), s.width * 0.04f, Multiply(Shade(body, 0.8f), tint));
    if (gift)
    {
        p.FilledRect(Part(s, 0.44f, 0.10f, 0.56f, 0.76f), Multiply(band, tint));
        p.Circle(At(s, 0.40f, 0.82f), s.width * 0.08f, Multiply(band, tint));
        p.Circle(At(s, 0.60f, 0.82f), s.width * 0.08f, Multiply(band, tint));
    }
    else
    {
        p.Line(At(s, 0.16f, 0.14f), At(s, 0.84f, 0.62f), s.width * 0.06f, Multiply(band, tint));
        p.Line(At(s, 0.16f, 0.62f), At(s, 0.84f, 0.14f), s.width * 0.06f, Multiply(band, tint));
    }
}

void Lock(Painter& p, Rect r, Color tint)
{
    Rect s = Square(r);
    p.Ring(At(s, 0.5f, 0.58f), s.width * 0.22f, s.width * 0.07f, Multiply(palette::NEUTRAL, tint));
    // The body is painted over the lower part of the ring, so only an arch is left showing as the
    // shackle.
    p.RoundRect(Part(s, 0.22f, 0.12f, 0.78f, 0.56f), s.width * 0.07f, Multiply(palette::GOLD_DARK, tint));
    p.Circle(At(s, 0.5f, 0.36f), s.width * 0.06f, Multiply(palette::INK, tint));
}

void Trash(Painter& p, Rect r, Color tint)
{
    Rect s = Square(r);
    Color body{0.50f, 0.53f, 0.58f, 1.0f};
    p.RoundRect(Part(s, 0.24f, 0.08f, 0.76f, 0.72f), s.width * 0.06f, Multiply(body, tint));
    p.RoundRect(Part(s, 0.16f, 0.72f, 0.84f, 0.82f), s.width * 0.03f, Multiply(Shade(body, 0.8f), tint));
    p.RoundRect(Part(s, 0.42f, 0.82f, 0.58f, 0.90f), s.width * 0.02f, Multiply(Shade(body, 0.8f), tint));
    for (float x : {0.38f, 0.50f, 0.62f})
    {
        p.Line(At(s, x, 0.16f), At(s, x, 0.64f), s.width * 0.04f, Multiply(Shade(body, 0.6f), tint));
    }
}

// Fill first, then the outline on the same rectangle and radius; the other way round the fill
// would paint over the part of the edge that lies inside.
void Framed(Painter& p, Rect r, float radius, Color fill, Color edge, float edgeWidth, Color tint)
{
    p.RoundRect(r, radius, Multiply(fill, tint));
    p.RoundRectOutline(r, radius, edgeWidth, Multiply(edge, tint));
}

void Plus(Painter& p, Rect r, Color tint)
{
    Rect s = Square(r);
    p.Circle(At(s, 0.5f, 0.5f), s.width * 0.5f, Multiply(palette::BUTTON_LIT, tint));
    p.FilledRect(Part(s, 0.42f, 0.20f, 0.58f, 0.80f), Multiply(Color::White(), tint));
    p.FilledRect(Part(s, 0.20f, 0.42f, 0.80f, 0.58f), Multiply(Color::White(), tint));
}

// rfind with position 0 can match only at the very start, so a long id is not searched through.
bool StartsWith(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}

bool EndsWith(const std::string& s, const char* suffix)
{
    std::string tail(suffix);
    // The size check must come first: the sizes are unsigned, and subtracting a longer suffix
    // would wrap to a huge position, at which compare throws.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Declared early because Button hands the sound and music ids over to it.
void Switch(Painter& p, const std::string& id, Rect r, Color tint);

// The special shapes return early, before the common face is painted. Both checks have to stay
// above it, or those ids would get an ordinary button.
void Button(Painter& p, const std::string& id, Rect r, Color tint)
{
    float small = std::min(r.width, r.height);
    if (id == "button/close")
    {
        Rect s = Square(r);
        p.Circle(At(s, 0.5f, 0.5f), s.width * 0.5f, Multiply(Color{0.85f, 0.25f, 0.25f, 1.0f}, tint));
        p.Line(At(s, 0.30f, 0.30f), At(s, 0.70f, 0.70f), s.width * 0.12f, Multiply(Color::White(), tint));
        p.Line(At(s, 0.30f, 0.70f), At(s, 0.70f, 0.30f), s.width * 0.12f, Multiply(Color::White(), tint));
        return;
    }
    if (id.find("music_") != std::string::npos || id.find("sound_") != std::string::npos)
    {
        Switch(p, id, r, tint);
        return;
    }
    // Advertisement buttons are orange with a play mark, plain panel buttons blue; the rest green.
    bool ad = StartsWith(id, "button/ad");
    // The advertisement test wins over the rest, so such an id stays orange even when it ends in
    // "-lit".
    Color face = ad ? Color{0.95f, 0.60f, 0.15f, 1.0f}
                    : (id == "button/plain" ? Color{0.30f, 0.48f, 0.78f, 1.0f}
                                            : (EndsWith(id, "-lit") ? palette::BUTTON_LIT : palette::BUTTON));
    // The darker shape fills the whole rectangle and the face starts a little higher, leaving a
    // lip along the bottom. On a 200 by 100 button the lip is 6 pixels, the face 94 high and the
    // corner radius 25.
    p.RoundRect(r, small * 0.25f, Multiply(Shade(face, 0.6f), tint));
    p.RoundRect(Rect{r.x, r.y + small * 0.06f, r.width, r.height - small * 0.06f}, small * 0.25f, Multiply(face, tint));
    if (ad)
    {
        // 0.53 is the middle of the raised face, not of the whole rectangle: with a height of 100
        // the face spans 6 to 100, centred on 53.
        Vec2 c{r.x + small * 0.45f, r.y + r.height * 0.53f};
        float h = small * 0.2f;
        p.Triangle({c.x - h * 0.6f, c.y - h}, {c.x + h, c.y}, {c.x - h * 0.6f, c.y + h},
                   Multiply(Color::White(), tint));
    }
}

// Bars: a dark rounded track, and a gold fill (the Image's fill amount cuts it).
void Bar(Painter& p, bool fill, Rect r, Color tint)
{
    float small = std::min(r.width, r.height);
    // A radius of half the shorter side rounds the ends completely.
    p.RoundRect(r, small * 0.5f, Multiply(fill ? palette::GOLD : Color{0.08f, 0.09f, 0.12f, 0.85f}, tint));
}

void Banner(Painter& p, const std::string& id, Rect r, Color tint)
{
    // VIP tiers shade from bronze to gold; other banners are the panel blue.
    static constexpr Color TIERS[] = {
        {0.70f, 0.45f, 0.25f, 1.0f}, {0.75f, 0.77f, 0.80f, 1.0f}, palette::GOLD, {0.55f, 0.85f, 0.95f, 1.0f}};
    Color body = palette::PANEL_EDGE;
    if (StartsWith(id, "vip/banner_"))
    {
        // 11 is the length of "vip/banner_", so atoi starts at the tier number. The clamp keeps
        // the index inside TIERS: "vip/banner_7" uses the last colour, and text that is not a
        // number counts as 0.
        int tier = std::clamp(std::atoi(id.c_str() + 11), 0, 3);
        body = TIERS[tier];
    }
    float small = std::min(r.width, r.height);
    // `small` is at most the width, so the two notches take at most 0.7 of it and the middle piece
    // never gets a negative width.
    float notch = small * 0.35f;
    p.Triangle({r.x, r.y}, {r.x + notch, r.y + r.height * 0.5f}, {r.x + notch * 1.6f, r.y},
               Multiply(Shade(body, 0.7f), tint));
    p.Triangle({r.x + r.width, r.y}, {r.x + r.width - notch * 1.6f, r.y},
               {r.x + r.width - notch, r.y + r.height * 0.5f}, Multiply(Shade(body, 0.7f), tint));
    // Painted over the inner ends of both tails. At 300 by 60 the notch is 21, so this piece is
    // 258 wide and starts 6 above the bottom, where the tails show.
    p.RoundRect(Rect{r.x + notch, r.y + small * 0.1f, r.width - 2.0f * notch, r.height - small * 0.1f}, small * 0.1f,
                Multiply(body, tint));
}

// Settings switches: a speaker or a note, crossed out when off.
void Switch(Painter& p, const std::string& id, Rect r, Color tint)
{
    Rect s = Square(r);
    // Any id without the "_on" ending is drawn as off.
    bool on = EndsWith(id, "_on");
    Color face = on ? palette::BUTTON : palette::NEUTRAL;
    p.Circle(At(s, 0.5f, 0.5f), s.width * 0.5f, Multiply(face, tint));
    Color ink = Multiply(Color::White(), tint);
    if (id.find("music") != std::string::npos)
    {
        p.Circle(At(s, 0.40f, 0.32f), s.width * 0.10f, ink);
        p.Line(At(s, 0.48f, 0.32f), At(s, 0.48f, 0.74f), s.width * 0.05f, ink);
        p.Line(At(s, 0.48f, 0.74f), At(s, 0.64f, 0.66f), s.width * 0.05f, ink);
    }
    else
    {
        p.FilledRect(Part(s, 0.26f, 0.40f, 0.38f, 0.60f), ink);
        p.Triangle(At(s, 0.36f, 0.50f), At(s, 0.56f, 0.74f), At(s, 0.56f, 0.26f), ink);
    }
    // Drawn last so the stroke lies over the symbol.
    if (!on)
    {
        p.Line(At(s, 0.24f, 0.24f), At(s, 0.76f, 0.76f), s.width * 0.07f,
               Multiply(Color{0.85f, 0.25f, 0.25f, 1.0f}, tint));
    }
}
// Codex rows: the row's panel (bright once unlocked), the lock over a locked row, and the target
// kinds' pictures.
void CodexLock(Painter& p, bool open, Rect r, Color tint)
{
    Rect s = Square(r);
    p.Circle(At(s, 0.5f, 0.5f), s.width * 0.5f, Multiply(Color{0.10f, 0.12f, 0.18f, 0.85f}, tint));
    Rect inner = Part(s, 0.15f, 0.15f, 0.85f, 0.85f);
    if (!open)
    {
        Lock(p, inner, tint);
        return;
    }
    // The shackle lifted and swung to the side.
    p.Ring(At(inner, 0.68f, 0.70f), inner.width * 0.20f, inner.width * 0.07f, Multiply(palette::NEUTRAL, tint));
    // Same proportions as the body in Lock; change both together, or the padlock will jump in size
    // when a row unlocks.
    p.RoundRect(Part(inner, 0.22f, 0.12f, 0.78f, 0.56f), inner.width * 0.07f, Multiply(palette::BUTTON_LIT, tint));
    p.Circle(At(inner, 0.5f, 0.36f), inner.width * 0.06f, Multiply(palette::INK, tint));
}

void CodexRow(Painter& p, bool lit, Rect r, Color tint)
{
    float small = std::min(r.width, r.height);
    Color fill = lit ? Color{0.26f, 0.40f, 0.58f, 1.0f} : Color{0.16f, 0.18f, 0.23f, 1.0f};
    Color edge = lit ? palette::GOLD : Color{0.32f, 0.35f, 0.42f, 1.0f};
    // The edge is never thinner than 2: a row 100 high gets 4, and rows of 50 or less get 2.
    Framed(p, r, small * 0.12f, fill, edge, std::max(2.0f, small * 0.04f), tint);
}

void CodexTarget(Painter& p, const std::string& kind, Rect r, Color tint)
{
    Rect s = Square(r);
    float u = s.width;
    auto c = [&](Color col) { return Multiply(col, tint); };
    const Color red{0.85f, 0.22f, 0.20f, 1.0f};
    const Color wood{0.62f, 0.42f, 0.24f, 1.0f};
    const Color steel{0.45f, 0.48f, 0.52f, 1.0f};
    if (kind == "bottle")
    {
        const Color glass{0.25f, 0.62f, 0.32f, 1.0f};
        p.RoundRect(Part(s, 0.34f, 0.08f, 0.66f, 0.56f), u * 0.08f, c(glass));
        p.RoundRect(Part(s, 0.44f, 0.54f, 0.56f, 0.86f), u * 0.03f, c(glass));
        p.RoundRect(Part(s, 0.42f, 0.84f, 0.58f, 0.92f), u * 0.02f, c(wood));
        p.FilledRect(Part(s, 0.38f, 0.22f, 0.62f, 0.36f), c(Color{0.92f, 0.88f, 0.70f, 1.0f}));
    }
    else if (kind == "drone")
    {
        // Arms and rotors come before the hull, which then hides where the arms meet.
        for (float x : {0.18f, 0.82f})
        {
            p.Line(At(s, 0.5f, 0.5f), At(s, x, 0.72f), u * 0.05f, c(palette::INK));
            p.Ring(At(s, x, 0.72f), u * 0.14f, u * 0.03f, c(steel));
        }
        p.RoundRect(Part(s, 0.32f, 0.36f, 0.68f, 0.58f), u * 0.08f, c(Color{0.25f, 0.28f, 0.34f, 1.0f}));
        p.Circle(At(s, 0.5f, 0.42f), u * 0.05f, c(red));
    }
    else if (kind == "explosive")
    {
        p.RoundRect(Part(s, 0.26f, 0.08f, 0.74f, 0.86f), u * 0.08f, c(red));
        p.FilledRect(Part(s, 0.26f, 0.40f, 0.74f, 0.54f), c(palette::GOLD));
        p.Triangle(At(s, 0.5f, 0.70f), At(s, 0.40f, 0.58f), At(s, 0.60f, 0.58f), c(palette::INK));
    }
    else if (kind == "gas")
    {
        const Color yellow{0.95f, 0.80f, 0.20f, 1.0f};
        p.RoundRect(Part(s, 0.30f, 0.06f, 0.70f, 0.76f), u * 0.18f, c(yellow));
        p.FilledRect(Part(s, 0.44f, 0.76f, 0.56f, 0.88f), c(steel));
        p.FilledRect(Part(s, 0.36f, 0.86f, 0.64f, 0.92f), c(steel));
        p.Circle(At(s, 0.5f, 0.40f), u * 0.08f, c(palette::INK));
    }
    else if (kind == "man")
    {
        const Color board{0.88f, 0.86f, 0.80f, 1.0f};
        p.Circle(At(s, 0.5f, 0.76f), u * 0.13f, c(palette::INK));
        p.RoundRect(Part(s, 0.28f, 0.08f, 0.72f, 0.62f), u * 0.12f, c(palette::INK));
        p.Circle(At(s, 0.5f, 0.40f), u * 0.10f, c(board));
        p.Circle(At(s, 0.5f, 0.40f), u * 0.05f, c(red));
    }
    else if (kind == "stand")
    {
        p.Line(At(s, 0.30f, 0.06f), At(s, 0.40f, 0.40f), u * 0.05f, c(wood));
        p.Line(At(s, 0.70f, 0.06f), At(s, 0.60f, 0.40f), u * 0.05f, c(wood));
        // The board starts at 0.36 and the legs end at 0.40, so it covers their tops.
        p.RoundRect(Part(s, 0.22f, 0.36f, 0.78f, 0.90f), u * 0.04f, c(wood));
        p.Circle(At(s, 0.5f, 0.63f), u * 0.18f, c(Color::White()));
        p.Circle(At(s, 0.5f, 0.63f), u * 0.11f, c(red));
    }
    else if (kind == "tank")
    {
        const Color olive{0.40f, 0.47f, 0.28f, 1.0f};
        p.RoundRect(Part(s, 0.08f, 0.14f, 0.92f, 0.34f), u * 0.10f, c(palette::INK));
        p.RoundRect(Part(s, 0.14f, 0.30f, 0.86f, 0.50f), u * 0.05f, c(olive));
        // Hull, tracks and turret overlap by 0.02 to 0.04, so their rounded corners leave no gap
        // where they join.
        p.RoundRect(Part(s, 0.32f, 0.48f, 0.66f, 0.66f), u * 0.06f, c(Shade(olive, 0.8f)));
        p.Line(At(s, 0.60f, 0.58f), At(s, 0.94f, 0.62f), u * 0.06f, c(Shade(olive, 0.6f)));
    }
    else
    {
        // The round target, and the picture of any kind without one of its own.
        p.Circle(At(s, 0.5f, 0.5f), u * 0.46f, c(red));
        // The rings are full discs from large to small; another order would bury the inner ones.
        p.Circle(At(s, 0.5f, 0.5f), u * 0.34f, c(Color::White()));
        p.Circle(At(s, 0.5f, 0.5f), u * 0.22f, c(red));
        p.Circle(At(s, 0.5f, 0.5f), u * 0.10f, c(Color::White()));
    }
}

} // namespace

// Levels 1 to 12 use the table as it is, 13 to 24 a darker round, and 25 onwards a lighter one
// that repeats every 12 levels. Level 13 gives i = 12: entry 0, darkened.
Color LevelColor(int level)
{
    // Raised to 1 before subtracting, because a negative `i` would give a negative index from the
    // remainder.
    int i = std::max(level, 1) - 1;
    Color base = LEVEL_COLORS[i % LEVEL_COLOR_COUNT];
    switch (std::min(i / LEVEL_COLOR_COUNT, 2))
    {
    case 0:
        return base;
    case 1:
        return Shade(base, 0.7f);
    default:
        return Lighten(base, 0.45f);
    }
}

// The first match wins, so an id that DrawHudSprite accepts never reaches the branches below,
// whose empty body is deliberate: the drawing is already done. Exact names and prefixes are
// case-sensitive.
void DrawSprite(Painter& p, const std::string& id, Rect r, Color tint)
{
    float small = std::min(r.width, r.height);
    if (id.empty())
    {
        p.FilledRect(r, tint);
    }
    else if (DrawHudSprite(p, id, r, tint))
    {
    }
    else if (StartsWith(id, "soldier/"))
    {
        // 8 is the length of "soldier/"; the level follows it.
        Soldier(p, std::atoi(id.c_str() + 8), r, tint);
    }
    else if (id == "coin")
    {
        Coin(p, r, tint);
    }
    else if (id == "box/gift" || id == "box/free")
    {
        Box(p, id == "box/gift", r, tint);
    }
    else if (id == "lock")
    {
        Lock(p, r, tint);
    }
    else if (id == "badge")
    {
        // The badge's colour comes from the game (the level colour), so only the rim is fixed.
        Rect s = Square(r);
        // Only the tint's alpha is used here, so the rim stays white under any level colour yet
        // fades together with the badge.
        p.Circle(At(s, 0.5f, 0.5f), s.width * 0.5f, Color{1.0f, 1.0f, 1.0f, tint.a});
        p.Circle(At(s, 0.5f, 0.5f), s.width * 0.42f, tint);
    }
    else if (StartsWith(id, "button/"))
    {
        Button(p, id, r, tint);
    }
    else if (id == "timer/background" || id == "timer/fill")
    {
        Bar(p, id == "timer/fill", r, tint);
    }
    else if (StartsWith(id, "banner/") || StartsWith(id, "vip/banner"))
    {
        Banner(p, id, r, tint);
    }
    else if (StartsWith(id, "settings/"))
    {
        Switch(p, id, r, tint);
    }
    else if (id == "codex/lock" || id == "codex/unlock")
    {
        CodexLock(p, id == "codex/unlock", r, tint);
    }
    else if (StartsWith(id, "codex/row/"))
    {
        CodexRow(p, id == "codex/row/lit", r, tint);
    }
    else if (StartsWith(id, "codex/target/"))
    {
        // 13 is the length of "codex/target/"; what remains is the kind.
        CodexTarget(p, id.substr(13), r, tint);
    }
    else if (id == "trash")
    {
        Trash(p, r, tint);
    }
    else if (id == "panel")
    {
        // The edge is 1.2 percent of the shorter side with a floor of 2: a panel of 500 gets 6,
        // one of 100 gets 2.
        Framed(p, r, small * 0.08f, palette::PANEL, palette::PANEL_EDGE, std::max(2.0f, small * 0.012f), tint);
    }
    else if (id == "plus")
    {
        Plus(p, r, tint);
    }
    else if (StartsWith(id, "tile/"))
    {
        Color fill = id == "tile/highlight" ? palette::TILE_HIGHLIGHT
                                            : (id == "tile/hover" ? palette::TILE_HOVER : palette::TILE);
        Framed(p, r, small * 0.12f, fill, palette::TILE_EDGE, small * 0.03f, tint);
    }
    else
    {
        // An unknown id still gives a visible frame instead of an empty space.
        Framed(p, r, small * 0.15f, palette::NEUTRAL, Shade(palette::NEUTRAL, 0.7f), small * 0.04f, tint);
    }
}

} // namespace eng
