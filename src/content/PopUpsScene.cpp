#include "content/PopUpsScene.h"

#include "barracks/SpinControl.h"
#include "content/SceneKit.h"
#include "core/GameManager.h"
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
    eng::Node& line = row.CreateChild(name);
    Rect(line, {760.0f, 90.0f}, {0.0f, y});
    eng::Node& icon = line.CreateChild("Icon");
    Rect(icon, {80.0f, 80.0f}, {-300.0f, 0.0f});
    Picture(icon, sprite, false);
    Label(line, "Caption", caption, {600.0f, 80.0f}, {60.0f, 0.0f}, 44.0f);
    return line;
}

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
    eng::Node& header = overlay.CreateChild("LevelUpHeader");
    Rect(header, {900.0f, 140.0f}, {0.0f, 600.0f});
    Label(header, "Title", "LEVEL UP!", {900.0f, 140.0f}, {0.0f, 0.0f}, 96.0f).color = GOLD;
    panel.levelUpHeader = &header;

    // The badge with the level between its wings, a shine sweeping across it.
    eng::Node& badge = box.CreateChild("LevelUpBadge");
    Rect(badge, {260.0f, 260.0f}, {0.0f, 330.0f});
    Picture(badge, "badge", false).color = GOLD;
    panel.playerLevelText = &Label(badge, "LevelUpLevelText", "", {240.0f, 160.0f}, {0.0f, 0.0f}, 110.0f);
    eng::Node& mask = badge.CreateChild("Shine");
    Rect(mask, {40.0f, 240.0f}, {-130.0f, 0.0f});
    Picture(mask, "glow", false).color = {1.0f, 1.0f, 1.0f, 0.35f};
    panel.maskObj = &mask;
    panel.maskEndPos = {130.0f, 0.0f};
    panel.levelUpBadge = &badge;
    eng::Node& left = box.CreateChild("LeftBadgeWings");
    Rect(left, {150.0f, 110.0f}, {-220.0f, 330.0f});
    Picture(left, "glow", false).color = GOLD;
    eng::Node& right = box.CreateChild("RightBadgeWings");
    Rect(right, {150.0f, 110.0f}, {220.0f, 330.0f});
    Picture(right, "glow", false).color = GOLD;
    panel.leftBadgeWings = &left;
    panel.rightBadgeWings = &right;

    // The reward's backdrop fills in, then the new pieces of the base and the gold pop in.
    eng::Node& backdrop = box.CreateChild("RewardBackdrop");
    Rect(backdrop, {800.0f, 420.0f}, {0.0f, -20.0f});
    auto& fill = Picture(backdrop, "panel", false);
    fill.color = {0.75f, 0.85f, 1.0f, 0.35f};
    fill.type = eng::ImageType::Filled;
    panel.rewardIMGGO = &fill;
    eng::Node& holder = box.CreateChild("RewardHolder");
    Rect(holder, {800.0f, 200.0f}, {0.0f, 60.0f});
    panel.rewardHolderGO = &holder;
    panel.shootingBoothIMG = &NewPieceLine(holder, "NewShootingBooth", "button/plain", "New shooting spot!", 45.0f);
    panel.mergeSlotIMG = &NewPieceLine(holder, "NewMergeSlot", "tile/normal", "New merge cell!", -45.0f);
    eng::Node& coin = box.CreateChild("RewardCoin");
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
const kit::PopUpView NEW_SOLDIER_VIEW{"NewSoldierViewCamera", NEW_SOLDIER_TEXTURE,        {30.0f, -50.0f, 0.0f},
                                      {0.0f, 1.0f, -5.6f},    {0.0f, 0.75f, 0.0f},        20.0f,
                                      {512.0f, 512.0f},       {0.22f, 0.28f, 0.40f, 1.0f}};
const eng::Vec3 NEW_SOLDIER_POSITION = NEW_SOLDIER_VIEW.modelPosition;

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
}

} // namespace

void BuildPopUpsScene(eng::Node& root)
{
    game::GameManager* gm = game::GameManager::TryGet();
    game::NotificationPanelScript* notification = gm != nullptr ? gm->notification : nullptr;
    eng::Node& canvas = root.CreateChild("PopUpsCanvas");
    canvas.AddComponent<eng::CanvasScaler>().matchWidthOrHeight = 0.5f;
    canvas.AddComponent<eng::Canvas>().sortingOrder = 590; // over the panels, under the special-target reward
    if (gm != nullptr)
    {
        gm->canvasScalers.push_back(&canvas);
    }
    game::LevelUpPanel& levelUp = BuildLevelUpPanel(canvas);
    if (notification != nullptr)
    {
        notification->levelUpPanel = &levelUp;
        BuildNewSoldierPopUp(root, canvas, *notification);
        if (notification->specialTargetPanel != nullptr)
        {
            // Its coins fly to the top panel's gold counter and live beside their panel.
            levelUp.coinAnimation = notification->specialTargetPanel->coinAnim;
        }
    }
}

} // namespace content
