#pragma once
// The range's low-poly models, built in code from the id a ModelRenderer names ("soldier/7", the
// soldier of shown level 7 of 1 to 30; "target/drone", "floor/env2", "spot", ...) and kept for the
// life of the renderer. A model is a list of flat triangles in its own space (y up, facing +z, feet
// or base at y = 0), each bound to a joint so a pose can move limbs, guns and target parts without
// rebuilding anything.

#include "platform/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng
{

// Movable parts. A soldier uses all of them; a target uses Root and, for rising or falling, Body;
// a drone spins its Rotor. Flash is the muzzle flash, shown only right after a shot.
enum class ModelJoint : std::uint8_t
{
    Root,
    Body,
    Head,
    ArmL,
    ArmR,
    LegL,
    LegR,
    Gun,
    Flash,
    Rotor,
    Count
};

constexpr std::size_t MODEL_JOINTS = static_cast<std::size_t>(ModelJoint::Count);

// Drawing order before depth: the ground is laid down first so nothing standing on it sinks in.
enum class ModelLayer : std::uint8_t
{
    Ground = 0,
    GroundMarks = 1,
    Pad = 2,
    PadMarks = 3,
    Standing = 10,
};

struct ModelTriangle
{
    Vec3 a;
    Vec3 b;
    Vec3 c; // counter-clockwise seen from outside: Cross(b - a, c - a) points out
    Color color;
    ModelJoint joint = ModelJoint::Root;
    ModelLayer layer = ModelLayer::Standing;
    // Drawn as this much nearer than it is: marks laid on a surface (rings, labels, ribbons) then
    // always come after the surface under them.
    float decal = 0.0f;
};

enum class ModelKind : std::uint8_t
{
    Soldier,
    Target,
    Prop,
    Effect,
    Unknown
};

struct Model
{
    std::string id;
    ModelKind kind = ModelKind::Unknown;
    std::vector<ModelTriangle> triangles;
    // Where each joint turns, in model space.
    Vec3 pivots[MODEL_JOINTS] = {};
    float height = 1.0f;
    float muzzleZ = 0.5f;     // how far in front of the gun's pivot the barrel ends
    bool placeholder = false; // the grey block of an id no builder knows
};

class Models
{
public:
    // The model for `id`, built on first use. Ids it does not know get a plain grey block, so a
    // misspelt id shows up on the range instead of vanishing.
    const Model& Get(const std::string& id);
    std::size_t CachedCount() const { return cache.size(); }

    // The soldier of a 0-based level (clamped to the 30 levels); its id is "soldier/<level + 1>".
    static std::unique_ptr<Model> BuildSoldier(int level);
    // "round", "bottle", "stand", "man", "standingman", "animal", "drone", "tank", "gas",
    // "explosive", "moving", "tournament", "can"; unknown kinds give null.
    static std::unique_ptr<Model> BuildTarget(const std::string& kind);
    // "floor/env1|2", "platform/env1|2", "spot", "box", "box/gift", "box/free",
    // "projectile/bullet", "projectile/grenade", "fx/muzzle", "fx/impact"; unknown ids give null.
    static std::unique_ptr<Model> BuildProp(const std::string& id);
    static std::unique_ptr<Model> BuildUnknown();
    static std::unique_ptr<Model> Build(const std::string& id);

    static constexpr int SOLDIER_LEVELS = 30;

    // The range floor ("floor/env1|2") in its node's space, which the scene puts at the stand's
    // middle. The lanes run from the firing line toward +z between lane marks every
    // FLOOR_LANE_SPACING, FLOOR_LANES of them centred on x 0; the floor reaches further right than
    // left, since the range scrolls left to show more of it.
    static constexpr float FLOOR_LEFT = -8.75f;
    static constexpr float FLOOR_RIGHT = 19.25f;
    static constexpr float FLOOR_NEAR = -5.0f;
    static constexpr float FLOOR_FAR = 18.0f;
    static constexpr float FLOOR_LANE_NEAR = 0.42f;
    static constexpr float FLOOR_LANE_FAR = 16.0f;
    static constexpr float FLOOR_LANE_SPACING = 1.75f;
    static constexpr int FLOOR_LANES = 4;

private:
    std::unordered_map<std::string, std::unique_ptr<Model>> cache;
};

} // namespace eng
