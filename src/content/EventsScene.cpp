/*
 * Builds the special target event: the scheduler, the running figures with their paths and tap
 * layer, and the reward pop-up. BuildEventsScene drives the helpers above it, which return either
 * finished nodes or templates, functions that build a node under the parent they are given each
 * time they are called. The manager receives parallel lists with one entry per environment, the
 * object pools receive the templates, and the notification panel receives the pop-up. Links to the
 * rest of the game are looked up once, during the build, so the pools, environments and panels
 * must already exist; a link whose owner is absent is simply left out.
 */
#include "content/EventsScene.h"

#include "barracks/ObjectPoolManager.h"
#include "content/EmbeddedData.h"
#include "content/SceneKit.h"
#include "core/Const.h"
#include "core/GameContext.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "economy/CoinAnimation.h"
#include "economy/TopPanel.h"
#include "events/SpecialEventManager.h"
#include "panels/NotificationPanelScript.h"
#include "panels/SpecialTargetPanel.h"
#include "platform/Animator.h"
#include "platform/AnimatorController.h"
#include "platform/Camera.h"
#include "platform/ModelRenderer.h"
#include "platform/Node.h"
#include "platform/ParticleSystem.h"
#include "platform/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "targets/SpecialTarget.h"
#include "targets/SpecialTargetAnimation.h"
#include "targets/SpecialTargetManager.h"
#include "targets/SpecialTargetTapVFXPool.h"

#include <memory>
#include <string>

namespace content
{

namespace
{

using kit::Label;
using kit::Picture;
using kit::PushButton;
using kit::Rect;
using kit::Stretch;

// The figure runs across the range between the soldiers and their targets (z about 3.5; the
// soldiers stand near z = -1 and the nearest targets at z = 7.5), in the environment's target space (x 0 is the stand's
// middle). The first range is crossed from left to right, the second from right to left.
const std::vector<eng::Vec3>& PathOne()
{
    // Built once, on the first call, and shared from then on. X grows at every point while z
    // swings between 2.8 and 4.0, so the figure weaves instead of running straight. The order
    // matters: the first point also fixes the spawn position and the template's initial endPos.
    static const std::vector<eng::Vec3> points = {
        {-6.5f, 0.0f, 3.5f}, {-5.0f, 0.0f, 2.8f}, {-3.5f, 0.0f, 4.0f}, {-2.0f, 0.0f, 3.0f}, {-0.5f, 0.0f, 3.8f},
        {1.0f, 0.0f, 2.8f},  {2.5f, 0.0f, 4.0f},  {4.0f, 0.0f, 3.0f},  {5.5f, 0.0f, 3.5f},  {8.0f, 0.0f, 3.5f},
    };
    return points;
}

// Flips x and moves z back by half a unit, keeping the order of the points, which turns a
// left-to-right run into a right-to-left one. For example, the first point (-6.5, 0, 3.5) becomes
// (6.5, 0, 4.0) and the last, (8.0, 0, 3.5), becomes (-8.0, 0, 4.0).
std::vector<eng::Vec3> Mirrored(const std::vector<eng::Vec3>& points)
{
    std::vector<eng::Vec3> out;
    for (const eng::Vec3& p : points)
    {
        out.push_back({-p.x, p.y, p.z + 0.5f});
    }
    return out;
}

constexpr float RUN_SPEED = 1.6f; // world units per second: about nine seconds to cross
const eng::Color GOLD_SPARK{1.0f, 0.85f, 0.3f, 1.0f};

// Adds a gold particle system in one of two styles. With loop set it is a steady glow that starts
// by itself; without it, a short burst that stays silent until something plays it or the caller
// turns playOnAwake on. The reference returned lets callers adjust it further.
eng::ParticleSystem& Sparks(eng::Node& node, bool loop, int burst, float speed, float size)
{
    auto& system = node.AddComponent<eng::ParticleSystem>();
    system.main.loop = loop;
    system.main.playOnAwake = loop;
    system.main.duration = loop ? 1.0f : 0.3f;
    system.main.startLifetime = loop ? 0.8f : 0.6f;
    system.main.startSpeed = speed;
    system.main.startSpeedSpread = 0.4f;
    system.main.startSize = size;
    system.main.startSizeSpread = 0.3f;
    system.main.startColor = GOLD_SPARK;
    system.shapeAngle = 180.0f;
    system.shapeRadius = 0.3f;
    system.sizeOverLifetime = {true, 1.0f, 0.3f};
    // A looping system emits 12 particles a second that live about 0.8 seconds, so roughly ten are
    // alive at a time. A one-shot has no steady rate and shows only its burst.
    system.emission.rateOverTime = loop ? 12.0f : 0.0f;
    // A burst of 0, as the idle glow passes, leaves the burst list as it was.
    if (burst > 0)
    {
        system.emission.bursts = {{0.0f, burst}};
    }
    return system;
}

game::Prefab Burst(std::string name, int count)
{
    // The name and count are captured by value, because the template is called long after Burst
    // has returned.
    return [name = std::move(name), count](eng::Node& parent) -> eng::Node&
    {
        eng::Node& node = parent.CreateChild(name);
        // Sparks leaves a one-shot silent, so the flag is turned on here to make each spawned copy
        // play without further help.
        Sparks(node, false, count, 3.0f, 0.12f).main.playOnAwake = true;
        return node;
    };
}

// Returns the recipe for one running figure. The captured shared pointer keeps the animation
// controller alive as long as the template exists, and all figures built from it share that one
// controller.
game::Prefab SpecialTargetTemplate(std::shared_ptr<const eng::AnimatorController> animations)
{
    return [animations](eng::Node& parent) -> eng::Node&
    {
        eng::Node& node = parent.CreateChild("SpecialTarget");
        // The centre height 0.95 is half of the box's 1.9, so the collider stands on the node's
        // origin and reaches from y 0 to 1.9.
        node.AddComponent<eng::BoxCollider>(eng::Vec3{0.8f, 1.9f, 0.4f}, eng::Vec3{0.0f, 0.95f, 0.0f});
        eng::Node& visuals = node.CreateChild("Visuals");
        visuals.AddComponent<eng::ModelRenderer>("target/special");
        // Without a controller the figure is still built, just without an Animator; the animation
        // bridge is added either way because the target is wired to it below.
        if (animations != nullptr)
        {
            visuals.AddComponent<eng::Animator>(animations);
        }
        auto& bridge = visuals.AddComponent<game::SpecialTargetAnimation>();
        eng::Node& hitPoint = node.CreateChild("HitParticleSpawnPoint");
        hitPoint.localPosition = {0.0f, 1.2f, 0.0f};
        eng::Node& idle = node.CreateChild("IdleParticle");
        idle.localPosition = {0.0f, 1.0f, 0.0f};
        Sparks(idle, true, 0, 0.6f, 0.06f);
        // A child of the hit point, so it sits 1.2 units above the figure's feet without an offset
        // of its own.
        eng::Node& tap = hitPoint.CreateChild("TapParticle");
        Sparks(tap, false, 14, 2.5f, 0.1f);
        tap.SetActive(false);

        // Wired before it wakes: its creation step finds these.
        auto& target = node.AddComponent<game::SpecialTarget>();
        target.visuals = &visuals;
        target.idleParticle = &idle;
        target.tapParticle = &tap;
        target.hitParticleSpawnPoint = &hitPoint;
        target.specialTargetAnimation = &bridge;
        target.destroyParticle = Burst("DestroyParticle", 40);
        target.popUpParticle = Burst("PopUpParticle", 24);
        target.speed = RUN_SPEED;
        target.endPos = PathOne().front();
        target.incomeFloatTextScale = 1.4f;
        return node;
    };
}

// The coin burst of a tap; it goes back to its pool when its particles stop.
eng::Node& TapCoinBurst(eng::Node& parent)
{
    eng::Node& node = parent.CreateChild("SpecialCoinTapVFX");
    auto& system = Sparks(node, false, 10, 3.5f, 0.14f);
    system.main.playOnAwake = true;
    system.main.gravityModifier = 1.0f;
    node.AddComponent<game::SpecialTargetTapVFXPool>();
    return node;
}

// Loads the figure's controller from the embedded data and the resource directory of the options.
// A failed load is logged and returns null, which SpecialTargetTemplate accepts, so the event
// still runs with unanimated figures.
std::shared_ptr<const eng::AnimatorController> RunnerAnimations(const game::GameContext& context)
{
    std::string error;
    auto controller = eng::AnimatorController::Load(eng::Resources(EmbeddedResources(), context.options.resourceDir),
                                                    "SpecialTarget", error);
    if (controller == nullptr)
    {
        game::LogError("Special targets without animations: " + error);
    }
    return controller;
}

// The pop-up's camera looks at the display copy, which stands alone far under the range.
constexpr const char* DISPLAY_TEXTURE = "SpecialTargetView";
const kit::PopUpView DISPLAY_VIEW{
    "SpecialTargetViewCamera", DISPLAY_TEXTURE, {0.0f, -50.0f, 0.0f}, {0.0f, 1.1f, -3.2f},
    {0.0f, 0.95f, 0.0f},       40.0f,           {384.0f, 384.0f},     {0.24f, 0.30f, 0.42f, 1.0f}};
// Must stay below DISPLAY_VIEW: namespace-scope objects in one source file are initialised in the
// order they are defined, and this copies from it. Sharing the value keeps the display copy where
// the pop-up's camera looks.
const eng::Vec3 DISPLAY_POSITION = DISPLAY_VIEW.modelPosition;

// The reward pop-up: over everything but the advertisements, with its own coins that fly to the
// top panel's gold counter.
game::SpecialTargetPanel& BuildRewardPopUp(eng::Node& root)
{
    eng::Node& canvas = root.CreateChild("SpecialTargetPopUpCanvas");
    canvas.AddComponent<eng::CanvasScaler>().matchWidthOrHeight = 0.5f; // as the top panel's
    canvas.AddComponent<eng::Canvas>().sortingOrder = 600;
    eng::Node& holder = canvas.CreateChild("SpecialTargetPopUp");
    Stretch(holder);
    // Kept inactive while it is assembled, so the panel and the coin flight have their fields set
    // before the holder is switched on at the end.
    holder.SetActive(false);

    eng::Node& overlay = holder.CreateChild("SpecialTargetPanel");
    Stretch(overlay);
    overlay.AddComponent<eng::Image>().color = eng::Color{0.0f, 0.0f, 0.0f, 0.6f}; // dims and catches taps
    // Stays off when the holder is switched on, so the pop-up is not visible until its panel shows
    // it.
    overlay.SetActive(false);
    eng::Node& box = overlay.CreateChild("Box");
    Rect(box, {900.0f, 900.0f}, {0.0f, 60.0f});
    Picture(box, "panel", false);
    Label(box, "Title", "TARGET DOWN!", {800.0f, 120.0f}, {0.0f, 340.0f}, 68.0f);
    Label(box, "Subtitle", "Your taps earned", {800.0f, 70.0f}, {0.0f, 230.0f}, 40.0f);
    // The figure's display copy, as the pop-up's own camera sees it.
    eng::Node& view = box.CreateChild("SpecialTarget3DView");
    Rect(view, {280.0f, 280.0f}, {0.0f, 40.0f});
    auto& picture = view.AddComponent<eng::RawImage>();
    // The same texture name goes to the camera's view and to the panel; all three must match for
    // the figure to appear in this picture.
    picture.texture = DISPLAY_TEXTURE;
    picture.raycastTarget = false;
    auto& panel = holder.AddComponent<game::SpecialTargetPanel>();
    panel.specialTargetRenderTexture = DISPLAY_TEXTURE;
    panel.specialTarget3DView = &kit::PopUpCamera(root, DISPLAY_VIEW);
    panel.mainPanel = &overlay;
    panel.rewardText = &Label(box, "RewardText", "", {800.0f, 110.0f}, {0.0f, -130.0f}, 72.0f);
    panel.adsButton =
        &PushButton(box, "SpecialTargetAdButton", "button/ad_double", "x2", {420.0f, 140.0f}, {0.0f, -250.0f});
    panel.closeButton =
        &PushButton(box, "SpecialTargetCloseButton", "button/close", "", {110.0f, 110.0f}, {400.0f, 400.0f});

    // The coins keep flying once the panel has closed: they live beside it.
    eng::Node& coins = holder.CreateChild("SpecialTargetCoins");
    Rect(coins, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto& flight = coins.AddComponent<game::CoinAnimation>();
    // Eight coins, one for each of the eight positions in transformList; change both together.
    for (int i = 0; i < 8; ++i)
    {
        eng::Node& c = coins.CreateChild("SpecialTargetCoin");
        flight.coinRectList.push_back(&Rect(c, {90.0f, 90.0f}, {0.0f, 0.0f}));
        Picture(c, "coin", false);
        c.SetActive(false);
    }
    // The last four positions mirror the first four across x 0: (-260, 120) pairs with (260, 120),
    // and so on.
    flight.transformList = {{-260.0f, 120.0f}, {-160.0f, -60.0f}, {-60.0f, 160.0f}, {-220.0f, -180.0f},
                            {260.0f, 120.0f},  {160.0f, -60.0f},  {60.0f, 160.0f},  {220.0f, -180.0f}};
    // Reads the top panel as it is now. If it were built later, the coins would have no
    // destination and the gold counter no callback.
    if (game::GameManager* gm = game::GameManager::TryGet(); gm != nullptr && gm->topPanel != nullptr)
    {
        game::TopPanel* top = gm->topPanel;
        flight.destination = top->coinText != nullptr ? &top->coinText->GetNode() : nullptr;
        // Captures the panel as a plain pointer, so the top panel has to outlive any coin flight
        // that calls this.
        flight.popGoldCounter = [top](float duration) { top->CoinTextAnim(duration); };
    }
    panel.coinAnim = &flight;
    panel.coinVFXPrefab = Burst("SpecialTargetCoinVFX", 30);
    holder.SetActive(true);
    return panel;
}

// The layer over the range that holds the figures' tap areas: over the range, under the top panel.
eng::Canvas& BuildTapLayer(eng::Node& root)
{
    eng::Node& node = root.CreateChild("SpecialTargetTapCanvas");
    node.AddComponent<eng::CanvasScaler>();
    auto& canvas = node.AddComponent<eng::Canvas>();
    canvas.sortingOrder = 50;
    if (game::GameManager* gm = game::GameManager::TryGet())
    {
        gm->canvasScalers.push_back(&node);
    }
    return canvas;
}

// Where the figures run: the environments' own space, x 0 at the stand's middle.
eng::Node* RunArea(eng::Node* enviroment, eng::Node& fallback)
{
    eng::Node& parent = enviroment != nullptr ? *enviroment : fallback;
    eng::Node& area = parent.CreateChild("SpecialTargetArea");
    // Only a real environment needs the shift that puts x 0 at the stand's middle. The fallback
    // area stays at its parent's origin.
    if (enviroment != nullptr)
    {
        area.localPosition = {-game::Const::SHOOTING_RANGE_MIN_SCROLL, 0.0f, 0.0f};
    }
    return &area;
}

} // namespace

void BuildEventsScene(eng::Node& root, const game::GameContext& context)
{
    root.CreateChild("SpecialEventManager").AddComponent<game::SpecialEventManager>();

    eng::Node& managerNode = root.CreateChild("SpecialTargetManager");
    auto& manager = managerNode.AddComponent<game::SpecialTargetManager>();
    manager.tapCanvas = &BuildTapLayer(root);
    game::GameManager* gm = game::GameManager::TryGet();
    // Entry 0 belongs to the first environment and entry 1 to the second, here and in the path and
    // spawn lists below; the three must keep the same order.
    manager.rangeParents = {RunArea(gm != nullptr ? gm->enviromentOne : nullptr, managerNode),
                            RunArea(gm != nullptr ? gm->enviromentTwo : nullptr, managerNode)};
    game::SpecialTargetPath one;
    one.path = PathOne();
    game::SpecialTargetPath two;
    two.path = Mirrored(PathOne());
    manager.specialTargetEndPosList = {one, two};
    // Each figure starts 1.5 units outside its path's first point, on the side it comes from:
    // (-8.0, 0, 3.5) for the first range and (8.0, 0, 4.0) for the second.
    manager.spawnPos = {one.path.front() + eng::Vec3{-1.5f, 0.0f, 0.0f},
                        two.path.front() + eng::Vec3{1.5f, 0.0f, 0.0f}};

    // Replaces the plain placeholder templates that BuildObjectPoolManager sets, so it has to run
    // after that. The controller is loaded once here, not once per figure.
    if (game::ObjectPoolManager* pools = game::ObjectPoolManager::TryGet())
    {
        pools->specialTargetPrefab = SpecialTargetTemplate(RunnerAnimations(context));
        pools->tapSpecialCoinVFXPrefab = TapCoinBurst;
    }
    game::SpecialTargetPanel& popUp = BuildRewardPopUp(root);
    // The panel gets both the pop-up and the spot for the display copy, the same spot the pop-up's
    // camera is aimed at.
    if (gm != nullptr && gm->notification != nullptr)
    {
        gm->notification->specialTargetPanel = &popUp;
        gm->notification->specialTargetDisplayPosition = DISPLAY_POSITION;
    }
}

} // namespace content
