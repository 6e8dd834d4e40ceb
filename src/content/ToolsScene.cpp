/*
 * Builds two tool set-ups from code: a debug panel over the running game and a staging scene for
 * three marketing shots. BuildTestControls makes a canvas, a panel parked beyond the right screen
 * edge and its buttons, then hands them by pointer to the controls component; no click handlers
 * are attached here. BuildMarketingScene creates the manager first, then pools, sound and stage,
 * and lets the helpers build targets, props and soldier spots whose addresses it stores in the
 * manager. What belongs to a single shot is left inactive. Soldier data sits in parallel lists, so
 * the order of insertion matters.
 */
#include "content/ToolsScene.h"

#include "barracks/AutoBulletPooler.h"
#include "barracks/Soldier.h"
#include "content/AudioScene.h"
#include "content/EmbeddedData.h"
#include "content/ObjectPoolContent.h"
#include "content/SceneKit.h"
#include "content/SoldierModels.h"
#include "content/SoundBank.h"
#include "core/GameContext.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "platform/Animator.h"
#include "platform/AnimatorController.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/ModelRenderer.h"
#include "platform/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "tools/MarketingManager.h"
#include "tools/MarketingMarkers.h"
#include "tools/MarketingRoundTarget.h"
#include "tools/TargetCheck.h"
#include "tools/TestEnviromentControls.h"

#include <string>
#include <vector>

namespace content
{

using namespace kit;

namespace
{
// ---- test controls (canvas units of 1080 x 1920) ----

constexpr int TEST_CONTROLS_SORTING_ORDER = 800; // over the panels, under the advertisement screens
// The height has to hold eleven rows: 25 above the first, ten pitches of 88 and one button of 78
// make 983, which leaves 27 at the bottom. A twelfth row would stick out, so raise the height with
// it.
constexpr eng::Vec2 TEST_PANEL_SIZE = {440.0f, 1010.0f};
constexpr eng::Vec2 TEST_BUTTON_SIZE = {400.0f, 78.0f};
// Distance from one button's centre to the next; less the button height of 78 it leaves a gap of
// 10.
constexpr float TEST_BUTTON_PITCH = 88.0f;
constexpr eng::Vec2 TEST_TAB_SIZE = {90.0f, 130.0f};

// Makes one captioned button for the given row, counted from 0 at the top, and returns its button
// component so that the caller can store the address.
eng::Button& TestButton(eng::Node& panel, const std::string& name, const std::string& caption, const char* sprite,
                        int row)
{
    // Centre of row 0, measured from the panel's centre: 505 - 25 - 39 = 441. Row 1 then lies at
    // 353 and row 10 at -439.
    const float top = TEST_PANEL_SIZE.y * 0.5f - 25.0f - TEST_BUTTON_SIZE.y * 0.5f;
    eng::Node& node = panel.CreateChild(name);
    Rect(node, TEST_BUTTON_SIZE, {0.0f, top - TEST_BUTTON_PITCH * static_cast<float>(row)});
    Picture(node, sprite, true);
    Label(node, "Label", caption, TEST_BUTTON_SIZE, {0.0f, 0.0f}, 34.0f);
    auto& button = node.AddComponent<eng::Button>();
    node.AddComponent<game::ButtonAnimation>();
    return button;
}

// ---- marketing staging scene (world units; the camera looks down +z) ----

constexpr int FLOOR_LAYER = 8;
// Position, aim and field of view work together with the spots and PROP_START below; moving one of
// them can push a soldier or a prop out of the picture.
constexpr eng::Vec3 MARKETING_CAMERA_POSITION = {0.0f, 3.8f, -10.5f};
constexpr eng::Vec3 MARKETING_CAMERA_LOOK_AT = {0.0f, 0.2f, 3.5f};
constexpr float MARKETING_CAMERA_FIELD_OF_VIEW = 52.0f;
constexpr float NEAR_FLOOR_Z = -10.0f;
// Its z is reused for the round targets, so moving the test target moves their row as well.
constexpr eng::Vec3 TEST_TARGET_POSITION = {0.0f, 0.0f, 5.5f};
constexpr eng::Vec3 TEST_TARGET_SIZE = {1.3f, 1.6f, 0.5f};
// Seen from the camera it lies about 8 degrees up, while the view axis points about 14 degrees
// down. That makes 22 degrees off the axis, against 26 for half the field of view, so there is
// little room to raise it.
constexpr eng::Vec3 PROP_START = {0.0f, 6.0f, 5.5f}; // high over the test target, in the picture
// The same place as the middle back spot of the other two shots, which works because each shot has
// a group of its own that starts hidden.
constexpr eng::Vec3 SOLDIER_NINE_SPOT = {0.0f, 0.0f, -1.5f};
constexpr int ROUND_TARGET_HP = 3;
constexpr eng::Vec3 ROUND_TARGET_SIZE = {0.7f, 0.7f, 0.15f};

// Shot one: three standing in the back row, two crawling in front. Shot two: five standing, two
// crawling. Soldier levels (indices) per staged soldier, the strongest guns for the camera.
struct StagedSoldier
{
    // Local position under the group of the soldier's shot.
    eng::Vec3 spot;
    // Picks both the record's level and the model, so the two agree.
    int level;
};
const std::vector<StagedSoldier>& StagedSoldiers()
{
    // The order is the assignment to shots: BuildMarketingScene gives the entries before
    // MarketingManager::VIDEO_TWO_FIRST to shot one and the rest to shot two. As listed, entries 0
    // to 4 are shot one and 5 to 11 shot two, so adding a soldier to shot one shifts that
    // boundary.
    static const std::vector<StagedSoldier> staged = {
        {{-1.4f, 0.0f, -1.5f}, 9}, {{0.0f, 0.0f, -1.5f}, 13},  {{1.4f, 0.0f, -1.5f}, 11},  {{-0.7f, 0.0f, -0.5f}, 7},
        {{0.7f, 0.0f, -0.5f}, 5},  {{-2.0f, 0.0f, -1.5f}, 14}, {{-1.0f, 0.0f, -1.5f}, 16}, {{0.0f, 0.0f, -1.5f}, 19},
        {{1.0f, 0.0f, -1.5f}, 17}, {{2.0f, 0.0f, -1.5f}, 15},  {{-0.5f, 0.0f, -0.5f}, 12}, {{0.5f, 0.0f, -0.5f}, 10},
    };
    return staged;
}
constexpr int SOLDIER_NINE_LEVEL = 8;
const std::vector<float>& RoundTargetLanes()
{
    // Sideways x positions, one round target for each entry; the list's length sets how many are
    // built.
    static const std::vector<float> lanes = {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f};
    return lanes;
}

// Makes a standing place with its marker and platform. The soldier's record and model are not
// attached here; the manager receives them separately.
eng::Node& Spot(eng::Node& group, const std::string& name, eng::Vec3 position)
{
    eng::Node& node = group.CreateChild(name);
    node.localPosition = position;
    node.AddComponent<eng::ModelRenderer>("spot");
    node.CreateChild("Platform").AddComponent<eng::ModelRenderer>("platform/env1");
    node.AddComponent<game::MarketingSoldierSpot>();
    return node;
}

// A soldier record of the staging: no grid cell, only its level and its model's firing.
game::Soldier& SoldierRecord(eng::Node& parent, const std::string& name, int level)
{
    eng::Node& node = parent.CreateChild(name);
    auto& soldier = node.AddComponent<game::Soldier>();
    soldier.soldierLevel = level;
    node.AddComponent<game::MarketingSoldier>();
    return soldier;
}

// Sets up the camera, the visible floor and two large colliders, one under the range and one far
// behind it, that both carry a bullet pooler.
void BuildStage(eng::Node& root)
{
    eng::Node& camera = root.CreateChild("MarketingCamera");
    camera.localPosition = MARKETING_CAMERA_POSITION;
    camera.LookAt(MARKETING_CAMERA_LOOK_AT);
    camera.AddComponent<eng::Camera>().fieldOfView = MARKETING_CAMERA_FIELD_OF_VIEW;

    eng::Node& floor = root.CreateChild("MarketingFloor");
    floor.layer = FLOOR_LAYER;
    floor.AddComponent<eng::ModelRenderer>("floor/env1");
    // The centre is lowered by half the thickness, so the top face lies at y = 0, where the
    // targets and spots stand. In z the box reaches from -6 to 18.
    floor.AddComponent<eng::BoxCollider>(eng::Vec3{30.0f, 0.1f, 24.0f}, eng::Vec3{0.0f, -0.05f, 6.0f});
    floor.AddComponent<game::AutoBulletPooler>();
    // The camera stands back far enough for the widest shot; a second floor, turned round, runs
    // under it so the picture shows no edge.
    eng::Node& near = root.CreateChild("MarketingFloorNear");
    // Sunk by 0.002 so that the two floors do not flicker where they overlap. It has no collider
    // and is there for the picture alone.
    near.localPosition = {0.0f, -0.002f, NEAR_FLOOR_Z};
    near.localRotation = eng::Quat::AngleAxis(180.0f, eng::Vec3::Up());
    near.AddComponent<eng::ModelRenderer>("floor/env1");
    eng::Node& backstop = root.CreateChild("MarketingBackstop");
    backstop.layer = FLOOR_LAYER;
    // A wall at z = 40, well past the floor's end at 18, reaching from y = -40 to 80, so shots
    // that miss the targets and the floor still meet a collider.
    backstop.AddComponent<eng::BoxCollider>(eng::Vec3{400.0f, 120.0f, 1.0f}, eng::Vec3{0.0f, 20.0f, 40.0f});
    backstop.AddComponent<game::AutoBulletPooler>();
}

// Targets are built hidden: they wake (and take their spawn clip) when their shot shows them.
game::Target& BuildTestTarget(eng::Node& root, const std::shared_ptr<const eng::AnimatorController>& animations)
{
    eng::Node& node = root.CreateChild("TestCube");
    node.SetActive(false);
    node.localPosition = TEST_TARGET_POSITION;
    node.AddComponent<eng::ModelRenderer>("target/tournament");
    // The node's origin is at the target's foot, so the box is raised by half its height: centre
    // 0.8, from 0 to 1.6.
    node.AddComponent<eng::BoxCollider>(TEST_TARGET_SIZE, eng::Vec3{0.0f, TEST_TARGET_SIZE.y * 0.5f, 0.0f});
    node.AddComponent<game::TargetCheck>();
    // Stays null when the animations failed to load; the target is then built without an animator
    // and gets the null pointer.
    eng::Animator* animator = nullptr;
    if (animations != nullptr)
    {
        animator = &node.AddComponent<eng::Animator>();
        animator->SetController(animations);
    }
    auto& target = node.AddComponent<game::Target>();
    target.targetAnimator = animator;
    return target;
}

// Builds a hidden prop at PROP_START. Both props share that place, so they would overlap if shown
// together.
eng::Node& BuildProp(eng::Node& root, const std::string& name, const std::string& model, float scale)
{
    eng::Node& node = root.CreateChild(name);
    node.localPosition = PROP_START;
    node.localScale = {scale, scale, scale};
    node.AddComponent<eng::ModelRenderer>(model);
    node.SetActive(false);
    return node;
}

// Builds one round target with its stand for each lane, and enters both in the manager's lists in
// the same step, so equal indices belong to the same target.
void BuildRoundTargets(eng::Node& root, game::MarketingManager& manager,
                       const std::shared_ptr<const eng::AnimatorController>& animations)
{
    eng::Node& group = root.CreateChild("VideoThreeTarget");
    // Hidden before the children are made, so the targets are put together and wired under an
    // inactive parent.
    group.SetActive(false);
    int index = 0;
    for (float lane : RoundTargetLanes())
    {
        eng::Node& node = group.CreateChild("MarketingRoundTarget" + std::to_string(index++));
        node.localPosition = {lane, 0.0f, TEST_TARGET_POSITION.z};
        node.AddComponent<eng::ModelRenderer>("target/round");
        node.AddComponent<eng::BoxCollider>(ROUND_TARGET_SIZE, eng::Vec3{0.0f, ROUND_TARGET_SIZE.y * 0.5f, 0.0f});
        eng::Animator* animator = nullptr;
        if (animations != nullptr)
        {
            animator = &node.AddComponent<eng::Animator>();
            animator->SetController(animations);
        }
        // The stand under the plate hides a while after the plate falls; shot three shows it again.
        eng::Node& stand = node.CreateChild("RoundTargetStand");
        // Slightly behind the plate as the camera sees it, and a little below the floor line.
        stand.localPosition = {0.0f, -0.02f, 0.1f};
        stand.localScale = {0.25f, 0.4f, 0.25f};
        stand.AddComponent<eng::ModelRenderer>("stand");
        auto& prop = stand.AddComponent<game::TurnOffMarketingAnimator>();
        auto& target = node.AddComponent<game::MarketingRoundTarget>();
        target.hp = ROUND_TARGET_HP;
        // Both animator fields get the same component, or null when no animations were loaded.
        target.targetAnimator = animator;
        target.animator = animator;
        target.prop = &prop;
        manager.marketingRoundTargetList.push_back(&target);
        manager.turnOffAnimatorList.push_back(&prop);
    }
    manager.videoThreeTarget = &group;
}
} // namespace

void BuildTestControls(eng::Node& root, game::GameManager& gm)
{
    eng::Node& canvasNode = root.CreateChild("TestControlsCanvas");
    canvasNode.AddComponent<eng::CanvasScaler>().matchWidthOrHeight = 0.5f;
    canvasNode.AddComponent<eng::Canvas>().sortingOrder = TEST_CONTROLS_SORTING_ORDER;
    gm.canvasScalers.push_back(&canvasNode);

    eng::Node& panel = canvasNode.CreateChild("TestEnviromentControls");
    // Anchor and pivot are the top right corner, so an x equal to the panel's width puts its left
    // edge exactly on the screen's right edge: fully out, with just the tab showing.
    auto& rect = Rect(panel, TEST_PANEL_SIZE, {TEST_PANEL_SIZE.x, game::TestEnviromentControls::HIDDEN_Y}, {1.0f, 1.0f},
                      {1.0f, 1.0f});
    panel.AddComponent<eng::Image>().color = eng::Color{0.08f, 0.1f, 0.14f, 0.88f};
    auto& controls = panel.AddComponent<game::TestEnviromentControls>();
    controls.myRectTransform = &rect;

    // The tab hangs on the panel's left edge, so it stays on the screen while the panel is out.
    eng::Node& tab = panel.CreateChild("TestControlsButton");
    // Anchored to the panel's top left corner with its own top right corner as pivot, so it lies
    // wholly outside the panel, 20 below its top.
    Rect(tab, TEST_TAB_SIZE, {0.0f, -20.0f}, {0.0f, 1.0f}, {1.0f, 1.0f});
    Picture(tab, "button/plain", true);
    controls.buttonText = &Label(tab, "TestControlsArrow", "<", TEST_TAB_SIZE, {0.0f, 0.0f}, 60.0f);
    controls.button = &tab.AddComponent<eng::Button>();
    gm.testControl = &tab;

    // Each button takes the next row in a statement of its own, so the order of these statements
    // is the order on the screen. Inserting one moves those after it down.
    int row = 0;
    controls.upTimeButton = &TestButton(panel, "TestUpTimeButton", "Time x +1", "button/plain", row++);
    controls.downTimeButton = &TestButton(panel, "TestDownTimeButton", "Time x -1", "button/plain", row++);
    controls.upIncomeButton = &TestButton(panel, "TestUpIncomeButton", "Income x +1", "button/plain", row++);
    controls.downIncomeButton = &TestButton(panel, "TestDownIncomeButton", "Income x -1", "button/plain", row++);
    controls.upGoldButton = &TestButton(panel, "TestUpGoldButton", "Gold +100M", "button/plain", row++);
    controls.downGoldButton = &TestButton(panel, "TestDownGoldButton", "Gold -10K", "button/plain", row++);
    controls.levelUpButton = &TestButton(panel, "TestLevelUpButton", "Level up", "button/plain", row++);
    controls.shootingEventButton =
        &TestButton(panel, "TestShootingEventButton", "Shooting event", "button/plain", row++);
    controls.giftEventButton = &TestButton(panel, "TestGiftEventButton", "Gift event", "button/plain", row++);
    controls.adsBoostTimeScaleButton =
        &TestButton(panel, "TestAdsBoostTimeScaleButton", "Fire-rate boost", "button/ad", row++);
    controls.restartGameButton = &TestButton(panel, "TestRestartGameButton", "Clear save", "button/plain", row++);
}

// The manager is added before its parts exist and filled step by step, so its pointers and lists
// are complete only when this function returns.
void BuildMarketingScene(eng::Engine& engine, const game::GameContext& context)
{
    eng::Node& root = engine.Root();
    eng::Node& managerNode = root.CreateChild("MarketingManager");
    auto& manager = managerNode.AddComponent<game::MarketingManager>();
    manager.modelParent = &root.CreateChild("MarketingModels");
    BuildObjectPoolManager(root);
    BuildAudioManager(root, SoundBank::Shared(), context.audio);
    BuildStage(root);

    const eng::Resources resources(EmbeddedResources(), context.options.resourceDir);
    const SoldierControllers controllers = LoadSoldierControllers(resources);
    std::string error;
    auto targetAnimations = eng::AnimatorController::Load(resources, "Target", error);
    // A failed load is not fatal: the message is logged and the null controller is passed on,
    // which the target builders check for.
    if (targetAnimations == nullptr)
    {
        game::LogError("Marketing round targets without animations: " + error);
    }

    manager.testCube = &BuildTestTarget(root, targetAnimations);
    manager.videoOneTarget = &BuildProp(root, "VideoOneTarget", "box/gift", 1.6f);
    manager.videoTwoTarget = &BuildProp(root, "VideoTwoTarget", "box/free", 1.6f);

    eng::Node& records = root.CreateChild("MarketingSoldiers");
    eng::Node& videoOneSpots = root.CreateChild("VideoOneSpots");
    eng::Node& videoTwoSpots = root.CreateChild("VideoTwoSpots");
    const std::vector<StagedSoldier>& staged = StagedSoldiers();
    for (std::size_t i = 0; i < staged.size(); ++i)
    {
        // Entries below the limit go to shot one. The cast keeps the comparison between signed
        // numbers.
        const bool shotOne = static_cast<int>(i) < game::MarketingManager::VIDEO_TWO_FIRST;
        const std::string shown = std::to_string(i);
        eng::Node& spot = Spot(shotOne ? videoOneSpots : videoTwoSpots, "MarketingSoldierSpot" + shown, staged[i].spot);
        // The three lists grow together, one entry each per soldier, so index i names the same
        // soldier's spot, record and model in all of them.
        manager.soldierSpotTransform.push_back(&spot);
        manager.soldierList.push_back(&SoldierRecord(records, "MarketingSoldier" + shown, staged[i].level));
        manager.soldierAnimationList.push_back(SoldierModelPrefab(staged[i].level, controllers));
    }
    // Hiding the group is enough to hide its spots, so they need no switching one by one.
    videoOneSpots.SetActive(false);
    videoTwoSpots.SetActive(false);
    manager.videoOneSpots = &videoOneSpots;
    manager.videoTwoSpots = &videoTwoSpots;

    eng::Node& videoThreeSpot = root.CreateChild("VideoThreeSpot");
    manager.soldier9Spot = &Spot(videoThreeSpot, "MarketingSoldierSpot9", SOLDIER_NINE_SPOT);
    // Shares the parent node of the other records but stays out of the three lists; the manager
    // holds this soldier in fields of its own.
    manager.soldier_9 = &SoldierRecord(records, "MarketingSoldierNine", SOLDIER_NINE_LEVEL);
    manager.soldier9Animation = SoldierModelPrefab(SOLDIER_NINE_LEVEL, controllers);
    videoThreeSpot.SetActive(false);
    manager.videoThreeSpot = &videoThreeSpot;
    BuildRoundTargets(root, manager, targetAnimations);
}

} // namespace content
