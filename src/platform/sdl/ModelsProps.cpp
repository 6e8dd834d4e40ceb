// The range's surroundings and small things: the floors of both environments (an outdoor range of
// packed earth and a covered range of concrete), the spots and their platforms, boxes, bullets,
// muzzle flashes and hit sparks.

#include "platform/sdl/Models.h"
#include "platform/sdl/ModelsBuilder.h"

#include <cmath>

namespace eng
{

namespace
{

constexpr float FLOOR_LEFT = Models::FLOOR_LEFT;
constexpr float FLOOR_RIGHT = Models::FLOOR_RIGHT;
constexpr float FLOOR_NEAR = Models::FLOOR_NEAR;
constexpr float FLOOR_FAR = Models::FLOOR_FAR;
// Centre in x for pieces that span the whole floor.
constexpr float FLOOR_MID = (FLOOR_LEFT + FLOOR_RIGHT) * 0.5f;
constexpr float FLOOR_WIDTH = FLOOR_RIGHT - FLOOR_LEFT;

// Colours of one environment: Ground uses the first three, Walls the last two.
struct FloorLook
{
    Color ground;
    Color groundAlt;
    Color lane;
    Color wall;
    Color backWall;
};

// The ground in tiles: a slight alternation reads as distance, and small tiles cut cleanly at the
// camera's near plane.
void Ground(ModelsBuilder& b, const FloorLook& look)
{
    b.SetLayer(ModelLayer::Ground);
    constexpr int COLUMNS = 8;
    constexpr int ROWS = 12;
    const float w = FLOOR_WIDTH / COLUMNS;
    const float d = (FLOOR_FAR - FLOOR_NEAR) / ROWS;
    for (int row = 0; row < ROWS; ++row)
    {
        for (int col = 0; col < COLUMNS; ++col)
        {
            float x0 = FLOOR_LEFT + w * static_cast<float>(col);
            float z0 = FLOOR_NEAR + d * static_cast<float>(row);
            // The parity of row plus column gives a checkerboard, so tiles that share an edge
            // differ in colour.
            Color c = (row + col) % 2 == 0 ? look.ground : look.groundAlt;
            // Quad does not correct winding. Going along +z first and then +x makes the cross
            // product (0, d * w, 0), so the tile faces up; reversing the corners would turn it to
            // face the ground.
            b.Quad({x0, 0, z0}, {x0, 0, z0 + d}, {x0 + w, 0, z0 + d}, {x0 + w, 0, z0}, c);
        }
    }
    // The marks lie at y = 0 in the same plane as the tiles, so only the layer tells them apart,
    // not height.
    b.SetLayer(ModelLayer::GroundMarks);
    // The firing line and the lane marks toward the targets.
    constexpr float NEAR = Models::FLOOR_LANE_NEAR;
    constexpr float FAR = Models::FLOOR_LANE_FAR;
    // The line ends at NEAR, exactly where the lane marks start, so the two touch without
    // overlapping.
    b.Quad({FLOOR_LEFT, 0, NEAR - 0.12f}, {FLOOR_LEFT, 0, NEAR}, {FLOOR_RIGHT, 0, NEAR}, {FLOOR_RIGHT, 0, NEAR - 0.12f},
           look.lane);
    // Integer division centres the marks on x = 0. An even lane count n gives n + 1 marks: 4 lanes
    // would run from -2 to 2, five marks.
    constexpr int HALF = Models::FLOOR_LANES / 2;
    for (int i = -HALF; i <= HALF; ++i)
    {
        float x = Models::FLOOR_LANE_SPACING * static_cast<float>(i);
        b.Quad({x - 0.04f, 0, NEAR}, {x - 0.04f, 0, FAR}, {x + 0.04f, 0, FAR}, {x + 0.04f, 0, NEAR}, look.lane);
    }
    // The layer is sticky, so it is put back for whatever is drawn next.
    b.SetLayer(ModelLayer::Ground);
}

// Side walls are 0.4 thick and centred 0.2 outside the floor, so their inner faces sit on its
// edges. The back wall starts at FLOOR_FAR, is 0.8 wider to cover both side walls' ends, and rises
// to 1.5 times `height`: 2.2 gives 3.3. Centring it at 0.75 of `height` keeps its foot at y = 0.
void Walls(ModelsBuilder& b, const FloorLook& look, float height)
{
    b.SetLayer(ModelLayer::Ground);
    const float length = FLOOR_FAR - FLOOR_NEAR;
    const float midZ = (FLOOR_FAR + FLOOR_NEAR) * 0.5f;
    b.Box({FLOOR_LEFT - 0.2f, height * 0.5f, midZ}, {0.4f, height, length}, look.wall);
    b.Box({FLOOR_RIGHT + 0.2f, height * 0.5f, midZ}, {0.4f, height, length}, look.wall);
    b.Box({FLOOR_MID, height * 0.75f, FLOOR_FAR + 0.3f}, {FLOOR_WIDTH + 0.8f, height * 1.5f, 0.6f}, look.backWall);
}

// Value 1 builds the outdoor range and any other value the covered one. Ground and Walls leave the
// layer at Ground, so the sandbags and baffles added after them land there too.
std::unique_ptr<Model> Floor(int enviroment)
{
    auto model = std::make_unique<Model>();
    model->kind = ModelKind::Prop;
    ModelsBuilder b(*model);
    if (enviroment == 1)
    {
        FloorLook look{Rgb(170, 138, 96), Rgb(160, 130, 90), Rgb(236, 226, 196), Rgb(120, 88, 56), Rgb(128, 112, 78)};
        Ground(b, look);
        Walls(b, look, 0.8f);
        // Sandbags along the back berm.
        for (int i = 0; i < static_cast<int>(FLOOR_WIDTH); ++i)
        {
            // One bag per whole unit of width, centred in its unit; at 0.9 wide they leave a gap
            // of 0.1. A fractional remainder of the width gets no bag.
            float x = FLOOR_LEFT + 0.5f + static_cast<float>(i);
            b.Box({x, 0.15f, FLOOR_FAR - 0.3f}, {0.9f, 0.3f, 0.4f}, Rgb(150, 134, 96));
        }
    }
    else
    {
        FloorLook look{Rgb(128, 132, 138), Rgb(120, 124, 130), Rgb(230, 196, 60), Rgb(70, 76, 88), Rgb(52, 56, 66)};
        Ground(b, look);
        Walls(b, look, 2.2f);
        // Baffles hanging over the lanes.
        for (int i = 0; i < 3; ++i)
        {
            // Baffles hang at z = 3, 8 and 13, their undersides at 3.2 - 0.15 = 3.05.
            float z = 3.0f + 5.0f * static_cast<float>(i);
            b.Box({FLOOR_MID, 3.2f, z}, {FLOOR_WIDTH, 0.3f, 0.2f}, Rgb(60, 64, 74));
        }
    }
    // The floor reports no height, even though its walls stand above y = 0.
    model->height = 0.0f;
    return model;
}

// Both versions rest on y = 0: the round pad is 0.05 high and the square one 0.06. Spot draws its
// marks at 0.065 to clear either, so raising a platform means raising those marks as well.
std::unique_ptr<Model> Platform(int enviroment)
{
    auto model = std::make_unique<Model>();
    model->kind = ModelKind::Prop;
    ModelsBuilder b(*model);
    b.SetLayer(ModelLayer::Pad);
    if (enviroment == 1)
    {
        b.Cylinder({0, 0, 0}, {0, 0.05f, 0}, 0.45f, 14, Rgb(132, 110, 74));
    }
    else
    {
        b.Box({0, 0.03f, 0}, {0.85f, 0.06f, 0.85f}, Rgb(96, 104, 116));
    }
    return model;
}

std::unique_ptr<Model> Spot()
{
    auto model = std::make_unique<Model>();
    model->kind = ModelKind::Prop;
    ModelsBuilder b(*model);
    b.SetLayer(ModelLayer::PadMarks);
    // Ring and disc meet at radius 0.3 with the same 14 sides and the same normal, so their edges
    // coincide and they can share one plane without overlapping.
    b.Ring({0, 0.065f, 0}, 0.3f, 0.38f, 14, Vec3::Up(), Rgb(236, 226, 196));
    b.Disc({0, 0.065f, 0}, 0.3f, 14, Vec3::Up(), Rgb(90, 150, 90));
    return model;
}

std::unique_ptr<Model> Box(Color paper, Color ribbon)
{
    auto model = std::make_unique<Model>();
    model->kind = ModelKind::Prop;
    ModelsBuilder b(*model);
    b.SetJoint(ModelJoint::Body);
    b.Box({0, 0.2f, 0}, {0.4f, 0.4f, 0.4f}, paper);
    // Level 1 puts the ribbons in front of the paper, whose faces are only 0.01 away at the sides
    // and 0.005 at the top. The two ribbons cross at the same level, which does not show because
    // they share a colour.
    b.SetDecal(1);
    b.Box({0, 0.2f, 0}, {0.42f, 0.41f, 0.08f}, ribbon);
    b.Box({0, 0.2f, 0}, {0.08f, 0.41f, 0.42f}, ribbon);
    b.SetDecal(2);
    // The bow spans y = 0.40 to 0.46, which is where the model height below comes from. It takes
    // level 2 because it sits among the ribbons.
    b.Box({0, 0.43f, 0}, {0.16f, 0.06f, 0.16f}, ribbon, Quat::AngleAxis(45.0f, Vec3::Up()));
    model->height = 0.46f;
    return model;
}

// Points along +z: case, then tip ending at z = 0.08, with the trail behind from -0.525 to -0.075.
// The tip repeats the case's radius, side count and direction, so the corners of the two meet
// exactly.
std::unique_ptr<Model> Bullet()
{
    auto model = std::make_unique<Model>();
    model->kind = ModelKind::Effect;
    ModelsBuilder b(*model);
    b.Cylinder({0, 0, -0.06f}, {0, 0, 0.04f}, 0.018f, 5, Rgb(212, 168, 64));
    b.Cone({0, 0, 0.04f}, {0, 0, 0.08f}, 0.018f, 5, Rgb(176, 120, 60));
    // A pale trail so a fast bullet reads as a streak.
    b.Box({0, 0, -0.3f}, {0.012f, 0.012f, 0.45f}, Rgb(255, 240, 190, 150));
    return model;
}

// A launcher's shell: a stubby olive egg with a brass band, big enough to follow along its arc.
std::unique_ptr<Model> Grenade()
{
    auto model = std::make_unique<Model>();
    model->kind = ModelKind::Effect;
    ModelsBuilder b(*model);
    // The pieces join end to end along z: band from -0.08 to -0.05, body to 0.04, nose to 0.1. The
    // band is slightly thinner than the body, so a step shows between them.
    b.Cylinder({0, 0, -0.05f}, {0, 0, 0.04f}, 0.045f, 7, Rgb(92, 104, 58));
    b.Cone({0, 0, 0.04f}, {0, 0, 0.1f}, 0.045f, 7, Rgb(78, 90, 50));
    b.Cylinder({0, 0, -0.08f}, {0, 0, -0.05f}, 0.04f, 7, Rgb(196, 150, 70));
    return model;
}

std::unique_ptr<Model> MuzzleFlash()
{
    auto model = std::make_unique<Model>();
    model->kind = ModelKind::Effect;
    ModelsBuilder b(*model);
    b.Cone({0, 0, 0}, {0, 0, 0.25f}, 0.08f, 6, Rgb(255, 226, 110));
    // Each bar passes through the centre, so three bars at 0, 60 and 120 degrees read as six
    // evenly spaced rays.
    for (int i = 0; i < 3; ++i)
    {
        b.Box({0, 0, 0.04f}, {0.22f, 0.035f, 0.035f}, Rgb(255, 170, 60),
              Quat::AngleAxis(60.0f * static_cast<float>(i), Vec3::Forward()));
    }
    return model;
}

std::unique_ptr<Model> Impact()
{
    auto model = std::make_unique<Model>();
    model->kind = ModelKind::Effect;
    ModelsBuilder b(*model);
    for (int i = 0; i < 6; ++i)
    {
        float a = 2.0f * PI * static_cast<float>(i) / 6.0f;
        // The -0.4 tilts the sparks toward -z, so they form a splash instead of a flat star.
        // Normalising afterwards keeps their length at 0.18 whatever the tilt.
        Vec3 dir{std::cos(a), std::sin(a), -0.4f};
        b.Cone({0, 0, 0}, dir.Normalized() * 0.18f, 0.025f, 3, i % 2 == 0 ? Rgb(255, 210, 90) : Rgb(240, 240, 230));
    }
    b.Box({0, 0, 0}, {0.08f, 0.08f, 0.08f}, Rgb(120, 110, 100, 200));
    return model;
}

} // namespace

// Ids must match exactly; an unknown one returns null, which the caller has to handle. The
// returned model belongs to the caller.
std::unique_ptr<Model> Models::BuildProp(const std::string& id)
{
    if (id == "floor/env1" || id == "floor/env2")
    {
        // Only the two full ids reach this point, so the last character is certain to be 1 or 2.
        return Floor(id.back() == '1' ? 1 : 2);
    }
    if (id == "platform/env1" || id == "platform/env2")
    {
        return Platform(id.back() == '1' ? 1 : 2);
    }
    if (id == "spot")
    {
        return Spot();
    }
    if (id == "box" || id == "box/gift")
    {
        return Box(Rgb(206, 52, 60), Rgb(250, 210, 70));
    }
    if (id == "box/free")
    {
        return Box(Rgb(60, 120, 210), Rgb(240, 240, 240));
    }
    if (id == "projectile/bullet")
    {
        return Bullet();
    }
    if (id == "projectile/grenade")
    {
        return Grenade();
    }
    if (id == "fx/muzzle")
    {
        return MuzzleFlash();
    }
    if (id == "fx/impact")
    {
        return Impact();
    }
    return nullptr;
}

} // namespace eng
