// Range targets, facing the shooters (−z), standing on their base at y = 0. The Body joint holds
// what rises on a spawn and falls on a hit; posts and rails stay on Root.

#include "platform/sdl/Models.h"
#include "platform/sdl/ModelsBuilder.h"

#include <algorithm>
#include <cmath>

namespace eng
{

namespace
{

constexpr Color RED = Rgb(206, 52, 46);
constexpr Color WHITE = Rgb(236, 232, 222);
constexpr Color WOOD = Rgb(140, 98, 58);
constexpr Color DARK_WOOD = Rgb(96, 66, 40);
constexpr Color STEEL = Rgb(120, 126, 134);
constexpr Color OLIVE = Rgb(96, 110, 62);
constexpr Color BLACK = Rgb(34, 34, 38);
constexpr Color YELLOW = Rgb(238, 196, 48);
constexpr Color GOLD = Rgb(232, 186, 58);

// A fixed darkening to 85 percent that leaves alpha alone.
Color Shade(Color c)
{
    return {c.r * 0.85f, c.g * 0.85f, c.b * 0.85f, c.a};
}

// Rings of a bullseye laid on a board's front face (z = front), side by side from the rim in.
void Bullseye(ModelsBuilder& b, Vec3 center, float radius, float front, Color ring, Color gap)
{
    const Vec3 facing{0.0f, 0.0f, -1.0f};
    // Only x and y of `center` count; depth comes from `front`, moved 0.004 toward the shooters.
    // Callers pass the z of the board's front face, which is minus half its thickness when the
    // board is centred on z = 0.
    const Vec3 c{center.x, center.y, front - 0.004f};
    b.SetDecal(1);
    // The bands share the radii 0.7 and 0.4 and have 12 sides each, so they meet edge to edge. A
    // radius of 0.3 breaks at 0.21 and 0.12.
    b.Ring(c, radius * 0.7f, radius, 12, facing, ring);
    b.Ring(c, radius * 0.4f, radius * 0.7f, 12, facing, gap);
    b.Disc(c, radius * 0.4f, 12, facing, ring);
    // The level ends at 0 whatever it was before, so a caller drawing more marks must set it
    // again.
    b.SetDecal(0);
}

// The foot stays on Root while the post goes on Body and falls with the target. Body is left as
// the current joint on purpose: Round, ManPlate and Animal draw their plates straight afterwards
// without choosing one.
void Post(ModelsBuilder& b, float height, Color color)
{
    b.SetJoint(ModelJoint::Root);
    b.Box({0.0f, 0.03f, 0.0f}, {0.3f, 0.06f, 0.3f}, DARK_WOOD);
    b.SetJoint(ModelJoint::Body);
    b.Box({0.0f, height * 0.5f, 0.0f}, {0.06f, height, 0.06f}, color);
}

// Scale changes height and radius but not thickness, so the front face stays at z = -0.03 for both
// sizes. At scale 1 the disc's lower edge is at 0.95 - 0.32 = 0.63, below the post's top at 0.7,
// which keeps them joined.
void Round(ModelsBuilder& b, float scale, Color ring, Color gap)
{
    Post(b, 0.7f * scale, WOOD);
    b.Cylinder({0.0f, 0.95f * scale, 0.03f}, {0.0f, 0.95f * scale, -0.03f}, 0.32f * scale, 12, gap);
    Bullseye(b, {0.0f, 0.95f * scale, 0.0f}, 0.3f * scale, -0.03f, ring, gap);
}

void Bottle(ModelsBuilder& b)
{
    b.SetJoint(ModelJoint::Body);
    const Color glass = Rgb(58, 150, 84);
    b.Cylinder({0, 0, 0}, {0, 0.26f, 0}, 0.07f, 8, glass);
    b.Cone({0, 0.26f, 0}, {0, 0.36f, 0}, 0.07f, 8, glass);
    // The neck starts below the cone's tip to hide it: at y = 0.33 the cone has narrowed to 0.021,
    // inside the neck's 0.025.
    b.Cylinder({0, 0.33f, 0}, {0, 0.44f, 0}, 0.025f, 6, glass);
    b.SetDecal(1);
    // The label is only 0.002 wider than the glass and has the same eight sides, so its faces run
    // parallel to the bottle's and need the decal level to stay in front.
    b.Cylinder({0, 0.06f, 0}, {0, 0.16f, 0}, 0.072f, 8, WHITE); // label
    b.SetDecal(0);
}

void Stand(ModelsBuilder& b)
{
    b.SetJoint(ModelJoint::Root);
    // The legs stand behind the board: they start at z = 0.025 and the board ends at 0.015. Being
    // on Root, they remain when the board falls.
    b.Box({-0.3f, 0.45f, 0.05f}, {0.05f, 0.9f, 0.05f}, WOOD);
    b.Box({0.3f, 0.45f, 0.05f}, {0.05f, 0.9f, 0.05f}, WOOD);
    b.SetJoint(ModelJoint::Body);
    b.Box({0.0f, 0.95f, 0.0f}, {0.8f, 0.8f, 0.03f}, WHITE);
    Bullseye(b, {0.0f, 0.95f, 0.0f}, 0.3f, -0.015f, RED, WHITE);
}

// A person-shaped plate: head disc and shoulders on a post.
void ManPlate(ModelsBuilder& b, Color color)
{
    Post(b, 0.5f, STEEL);
    // The torso plate starts at 0.5, right where the post ends. The strip above it fills the space
    // up to the round head, whose lowest edge is near 1.15.
    b.Box({0.0f, 0.8f, 0.0f}, {0.5f, 0.6f, 0.03f}, color);
    b.Box({0.0f, 1.13f, 0.0f}, {0.3f, 0.06f, 0.03f}, color);
    b.Cylinder({0.0f, 1.28f, 0.015f}, {0.0f, 1.28f, -0.015f}, 0.14f, 10, color);
    Bullseye(b, {0.0f, 0.85f, 0.0f}, 0.13f, -0.015f, WHITE, BLACK);
}

void StandingMan(ModelsBuilder& b)
{
    const Color cloth = Rgb(196, 170, 120);
    b.SetJoint(ModelJoint::Root);
    b.Box({0.0f, 0.02f, 0.0f}, {0.5f, 0.04f, 0.4f}, STEEL);
    b.SetJoint(ModelJoint::Body);
    b.Box({-0.09f, 0.42f, 0.0f}, {0.13f, 0.8f, 0.14f}, Rgb(90, 84, 74));
    b.Box({0.09f, 0.42f, 0.0f}, {0.13f, 0.8f, 0.14f}, Rgb(90, 84, 74));
    b.Box({0.0f, 1.08f, 0.0f}, {0.42f, 0.54f, 0.22f}, cloth);
    b.Box({-0.27f, 1.02f, 0.0f}, {0.1f, 0.5f, 0.1f}, cloth);
    b.Box({0.27f, 1.02f, 0.0f}, {0.1f, 0.5f, 0.1f}, cloth);
    b.Box({0.0f, 1.48f, 0.0f}, {0.2f, 0.22f, 0.2f}, Rgb(214, 188, 150));
    // The front is half the torso's depth, 0.22 / 2; a change to that depth must be repeated here.
    Bullseye(b, {0.0f, 1.12f, 0.0f}, 0.12f, -0.11f, RED, WHITE);
}

// The special target: a runner in gold, easy to tell from the range's own figures.
void SpecialRunner(ModelsBuilder& b)
{
    const Color gold = Rgb(240, 190, 40);
    const Color band = Rgb(200, 40, 40);
    b.SetJoint(ModelJoint::Body);
    // Legs and arms are set at different depths on the two sides, which gives the figure a stride.
    // It has no base, so the whole model is on Body.
    b.Box({-0.1f, 0.42f, 0.04f}, {0.14f, 0.8f, 0.14f}, Rgb(60, 52, 44));
    b.Box({0.1f, 0.42f, -0.06f}, {0.14f, 0.8f, 0.14f}, Rgb(60, 52, 44));
    b.Box({0.0f, 1.1f, 0.0f}, {0.46f, 0.56f, 0.24f}, gold);
    b.Box({-0.29f, 1.06f, 0.08f}, {0.11f, 0.5f, 0.11f}, gold);
    b.Box({0.29f, 1.06f, -0.08f}, {0.11f, 0.5f, 0.11f}, gold);
    b.Box({0.0f, 1.52f, 0.0f}, {0.22f, 0.24f, 0.22f}, Rgb(214, 188, 150));
    // The band is 0.02 wider than the head, so it shows on all four sides.
    b.Box({0.0f, 1.6f, 0.0f}, {0.24f, 0.06f, 0.24f}, band);
    Bullseye(b, {0.0f, 1.14f, 0.0f}, 0.13f, -0.125f, band, WHITE);
}

void Animal(ModelsBuilder& b)
{
    const Color hide = Rgb(150, 102, 60);
    Post(b, 0.25f, WOOD);
    // The animal is a flat cut-out seen from the side, spread along x with its head toward +x. The
    // plates are 0.04 thick, hence the bullseye's front at -0.02.
    b.Box({0.0f, 0.55f, 0.0f}, {0.7f, 0.3f, 0.04f}, hide);
    b.Box({-0.25f, 0.33f, 0.0f}, {0.07f, 0.2f, 0.04f}, hide);
    b.Box({0.25f, 0.33f, 0.0f}, {0.07f, 0.2f, 0.04f}, hide);
    b.Box({0.38f, 0.8f, 0.0f}, {0.1f, 0.3f, 0.04f}, hide);
    b.Box({0.44f, 0.95f, 0.0f}, {0.2f, 0.12f, 0.04f}, hide);
    b.Box({0.4f, 1.1f, 0.0f}, {0.04f, 0.2f, 0.03f}, DARK_WOOD, Quat::AngleAxis(20.0f, Vec3::Forward()));
    b.Box({0.48f, 1.1f, 0.0f}, {0.04f, 0.2f, 0.03f}, DARK_WOOD, Quat::AngleAxis(-20.0f, Vec3::Forward()));
    Bullseye(b, {-0.05f, 0.56f, 0.0f}, 0.11f, -0.02f, RED, WHITE);
}

void Drone(ModelsBuilder& b)
{
    // Unlike the standing targets, the drone is built around y = 0: the camera hangs down to -0.12
    // and the blades reach only 0.055, which becomes its height.
    b.SetJoint(ModelJoint::Body);
    b.Box({0.0f, 0.0f, 0.0f}, {0.3f, 0.1f, 0.3f}, Rgb(60, 64, 72));
    b.Box({0.0f, -0.08f, -0.08f}, {0.08f, 0.08f, 0.08f}, BLACK); // camera
    b.Box({0.0f, 0.0f, 0.0f}, {0.8f, 0.04f, 0.05f}, STEEL, Quat::AngleAxis(45.0f, Vec3::Up()));
    b.Box({0.0f, 0.0f, 0.0f}, {0.8f, 0.04f, 0.05f}, STEEL, Quat::AngleAxis(-45.0f, Vec3::Up()));
    b.SetJoint(ModelJoint::Rotor);
    for (int i = 0; i < 4; ++i)
    {
        // Starting at 45 degrees and stepping by 90 puts the hubs over the two crossed arms, for
        // example at x = z = 0.198. The four blades share one joint, so they cannot be moved
        // separately.
        float a = PI * 0.25f + PI * 0.5f * static_cast<float>(i);
        Vec3 hub{0.28f * std::cos(a), 0.05f, 0.28f * std::sin(a)};
        b.Box(hub, {0.3f, 0.01f, 0.04f}, Rgb(200, 60, 50));
    }
}

void Tank(ModelsBuilder& b)
{
    const Color hull = Rgb(86, 98, 60);
    b.SetJoint(ModelJoint::Body);
    b.Box({-0.45f, 0.15f, 0.0f}, {0.22f, 0.3f, 1.4f}, BLACK);
    b.Box({0.45f, 0.15f, 0.0f}, {0.22f, 0.3f, 1.4f}, BLACK);
    b.Box({0.0f, 0.38f, 0.0f}, {1.0f, 0.28f, 1.3f}, hull);
    b.Box({0.0f, 0.64f, 0.1f}, {0.6f, 0.24f, 0.6f}, Shade(hull));
    // The barrel leaves the turret's front face at z = -0.2 and points toward the shooters.
    b.Cylinder({0.0f, 0.66f, -0.2f}, {0.0f, 0.66f, -1.0f}, 0.05f, 6, Rgb(70, 78, 50));
}

void Gas(ModelsBuilder& b)
{
    b.SetJoint(ModelJoint::Body);
    b.Cylinder({0, 0, 0}, {0, 0.8f, 0}, 0.18f, 10, RED);
    b.Cone({0, 0.8f, 0}, {0, 0.95f, 0}, 0.18f, 10, RED);
    // As with the bottle, the valve begins below the cone's tip and covers it: at y = 0.93 the
    // cone is only 0.024 wide in radius, against 0.04 for the valve.
    b.Cylinder({0, 0.93f, 0}, {0, 1.02f, 0}, 0.04f, 6, STEEL);
    b.Box({0.0f, 1.02f, 0.0f}, {0.14f, 0.02f, 0.02f}, STEEL);
    b.SetDecal(1);
    b.Cylinder({0, 0.45f, 0}, {0, 0.52f, 0}, 0.183f, 10, WHITE);
    b.SetDecal(0);
}

void Explosive(ModelsBuilder& b)
{
    b.SetJoint(ModelJoint::Body);
    for (int i = 0; i < 4; ++i)
    {
        // Four bands of 0.2 are stacked without gaps up to 0.8, starting with yellow at the
        // bottom.
        float y0 = 0.2f * static_cast<float>(i);
        b.Cylinder({0, y0, 0}, {0, y0 + 0.2f, 0}, 0.26f, 10, i % 2 == 0 ? YELLOW : BLACK);
    }
    b.SetDecal(1);
    // The plate's back is at z = -0.26, the drum's radius, so it just touches the front.
    b.Box({0.0f, 0.4f, -0.27f}, {0.2f, 0.2f, 0.02f}, RED);
    b.SetDecal(0);
}

void Moving(ModelsBuilder& b)
{
    b.SetJoint(ModelJoint::Root);
    b.Box({0.0f, 0.03f, 0.0f}, {1.6f, 0.06f, 0.12f}, STEEL); // rail
    b.SetJoint(ModelJoint::Body);
    // The carriage's underside is at 0.12 - 0.06 = 0.06, the top of the rail. It is on Body with
    // the post and disc, so those move together while the rail stays.
    b.Box({0.0f, 0.12f, 0.0f}, {0.34f, 0.12f, 0.24f}, Rgb(70, 74, 80));
    b.Box({0.0f, 0.5f, 0.0f}, {0.04f, 0.6f, 0.04f}, STEEL);
    b.Cylinder({0.0f, 0.85f, 0.03f}, {0.0f, 0.85f, -0.03f}, 0.25f, 12, WHITE);
    Bullseye(b, {0.0f, 0.85f, 0.0f}, 0.24f, -0.03f, Rgb(40, 110, 200), WHITE);
}

void Can(ModelsBuilder& b)
{
    b.SetJoint(ModelJoint::Body);
    b.Cylinder({0, 0, 0}, {0, 0.22f, 0}, 0.07f, 8, Rgb(196, 60, 50));
    b.SetDecal(1);
    b.Cylinder({0, 0.07f, 0}, {0, 0.15f, 0}, 0.072f, 8, WHITE);
    b.SetDecal(0);
}

} // namespace

// Kinds are matched exactly, including case. An unknown one returns null and the empty model is
// freed; otherwise the caller owns the result. Each shape function picks its joints itself, so a
// new one must do the same.
std::unique_ptr<Model> Models::BuildTarget(const std::string& kind)
{
    auto model = std::make_unique<Model>();
    model->kind = ModelKind::Target;
    ModelsBuilder b(*model);
    if (kind == "round")
    {
        Round(b, 1.0f, RED, WHITE);
    }
    else if (kind == "tournament")
    {
        Round(b, 1.3f, GOLD, Rgb(140, 30, 30));
    }
    else if (kind == "bottle")
    {
        Bottle(b);
    }
    else if (kind == "stand")
    {
        Stand(b);
    }
    else if (kind == "man")
    {
        ManPlate(b, OLIVE);
    }
    else if (kind == "standingman")
    {
        StandingMan(b);
    }
    else if (kind == "special")
    {
        SpecialRunner(b);
    }
    else if (kind == "animal")
    {
        Animal(b);
    }
    else if (kind == "drone")
    {
        Drone(b);
    }
    else if (kind == "tank")
    {
        Tank(b);
    }
    else if (kind == "gas")
    {
        Gas(b);
    }
    else if (kind == "explosive")
    {
        Explosive(b);
    }
    else if (kind == "moving")
    {
        Moving(b);
    }
    else if (kind == "can")
    {
        Can(b);
    }
    else
    {
        return nullptr;
    }
    // Height is measured from the finished triangles, so it follows changes to the shapes.
    // Starting at 0 means parts below the ground do not count. Round parts count by their actual
    // corners: the ten-sided head of "man" reaches about 1.413, not 1.28 + 0.14 = 1.42.
    float top = 0.0f;
    for (const ModelTriangle& t : model->triangles)
    {
        top = std::max(top, std::max(t.a.y, std::max(t.b.y, t.c.y)));
    }
    model->height = top;
    return model;
}

} // namespace eng
