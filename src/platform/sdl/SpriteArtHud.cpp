/*
 * Draws a small set of interface pictures from circles, rings, lines, rectangles and triangles.
 * DrawHudSprite matches the id, passes any number at its end to the painter for that picture, and
 * returns false for an id it does not know, so the caller can try elsewhere. Each picture first
 * fits a centred square into its rectangle, then places its shapes by fractions of that square,
 * with y growing upwards. Later shapes cover earlier ones, so the order of the calls is part of
 * each picture.
 */
#include "platform/sdl/SpriteArtHud.h"

#include "platform/sdl/Painter.h"
#include "platform/sdl/SpriteArt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace eng
{

namespace
{
// The largest centred square: a 100 by 40 rectangle at x = 0 gives side 40 at x = 30, so round
// shapes never stretch.
Rect Square(Rect r)
{
    float side = std::min(r.width, r.height);
    return {r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
}

// Fraction 0,0 is the bottom-left corner and 1,1 the top-right; fractions outside 0..1 land
// outside the rectangle.
Vec2 At(Rect r, float fx, float fy)
{
    return {r.x + r.width * fx, r.y + r.height * fy};
}

Rect Part(Rect r, float fx0, float fy0, float fx1, float fy1)
{
    return Rect::MinMax(At(r, fx0, fy0), At(r, fx1, fy1));
}

// A round button face with a darker rim.
void Face(Painter& p, Rect s, Color face, Color tint)
{
    p.Circle(At(s, 0.5f, 0.5f), s.width * 0.5f,
             Multiply(Color{face.r * 0.6f, face.g * 0.6f, face.b * 0.6f, 1.0f}, tint));
    // The face sits slightly above the rim's centre, so the rim shows 0.08 of the side at the
    // bottom but only 0.04 at the top.
    p.Circle(At(s, 0.5f, 0.52f), s.width * 0.44f, Multiply(face, tint));
}

void Cog(Painter& p, Rect r, Color tint)
{
    Rect s = Square(r);
    Face(p, s, Color{0.30f, 0.48f, 0.78f, 1.0f}, tint);
    const Vec2 c = At(s, 0.5f, 0.52f);
    const Color ink = Multiply(Color::White(), tint);
    constexpr int TEETH = 8;
    for (int i = 0; i < TEETH; ++i)
    {
        const float a = 6.2831853f * static_cast<float>(i) / TEETH;
        const Vec2 d{std::cos(a), std::sin(a)};
        // Each tooth starts at 0.14, inside the hub of radius 0.21 drawn next, so no gap shows at
        // its root.
        p.Line({c.x + d.x * s.width * 0.14f, c.y + d.y * s.width * 0.14f},
               {c.x + d.x * s.width * 0.30f, c.y + d.y * s.width * 0.30f}, s.width * 0.09f, ink);
    }
    p.Circle(c, s.width * 0.21f, ink);
    // The hole is painted, not cut out, so its colour must stay equal to the face colour above.
    p.Circle(c, s.width * 0.09f, Multiply(Color{0.30f, 0.48f, 0.78f, 1.0f}, tint));
}

void Trophy(Painter& p, bool lit, Rect r, Color tint)
{
    Rect s = Square(r);
    Face(p, s, lit ? Color{0.85f, 0.25f, 0.30f, 1.0f} : palette::NEUTRAL, tint);
    const Color cup = Multiply(lit ? palette::GOLD : Color{0.78f, 0.78f, 0.80f, 1.0f}, tint);
    // Bowl, handles, stem and base.
    p.RoundRect(Part(s, 0.32f, 0.46f, 0.68f, 0.76f), s.width * 0.08f, cup);
    // The handles are centred just outside the bowl's edges at 0.32 and 0.68, so their inner
    // halves merge into the bowl.
    p.Ring(At(s, 0.30f, 0.64f), s.width * 0.08f, s.width * 0.04f, cup);
    p.Ring(At(s, 0.70f, 0.64f), s.width * 0.08f, s.width * 0.04f, cup);
    p.FilledRect(Part(s, 0.46f, 0.32f, 0.54f, 0.48f), cup);
    p.RoundRect(Part(s, 0.34f, 0.22f, 0.66f, 0.32f), s.width * 0.03f, cup);
}

// Star badges: bronze, silver and gold for the tiers 1 to 3.
void VipBadge(Painter& p, int tier, Rect r, Color tint)
{
    static constexpr Color TIERS[] = {
        {0.80f, 0.50f, 0.20f, 1.0f}, {0.78f, 0.80f, 0.86f, 1.0f}, {1.0f, 0.80f, 0.15f, 1.0f}};
    // Clamping keeps the index inside the table: 0, which atoi gives for text without digits,
    // picks bronze.
    const Color body = TIERS[std::clamp(tier, 1, 3) - 1];
    Rect s = Square(r);
    p.Circle(At(s, 0.5f, 0.5f), s.width * 0.5f, Multiply(palette::INK, tint));
    p.Circle(At(s, 0.5f, 0.5f), s.width * 0.43f, Multiply(body, tint));
    const Vec2 c = At(s, 0.5f, 0.5f);
    const Color ink = Multiply(Color::White(), tint);
    for (int i = 0; i < 5; ++i)
    {
        // The first tip points straight up and the rest follow every 72 degrees; each tip's base
        // corners lie 36 degrees to either side.
        const float a = 1.5707963f + 6.2831853f * static_cast<float>(i) / 5.0f;
        const float b = a + 6.2831853f / 10.0f;
        const float bb = a - 6.2831853f / 10.0f;
        const Vec2 tip{c.x + std::cos(a) * s.width * 0.32f, c.y + std::sin(a) * s.width * 0.32f};
        const Vec2 left{c.x + std::cos(b) * s.width * 0.13f, c.y + std::sin(b) * s.width * 0.13f};
        const Vec2 right{c.x + std::cos(bb) * s.width * 0.13f, c.y + std::sin(bb) * s.width * 0.13f};
        p.Triangle(tip, left, right, ink);
    }
    // Fills the middle that the five triangles leave open; their base corners lie at 0.13, just
    // inside this circle.
    p.Circle(c, s.width * 0.14f, ink);
    // Pips under the star: one per tier.
    for (int i = 0; i < tier; ++i)
    {
        // Centres the row: tier 3 puts pips at 0.38, 0.50 and 0.62, tier 2 at 0.44 and 0.56.
        p.Circle(At(s, 0.5f + 0.12f * (static_cast<float>(i) - static_cast<float>(tier - 1) * 0.5f), 0.14f),
                 s.width * 0.04f, Multiply(palette::INK, tint));
    }
}

// Rings fading outwards.
void Glow(Painter& p, Rect r, Color tint)
{
    Rect s = Square(r);
    const Vec2 c = At(s, 0.5f, 0.5f);
    for (int i = 0; i < 4; ++i)
    {
        const float f = static_cast<float>(i) / 4.0f;
        // The rings overlap, and the inner ones are more opaque: alpha rises from 0.15 at the
        // outermost to about 0.26.
        p.Ring(c, s.width * (0.5f - 0.1f * f), s.width * 0.1f,
               Multiply(Color{1.0f, 0.9f, 0.4f, 0.15f + 0.15f * f}, tint));
    }
}

// A tournament rank's badge: a medal whose colour climbs bronze, silver, gold, then red and
// purple for the top ranks, with one chevron per rank (up to five).
void RankBadge(Painter& p, int rank, Rect r, Color tint)
{
    static const Color faces[] = {{0.72f, 0.45f, 0.22f, 1.0f},
                                  {0.70f, 0.72f, 0.76f, 1.0f},
                                  {0.95f, 0.76f, 0.20f, 1.0f},
                                  {0.85f, 0.25f, 0.30f, 1.0f},
                                  {0.55f, 0.30f, 0.80f, 1.0f}};
    const int index = std::clamp(rank, 1, 5) - 1;
    Rect s = Square(r);
    Face(p, s, faces[index], tint);
    const Color ink = Multiply(Color::White(), tint);
    const int chevrons = index + 1;
    const float step = s.width * 0.11f;
    // Centres the stack on the face: three chevrons sit at 0.41, 0.52 and 0.63 of the side.
    const float top = 0.52f * s.height - step * static_cast<float>(chevrons - 1) * 0.5f;
    for (int i = 0; i < chevrons; ++i)
    {
        const float y = s.y + top + step * static_cast<float>(i);
        p.Line({s.x + s.width * 0.30f, y - step * 0.45f}, {s.x + s.width * 0.5f, y + step * 0.25f}, s.width * 0.06f,
               ink);
        p.Line({s.x + s.width * 0.5f, y + step * 0.25f}, {s.x + s.width * 0.70f, y - step * 0.45f}, s.width * 0.06f,
               ink);
    }
}

bool StartsWith(const std::string& s, const char* prefix)
{
    // Searching backwards from position 0 can only match at the start, so the rest of the string
    // is not scanned.
    return s.rfind(prefix, 0) == 0;
}
} // namespace

bool DrawHudSprite(Painter& p, const std::string& id, Rect r, Color tint)
{
    if (id == "button/settings")
    {
        Cog(p, r, tint);
    }
    else if (id == "button/tournament" || id == "button/tournament-off")
    {
        Trophy(p, id == "button/tournament", r, tint);
    }
    else if (StartsWith(id, "vip/badge_"))
    {
        // 10 is the length of "vip/badge_", as 5 is of "rank/" below; the offset must follow the
        // prefix.
        VipBadge(p, std::atoi(id.c_str() + 10), r, tint);
    }
    else if (id == "glow")
    {
        Glow(p, r, tint);
    }
    else if (StartsWith(id, "rank/"))
    {
        RankBadge(p, std::atoi(id.c_str() + 5), r, tint);
    }
    else
    {
        return false;
    }
    return true;
}

} // namespace eng
