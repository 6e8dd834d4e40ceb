/*
 * Builds the bar along the bottom of the screen and the thin bar between the range and the grid,
 * on one shared canvas. Much of the work is adoption: the buy button, the trash can, the settings
 * button, the target codex and the stand's bonus icon already exist elsewhere and are moved,
 * extended or handed over. Those scenes therefore have to be built first, and a piece that is not
 * found is skipped. The finished bottom panel is published on the game manager, where the tutorial
 * scene looks for its buttons.
 */
#include "content/UnitPanelScene.h"

#include "barracks/Barracks.h"
#include "barracks/BuySoldierButton.h"
#include "barracks/SoldierStand.h"
#include "content/SceneKit.h"
#include "core/GameManager.h"
#include "core/SettingsPanel.h"
#include "economy/TopPanel.h"
#include "panels/NotificationPanelScript.h"
#include "panels/UnitPanel.h"
#include "panels/UnitTopPanel.h"
#include "platform/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "targets/TargetManager.h"
#include "targets/TargetUnlocker.h"

namespace content
{

namespace
{

using kit::Label;
using kit::Picture;
using kit::PushButton;
using kit::Rect;
using kit::Stretch;

constexpr int SORTING_ORDER = 10; // over the barracks, under the tournament round
constexpr float BAR_HEIGHT = 300.0f;
constexpr float BAR_BUTTON = 150.0f;
// Half of BAR_HEIGHT, so the bar spans 0 to 300 from the bottom edge. Change the two together.
constexpr float BAR_Y = 150.0f;
// The top bar sits in the strip between the range and the grid.
constexpr float TOP_BAR_Y = 1110.0f;
// Centred on 1110, the bar spans 1062 to 1158, which clears the tournament's 1060-high round panel
// by 2.
constexpr float TOP_BAR_HEIGHT = 96.0f;
constexpr float STAND_ICON = 44.0f;
constexpr float STAND_ICON_STEP = 54.0f;
constexpr int DESIGNER_STAND_ICONS = 3; // the stand's first spots
const eng::Color GOLD{1.0f, 0.84f, 0.2f, 1.0f};

// A square bar button with its caption under the picture.
eng::Button& BarButton(eng::Node& bar, const std::string& name, const std::string& sprite, const std::string& caption,
                       float x)
{
    eng::Button& button = PushButton(bar, name, sprite, "", {BAR_BUTTON, BAR_BUTTON}, {x, 0.0f});
    Label(button.GetNode(), "Caption", caption, {BAR_BUTTON + 20.0f, 40.0f}, {0.0f, -BAR_BUTTON * 0.5f + 24.0f}, 30.0f);
    return button;
}

// Moves a node that belongs to another canvas without reparenting it: anchored at the bottom
// centre of its own parent, it lines up with the bar's middle. A null node, or one without a rect,
// is left alone, so the result of a failed Find can be passed straight in.
void PlaceOnBar(eng::Node* node, eng::Vec2 size, float x)
{
    if (auto* rect = node != nullptr ? eng::RectTransform::Of(*node) : nullptr)
    {
        rect->anchorMin = rect->anchorMax = {0.5f, 0.0f};
        rect->pivot = {0.5f, 0.5f};
        rect->sizeDelta = size;
        rect->anchoredPosition = {x, BAR_Y};
    }
}

// The codex's target row gets a backdrop that catches taps and its own close button.
eng::Button* TargetRowCloseButton(eng::Node& root)
{
    // Returns null when the target codex has not been built, and then changes nothing.
    eng::Node* canvas = root.Find("TargetCodexCanvas");
    eng::Node* list = canvas != nullptr ? canvas->Find("TargetUnlockerList") : nullptr;
    if (canvas == nullptr || list == nullptr)
    {
        return nullptr;
    }
    eng::Node& backdrop = canvas->CreateChild("TargetCodexBackdrop");
    Stretch(backdrop);
    backdrop.AddComponent<eng::Image>().color = {0.0f, 0.0f, 0.0f, 0.7f};
    // Siblings are drawn in order, so the first place puts the backdrop behind the list. Left
    // last, it would cover the rows and take their taps.
    backdrop.SetSiblingIndex(0);
    Label(*list, "TargetCodexTitle", "TARGETS", {900.0f, 100.0f}, {0.0f, 690.0f}, 72.0f).color = GOLD;
    // The unlock captions fit their buttons.
    for (const auto& row : list->Children())
    {
        // The title just added is a child of the list as well; having no unlock button, it is
        // passed over by the null check.
        eng::Node* caption = row->Find("UnlockButton/Label");
        if (auto* text = caption != nullptr ? caption->GetComponent<eng::Text>() : nullptr)
        {
            text->fontSize = 34.0f;
            text->fontStyle = eng::FontStyle::Bold;
        }
    }
    return &PushButton(*list, "TargetCodexCloseButton", "button/close", "", {110.0f, 110.0f}, {420.0f, 690.0f});
}

void BuildUnitPanel(eng::Node& root, eng::Node& canvas, game::GameManager* gm)
{
    eng::Node& bar = canvas.CreateChild("UnitPanel");
    auto& barRect = Rect(bar, {0.0f, BAR_HEIGHT}, {0.0f, BAR_Y}, {0.5f, 0.0f});
    // Spreading the anchors over the full width turns the size delta's x of 0 into "as wide as the
    // canvas". The height stays at 300.
    barRect.anchorMin = {0.0f, 0.0f};
    barRect.anchorMax = {1.0f, 0.0f};
    auto& panel = bar.AddComponent<game::UnitPanel>();
    panel.bottomPanelRect = &barRect;

    eng::Node& row = bar.CreateChild("UnitPanelRow");
    // The row keeps a fixed width, so the buttons stay grouped in the centre of a wider canvas.
    // Codex spans -520 to -370, gallery -360 to -210, buy -200 to 200, boost 210 to 360 and trash
    // 375 to 525, so there is little room to enlarge any of them.
    Rect(row, {1080.0f, BAR_BUTTON}, {0.0f, 0.0f});
    eng::Button& codex = BarButton(row, "CodexButton", "button/plain", "CODEX", -445.0f);
    eng::Node& book = codex.GetNode().CreateChild("CodexBook");
    Rect(book, {80.0f, 80.0f}, {0.0f, 16.0f});
    panel.imageToSwap = &Picture(book, "codex/target/bottle", false);
    panel.spriteToSwapTo = "codex/unlock";
    eng::Node& alert = codex.GetNode().CreateChild("CodexAlert");
    Rect(alert, {64.0f, 64.0f}, {55.0f, 55.0f});
    Picture(alert, "plus", false);
    Label(alert, "Text", "!", {64.0f, 64.0f}, {0.0f, 0.0f}, 40.0f);
    alert.SetActive(false);
    panel.topCodexAlert = &alert;
    panel.codexButton = &codex;

    eng::Button& gallery = BarButton(row, "GalleryButton", "button/plain", "GALLERY", -285.0f);
    eng::Node& shelf = gallery.GetNode().CreateChild("GalleryPicture");
    Rect(shelf, {84.0f, 84.0f}, {0.0f, 16.0f});
    Picture(shelf, "soldier/6", false);
    panel.galleryButton = &gallery;

    // The fire-rate boost: a watched advertisement doubles the range's fire rate for a while.
    eng::Button& boost = BarButton(row, "FireRateBoostButton", "button/ad_double", "x2 FIRE", 285.0f);
    panel.adsTimeBoostButton = &boost;
    panel.normalSpriteAdButton = "button/ad_double";
    panel.activeSpriteAdButton = "button/buy-lit";
    eng::Node& spark = boost.GetNode().CreateChild("FireRateBoostParticle");
    Rect(spark, {BAR_BUTTON + 40.0f, BAR_BUTTON + 40.0f}, {0.0f, 0.0f});
    Picture(spark, "glow", false).color = {1.0f, 0.7f, 0.2f, 0.8f};
    // Moved to the first place so that it lies beneath the button's caption.
    spark.SetSiblingIndex(0);
    panel.adBoostParticle = &spark;
    // The shine sweeps from the button's left edge to its right one.
    constexpr float SWEEP = BAR_BUTTON - 50.0f;
    // A zero-size track gives the shine a local origin: it starts at the track's -50 and
    // shineEndPos moves it by SWEEP, 150 - 50 = 100, to end at +50. The 24-wide strip thus stays
    // within the button's edges at -75 and 75.
    eng::Node& track = boost.GetNode().CreateChild("FireRateBoostShineTrack");
    Rect(track, {0.0f, 0.0f}, {-SWEEP * 0.5f, 0.0f});
    eng::Node& shine = track.CreateChild("FireRateBoostShine");
    Rect(shine, {24.0f, BAR_BUTTON - 30.0f}, {0.0f, 0.0f});
    Picture(shine, "glow", false).color = {1.0f, 1.0f, 1.0f, 0.45f};
    panel.adTimeBoostShineRect = eng::RectTransform::Of(shine);
    panel.shineEndPos = {SWEEP, 0.0f};
    panel.timerBoostTimerText = &Label(boost.GetNode(), "FireRateBoostTimer", "", {BAR_BUTTON, 40.0f},
                                       {0.0f, BAR_BUTTON * 0.5f + 22.0f}, 34.0f);
    panel.timerBoostTimerText->color = GOLD;

    // The buy button and the trash can join the bar's row.
    game::Barracks* barracks = game::Barracks::TryGet();
    // The barracks still owns the button; the panel gets a pointer to it and to its rect. Without
    // a barracks these fields keep their defaults.
    if (barracks != nullptr && barracks->purchaseButton != nullptr)
    {
        panel.purchaseSoldierButton = barracks->purchaseButton;
        PlaceOnBar(&barracks->purchaseButton->GetNode(), {400.0f, 180.0f}, 0.0f);
        panel.dummyBottomPanel = eng::RectTransform::Of(barracks->purchaseButton->GetNode());
    }
    PlaceOnBar(root.Find("BarracksCanvas/UnitGarbage"), {BAR_BUTTON, BAR_BUTTON}, 450.0f);

    panel.targetUnlockerCanvas = root.Find("TargetCodexCanvas");
    panel.targetUnlockerCloseButton = TargetRowCloseButton(root);
    if (game::TargetManager* targets = game::TargetManager::TryGet();
        targets != nullptr && gm != nullptr && gm->notification != nullptr)
    {
        // An unlock asks the player through the new-target pop-up; its OK unlocks the target.
        game::NotificationPanelScript* notification = gm->notification;
        // Covers the rows registered by now; a row added later would need the same hookup. The
        // lambda copies the notification pointer, so it does not depend on this function's locals,
        // and passes the confirmation on to the pop-up.
        for (game::TargetUnlocker* unlocker : targets->unlockerRows)
        {
            unlocker->showNewTargetPopUp = [notification](int index, std::function<void()> confirmed)
            { notification->ShowNewTargetUnlocked(index, std::move(confirmed)); };
        }
    }
    if (gm != nullptr)
    {
        // The tutorial scene reads the codex, gallery and boost buttons through this pointer, so
        // it has to be built after this one.
        gm->unitPanel = &panel;
        gm->unitCanvas = &canvas;
    }
}

eng::Image& StandIcon(eng::Node& row, const std::string& sprite)
{
    eng::Node& icon = row.CreateChild("StandIcon");
    // The icon is already among the children here, hence the minus one. Index 0 lands at x 22 and
    // index 3 at 22 + 162 = 184, measured from the row's left edge.
    const auto index = static_cast<float>(row.Children().size() - 1);
    Rect(icon, {STAND_ICON, STAND_ICON}, {STAND_ICON * 0.5f + index * STAND_ICON_STEP, 0.0f}, {0.0f, 0.5f});
    return Picture(icon, sprite, false);
}

void BuildUnitTopPanel(eng::Node& root, eng::Node& canvas, game::GameManager* gm)
{
    eng::Node& bar = canvas.CreateChild("UnitTopPanel");
    auto& barRect = Rect(bar, {0.0f, TOP_BAR_HEIGHT}, {0.0f, TOP_BAR_Y}, {0.5f, 0.0f});
    barRect.anchorMin = {0.0f, 0.0f};
    barRect.anchorMax = {1.0f, 0.0f};
    Picture(bar, "", false).color = {0.05f, 0.07f, 0.12f, 0.55f};
    auto& panel = bar.AddComponent<game::UnitTopPanel>();
    panel.myRect = &barRect;
    panel.litStandSprite = "timer/fill";
    panel.unlitStandSprite = "timer/background";

    // One icon per shooting spot, lit while a soldier stands on it.
    eng::Node& icons = bar.CreateChild("StandIcons");
    // Nine steps make a width of 486, and the centre at 40 + 243 = 283 puts the left edge 40 in
    // from the screen's side. Nine icons fit, the last one ending at 476.
    Rect(icons, {9.0f * STAND_ICON_STEP, STAND_ICON}, {40.0f + 4.5f * STAND_ICON_STEP, 0.0f}, {0.0f, 0.5f});
    panel.shootingRangeUnitCountTransform = &icons;
    // The sprite is read from the panel at call time, so icons added later start unlit like the
    // first ones. The function is stored in the very panel it refers to.
    panel.unitCountPrefab = [&panel](eng::Node& row) -> eng::Image& { return StandIcon(row, panel.unlitStandSprite); };
    for (int i = 0; i < DESIGNER_STAND_ICONS; ++i)
    {
        panel.unitImages.push_back(&StandIcon(icons, panel.unlitStandSprite));
    }

    // Shown by the stand while every spot is taken.
    eng::Node& bonus = bar.CreateChild("UnitBonusIncomeIMG");
    Rect(bonus, {220.0f, 64.0f}, {670.0f, 0.0f}, {0.0f, 0.5f});
    Picture(bonus, "timer/background", false);
    Label(bonus, "Text", "FULL +10%", {210.0f, 56.0f}, {0.0f, 0.0f}, 32.0f).color = GOLD;
    bonus.SetActive(false);
    panel.bonusIncomeIMG = &bonus;
    // The range's own copy of the icon gives way to the bar's.
    if (game::SoldierStand* stand = game::SoldierStand::TryGet(); stand != nullptr && stand->bonusIncomeIMG != nullptr)
    {
        // Hide the old icon before replacing the pointer. The other way round, the call would
        // reach the new icon and the old one would stay on screen.
        stand->bonusIncomeIMG->SetActive(false);
        stand->bonusIncomeIMG = &bonus;
    }

    eng::Node& vipHolder = bar.CreateChild("VipButtonHolder");
    Rect(vipHolder, {110.0f, 110.0f}, {-80.0f, 0.0f}, {1.0f, 0.5f});
    eng::Button& vip = PushButton(vipHolder, "UnitVipButton", "vip/badge_1", "", {96.0f, 96.0f}, {0.0f, 0.0f});
    // Beside the badge, shown and hidden with it.
    Label(vip.GetNode(), "VipCaption", "VIP", {140.0f, 30.0f}, {-70.0f, 0.0f}, 30.0f).color = GOLD;
    // The same arrangement as the boost button's shine: from -30, an end position of 60 carries it
    // to +30.
    eng::Node& vipTrack = vip.GetNode().CreateChild("VipShineTrack");
    Rect(vipTrack, {0.0f, 0.0f}, {-30.0f, 0.0f});
    eng::Node& vipShine = vipTrack.CreateChild("VipShine");
    Rect(vipShine, {16.0f, 70.0f}, {0.0f, 0.0f});
    Picture(vipShine, "glow", false).color = {1.0f, 1.0f, 1.0f, 0.4f};
    panel.shinyGORect = eng::RectTransform::Of(vipShine);
    panel.shineEndPos = {60.0f, 0.0f};
    panel.vipButton = &vip;
    vip.GetNode().SetActive(false); // until the start shows it (a VIP tier, or level 6 reached)
    panel.vipButtonSpriteList = {"vip/badge_1", "vip/badge_1", "vip/badge_2", "vip/badge_3"};

    // The settings button at the screen's top right is this panel's: it takes it from the top
    // panel, which would otherwise open the settings a second time.
    if (gm != nullptr && gm->topPanel != nullptr && gm->topPanel->settingsButton != nullptr)
    {
        // The pointer is copied before the top panel's is cleared. Later code has to look for the
        // button on this panel first, as the tutorial scene does.
        panel.settingButton = gm->topPanel->settingsButton;
        panel.settingButtonRect = eng::RectTransform::Of(panel.settingButton->GetNode());
        gm->topPanel->settingsButton = nullptr;
    }
    // The search includes inactive nodes, since the settings panel may be hidden at this point.
    panel.settingsPanel = root.GetComponentInChildren<game::SettingsPanel>(true);
}

} // namespace

// Works without a game manager: both bars are still built, but nothing is registered and the
// settings button is not taken over.
void BuildUnitPanelScene(eng::Node& root)
{
    game::GameManager* gm = game::GameManager::TryGet();
    eng::Node& canvas = root.CreateChild("UnitCanvas");
    canvas.AddComponent<eng::Canvas>().sortingOrder = SORTING_ORDER;
    canvas.AddComponent<eng::CanvasScaler>();
    if (gm != nullptr)
    {
        gm->canvasScalers.push_back(&canvas);
    }
    BuildUnitTopPanel(root, canvas, gm);
    BuildUnitPanel(root, canvas, gm);
}

} // namespace content
