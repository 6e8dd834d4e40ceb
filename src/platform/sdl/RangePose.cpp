/*
 * Turns a pose name and times into one transform per joint of a range model. Parse reads flags
 * from the name, and Compute lets Soldier or Target fill a turn and a shift for the joints they
 * move, then chains these from parent to child. Nothing is kept between calls, so the same input
 * gives the same pose.
 */
#include "platform/sdl/RangePose.h"

#include <cctype>
#include <cmath>

namespace eng
{

namespace
{

bool Contains(const std::string& text, const char* word)
{
    const std::size_t n = std::char_traits<char>::length(word);
    // Adding n on the left avoids an unsigned underflow when the text is shorter than the word.
    // Only the text is lowered, so the word must be given in lower case.
    for (std::size_t i = 0; i + n <= text.size(); ++i)
    {
        std::size_t k = 0;
        while (k < n && std::tolower(static_cast<unsigned char>(text[i + k])) == word[k])
        {
            ++k;
        }
        if (k == n)
        {
            return true;
        }
    }
    return false;
}

constexpr int J(ModelJoint joint)
{
    return static_cast<int>(joint);
}

// Each joint hangs from another; the order lists parents before children.
constexpr ModelJoint PARENT[MODEL_JOINTS] = {
    ModelJoint::Root, // Root (none)
    ModelJoint::Root, // Body
    ModelJoint::Body, // Head
    ModelJoint::Body, // ArmL
    ModelJoint::Body, // ArmR
    ModelJoint::Root, // LegL
    ModelJoint::Root, // LegR
    ModelJoint::ArmR, // Gun
    ModelJoint::Gun,  // Flash
    ModelJoint::Body, // Rotor
};

Quat AboutX(float degrees)
{
    return Quat::AngleAxis(degrees, Vec3::Right());
}

float Smooth(float t)
{
    t = Clamp01(t);
    // Eases in and out with no slope at either end: 0.25 gives 0.156 and 0.5 gives 0.5.
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

PoseState RangePose::Parse(const std::string& pose)
{
    PoseState s;
    s.run = Contains(pose, "run") || Contains(pose, "walk");
    s.shoot = Contains(pose, "shoot") || Contains(pose, "fire");
    // Shooting implies aiming, so a name that only says "fire" still raises the gun.
    s.aim = s.shoot || Contains(pose, "aim");
    s.crawl = Contains(pose, "crawl") || Contains(pose, "prone");
    s.celebrate = Contains(pose, "celebrat") || Contains(pose, "victory") || Contains(pose, "win");
    s.spawn = Contains(pose, "spawn") || Contains(pose, "rise");
    s.destroy = Contains(pose, "destroy") || Contains(pose, "hit") || Contains(pose, "die");
    s.hide = Contains(pose, "hide");
    // Needs a falling word as well: "PostDestroy" sets it, while "post" alone does not.
    s.wrecked = s.destroy && (Contains(pose, "post") || Contains(pose, "wreck"));
    return s;
}

void RangePose::Soldier(const PoseState& s, float t, float clock, Quat (&turn)[MODEL_JOINTS],
                        Vec3 (&shift)[MODEL_JOINTS])
{
    const float breathe = std::sin(clock * 2.2f);
    float arms = 55.0f + 2.0f * breathe; // gun lowered
    // Running wins over the other flags and returns early, so a running soldier neither aims nor
    // recoils.
    if (s.run)
    {
        const float swing = std::sin(t * 11.0f);
        turn[J(ModelJoint::LegL)] = AboutX(35.0f * swing);
        turn[J(ModelJoint::LegR)] = AboutX(-35.0f * swing);
        turn[J(ModelJoint::Body)] = AboutX(8.0f);
        // The absolute value lifts the body twice per leg cycle, once for each stride.
        shift[J(ModelJoint::Root)] = {0.0f, 0.03f * std::fabs(swing), 0.0f};
        arms = 70.0f;
        turn[J(ModelJoint::ArmL)] = AboutX(arms - 20.0f * swing);
        turn[J(ModelJoint::ArmR)] = AboutX(arms + 20.0f * swing);
        return;
    }
    if (s.celebrate)
    {
        const float hop = std::fabs(std::sin(t * 7.0f));
        shift[J(ModelJoint::Root)] = {0.0f, 0.15f * hop, 0.0f};
        turn[J(ModelJoint::ArmL)] = Quat::AngleAxis(-15.0f * hop, Vec3::Forward()) * AboutX(-100.0f);
        turn[J(ModelJoint::ArmR)] = Quat::AngleAxis(15.0f * hop, Vec3::Forward()) * AboutX(-100.0f);
        return;
    }
    if (s.aim)
    {
        arms = 0.6f * breathe;
    }
    if (s.crawl)
    {
        // Lying on the front toward the targets, centred on the spot, elbows forward.
        turn[J(ModelJoint::Root)] = AboutX(84.0f);
        shift[J(ModelJoint::Root)] = {0.0f, 0.1f, -0.45f};
        turn[J(ModelJoint::Head)] = AboutX(-60.0f);
        // The arms turn with the root, so its 84 degrees are taken off again: while aiming, the
        // arms end up about level.
        arms -= 84.0f;
        if (!s.aim)
        {
            const float paddle = std::sin(t * 6.0f);
            turn[J(ModelJoint::LegL)] = Quat::AngleAxis(8.0f * paddle, Vec3::Forward());
            turn[J(ModelJoint::LegR)] = Quat::AngleAxis(-8.0f * paddle, Vec3::Forward());
            arms = -84.0f + 15.0f * paddle;
        }
    }
    turn[J(ModelJoint::ArmL)] = AboutX(arms);
    turn[J(ModelJoint::ArmR)] = AboutX(arms);
    // The kick starts at 1 and is down to about 0.01 at 0.25 seconds, so cutting it off there
    // leaves no visible jump.
    if (s.shoot && t < RECOIL_SECONDS)
    {
        // A sharp kick back and up that dies away before the next shot.
        const float kick = std::exp(-t * 18.0f);
        turn[J(ModelJoint::Gun)] = AboutX(-10.0f * kick);
        shift[J(ModelJoint::Gun)] = {0.0f, 0.0f, -0.07f * kick};
        shift[J(ModelJoint::ArmL)] = {0.0f, 0.0f, -0.04f * kick};
        shift[J(ModelJoint::ArmR)] = {0.0f, 0.0f, -0.04f * kick};
        turn[J(ModelJoint::Body)] = AboutX(-3.0f * kick);
    }
}

void RangePose::Target(const Model& model, const PoseState& s, float t, float clock, Quat (&turn)[MODEL_JOINTS],
                       Vec3 (&shift)[MODEL_JOINTS])
{
    // Down is tipped back onto the floor, away from the shooters.
    float down = 0.0f;
    // Wrecked is tested first because it comes with destroy set, which would otherwise play the
    // fall again.
    if (s.wrecked)
    {
        down = 1.0f;
    }
    else if (s.hide || s.destroy)
    {
        down = Smooth(t / FALL_SECONDS);
    }
    else if (s.spawn)
    {
        down = 1.0f - Smooth(t / RISE_SECONDS);
    }
    turn[J(ModelJoint::Body)] = AboutX(88.0f * down);
    shift[J(ModelJoint::Rotor)] = {};
    turn[J(ModelJoint::Rotor)] = Quat::AngleAxis(clock * 900.0f, Vec3::Up());
    // The exact comparison works because Smooth returns exactly 1 once the rise is over; a drone
    // bobs only when fully upright.
    if (model.id == "target/drone" && down == 0.0f)
    {
        shift[J(ModelJoint::Body)] = {0.0f, 0.05f * std::sin(clock * 3.0f), 0.0f};
    }
}

void RangePose::Compute(const Model& model, const PoseState& state, float poseTime, float clock,
                        JointTransform (&out)[MODEL_JOINTS])
{
    Quat turn[MODEL_JOINTS];
    Vec3 shift[MODEL_JOINTS];
    if (model.kind == ModelKind::Soldier)
    {
        Soldier(state, poseTime, clock, turn, shift);
    }
    else if (model.kind == ModelKind::Target)
    {
        Target(model, state, poseTime, clock, turn, shift);
    }
    // Joints that were given no motion, and models of other kinds, go through with the default
    // turn and shift.
    for (std::size_t j = 0; j < MODEL_JOINTS; ++j)
    {
        const Vec3 pivot = model.pivots[j];
        // Turns about the pivot instead of the origin, as turn * (p - pivot) + pivot + shift. With
        // the pivot at (0, 1, 0) and a half turn about x, the translation is (0, 2, 0) and the
        // pivot stays where it was.
        JointTransform local{turn[j], pivot + shift[j] - turn[j] * pivot, true};
        if (j == 0)
        {
            out[j] = local;
            continue;
        }
        // Already computed, because PARENT lists parents before children; a new joint must keep
        // that order.
        const JointTransform& parent = out[J(PARENT[j])];
        out[j] = {parent.rotation * local.rotation, parent.rotation * local.translation + parent.translation,
                  parent.visible};
    }
    // Set after the loop, which would overwrite it with the parent's visibility.
    out[J(ModelJoint::Flash)].visible = state.shoot && poseTime < FLASH_SECONDS;
}

} // namespace eng
