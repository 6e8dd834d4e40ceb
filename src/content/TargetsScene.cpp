#include "content/TargetsScene.h"

#include "content/EmbeddedData.h"
#include "core/Const.h"
#include "core/GameContext.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "platform/Animator.h"
#include "platform/AnimatorController.h"
#include "platform/ModelRenderer.h"
#include "platform/Node.h"
#include "platform/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "targets/AnimalTarget.h"
#include "targets/BottleTarget.h"
#include "targets/DroneTarget.h"
#include "targets/ExplosiveTarget.h"
#include "targets/GasTarget.h"
#include "targets/Level1Targets.h"
#include "targets/ManTarget.h"
#include "targets/RoundTarget.h"
#include "targets/RoundTargetEventReceiver.h"
#include "targets/StandTarget.h"
#include "targets/StandingManTarget.h"
#include "targets/TankManager.h"
#include "targets/TankMove.h"
#include "targets/TankTarget.h"
#include "targets/Target.h"
#include "targets/TargetManager.h"
#include "targets/TargetSwapper.h"
#include "targets/TargetUnlocker.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace content
{

namespace
{

// One target of the range: its kind names the model ("target/<kind>") and its size the hit box.
struct TargetDef
{
    std::string kind;
    eng::Vec3 size;     // of the hit box, centred half its height up
    eng::Vec3 position; // in the environment's space: the stand's middle at x 0, the soldiers facing +z
    int members = 0;    // above 0: a swap group of that many members side by side
    std::string header; // the codex row's title
};

// The range floor's lanes (four, 1.75 wide, marked at x -3.5 to 3.5) in front of the stand: every
// target stands in one, between the firing line and the back of the range, where the range camera
// shows it large enough to read. A swap group's members share their lane; the pop-up man walks
// across the middle lanes; the tank drives its lap in the far middle and the drone flies over it.
constexpr float LANE_LEFT_OUTER = -2.625f;
constexpr float LANE_LEFT_INNER = -0.875f;
constexpr float LANE_RIGHT_INNER = 0.875f;
constexpr float LANE_RIGHT_OUTER = 2.625f;
// Members of a swap group, side by side inside their lane (range units between their middles).
constexpr float MEMBER_SPACING = 0.45f;

// The drone's lap over the far middle lanes (shared by both environments); it arrives from above
// its first way point.
const std::array<eng::Vec3, 4>& DronePath()
{
    static const std::array<eng::Vec3, 4> path = {
        {{-2.2f, 2.0f, 8.2f}, {2.2f, 2.0f, 8.2f}, {2.2f, 2.4f, 10.5f}, {-2.2f, 2.4f, 10.5f}}};
    return path;
}

// The tank's lap behind the other targets: up the left middle lane, across, back down the right
// one and across again.
const std::array<eng::Vec3, game::TankManager::WAY_POINTS>& TankPath()
{
    static const std::array<eng::Vec3, game::TankManager::WAY_POINTS> path = {{{-1.4f, 0.0f, 9.8f},
                                                                               {-1.4f, 0.0f, 11.0f},
                                                                               {-0.9f, 0.0f, 12.0f},
                                                                               {0.9f, 0.0f, 12.0f},
                                                                               {1.4f, 0.0f, 11.0f},
                                                                               {1.4f, 0.0f, 9.8f},
                                                                               {0.0f, 0.0f, 9.5f},
                                                                               {-1.4f, 0.0f, 9.8f}}};
    return path;
}

// The order of unlock: target k opens with soldier type 4k.
const std::vector<TargetDef>& EnviromentOneTargets()
{
    static const std::vector<TargetDef> defs = {
        {"stand", {1.0f, 1.8f, 0.2f}, {LANE_LEFT_INNER, 0.0f, 3.5f}, 0, "Paper stand"},
        {"bottle", {0.3f, 0.7f, 0.3f}, {LANE_RIGHT_OUTER, 0.0f, 3.2f}, 3, "Bottle row"},
        {"man", {0.8f, 1.9f, 0.2f}, {0.0f, 0.0f, 6.0f}, 0, "Pop-up man"},
        {"round", {0.7f, 0.7f, 0.15f}, {LANE_LEFT_OUTER, 0.0f, 4.8f}, 3, "Round plates"},
        {"gas", {0.7f, 1.4f, 0.7f}, {LANE_RIGHT_INNER, 0.0f, 7.6f}, 0, "Gas cylinder"},
        {"drone", {1.2f, 0.4f, 1.2f}, DronePath().front(), 0, "Drone"},
        {"tank", {2.0f, 1.2f, 3.0f}, TankPath().front(), 0, "Tank"},
        {"explosive", {0.8f, 0.8f, 0.8f}, {LANE_RIGHT_OUTER, 0.0f, 7.2f}, 0, "Explosive charge"},
    };
    return defs;
}

// The second range (the VIP environment) has its own set, placed by the templates themselves.
const std::vector<TargetDef>& EnviromentTwoTargets()
{
    static const std::vector<TargetDef> defs = {
        {"standingman", {0.8f, 1.9f, 0.2f}, {LANE_RIGHT_INNER, 0.0f, 3.5f}, 0, "Standing man"},
        {"animal", {0.8f, 0.9f, 0.15f}, {LANE_LEFT_OUTER, 0.0f, 3.2f}, 3, "Animal boards"},
        {"man", {0.8f, 1.9f, 0.2f}, {0.0f, 0.0f, 6.0f}, 0, "Pop-up man"},
        {"bottle", {0.3f, 0.7f, 0.3f}, {LANE_RIGHT_OUTER, 0.0f, 4.8f}, 3, "Bottle row"},
        {"gas", {0.7f, 1.4f, 0.7f}, {LANE_LEFT_INNER, 0.0f, 7.6f}, 0, "Gas cylinder"},
        {"drone", {1.2f, 0.4f, 1.2f}, DronePath().front(), 0, "Drone"},
        {"tank", {2.0f, 1.2f, 3.0f}, TankPath().front(), 0, "Tank"},
        {"explosive", {0.8f, 0.8f, 0.8f}, {LANE_LEFT_OUTER, 0.0f, 7.2f}, 0, "Explosive charge"},
    };
    return defs;
}

// What every target carries: its model, its animations (when the designer data loaded) and its
// hit box; the target component comes last so that it finds them when it registers.
void Dress(eng::Node& node, const TargetDef& def, const std::shared_ptr<const eng::AnimatorController>& animations)
{
    node.AddComponent<eng::ModelRenderer>("target/" + def.kind);
    node.AddComponent<eng::BoxCollider>(def.size, eng::Vec3{0.0f, def.size.y * 0.5f, 0.0f});
    if (animations != nullptr)
    {
        node.AddComponent<eng::Animator>().SetController(animations);
    }
}

template <typename T> T& AddTarget(eng::Node& node)
{
    T& target = node.AddComponent<T>();
    target.targetAnimator = node.GetComponent<eng::Animator>();
    return target;
}

// A kind that moves parts of itself carries its model on a child, so that the part can turn, hide
// or spin while the target's own node keeps the hit box.
eng::Node& ModelPart(eng::Node& node, const TargetDef& def, const std::string& name)
{
    eng::Node& part = node.CreateChild(name);
    part.AddComponent<eng::ModelRenderer>("target/" + def.kind);
    return part;
}

// ---- effects shown when a target is shot (world units; a target stands about one unit tall) ----

// One shot of particles: `count` at once and `rate` a second for `seconds`, then it plays out.
eng::ParticleSystem& EffectPart(eng::Node& node, int count, float rate, float seconds, std::uint64_t seed)
{
    auto& system = node.AddComponent<eng::ParticleSystem>();
    system.main.loop = false;
    system.main.duration = seconds;
    system.emission.rateOverTime = rate;
    system.emission.bursts = {{0.0f, count}};
    system.randomSeed = seed;
    return system;
}

// A green-grey puff that swells and drifts up from the cylinder.
void LeakLook(eng::Node& effect)
{
    auto& puff = EffectPart(effect, 8, 30.0f, 0.6f, 11);
    puff.main.startLifetime = 1.6f;
    puff.main.startLifetimeSpread = 0.3f;
    puff.main.startSpeed = 0.7f;
    puff.main.startSpeedSpread = 0.6f;
    puff.main.startSize = 0.35f;
    puff.main.startSizeSpread = 0.3f;
    puff.main.startColor = {0.55f, 0.68f, 0.48f, 0.8f};
    puff.main.gravityModifier = -0.03f; // lighter than air
    puff.shapeAngle = 50.0f;
    puff.sizeOverLifetime = {true, 0.6f, 2.4f};
    puff.colorOverLifetime = {true, {1.3f, 1.2f, 1.35f, 0.7f}}; // greyer as it thins
}

// Hot sparks flung every way, then dark smoke rising where the drone was hit.
void BurstLook(eng::Node& effect)
{
    auto& sparks = EffectPart(effect, 22, 0.0f, 0.2f, 21);
    sparks.main.startLifetime = 0.45f;
    sparks.main.startLifetimeSpread = 0.4f;
    sparks.main.startSpeed = 4.0f;
    sparks.main.startSpeedSpread = 0.6f;
    sparks.main.startSize = 0.12f;
    sparks.main.startSizeSpread = 0.3f;
    sparks.main.startColor = {1.0f, 0.9f, 0.5f, 1.0f};
    sparks.main.gravityModifier = 0.6f;
    sparks.shapeAngle = 180.0f;
    sparks.sizeOverLifetime = {true, 1.0f, 0.3f};
    sparks.colorOverLifetime = {true, {1.0f, 0.4f, 0.1f, 1.0f}};

    auto& smoke = EffectPart(effect.CreateChild("Smoke"), 5, 25.0f, 0.5f, 22);
    smoke.main.startLifetime = 1.4f;
    smoke.main.startLifetimeSpread = 0.3f;
    smoke.main.startSpeed = 0.5f;
    smoke.main.startSpeedSpread = 0.5f;
    smoke.main.startSize = 0.3f;
    smoke.main.startSizeSpread = 0.3f;
    smoke.main.startColor = {0.16f, 0.15f, 0.15f, 0.85f};
    smoke.main.gravityModifier = -0.03f;
    smoke.shapeAngle = 40.0f;
    smoke.sizeOverLifetime = {true, 0.7f, 2.2f};
    smoke.colorOverLifetime = {true, {2.2f, 2.2f, 2.2f, 0.6f}};
}

// An orange-yellow fireball that swells and darkens as it rises, debris thrown out and falling
// back, and smoke left behind.
void BlastLook(eng::Node& effect)
{
    auto& fire = EffectPart(effect, 30, 0.0f, 0.3f, 31);
    fire.main.startLifetime = 0.7f;
    fire.main.startLifetimeSpread = 0.35f;
    fire.main.startSpeed = 2.2f;
    fire.main.startSpeedSpread = 0.7f;
    fire.main.startSize = 0.45f;
    fire.main.startSizeSpread = 0.4f;
    fire.main.startColor = {1.0f, 0.85f, 0.3f, 1.0f};
    fire.main.gravityModifier = -0.05f;
    fire.shapeAngle = 180.0f;
    fire.sizeOverLifetime = {true, 0.8f, 2.2f};
    fire.colorOverLifetime = {true, {0.9f, 0.3f, 0.08f, 0.9f}};

    auto& debris = EffectPart(effect.CreateChild("Debris"), 16, 0.0f, 0.2f, 32);
    debris.main.startLifetime = 1.1f;
    debris.main.startLifetimeSpread = 0.3f;
    debris.main.startSpeed = 5.0f;
    debris.main.startSpeedSpread = 0.5f;
    debris.main.startSize = 0.08f;
    debris.main.startSizeSpread = 0.4f;
    debris.main.startColor = {0.3f, 0.22f, 0.15f, 1.0f};
    debris.main.gravityModifier = 1.0f;
    debris.shapeAngle = 60.0f;
    debris.sizeOverLifetime = {true, 1.0f, 1.0f};

    auto& smoke = EffectPart(effect.CreateChild("Smoke"), 6, 20.0f, 0.6f, 33);
    smoke.main.startLifetime = 1.8f;
    smoke.main.startLifetimeSpread = 0.3f;
    smoke.main.startSpeed = 0.8f;
    smoke.main.startSpeedSpread = 0.5f;
    smoke.main.startSize = 0.5f;
    smoke.main.startSizeSpread = 0.3f;
    smoke.main.startColor = {0.22f, 0.2f, 0.19f, 0.8f};
    smoke.main.gravityModifier = -0.04f;
    smoke.shapeAngle = 45.0f;
    smoke.sizeOverLifetime = {true, 0.6f, 2.5f};
    smoke.colorOverLifetime = {true, {1.8f, 1.8f, 1.8f, 0.6f}};
}

// The effect node sits at the middle of the hit box, hidden until the target plays it.
eng::Node& Effect(eng::Node& node, const TargetDef& def, const std::string& name, void (*look)(eng::Node&))
{
    eng::Node& effect = node.CreateChild(name);
    effect.localPosition = {0.0f, def.size.y * 0.5f, 0.0f};
    look(effect);
    effect.SetActive(false);
    return effect;
}

void HitBox(eng::Node& node, const TargetDef& def)
{
    node.AddComponent<eng::BoxCollider>(def.size, eng::Vec3{0.0f, def.size.y * 0.5f, 0.0f});
}

// Kinds that travel carry a body the game moves, whose measured velocity soldiers lead their shots by.
void MovingBody(eng::Node& node)
{
    auto& body = node.AddComponent<eng::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
}

template <typename T>
T& BuildMember(eng::Node& group, const TargetDef& def, int i,
               const std::shared_ptr<const eng::AnimatorController>& animations)
{
    eng::Node& member = group.CreateChild(def.kind + std::to_string(i));
    const float first = -MEMBER_SPACING * static_cast<float>(def.members - 1) * 0.5f;
    member.localPosition = {first + MEMBER_SPACING * static_cast<float>(i), 0.0f, 0.0f};
    Dress(member, def, animations);
    return AddTarget<T>(member);
}

eng::Node& BuildSwapGroup(eng::Node& parent, const TargetDef& def, int enviroment,
                          const std::shared_ptr<const eng::AnimatorController>& animations)
{
    eng::Node& group = parent.CreateChild("SwapGroup_" + def.kind);
    auto& swapper = group.AddComponent<game::TargetSwapper>();
    swapper.enviromentNumber = enviroment;
    for (int i = 0; i < def.members; ++i)
    {
        game::Target* member = nullptr;
        if (def.kind == "round")
        {
            member = &BuildMember<game::RoundTarget>(group, def, i, animations);
            member->GetNode().AddComponent<game::RoundTargetEventReceiver>();
        }
        else if (def.kind == "animal")
        {
            member = &BuildMember<game::AnimalTarget>(group, def, i, animations);
        }
        else
        {
            member = &BuildMember<game::BottleTarget>(group, def, i, animations);
        }
        swapper.swappables.push_back(member);
    }
    return group;
}

// A pop-up figure walking between two marks 2 units to either side of its spawn point. The marks
// stand in the targets' own space (the figure is built one level below it, and placed at its spawn
// point there), so they stay put while it walks.
eng::Node& BuildMan(eng::Node& parent, const TargetDef& def)
{
    constexpr float WALK_HALF_WIDTH = 2.0f;
    eng::Node& area = parent.Parent() != nullptr ? *parent.Parent() : parent;
    eng::Node& left = area.CreateChild("Target_" + def.kind + "_Left");
    left.localPosition = def.position - eng::Vec3{WALK_HALF_WIDTH, 0.0f, 0.0f};
    eng::Node& right = area.CreateChild("Target_" + def.kind + "_Right");
    right.localPosition = def.position + eng::Vec3{WALK_HALF_WIDTH, 0.0f, 0.0f};
    eng::Node& node = parent.CreateChild("Target_" + def.kind);
    node.localPosition = def.position;
    HitBox(node, def);
    MovingBody(node);
    auto& man = node.AddComponent<game::ManTarget>();
    man.leftTransform = &left;
    man.rightTransform = &right;
    man.speed = {0.8f, 1.6f};
    man.colliderToRotate = &ModelPart(node, def, "Board");
    return node;
}

// The tank target rides a carrier that drives the tank way points.
eng::Node& BuildTank(eng::Node& parent, const TargetDef& def)
{
    eng::Node& carrier = parent.CreateChild("TankCarrier");
    carrier.AddComponent<game::TankMove>();
    eng::Node& node = carrier.CreateChild("Target_" + def.kind);
    HitBox(node, def);
    MovingBody(node);
    ModelPart(node, def, "Model");
    node.AddComponent<game::TankTarget>();
    return carrier;
}

eng::Node& BuildTarget(eng::Node& parent, const TargetDef& def, int enviroment,
                       const std::shared_ptr<const eng::AnimatorController>& animations)
{
    if (def.members > 0)
    {
        return BuildSwapGroup(parent, def, enviroment, animations);
    }
    if (def.kind == "man")
    {
        return BuildMan(parent, def);
    }
    if (def.kind == "tank")
    {
        return BuildTank(parent, def);
    }
    eng::Node& node = parent.CreateChild("Target_" + def.kind);
    HitBox(node, def);
    if (def.kind == "stand")
    {
        ModelPart(node, def, "Sign");
        node.AddComponent<game::StandTarget>().transformToRotate = node.Find("Sign");
    }
    else if (def.kind == "standingman")
    {
        node.AddComponent<game::StandingManTarget>().colliderToRotate = &ModelPart(node, def, "Board");
    }
    else if (def.kind == "gas")
    {
        // The cylinder rises on its first appearance; its returns are its own whirl.
        if (animations != nullptr)
        {
            node.AddComponent<eng::Animator>().SetController(animations);
        }
        auto& gas = AddTarget<game::GasTarget>(node);
        gas.gasThingToBeRotated = &ModelPart(node, def, "Cylinder");
        gas.destroyedParticle = &Effect(node, def, "Leak", LeakLook);
    }
    else if (def.kind == "drone")
    {
        MovingBody(node);
        auto& drone = node.AddComponent<game::DroneTarget>();
        drone.model = &ModelPart(node, def, "Model");
        drone.destroyParticle = &Effect(node, def, "Burst", BurstLook);
    }
    else if (def.kind == "explosive")
    {
        auto& charge = node.AddComponent<game::ExplosiveTarget>();
        charge.visuals = {&ModelPart(node, def, "Charge")};
        charge.explosiveVFX = &Effect(node, def, "Blast", BlastLook);
    }
    else
    {
        ModelPart(node, def, "Model");
        AddTarget<game::Target>(node);
    }
    return node;
}

// Environment-one templates are placed at the manager's preset points; environment-two templates
// carry their own place.
void SetTemplates(game::TargetManager& manager, const std::shared_ptr<const eng::AnimatorController>& animations)
{
    for (const TargetDef& def : EnviromentOneTargets())
    {
        manager.presetTargetEnvOneSpawnPoint.push_back(def.position);
        manager.enviromentOneTargetsToSpawn.push_back([def, animations](eng::Node& parent) -> eng::Node&
                                                      { return BuildTarget(parent, def, 1, animations); });
        manager.unlockerHeaders.push_back(def.header);
        manager.unlockerSprites.push_back("codex/target/" + def.kind);
    }
    for (const TargetDef& def : EnviromentTwoTargets())
    {
        manager.enviromentTwoTargetsToSpawn.push_back(
            [def, animations](eng::Node& parent) -> eng::Node&
            {
                eng::Node& node = BuildTarget(parent, def, 2, animations);
                node.localPosition = def.position;
                return node;
            });
    }
    // The new-target pop-up shows targets 1 onward.
    const auto& one = EnviromentOneTargets();
    const auto& two = EnviromentTwoTargets();
    for (std::size_t k = 1; k < one.size(); ++k)
    {
        manager.itemToEnviromentOneShowOnPanel.push_back(
            [kind = one[k].kind](eng::Node& parent) -> eng::Node&
            {
                eng::Node& node = parent.CreateChild("Showcase_" + kind);
                node.AddComponent<eng::ModelRenderer>("target/" + kind);
                return node;
            });
    }
    for (std::size_t k = 1; k < two.size(); ++k)
    {
        manager.itemToEnviromentTwoShowOnPanel.push_back(
            [kind = two[k].kind](eng::Node& parent) -> eng::Node&
            {
                eng::Node& node = parent.CreateChild("Showcase_" + kind);
                node.AddComponent<eng::ModelRenderer>("target/" + kind);
                return node;
            });
    }
    // The tank carriers' lap and the drones' round.
    game::TankManager::Get().tankPath = TankPath();
    manager.dronePath = DronePath();
}

// Cans on the back wall of the first range: one more shows with every player level.
void BuildLevelCans(eng::Node& enviromentOne)
{
    eng::Node& shelf = enviromentOne.CreateChild("LevelCans");
    shelf.localPosition = {0.0f, 1.2f, 18.3f}; // on top of the back wall
    auto& group = shelf.AddComponent<game::Level1Targets>();
    constexpr int CANS = 6;
    for (int i = 0; i < CANS; ++i)
    {
        eng::Node& can = shelf.CreateChild("Can" + std::to_string(i));
        can.localPosition = {-2.5f + static_cast<float>(i), 0.0f, 0.0f};
        can.AddComponent<eng::ModelRenderer>("target/can");
        group.objectsToControl.push_back(&can);
    }
}

eng::Text& Label(eng::Node& parent, const std::string& name, eng::Vec2 position, eng::Vec2 size)
{
    eng::Node& node = parent.CreateChild(name);
    auto& rect = node.AddComponent<eng::RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    auto& text = node.AddComponent<eng::Text>();
    text.raycastTarget = false;
    return text;
}

game::TargetUnlocker& BuildUnlockerRow(eng::Node& list, int index)
{
    constexpr float ROW_HEIGHT = 150.0f;
    eng::Node& row = list.CreateChild("TargetUnlocker" + std::to_string(index));
    auto& rect = row.AddComponent<eng::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
    rect.sizeDelta = {940.0f, ROW_HEIGHT - 10.0f};
    rect.anchoredPosition = {0.0f, -ROW_HEIGHT * (static_cast<float>(index) + 0.5f)};
    row.AddComponent<eng::Image>().sprite = "codex/row/unlit";
    auto& unlocker = row.AddComponent<game::TargetUnlocker>();
    unlocker.litPanelSprite = "codex/row/lit";
    unlocker.unlitPanelSprite = "codex/row/unlit";

    eng::Node& icon = row.CreateChild("Icon");
    auto& iconRect = icon.AddComponent<eng::RectTransform>();
    iconRect.anchoredPosition = {-380.0f, 0.0f};
    iconRect.sizeDelta = {120.0f, 120.0f};
    unlocker.targetIconIMG = &icon.AddComponent<eng::Image>();
    unlocker.targetIconIMG->color = eng::Color{0.4f, 0.4f, 0.4f, 1.0f};
    unlocker.targetUnlockTargetHeader = &Label(row, "Header", {-60.0f, 25.0f}, {480.0f, 60.0f});
    unlocker.targetUnlockTargetHeader->color = eng::Color{0.6f, 0.6f, 0.6f, 1.0f};
    unlocker.targetUnlockTargetSub = &Label(row, "Sub", {-60.0f, -30.0f}, {480.0f, 50.0f});
    unlocker.targetUnlockTargetSub->text = "+10% income";
    unlocker.targetUnlockTargetSub->color = eng::Color{0.6f, 0.6f, 0.6f, 1.0f};

    eng::Node& lock = row.CreateChild("Lock");
    auto& lockRect = lock.AddComponent<eng::RectTransform>();
    lockRect.anchoredPosition = {340.0f, 0.0f};
    lockRect.sizeDelta = {180.0f, 110.0f};
    lock.AddComponent<eng::Image>().sprite = "codex/lock";
    unlocker.lockIMGGO = &lock;
    unlocker.lockLevelText = &Label(lock, "Level", {0.0f, -20.0f}, {160.0f, 50.0f});

    eng::Node& button = row.CreateChild("UnlockButton");
    auto& buttonRect = button.AddComponent<eng::RectTransform>();
    buttonRect.anchoredPosition = {340.0f, 0.0f};
    buttonRect.sizeDelta = {200.0f, 110.0f};
    button.AddComponent<eng::Image>().sprite = "codex/unlock";
    unlocker.button = &button.AddComponent<eng::Button>();
    Label(button, "Label", {0.0f, 0.0f}, {200.0f, 110.0f}).text = "UNLOCK";
    button.SetActive(false);
    return unlocker;
}

// The codex's target list. The codex panel that opens it comes with the unit panel; until then it
// stays hidden and the rows still follow the soldier types and keep the unlocks.
void BuildUnlockerList(eng::Node& root, game::TargetManager& manager)
{
    eng::Node& canvas = root.CreateChild("TargetCodexCanvas");
    canvas.AddComponent<eng::Canvas>().sortingOrder = 200;
    canvas.AddComponent<eng::CanvasScaler>();
    eng::Node& list = canvas.CreateChild("TargetUnlockerList");
    auto& rect = list.AddComponent<eng::RectTransform>();
    rect.sizeDelta = {960.0f, 1240.0f};
    for (std::size_t k = 0; k < manager.enviromentOneTargetsToSpawn.size(); ++k)
    {
        manager.unlockerRows.push_back(&BuildUnlockerRow(list, static_cast<int>(k)));
    }
    canvas.SetActive(false);
}

// The targets' own space: the environment's, whose x 0 is the stand's middle wherever the range
// has scrolled to.
eng::Node& TargetArea(eng::Node& enviroment, const std::string& name)
{
    return enviroment.CreateChild(name);
}

std::shared_ptr<const eng::AnimatorController> TargetAnimations(const game::GameContext& context)
{
    std::string error;
    auto controller = eng::AnimatorController::Load(eng::Resources(EmbeddedResources(), context.options.resourceDir),
                                                    "Target", error);
    if (controller == nullptr)
    {
        game::LogError("Range targets without animations: " + error);
    }
    return controller;
}

} // namespace

void BuildTargetsScene(eng::Node& root, const game::GameContext& context)
{
    eng::Node& managerNode = root.CreateChild("TargetManager");
    auto& manager = managerNode.AddComponent<game::TargetManager>();
    managerNode.AddComponent<game::TankManager>();
    const game::GameManager& gm = game::GameManager::Get();
    eng::Node* one = gm.enviromentOne;
    eng::Node* two = gm.enviromentTwo;
    manager.enviromentOneParent = &TargetArea(one != nullptr ? *one : managerNode, "EnviromentOneTargets");
    manager.enviromentTwoParent = &TargetArea(two != nullptr ? *two : managerNode, "EnviromentTwoTargets");
    SetTemplates(manager, TargetAnimations(context));
    BuildLevelCans(*manager.enviromentOneParent);
    BuildUnlockerList(root, manager);
}

} // namespace content
