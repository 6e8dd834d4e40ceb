#include "content/RangeScene.h"

#include "barracks/AutoBulletPooler.h"
#include "barracks/ShootingRangeController.h"
#include "barracks/SoldierSpot.h"
#include "barracks/SoldierStand.h"
#include "barracks/SoldierTimer.h"
#include "core/Const.h"
#include "core/GameManager.h"
#include "platform/Camera.h"
#include "platform/ModelRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <vector>

namespace content
{

namespace
{
constexpr int INITIAL_SPOTS = 3;
// The range view covers the screen above the bar over the grid (canvas units of 1080 × 1920).
constexpr float RANGE_BOTTOM = 1160.0f;
constexpr float TIMER_ROW_Y = RANGE_BOTTOM + 70.0f;
// Shooting layer of the floor: the drop ray cast looks for it.
constexpr int FLOOR_LAYER = 8;
// The range root starts at the right end of its scroll; the stand sits so that the first spots are
// in the middle of the view.
constexpr float RANGE_START_X = game::Const::SHOOTING_RANGE_MIN_SCROLL;

// Spots by index: the first three stand in the back row, the six of later levels crawl in front
// (a spot in front of z −1 gets the crawling poses).
const std::vector<eng::Vec3>& SpotPositions()
{
    static const std::vector<eng::Vec3> positions = {
        {-1.4f, 0.0f, -1.5f}, {0.0f, 0.0f, -1.5f}, {1.4f, 0.0f, -1.5f},  {-0.7f, 0.0f, -0.5f}, {0.7f, 0.0f, -0.5f},
        {-2.1f, 0.0f, -0.5f}, {2.1f, 0.0f, -0.5f}, {-2.8f, 0.0f, -1.5f}, {2.8f, 0.0f, -1.5f},
    };
    return positions;
}

// The range camera, behind and above the stand and looking down the lanes, in range units with the
// stand's middle at x 0 while the range has not been scrolled. It shows the nine spots across the
// view, the lanes in front of them up to the back wall, and a strip of sky.
constexpr eng::Vec3 CAMERA_POSITION = {0.0f, 3.8f, -8.4f};
constexpr eng::Vec3 CAMERA_LOOK_AT = {0.0f, -0.6f, 6.0f};
constexpr float CAMERA_FIELD_OF_VIEW = 38.0f;
// Canvas units the range view is high (of the design's 1920).
constexpr float RANGE_VIEW_HEIGHT = 1920.0f - RANGE_BOTTOM;
// Where a drag holds the range under the finger: between the two rows of spots.
constexpr eng::Vec3 SCROLL_DEPTH_POINT = {0.0f, 0.0f, -1.0f};

// A point of the range as the camera shows it: canvas units from the middle of the range view,
// and its distance in front of the eye.
eng::Vec3 RangeViewPoint(const eng::Node& cameraNode, eng::Vec3 world)
{
    const eng::Vec3 local = cameraNode.Rotation().Inverse() * (world - cameraNode.Position());
    const float halfHeight = std::tan(CAMERA_FIELD_OF_VIEW * eng::DEG2RAD * 0.5f) * local.z;
    const float scale = RANGE_VIEW_HEIGHT * 0.5f / halfHeight;
    return {local.x * scale, local.y * scale, local.z};
}

// Timers in two rows under the range, each under its spot's column (canvas units from the panel's
// centre): the spots of the row in front sit between those behind, closer than a timer is wide.
std::vector<eng::Vec2> TimerPositions(const eng::Node& cameraNode)
{
    std::vector<eng::Vec2> positions;
    for (const eng::Vec3& spot : SpotPositions())
    {
        const bool inFront = spot.z > -1.0f;
        positions.push_back({RangeViewPoint(cameraNode, spot).x, inFront ? -40.0f : 0.0f});
    }
    return positions;
}

// Range units per canvas unit of drag that keep the range under the finger at the stand.
float ScrollSpeed(const eng::Node& cameraNode)
{
    const eng::Vec3 at = RangeViewPoint(cameraNode, SCROLL_DEPTH_POINT);
    const eng::Vec3 aside = RangeViewPoint(cameraNode, SCROLL_DEPTH_POINT + eng::Vec3{1.0f, 0.0f, 0.0f});
    return 1.0f / (aside.x - at.x);
}

// A label is wider than the spots are apart: at one height the labels of spots paying at once
// would cover each other. Each spot lifts its label by the tier of its column (columns from the
// left: spots 7, 5, 0, 3, 1, 4, 2, 6, 8, tiers 0 1 2 0 1 2 0 1 2), so that labels of spots up to
// two columns apart stand at different heights; the outermost two lean inward to stay on the
// screen. Range units over the spot.
std::vector<eng::Vec3> IncomeTextOffsets()
{
    constexpr float TIERS[] = {0.0f, 0.75f, 1.4f};
    constexpr int TIER_OF_SPOT[] = {2, 1, 0, 0, 2, 1, 1, 0, 2};
    constexpr float OUTER_LEAN = 0.42f;
    std::vector<eng::Vec3> offsets;
    for (int tier : TIER_OF_SPOT)
    {
        offsets.push_back({0.0f, TIERS[tier], 0.0f});
    }
    offsets[7].x = OUTER_LEAN;
    offsets[8].x = -OUTER_LEAN;
    return offsets;
}

eng::Node& BuildSpot(eng::Node& stand)
{
    eng::Node& node = stand.CreateChild("SoldierSpot");
    node.tag = game::Const::SOLDIER_SPOT;
    // A release over the spot finds it through the drop ray cast.
    node.layer = FLOOR_LAYER;
    node.AddComponent<eng::BoxCollider>(eng::Vec3{1.0f, 2.0f, 0.9f}, eng::Vec3{0.0f, 1.0f, 0.0f});
    node.AddComponent<eng::ModelRenderer>("spot");
    auto& spot = node.AddComponent<game::SoldierSpot>();
    eng::Node& first = node.CreateChild("Platform1");
    first.AddComponent<eng::ModelRenderer>("platform/env1");
    eng::Node& second = node.CreateChild("Platform2");
    second.AddComponent<eng::ModelRenderer>("platform/env2");
    second.SetActive(false);
    spot.enviroment1Platform = &first;
    spot.enviroment2Platform = &second;
    eng::Node& boost = node.CreateChild("BoostParticle");
    auto& particle = boost.AddComponent<eng::ParticleSystem>();
    particle.main.playOnAwake = false;
    particle.main.loop = false;
    // Embers rising round the soldier from a ring at its feet, shrinking and reddening as they cool.
    particle.main.startColor = eng::Color{1.0f, 0.55f, 0.1f, 1.0f};
    particle.main.startLifetime = 0.6f;
    particle.main.startLifetimeSpread = 0.3f;
    particle.main.startSpeed = 1.5f;
    particle.main.startSpeedSpread = 0.4f;
    particle.main.startSize = 0.15f;
    particle.main.startSizeSpread = 0.3f;
    particle.shapeAngle = 10.0f;
    particle.shapeRadius = 0.45f;
    particle.sizeOverLifetime = {true, 1.0f, 0.4f};
    particle.colorOverLifetime = {true, {1.0f, 0.5f, 0.4f, 1.0f}};
    particle.emission.rateOverTime = 25.0f;
    spot.particleSoldierBoost = &particle;
    return node;
}

eng::Node& BuildTimer(eng::Node& panel)
{
    eng::Node& node = panel.CreateChild("SoldierTimer");
    auto& rect = node.AddComponent<eng::RectTransform>();
    rect.sizeDelta = {122.0f, 30.0f}; // narrower than the spots are apart on screen
    auto& background = node.AddComponent<eng::Image>();
    background.sprite = "timer/background";
    auto& timer = node.AddComponent<game::SoldierTimer>();
    timer.timerBackGround = &background;
    eng::Node& fill = node.CreateChild("Fill");
    auto& fillRect = fill.AddComponent<eng::RectTransform>();
    fillRect.anchorMin = {0.0f, 0.0f};
    fillRect.anchorMax = {1.0f, 1.0f};
    fillRect.sizeDelta = {-8.0f, -8.0f};
    auto& fillImage = fill.AddComponent<eng::Image>();
    fillImage.sprite = "timer/fill";
    fillImage.type = eng::ImageType::Filled;
    fillImage.fillMethod = eng::FillMethod::Horizontal;
    fillImage.fillAmount = 0.0f;
    fillImage.raycastTarget = false;
    timer.timerFill = &fillImage;
    // Gold coins popping up from the top of the bar and falling back (canvas units).
    eng::Node& coins = node.CreateChild("CoinParticle");
    auto& coinsRect = coins.AddComponent<eng::RectTransform>();
    coinsRect.anchorMin = {0.5f, 1.0f};
    coinsRect.anchorMax = {0.5f, 1.0f};
    coinsRect.sizeDelta = {0.0f, 0.0f};
    auto& particle = coins.AddComponent<eng::ParticleSystem>();
    particle.main.playOnAwake = false;
    particle.main.loop = false;
    particle.main.duration = 0.5f;
    particle.main.startLifetime = 0.8f;
    particle.main.startLifetimeSpread = 0.2f;
    particle.main.startSpeed = 420.0f;
    particle.main.startSpeedSpread = 0.35f;
    particle.main.startSize = 22.0f;
    particle.main.startSizeSpread = 0.2f;
    particle.main.startColor = eng::Color{1.0f, 0.8f, 0.15f, 1.0f};
    particle.main.gravityModifier = 120.0f; // about 1180 canvas units/s²
    particle.shapeAngle = 30.0f;
    particle.sizeOverLifetime = {true, 1.0f, 0.8f};
    particle.emission.rateOverTime = 0.0f;
    particle.emission.bursts = {{0.0f, 6}};
    timer.coinParticle = &particle;
    node.SetActive(false);
    return node;
}

eng::Node& BuildRange(eng::Node& root, game::GameManager& gm)
{
    eng::Node& range = root.CreateChild("ShootingRange");
    range.localPosition = {RANGE_START_X, 0.0f, 0.0f};
    eng::Node& floor = range.CreateChild(game::Const::SHOOTING_RANGE_FLOOR);
    floor.layer = FLOOR_LAYER;
    // Under the whole floor, which reaches further right than left (the range scrolls left).
    floor.AddComponent<eng::BoxCollider>(eng::Vec3{30.0f, 0.1f, 24.0f}, eng::Vec3{5.0f, -0.05f, 6.0f});
    floor.localPosition = {-RANGE_START_X, 0.0f, 0.0f};
    // Bullets that miss end in the floor or in the wall far behind the targets.
    floor.AddComponent<game::AutoBulletPooler>();
    eng::Node& backstop = range.CreateChild("BulletBackstop");
    backstop.layer = FLOOR_LAYER;
    backstop.localPosition = {-RANGE_START_X, 0.0f, 0.0f};
    backstop.AddComponent<eng::BoxCollider>(eng::Vec3{400.0f, 120.0f, 1.0f}, eng::Vec3{0.0f, 20.0f, 40.0f});
    backstop.AddComponent<game::AutoBulletPooler>();
    // The floors, their targets and the stand share one place: the stand's middle.
    eng::Node& first = range.CreateChild("Enviroment1");
    first.localPosition = {-RANGE_START_X, 0.0f, 0.0f};
    first.AddComponent<eng::ModelRenderer>("floor/env1");
    eng::Node& second = range.CreateChild("Enviroment2");
    second.localPosition = {-RANGE_START_X, 0.0f, 0.0f};
    second.AddComponent<eng::ModelRenderer>("floor/env2");
    second.SetActive(false);
    gm.enviromentOne = &first;
    gm.enviromentTwo = &second;
    return range;
}

void BuildRangeCanvas(eng::Node& root, game::SoldierStand& stand, eng::Node& cameraNode)
{
    eng::Node& canvas = root.CreateChild("RangeCanvas");
    canvas.AddComponent<eng::Canvas>();
    canvas.AddComponent<eng::CanvasScaler>();
    game::GameManager::Get().canvasScalers.push_back(&canvas);
    // The background of the range view: a drag on it scrolls the range; it draws nothing.
    eng::Node& view = canvas.CreateChild("RangeView");
    auto& viewRect = view.AddComponent<eng::RectTransform>();
    viewRect.anchorMin = {0.0f, 0.0f};
    viewRect.anchorMax = {1.0f, 0.0f};
    viewRect.pivot = {0.5f, 0.0f};
    viewRect.sizeDelta = {0.0f, RANGE_VIEW_HEIGHT};
    viewRect.anchoredPosition = {0.0f, RANGE_BOTTOM};
    view.AddComponent<eng::Image>().color = eng::Color{0.0f, 0.0f, 0.0f, 0.0f};
    auto& scroller = view.AddComponent<game::ShootingRangeController>();
    scroller.myRectTransform = &viewRect;
    scroller.shootingRangeTransform = stand.shootingRangeTransform;
    scroller.rangeCamera = cameraNode.GetComponent<eng::Camera>();
    scroller.scrollSpeed = ScrollSpeed(cameraNode);

    // Shown while every spot is taken: the filled range's income bonus.
    eng::Node& bonus = canvas.CreateChild("BonusIncomeIMG");
    auto& bonusRect = bonus.AddComponent<eng::RectTransform>();
    bonusRect.anchorMin = bonusRect.anchorMax = {1.0f, 1.0f};
    bonusRect.sizeDelta = {340.0f, 80.0f};
    bonusRect.anchoredPosition = {-200.0f, -240.0f};
    auto& bonusImage = bonus.AddComponent<eng::Image>();
    bonusImage.sprite = "timer/background";
    bonusImage.raycastTarget = false;
    eng::Node& bonusLabel = bonus.CreateChild("Text");
    bonusLabel.AddComponent<eng::RectTransform>().sizeDelta = {320.0f, 70.0f};
    auto& bonusText = bonusLabel.AddComponent<eng::Text>();
    bonusText.text = "FULL RANGE +10%";
    bonusText.fontSize = 34.0f;
    bonusText.color = eng::Color{1.0f, 0.84f, 0.2f, 1.0f};
    bonusText.raycastTarget = false;
    bonus.SetActive(false);
    stand.bonusIncomeIMG = &bonus;

    eng::Node& panel = canvas.CreateChild("SoldierTimerPanel");
    auto& panelRect = panel.AddComponent<eng::RectTransform>();
    panelRect.anchorMin = {0.5f, 0.0f};
    panelRect.anchorMax = {0.5f, 0.0f};
    panelRect.sizeDelta = {1080.0f, 120.0f};
    panelRect.anchoredPosition = {0.0f, TIMER_ROW_Y};
    stand.soldierTimerPanelTransform = &panel;
    stand.soldierTimerPrefab = BuildTimer;
    for (int i = 0; i < INITIAL_SPOTS; ++i)
    {
        eng::Node& timerNode = BuildTimer(panel);
        auto* timer = timerNode.GetComponent<game::SoldierTimer>();
        eng::RectTransform::Of(timerNode)->anchoredPosition = stand.presetSoldierTimerPos[static_cast<std::size_t>(i)];
        stand.soldierTimerTransforms.push_back(timer);
        stand.soldierSpots[static_cast<std::size_t>(i)]->soldierTimerImage = timer;
        timer->spot = stand.soldierSpots[static_cast<std::size_t>(i)];
    }
}

// The camera over the range view; the window draws the range from it.
eng::Node& BuildRangeCamera(eng::Node& root, game::GameManager& gm)
{
    eng::Node& node = root.CreateChild("RangeCamera");
    node.localPosition = CAMERA_POSITION;
    node.LookAt(CAMERA_LOOK_AT);
    auto& camera = node.AddComponent<eng::Camera>();
    camera.fieldOfView = CAMERA_FIELD_OF_VIEW;
    camera.rect = {0.0f, RANGE_BOTTOM / 1920.0f, 1.0f, RANGE_VIEW_HEIGHT / 1920.0f};
    gm.mainCamera = &node;
    return node;
}
} // namespace

void BuildRangeScene(eng::Node& root)
{
    eng::Node& cameraNode = BuildRangeCamera(root, game::GameManager::Get());
    eng::Node& range = BuildRange(root, game::GameManager::Get());
    eng::Node& standNode = range.CreateChild("SoldierStand");
    standNode.localPosition = {-RANGE_START_X, 0.0f, 0.0f};
    auto& stand = standNode.AddComponent<game::SoldierStand>();
    stand.shootingRangeTransform = &range;
    stand.presetSoldierStandPos = SpotPositions();
    stand.presetSoldierTimerPos = TimerPositions(cameraNode);
    stand.presetIncomeTextOffset = IncomeTextOffsets();
    stand.soldierSpotPrefab = BuildSpot;
    for (int i = 0; i < INITIAL_SPOTS; ++i)
    {
        eng::Node& spot = BuildSpot(standNode);
        spot.localPosition = SpotPositions()[static_cast<std::size_t>(i)];
        auto* soldierSpot = spot.GetComponent<game::SoldierSpot>();
        soldierSpot->incomeTextOffset = stand.presetIncomeTextOffset[static_cast<std::size_t>(i)];
        stand.soldierSpots.push_back(soldierSpot);
    }
    BuildRangeCanvas(root, stand, cameraNode);
}

} // namespace content
