/*
 * Builds the pop-ups for a level-up, a new soldier, a free upgrade, a new target and the fire-rate
 * boost. BuildPopUpsScene makes a canvas above the panels and runs the builders, which leave their
 * pop-ups hidden and store pointers in a panel script or straight in the NotificationPanelScript.
 * Three of them show a 3D model: it poses on a stand away from the range, its own camera films it
 * into a named texture, and a RawImage displays that. BuildPanelsScene has to run first, since the
 * notification script comes from the GameManager; without that script only the level-up panel is
 * built.
 */
#include "content/PopUpsScene.h"

#include "barracks/SpinControl.h"
#include "content/SceneKit.h"
#include "core/GameManager.h"
#include "panels/DoubleFireRatePanel.h"
#include "panels/FreeSoldierUpgradePanel.h"
#include "panels/LevelUpPanel.h"
#include "panels/NewSoldierPanel.h"
#include "panels/NotificationPanelScript.h"
#include "panels/SpecialTargetPanel.h"
#include "platform/Camera.h"
#include "platform/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace content
{

namespace
{

using kit::Label;
using kit::Picture;
using kit::PushButton;
using kit::Rect;
using kit::Stretch;

const eng::Color DIM{0.0f, 0.0f, 0.0f, 0.6f};
const eng::Color GOLD{1.0f, 0.82f, 0.25f, 1.0f};

// One line of what the level brings: a small picture and its caption.
eng::Node& NewPieceLine(eng::Node& row, const std::string& name, const std::string& sprite, const std::string& caption,
                        float y)
{
    // The parts are placed from the line's centre: the icon covers -340 to -260 and the caption
    // -240 to 360, inside the half width of 380.
    eng::Node& line = row.CreateChild(name);
    Rect(line, {760.0f, 90.0f}, {0.0f, y});
    eng::Node& icon = line.CreateChild("Icon");
    Rect(icon, {80.0f, 80.0f}, {-300.0f, 0.0f});
    Picture(icon, sprite, false);
    Label(line, "Caption", caption, {600.0f, 80.0f}, {60.0f, 0.0f}, 44.0f);
    return line;
}

// Children draw in the order they are created, so the dimming comes first, then the box, then what
// lies on it. The script sits on the overlay itself and therefore first starts when the overlay is
// shown. The level and reward texts are left empty for it.
game::LevelUpPanel& BuildLevelUpPanel(eng::Node& canvas)
{
    eng::Node& overlay = canvas.CreateChild("LevelUpPanel");
    Stretch(overlay);
    overlay.SetActive(false);
    eng::Node& dim = overlay.CreateChild("LevelUpDim");
    Stretch(dim);
    dim.AddComponent<eng::Image>().color = DIM; // dims the game and catches its taps
    auto& panel = overlay.AddComponent<game::LevelUpPanel>();

    eng::Node& box = overlay.CreateChild("Box");
    Rect(box, {900.0f, 1120.0f}, {0.0f, -40.0f});
    Picture(box, "panel", false);
    // The header belongs to the overlay, not to the box, and floats just above it: the box ends at
    // -40 + 560 = 520 and the header begins at 600 - 70 = 530. Moving the box does not move the
    // header.
    eng::Node& header = overlay.CreateChild("LevelUpHeader");
    Rect(header, {900.0f, 140.0f}, {0.0f, 600.0f});
    Label(header, "Title", "LEVEL UP!", {900.0f, 140.0f}, {0.0f, 0.0f}, 96.0f).color = GOLD;
    panel.levelUpHeader = &header;

    // The badge with the level between its wings, a shine sweeping across it.
    eng::Node& normal = box.CreateChild("NormalBadge");
    // Stretched over the box, so the badge and wings still count from the box's centre while this
    // one node switches all of them.
    Stretch(normal);
    panel.normalBadgeGO = &normal;
    eng::Node& badge = normal.CreateChild("LevelUpBadge");
    Rect(badge, {260.0f, 260.0f}, {0.0f, 330.0f});
    Picture(badge, "badge", false).color = GOLD;
    panel.playerLevelText = &Label(badge, "LevelUpLevelText", "", {240.0f, 160.0f}, {0.0f, 0.0f}, 110.0f);
    eng::Node& mask = badge.CreateChild("Shine");
    // The shine starts on the badge's left edge, -130, and maskEndPos is its right edge, 130. Both
    // count from the centre of the 260 wide badge and must follow when its size changes.
    Rect(mask, {40.0f, 240.0f}, {-130.0f, 0.0f});
    Picture(mask, "glow", false).color = {1.0f, 1.0f, 1.0f, 0.35f};
    panel.maskObj = &mask;
    panel.maskEndPos = {130.0f, 0.0f};
    panel.levelUpBadge = &badge;
    eng::Node& left = normal.CreateChild("LeftBadgeWings");
    Rect(left, {150.0f, 110.0f}, {-220.0f, 330.0f});
    Picture(left, "glow", false).color = GOLD;
    eng::Node& right = normal.CreateChild("RightBadgeWings");
    Rect(right, {150.0f, 110.0f}, {220.0f, 330.0f});
    Picture(right, "glow", false).color = GOLD;
    panel.leftBadgeWings = &left;
    panel.rightBadgeWings = &right;
    // The VIP tiers' art: tier 1 silver, tier 2 violet (entry 0 is the normal gold art).
    panel.levelBadgeSprite = {"badge", "badge", "badge"};
    panel.levelLeftWingSprite = {"glow", "glow", "glow"};
    panel.levelRightWingSprite = {"glow", "glow", "glow"};
    // Entry i tints entry i of the three sprite lists. The sprites are the same in each entry, so
    // the colour alone tells the tiers apart. The lists end at tier 2 because tier 3 has the bear
    // badge below.
    panel.levelBadgeColor = {GOLD, {0.78f, 0.86f, 0.95f, 1.0f}, {0.72f, 0.45f, 0.95f, 1.0f}};

    // VIP tier 3: the bear badge, whose claw rises over it, with its own shine.
    eng::Node& bear = box.CreateChild("BearBadge");
    // Shares its centre with the normal badge, 330 above the middle of the box, so the two must
    // not be shown together.
    Rect(bear, {300.0f, 300.0f}, {0.0f, 330.0f});
    // The claw, the top tier's star, hides behind the bear's face until it rises over it.
    eng::Node& claw = bear.CreateChild("BearClaw");
    Rect(claw, {120.0f, 120.0f}, {0.0f, 0.0f});
    Picture(claw, "vip/badge_3", false);
    // Created after the claw, so it draws over it: the 120 wide claw disappears behind the 280
    // wide face while both share a centre. With the two blocks swapped the claw would show from
    // the start.
    eng::Node& bearFace = bear.CreateChild("BearFace");
    Rect(bearFace, {280.0f, 280.0f}, {0.0f, 0.0f});
    Picture(bearFace, "badge", false).color = {0.47f, 0.31f, 0.18f, 1.0f};
    panel.bearlevelText = &Label(bearFace, "BearLevelText", "", {240.0f, 140.0f}, {0.0f, -10.0f}, 100.0f);
    eng::Node& bearMask = bearFace.CreateChild("BearShine");
    Rect(bearMask, {40.0f, 240.0f}, {-130.0f, 0.0f});
    Picture(bearMask, "glow", false).color = {1.0f, 1.0f, 1.0f, 0.35f};
    bear.SetActive(false);
    panel.bearGO = &bear;
    panel.bearClaw = &claw;
    // Whatever the field's name suggests, this is the shine on the bear's face; it is not attached
    // to the claw.
    panel.bearClawMaskObj = &bearMask;

    // The reward's backdrop fills in, then the new pieces of the base and the gold pop in.
    eng::Node& backdrop = box.CreateChild("RewardBackdrop");
    Rect(backdrop, {800.0f, 420.0f}, {0.0f, -20.0f});
    auto& fill = Picture(backdrop, "panel", false);
    fill.color = {0.75f, 0.85f, 1.0f, 0.35f};
    // A filled image draws only the share of its picture given by its fill amount, which is what
    // lets the backdrop grow in.
    fill.type = eng::ImageType::Filled;
    panel.rewardIMGGO = &fill;
    eng::Node& holder = box.CreateChild("RewardHolder");
    Rect(holder, {800.0f, 200.0f}, {0.0f, 60.0f});
    panel.rewardHolderGO = &holder;
    // Both fields take the whole line and not just its picture, so icon and caption switch
    // together. At 45 and -45 with a height of 90 the two lines meet at the holder's centre
    // without overlapping.
    panel.shootingBoothIMG = &NewPieceLine(holder, "NewShootingBooth", "button/plain", "New shooting spot!", 45.0f);
    panel.mergeSlotIMG = &NewPieceLine(holder, "NewMergeSlot", "tile/normal", "New merge cell!", -45.0f);
    eng::Node& coin = box.CreateChild("RewardCoin");
    // The gold covers -190 to -70 and the holder above it -40 to 160, so both lie on the backdrop,
    // which reaches from -230 to 190.
    Rect(coin, {800.0f, 120.0f}, {0.0f, -130.0f});
    panel.rewardCoinGO = &coin;
    panel.rewardCoinText = &Label(coin, "LevelUpRewardText", "", {800.0f, 120.0f}, {0.0f, 0.0f}, 80.0f);

    panel.adsButton = &PushButton(box, "LevelUpAdButton", "button/ad_double", "x2", {420.0f, 140.0f}, {0.0f, -320.0f});
    panel.nextButton =
        &PushButton(box, "LevelUpCollectButton", "button/plain", "COLLECT", {360.0f, 110.0f}, {0.0f, -470.0f});
    return panel;
}

// The new soldier poses alone far under the range, away from the special target's display copy;
// the pop-up's own camera looks at it.
constexpr const char* NEW_SOLDIER_TEXTURE = "NewSoldierView";
// The stand and the camera are both set up from this one view, so change the model's place here
// and not at the stand. The three views of this scene put their models at x = 30, x = -30 and z =
// 30, all at y = -50, which keeps them at least 42 units apart.
const kit::PopUpView NEW_SOLDIER_VIEW{"NewSoldierViewCamera", NEW_SOLDIER_TEXTURE,        {30.0f, -50.0f, 0.0f},
                                      {0.0f, 1.0f, -5.6f},    {0.0f, 0.75f, 0.0f},        20.0f,
                                      {512.0f, 512.0f},       {0.22f, 0.28f, 0.40f, 1.0f}};
// Must stay below NEW_SOLDIER_VIEW. Globals of one source file are initialised in the order they
// are written, so placed above it this would read a view that is not built yet.
const eng::Vec3 NEW_SOLDIER_POSITION = NEW_SOLDIER_VIEW.modelPosition;

// The free upgrade offer's upgraded soldier and the new target's display model pose far under
// the range too, each before its own camera.
constexpr const char* FREE_UPGRADE_TEXTURE = "FreeUpgradeView";
const kit::PopUpView FREE_UPGRADE_VIEW{"FreeUpgradeViewCamera", FREE_UPGRADE_TEXTURE,       {-30.0f, -50.0f, 0.0f},
                                       {0.0f, 1.0f, -5.6f},     {0.0f, 0.75f, 0.0f},        20.0f,
                                       {512.0f, 512.0f},        {0.22f, 0.28f, 0.40f, 1.0f}};
constexpr const char* NEW_TARGET_TEXTURE = "NewTargetView";
const kit::PopUpView NEW_TARGET_VIEW{"NewTargetViewCamera", NEW_TARGET_TEXTURE,         {0.0f, -50.0f, 30.0f},
                                     {0.0f, 1.4f, -7.5f},   {0.0f, 0.7f, 0.0f},         24.0f,
                                     {512.0f, 512.0f},      {0.20f, 0.30f, 0.24f, 1.0f}};

// The panel is built inside the new soldier's view and borrows its dimming background. It can be
// seen only while both that view and the panel itself are active.
void BuildFreeUpgradePopUp(eng::Node& root, eng::Node& view, game::NotificationPanelScript& notification)
{
    eng::Node& node = view.CreateChild("FreeSoldierUpgradePanel");
    Stretch(node);
    node.SetActive(false);
    eng::Node& box = node.CreateChild("Box");
    Rect(box, {900.0f, 1180.0f}, {0.0f, -20.0f});
    Picture(box, "panel", false);
    eng::Node& header = box.CreateChild("FreeUpgradeHeader");
    Rect(header, {860.0f, 130.0f}, {0.0f, 500.0f});
    Label(header, "Title", "FREE UPGRADE!", {860.0f, 130.0f}, {0.0f, 0.0f}, 84.0f).color = GOLD;
    Label(box, "FreeUpgradeCaption", "Watch a video to take the next soldier up", {860.0f, 60.0f}, {0.0f, 410.0f},
          36.0f);
    eng::Node& sparkle = box.CreateChild("FreeUpgradeSparkle");
    Rect(sparkle, {700.0f, 700.0f}, {0.0f, 60.0f});
    Picture(sparkle, "glow", false).color = {1.0f, 0.85f, 0.4f, 0.35f};
    eng::Node& model = box.CreateChild("FreeUpgrade3DView");
    Rect(model, {600.0f, 600.0f}, {0.0f, 60.0f});
    auto& picture = model.AddComponent<eng::RawImage>();

    auto& panel = node.AddComponent<game::FreeSoldierUpgradePanel>();
    panel.freeUpgradeHeader = &header;
    panel.freeSoldierRawIMG = &picture;
    // The same constant names the texture in FREE_UPGRADE_VIEW. Panel and camera have to agree on
    // it, or the picture would not show what the camera films.
    panel.freeSoldierRenderTexture = FREE_UPGRADE_TEXTURE;
    panel.particleGO = &sparkle;
    panel.adsButton =
        &PushButton(box, "FreeUpgradeAdButton", "button/ad_double", "UPGRADE", {440.0f, 140.0f}, {0.0f, -330.0f});
    panel.nextButton =
        &PushButton(box, "FreeUpgradeNextButton", "button/plain", "NO THANKS", {380.0f, 110.0f}, {0.0f, -480.0f});
    panel.claimButton =
        &PushButton(box, "FreeUpgradeClaimButton", "button/plain", "CLAIM", {440.0f, 140.0f}, {0.0f, -400.0f});
    // CLAIM covers -470 to -330, across the ad button at -400 to -260 and NO THANKS at -535 to
    // -425. It starts hidden, and showing it calls for hiding those two.
    panel.claimButton->GetNode().SetActive(false);

    // The stand hangs from root because it marks a place in the 3D world; under the canvas it
    // would be scaled with the screen layout.
    eng::Node& stand = root.CreateChild("SoldierPosForCamera");
    stand.localPosition = FREE_UPGRADE_VIEW.modelPosition;
    notification.freeSoldierPanel = &panel;
    notification.soldierPosForCamera = &stand;
    notification.freeUpgradeCamera = &kit::PopUpCamera(root, FREE_UPGRADE_VIEW);
}

// This pop-up has no script of its own: the overlay, header text, button, stand and camera go
// straight into the notification script. The header text starts empty, while the title and the
// bonus line are fixed. The +10% is therefore only a caption and does not follow a change of the
// real bonus.
void BuildNewTargetPopUp(eng::Node& root, eng::Node& canvas, game::NotificationPanelScript& notification)
{
    eng::Node& overlay = canvas.CreateChild("TargetUnlockPanel");
    Stretch(overlay);
    overlay.SetActive(false);
    eng::Node& dim = overlay.CreateChild("TargetUnlockDim");
    Stretch(dim);
    dim.AddComponent<eng::Image>().color = DIM;
    eng::Node& box = overlay.CreateChild("Box");
    Rect(box, {900.0f, 1100.0f}, {0.0f, -20.0f});
    Picture(box, "panel", false);
    Label(box, "TargetUnlockTitle", "NEW TARGET!", {860.0f, 130.0f}, {0.0f, 460.0f}, 84.0f).color = GOLD;
    notification.headerText = &Label(box, "TargetUnlockHeaderText", "", {860.0f, 80.0f}, {0.0f, 370.0f}, 52.0f);
    eng::Node& model = box.CreateChild("NewRangeRawIMG");
    Rect(model, {600.0f, 600.0f}, {0.0f, 20.0f});
    // Assigned directly, as there is no panel script to pass the texture name to. It must be the
    // name used in NEW_TARGET_VIEW.
    model.AddComponent<eng::RawImage>().texture = NEW_TARGET_TEXTURE;
    Label(box, "TargetUnlockBonus", "+10% income on the range", {860.0f, 60.0f}, {0.0f, -320.0f}, 40.0f).color = GOLD;
    notification.targetUnlockedOkButton =
        &PushButton(box, "TargetUnlockedOkButton", "button/plain", "OK", {340.0f, 120.0f}, {0.0f, -440.0f});
    eng::Node& stand = root.CreateChild("ShowTargetPos");
    stand.localPosition = NEW_TARGET_VIEW.modelPosition;
    notification.targetUnlockPanel = &overlay;
    notification.showTargetPos = &stand;
    notification.targetViewCamera = &kit::PopUpCamera(root, NEW_TARGET_VIEW);
}

// The fire-rate boost banner across the middle of the screen; it takes no taps.
void BuildDoubleFireRatePanel(eng::Node& canvas, game::NotificationPanelScript& notification)
{
    eng::Node& node = canvas.CreateChild("DoubleFireRatePanel");
    Stretch(node);
    node.SetActive(false);
    eng::Node& banner = node.CreateChild("DoubleFireRateBanner");
    // The rectangle is kept because mainIMG takes the banner's RectTransform, not its picture.
    auto& rect = Rect(banner, {960.0f, 240.0f}, {0.0f, 240.0f});
    Picture(banner, "", false).color = {0.98f, 0.62f, 0.15f, 0.96f};
    auto& panel = node.AddComponent<game::DoubleFireRatePanel>();
    panel.mainIMG = &rect;
    eng::Node& spark = node.CreateChild("DoubleFireRateSparks");
    Rect(spark, {1080.0f, 420.0f}, {0.0f, 240.0f});
    Picture(spark, "glow", false).color = {1.0f, 0.7f, 0.2f, 0.7f};
    // Created after the banner but moved to the front of the child list, so it draws behind it. At
    // 1080 by 420 against 960 by 240 the glow shows 60 past each side and 90 above and below.
    spark.SetSiblingIndex(0);
    panel.particle = &spark;
    panel.fireRateText = &Label(node, "DoubleFireRateText", "FIRE RATE x2!", {900.0f, 120.0f}, {0.0f, 270.0f}, 90.0f);
    panel.fireRateText->color = eng::Color::White();
    eng::Node* bullets[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        eng::Node& bullet = node.CreateChild("DoubleFireRateBullet" + std::to_string(i + 1));
        // Gives x = -70, 0 and 70 for i = 0, 1 and 2; with a width of 36 that leaves 34 between
        // neighbours. The node names count from 1.
        Rect(bullet, {36.0f, 90.0f}, {-70.0f + 70.0f * static_cast<float>(i), 170.0f});
        Picture(bullet, "timer/fill", false);
        bullets[i] = &bullet;
    }
    panel.bullet1 = bullets[0];
    panel.bullet2 = bullets[1];
    panel.bullet3 = bullets[2];
    // Called after the three assignments, so the panel already holds its bullets.
    panel.SetBulletsState(false);
    notification.doubleFireRatePanel = &panel;
}

// Two switches hide this pop-up: the view, which carries the background, and the panel inside it.
// Both start off and both must be on for the soldier to be seen. The view also carries the free
// upgrade panel, so switching it affects both pop-ups, although the notification script knows it
// as freeSoldierCanvas.
void BuildNewSoldierPopUp(eng::Node& root, eng::Node& canvas, game::NotificationPanelScript& notification)
{
    eng::Node& view = canvas.CreateChild("NewSoldierCanvas");
    Stretch(view);
    view.SetActive(false);
    eng::Node& background = view.CreateChild("NewSoldierBackground");
    Stretch(background);
    background.AddComponent<eng::Image>().color = {0.0f, 0.0f, 0.0f, 0.75f}; // dims and catches taps

    eng::Node& node = view.CreateChild("NewSoldierPanel");
    Stretch(node);
    node.SetActive(false);
    eng::Node& box = node.CreateChild("Box");
    Rect(box, {900.0f, 1240.0f}, {0.0f, -20.0f});
    Picture(box, "panel", false);
    eng::Node& header = box.CreateChild("NewSoldierHeader");
    Rect(header, {860.0f, 130.0f}, {0.0f, 530.0f});
    Label(header, "Title", "NEW SOLDIER!", {860.0f, 130.0f}, {0.0f, 0.0f}, 84.0f).color = GOLD;
    eng::Node& title = box.CreateChild("NewCustomerTitle");
    Rect(title, {860.0f, 70.0f}, {0.0f, 440.0f});
    Label(title, "Text", "A new recruit joins your range", {860.0f, 70.0f}, {0.0f, 0.0f}, 38.0f);

    // The 3D model as the pop-up's camera sees it; dragging across it turns the model.
    eng::Node& model = box.CreateChild("NewSoldier3DView");
    Rect(model, {640.0f, 640.0f}, {0.0f, 60.0f});
    auto& picture = model.AddComponent<eng::RawImage>();
    picture.texture = NEW_SOLDIER_TEXTURE;
    auto& spin = model.AddComponent<game::SpinControl>();

    // Makes one of the two merging soldiers at the height of the model view. At -270 and 270 they
    // cover -400 to -140 and 140 to 400, so they overlap the 640 wide view and draw over it, being
    // created later. Returns the Image so the panel can change the picture.
    auto soldierPicture = [&box](const char* name, float x) -> eng::Image&
    {
        eng::Node& n = box.CreateChild(name);
        Rect(n, {260.0f, 260.0f}, {x, 60.0f});
        return Picture(n, "soldier/1", false);
    };
    auto& panel = node.AddComponent<game::NewSoldierPanel>();
    panel.soldier1 = &soldierPicture("MergingSoldierLeft", -270.0f);
    panel.soldier2 = &soldierPicture("MergingSoldierRight", 270.0f);
    panel.headerGO = &header;
    panel.soldierIMG = &picture;
    // The panel gets the same name that the RawImage and NEW_SOLDIER_VIEW use; the three have to
    // stay equal.
    panel.soldierRenderTexture = NEW_SOLDIER_TEXTURE;
    panel.spinControl = &spin;
    panel.soldierNameText = &Label(box, "NewSoldierNameText", "", {820.0f, 100.0f}, {0.0f, -320.0f}, 68.0f);
    panel.soldierGunNameText = &Label(box, "NewSoldierGunNameText", "", {820.0f, 70.0f}, {0.0f, -405.0f}, 44.0f);
    panel.okButton = &PushButton(box, "NewSoldierOkButton", "button/plain", "OK", {340.0f, 120.0f}, {0.0f, -530.0f});

    eng::Node& stand = root.CreateChild("NewSoldierPosForCamera");
    stand.localPosition = NEW_SOLDIER_POSITION;
    notification.newSoldierPanel = &panel;
    notification.newSoldierPosForCamera = &stand;
    notification.renderTextureCamera = &kit::PopUpCamera(root, NEW_SOLDIER_VIEW);
    notification.newSoldierBackground = &background;
    notification.newCustomerTitle = &title;
    notification.freeSoldierCanvas = &view;
    // Comes last, so the free upgrade panel follows the background and the new soldier panel in
    // the view and draws over both.
    BuildFreeUpgradePopUp(root, view, notification);
}

} // namespace

// Works without a GameManager or a notification script, but then builds less: the canvas and the
// hidden level-up panel are made in any case, the other pop-ups need the script to hold their
// pointers.
void BuildPopUpsScene(eng::Node& root)
{
    // TryGet may return null, so the manager and its notification pointer are each checked before
    // use.
    game::GameManager* gm = game::GameManager::TryGet();
    game::NotificationPanelScript* notification = gm != nullptr ? gm->notification : nullptr;
    eng::Node& canvas = root.CreateChild("PopUpsCanvas");
    canvas.AddComponent<eng::CanvasScaler>().matchWidthOrHeight = 0.5f;
    canvas.AddComponent<eng::Canvas>().sortingOrder = 590; // over the panels, under the special-target reward
    if (gm != nullptr)
    {
        // Registers this canvas beside the one BuildPanelsScene added, so the list holds the
        // scalers of both.
        gm->canvasScalers.push_back(&canvas);
    }
    game::LevelUpPanel& levelUp = BuildLevelUpPanel(canvas);
    if (notification != nullptr)
    {
        notification->levelUpPanel = &levelUp;
        // Passes root as well as the canvas, because the stand and the camera belong to the world
        // and only the panel to the screen. The fire-rate banner has no model and gets the canvas
        // alone.
        BuildNewSoldierPopUp(root, canvas, *notification);
        BuildNewTargetPopUp(root, canvas, *notification);
        BuildDoubleFireRatePanel(canvas, *notification);
        // The special target panel may be absent; the level-up panel then gets no coin animation
        // here. To share its coins, that panel must be registered with the notification script
        // before this function runs.
        if (notification->specialTargetPanel != nullptr)
        {
            // Its coins fly to the top panel's gold counter and live beside their panel.
            levelUp.coinAnimation = notification->specialTargetPanel->coinAnim;
        }
    }
}

} // namespace content
