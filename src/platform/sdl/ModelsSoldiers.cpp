// Soldiers, one look per level: every five levels share a gun family (pistol, submachine gun,
// rifle, shotgun, sniper rifle, rotary gun) and a build; within the five the headgear and the
// kit change; the uniform is the colour of the level's portrait in the grid, so neighbouring levels differ.
// Arms and gun are built aimed along +z; the poses lower them.

#include "platform/sdl/Models.h"
#include "platform/sdl/ModelsBuilder.h"
#include "platform/sdl/SpriteArt.h"

#include <algorithm>
#include <cmath>

namespace eng
{

namespace
{

// Hue is counted in turns and wraps, so 1.2 equals 0.2 and callers may keep adding to it. For h =
// 0.6, s = 0.7, v = 0.85: h * 6 = 3.6 gives sector 3 with f = 0.6, p = 0.255 and q = 0.493, hence
// the blue (0.255, 0.493, 0.85).
Color Hsv(float h, float s, float v)
{
    h = h - std::floor(h);
    float i = std::floor(h * 6.0f);
    float f = h * 6.0f - i;
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    // A tiny negative hue can round to exactly 1 after wrapping, which gives sector 6; the
    // remainder sends it back to sector 0.
    switch (static_cast<int>(i) % 6)
    {
    case 0:
        return {v, t, p, 1.0f};
    case 1:
        return {q, v, p, 1.0f};
    case 2:
        return {p, v, t, 1.0f};
    case 3:
        return {p, q, v, 1.0f};
    case 4:
        return {t, p, v, 1.0f};
    default:
        return {v, p, q, 1.0f};
    }
}

// Scales the colour channels and keeps alpha. Factors above 1 brighten and nothing clamps the
// result, so the colour must have room: GUN_METAL at 1.4 peaks near 0.36.
Color Shade(Color c, float k)
{
    return {c.r * k, c.g * k, c.b * k, c.a};
}

constexpr Color SKIN = Rgb(226, 178, 138);
constexpr Color BOOT = Rgb(52, 40, 32);
constexpr Color GUN_METAL = Rgb(58, 60, 66);
constexpr Color GUN_WOOD = Rgb(122, 78, 44);
constexpr Color GOLD = Rgb(232, 186, 58);
constexpr Color FLASH = Rgb(255, 226, 110);

struct Figure
{
    float bulk;   // torso width factor
    float height; // whole figure
};

// Both factors grow with the tier, but only bulk grows with the variant. Tier 0, variant 0 gives
// 1.0 and 0.96; tier 5, variant 4 gives 1.4 and 1.06.
Figure FigureOf(int tier, int variant)
{
    return {1.0f + 0.05f * static_cast<float>(variant) + 0.04f * static_cast<float>(tier),
            0.96f + 0.02f * static_cast<float>(tier)};
}

// `head` is the centre of the 0.17 skull cube, whose top is 0.085 above it. Pieces start at or
// below that height so no gap opens between head and hat, and peaks, visors and goggles go toward
// +z, the face side.
void Headgear(ModelsBuilder& b, int variant, Vec3 head, Color uniform, Color accent)
{
    b.SetJoint(ModelJoint::Head);
    switch (variant)
    {
    case 0: // cap with a peak
        b.Box(head + Vec3{0, 0.10f, 0}, {0.20f, 0.05f, 0.20f}, uniform);
        b.Box(head + Vec3{0, 0.085f, 0.13f}, {0.18f, 0.02f, 0.08f}, Shade(uniform, 0.7f));
        break;
    case 1: // round helmet
        b.Cylinder(head + Vec3{0, 0.06f, 0}, head + Vec3{0, 0.14f, 0}, 0.125f, 8, Shade(uniform, 0.8f));
        break;
    case 2: // beret, tilted to one side
        b.Box(head + Vec3{0.03f, 0.105f, 0}, {0.22f, 0.04f, 0.2f}, accent, Quat::AngleAxis(-12.0f, Vec3::Forward()));
        break;
    case 3: // helmet with a visor
        b.Box(head + Vec3{0, 0.09f, -0.01f}, {0.22f, 0.1f, 0.22f}, Shade(uniform, 0.75f));
        b.Box(head + Vec3{0, 0.02f, 0.1f}, {0.18f, 0.05f, 0.03f}, Rgb(40, 60, 90));
        break;
    default: // heavy helmet with goggles
        b.Box(head + Vec3{0, 0.1f, 0}, {0.24f, 0.12f, 0.24f}, Shade(uniform, 0.6f));
        b.Box(head + Vec3{0, 0.03f, 0.11f}, {0.2f, 0.04f, 0.03f}, accent);
        break;
    }
}

// The gun along +z from the right shoulder, by family; returns where the barrel ends.
float Gun(ModelsBuilder& b, int tier, Vec3 grip, Color accent)
{
    b.SetJoint(ModelJoint::Gun);
    // Each case must return the farthest z its pieces reach from the grip, because the muzzle
    // flash is placed there. For the pistol that is 0.30 + 0.16 / 2 = 0.38. Lengthening a barrel
    // means changing its return value too.
    switch (tier)
    {
    case 0: // pistol held out in front
        b.Box(grip + Vec3{0, 0.01f, 0.30f}, {0.05f, 0.06f, 0.16f}, GUN_METAL);
        b.Box(grip + Vec3{0, -0.04f, 0.26f}, {0.04f, 0.07f, 0.05f}, accent);
        return 0.38f;
    case 1: // submachine gun with a magazine
        b.Box(grip + Vec3{0, 0.0f, 0.24f}, {0.06f, 0.08f, 0.30f}, GUN_METAL);
        b.Box(grip + Vec3{0, -0.08f, 0.26f}, {0.04f, 0.1f, 0.05f}, accent);
        b.Cylinder(grip + Vec3{0, 0.01f, 0.39f}, grip + Vec3{0, 0.01f, 0.46f}, 0.015f, 5, GUN_METAL);
        return 0.46f;
    case 2: // rifle with stock and curved magazine
        b.Box(grip + Vec3{0, 0.0f, 0.22f}, {0.06f, 0.08f, 0.46f}, GUN_METAL);
        b.Box(grip + Vec3{0, -0.01f, -0.03f}, {0.05f, 0.1f, 0.12f}, accent);
        b.Box(grip + Vec3{0, -0.09f, 0.28f}, {0.04f, 0.11f, 0.06f}, GUN_METAL, Quat::AngleAxis(15.0f, Vec3::Right()));
        b.Cylinder(grip + Vec3{0, 0.01f, 0.45f}, grip + Vec3{0, 0.01f, 0.58f}, 0.015f, 5, GUN_METAL);
        return 0.58f;
    case 3: // shotgun: thick barrel, wooden pump
        b.Cylinder(grip + Vec3{0, 0.01f, 0.0f}, grip + Vec3{0, 0.01f, 0.56f}, 0.035f, 6, GUN_METAL);
        b.Box(grip + Vec3{0, -0.04f, 0.34f}, {0.07f, 0.05f, 0.14f}, GUN_WOOD);
        b.Box(grip + Vec3{0, -0.02f, -0.04f}, {0.06f, 0.1f, 0.14f}, GUN_WOOD);
        return 0.56f;
    case 4: // sniper rifle: long thin barrel and a scope
        b.Box(grip + Vec3{0, 0.0f, 0.16f}, {0.06f, 0.08f, 0.40f}, Rgb(70, 82, 58));
        b.Cylinder(grip + Vec3{0, 0.01f, 0.36f}, grip + Vec3{0, 0.01f, 0.74f}, 0.014f, 5, GUN_METAL);
        b.Cylinder(grip + Vec3{0, 0.08f, 0.08f}, grip + Vec3{0, 0.08f, 0.28f}, 0.03f, 6, accent);
        return 0.74f;
    default: // rotary gun with a drum
        b.Cylinder(grip + Vec3{0, 0.0f, 0.0f}, grip + Vec3{0, 0.0f, 0.56f}, 0.07f, 8, GUN_METAL);
        for (int i = 0; i < 3; ++i)
        {
            // Three barrels sit 120 degrees apart around the gun's axis. They start at 0.5, inside
            // the housing that ends at 0.56, so no gap shows where they come out.
            float a = 2.0f * PI * static_cast<float>(i) / 3.0f;
            Vec3 o{0.035f * std::cos(a), 0.035f * std::sin(a), 0.0f};
            b.Cylinder(grip + o + Vec3{0, 0, 0.5f}, grip + o + Vec3{0, 0, 0.68f}, 0.014f, 4, Shade(GUN_METAL, 1.4f));
        }
        // This cylinder runs along x, across the gun, so the drum lies on its side below the
        // housing.
        b.Cylinder(grip + Vec3{-0.08f, -0.1f, 0.12f}, grip + Vec3{0.08f, -0.1f, 0.12f}, 0.07f, 8, accent);
        return 0.68f;
    }
}

void Flash(ModelsBuilder& b, Vec3 muzzle)
{
    // The flash has a joint of its own, so it can be treated apart from the gun it belongs to.
    b.SetJoint(ModelJoint::Flash);
    b.Cone(muzzle, muzzle + Vec3{0, 0, 0.2f}, 0.06f, 5, FLASH);
    b.Box(muzzle + Vec3{0, 0, 0.03f}, {0.14f, 0.03f, 0.03f}, Rgb(255, 170, 60),
          Quat::AngleAxis(45.0f, Vec3::Forward()));
    b.Box(muzzle + Vec3{0, 0, 0.03f}, {0.14f, 0.03f, 0.03f}, Rgb(255, 170, 60),
          Quat::AngleAxis(-45.0f, Vec3::Forward()));
}

} // namespace

// Levels count from zero and out-of-range ones are clamped. Five levels make a tier, which picks
// gun, kit and build; the remainder picks the headgear. Level 7 is tier 1, variant 2: a submachine
// gun and a beret.
std::unique_ptr<Model> Models::BuildSoldier(int level)
{
    level = std::clamp(level, 0, SOLDIER_LEVELS - 1);
    const int tier = level / 5;
    const int variant = level % 5;
    const Figure build = FigureOf(tier, variant);
    const float k = build.height;
    // The uniform of the level's portrait in the grid, so a soldier sent up looks like itself.
    const Color uniform = LevelColor(level + 1);
    const Color trousers = Shade(uniform, 0.65f);
    // The hue moves on by 0.137 of a turn per level, so neighbours get clearly different accents,
    // and Hsv wraps the growing sum. Tier 5 is gold throughout.
    const Color accent = tier == 5 ? GOLD : Hsv(0.6f + 0.137f * static_cast<float>(level), 0.7f, 0.85f);

    auto model = std::make_unique<Model>();
    model->kind = ModelKind::Soldier;
    // A nominal height, not one measured from the triangles. With k = 1 the heavy helmet tops out
    // at 0.82 + 0.16 = 0.98, just below it.
    model->height = k;
    ModelsBuilder b(*model);
    const float hip = 0.42f * k;
    const float shoulderY = 0.70f * k;
    const float torsoW = 0.28f * build.bulk;
    // Half the torso plus 0.045 leaves the right arm, 0.0425 to each side of its centre, just
    // clear of the body at whatever bulk.
    const float shoulderX = torsoW * 0.5f + 0.045f;
    const Vec3 head{0.0f, 0.82f * k, 0.0f};

    // Pivots are given in the same model coordinates as the triangles. The right arm, gun and
    // flash share the shoulder pivot, so one common rotation keeps hand, gun and flash together;
    // moving one pivot alone would pull them apart.
    model->pivots[static_cast<int>(ModelJoint::Root)] = {0.0f, 0.0f, 0.0f};
    model->pivots[static_cast<int>(ModelJoint::Body)] = {0.0f, hip, 0.0f};
    model->pivots[static_cast<int>(ModelJoint::Head)] = {0.0f, 0.74f * k, 0.0f};
    model->pivots[static_cast<int>(ModelJoint::ArmL)] = {-shoulderX, shoulderY, 0.0f};
    model->pivots[static_cast<int>(ModelJoint::ArmR)] = {shoulderX, shoulderY, 0.0f};
    model->pivots[static_cast<int>(ModelJoint::LegL)] = {-0.08f, hip, 0.0f};
    model->pivots[static_cast<int>(ModelJoint::LegR)] = {0.08f, hip, 0.0f};
    model->pivots[static_cast<int>(ModelJoint::Gun)] = {shoulderX, shoulderY, 0.0f};
    model->pivots[static_cast<int>(ModelJoint::Flash)] = {shoulderX, shoulderY, 0.0f};

    for (int side = -1; side <= 1; side += 2)
    {
        b.SetJoint(side < 0 ? ModelJoint::LegL : ModelJoint::LegR);
        float x = 0.08f * static_cast<float>(side);
        // The leg reaches from a tenth of the hip height up to the hip pivot. Its lower end is
        // hidden in the boot, which is 0.08 high.
        b.Box({x, hip * 0.55f, 0.0f}, {0.11f, hip * 0.9f, 0.13f}, trousers);
        b.Box({x, 0.04f, 0.02f}, {0.12f, 0.08f, 0.17f}, BOOT);
    }
    b.SetJoint(ModelJoint::Body);
    // The torso runs from the hip to 0.05 * k above the shoulder line. With k = 1 that is 0.42 to
    // 0.75, so the centre is 0.585 and the height 0.33.
    b.Box({0.0f, (hip + shoulderY + 0.05f * k) * 0.5f, 0.0f}, {torsoW, shoulderY - hip + 0.05f * k, 0.18f}, uniform);
    // The belt stands only 0.005 proud of the torso, front and back, so it is raised as a mark.
    // The level must go back to 0 afterwards or the kit below would inherit it.
    b.SetDecal(1);
    b.Box({0.0f, hip + 0.02f, 0.0f}, {torsoW + 0.01f, 0.04f, 0.19f}, Shade(uniform, 0.4f)); // belt
    b.SetDecal(0);
    if (tier >= 2)
    {
        // Sits on the back, at -z, and sinks 0.005 into the torso so no gap opens.
        b.Box({0.0f, shoulderY - 0.1f * k, -0.13f}, {torsoW * 0.8f, 0.2f * k, 0.09f}, Shade(uniform, 0.55f));
    }
    if (tier >= 4)
    {
        // The chest plate goes on the front; its width follows the torso, so bulkier figures get a
        // wider one.
        b.Box({0.0f, shoulderY - 0.08f * k, 0.095f}, {torsoW * 0.85f, 0.16f * k, 0.03f}, Shade(accent, 0.6f));
    }
    b.SetJoint(ModelJoint::Head);
    b.Box(head, {0.17f, 0.17f, 0.17f}, SKIN);
    b.SetDecal(1);
    b.Box(head + Vec3{0.0f, 0.01f, 0.087f}, {0.11f, 0.025f, 0.01f}, Rgb(40, 32, 30)); // eyes
    b.SetDecal(0);
    Headgear(b, variant, head, uniform, accent);

    for (int side = -1; side <= 1; side += 2)
    {
        b.SetJoint(side < 0 ? ModelJoint::ArmL : ModelJoint::ArmR);
        Vec3 shoulder{shoulderX * static_cast<float>(side), shoulderY, 0.0f};
        float inward = side < 0 ? 0.06f : 0.0f; // the left hand reaches for the fore-grip
        b.Box(shoulder + Vec3{inward, -0.02f, 0.14f}, {0.085f, 0.085f, 0.3f}, uniform);
        if (tier >= 3)
        {
            b.Box(shoulder + Vec3{0.0f, 0.03f, 0.0f}, {0.11f, 0.05f, 0.12f}, accent);
        }
        // The hand starts at z = 0.28, just inside the sleeve that ends at 0.29. It uses the same
        // inward shift as the sleeve and must keep doing so.
        b.Box(shoulder + Vec3{inward, -0.02f, 0.31f}, {0.07f, 0.07f, 0.06f}, SKIN);
    }
    // The gun is held 0.07 inward from the right shoulder, at the height of the arm's centre line.
    const Vec3 grip{shoulderX - 0.07f, shoulderY - 0.02f, 0.0f};
    const float muzzle = Gun(b, tier, grip, accent);
    model->muzzleZ = muzzle;
    // The 0.01 lift matches the barrel height of the guns in tiers 0 to 4. Since grip.z is 0, the
    // returned length is also the muzzle's z in the model.
    Flash(b, grip + Vec3{0.0f, 0.01f, muzzle});
    return model;
}

} // namespace eng
