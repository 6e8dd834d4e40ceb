#include "content/PopUpsScene.h"

#include "content/SceneKit.h"
#include "core/GameManager.h"
#include "panels/LevelUpPanel.h"
#include "panels/NotificationPanelScript.h"
#include "panels/SpecialTargetPanel.h"
#include "platform/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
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
    overlay.AddComponent<eng::Image>().color = DIM; // dims the game and catches its taps
    overlay.SetActive(false);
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
    panel.mergeSlotIMG = &NewPieceLine(holder, "NewMergeSlot", "tile/empty", "New merge cell!", -45.0f);
    eng::Node& coin = box.CreateChild("RewardCoin");
    Rect(coin, {800.0f, 120.0f}, {0.0f, -130.0f});
    panel.rewardCoinGO = &coin;
    panel.rewardCoinText = &Label(coin, "LevelUpRewardText", "", {800.0f, 120.0f}, {0.0f, 0.0f}, 80.0f);

    panel.adsButton = &PushButton(box, "LevelUpAdButton", "button/ad_double", "x2", {420.0f, 140.0f}, {0.0f, -320.0f});
    panel.nextButton =
        &PushButton(box, "LevelUpCollectButton", "button/plain", "COLLECT", {360.0f, 110.0f}, {0.0f, -470.0f});
    return panel;
}

} // namespace

void BuildPopUpsScene(eng::Node& root)
{
    game::GameManager* gm = game::GameManager::TryGet();
    game::NotificationPanelScript* notification = gm != nullptr ? gm->notification : nullptr;
    eng::Node& canvas = root.CreateChild("PopUpsCanvas");
    canvas.AddComponent<eng::CanvasScaler>().matchWidthOrHeight = 0.5f;
    canvas.AddComponent<eng::Canvas>().sortingOrder = 590; // over the panels, under the special-target reward
    Stretch(canvas);
    if (gm != nullptr)
    {
        gm->canvasScalers.push_back(&canvas);
    }
    game::LevelUpPanel& levelUp = BuildLevelUpPanel(canvas);
    if (notification != nullptr)
    {
        notification->levelUpPanel = &levelUp;
        if (notification->specialTargetPanel != nullptr)
        {
            // Its coins fly to the top panel's gold counter and live beside their panel.
            levelUp.coinAnimation = notification->specialTargetPanel->coinAnim;
        }
    }
}

} // namespace content
