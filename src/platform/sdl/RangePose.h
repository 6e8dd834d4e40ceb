#pragma once
// Poses of the range models: from a ModelRenderer's pose name and time to a transform per joint.
// Soldiers idle with the gun lowered, run, aim, shoot (a kick of the gun and the arms that dies
// away in a quarter second, with a muzzle flash for the first frames), crawl and celebrate;
// targets rise on "spawn", fall on "destroy", go down on "hide" and stay down after a fall
// ("PostDestroy"); drones spin their rotors.
// Pose names are matched without regard to case and by the words they contain, so an animator's
// "CrawlShoot" state reads as crawling and shooting.

#include "platform/Math.h"
#include "platform/sdl/Models.h"

#include <string>

namespace eng
{

struct JointTransform
{
    Quat rotation;
    Vec3 translation;
    bool visible = true;

    Vec3 Apply(Vec3 p) const { return rotation * p + translation; }
};

struct PoseState
{
    bool run = false;
    bool aim = false;
    bool shoot = false;
    bool crawl = false;
    bool celebrate = false;
    bool spawn = false;
    bool destroy = false;
    bool hide = false;
    bool wrecked = false; // after the fall: stays down
};

class RangePose
{
public:
    static PoseState Parse(const std::string& pose);
    // Transforms from model space to posed model space, one per joint. `clock` is the running time,
    // for motions that do not depend on the pose (breathing, rotors).
    static void Compute(const Model& model, const PoseState& state, float poseTime, float clock,
                        JointTransform (&out)[MODEL_JOINTS]);

    static constexpr float RECOIL_SECONDS = 0.25f;
    static constexpr float FLASH_SECONDS = 0.07f;
    static constexpr float RISE_SECONDS = 0.35f;
    static constexpr float FALL_SECONDS = 0.3f;

private:
    static void Soldier(const PoseState& state, float poseTime, float clock, Quat (&turn)[MODEL_JOINTS],
                        Vec3 (&shift)[MODEL_JOINTS]);
    static void Target(const Model& model, const PoseState& state, float poseTime, float clock,
                       Quat (&turn)[MODEL_JOINTS], Vec3 (&shift)[MODEL_JOINTS]);
};

} // namespace eng
