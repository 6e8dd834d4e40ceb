#include "content/TopPanelScene.h"

#include "barracks/ButtonAnimation.h"
#include "content/SceneKit.h"
#include "core/GameManager.h"
#include "core/SettingsPanel.h"
#include "economy/AwayHomePanel.h"
#include "economy/CoinAnimation.h"
#include "economy/TopPanel.h"
#include "platform/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

namespace content
{

namespace
{

using kit::Picture;
using kit::Rect;
using kit::Stretch;

// Layout on the 1080 × 1920 canvas, measured down from the top edge. The strip covers the sky over
// the range: the targets, the stand and the spot timers all sit lower.
constexpr float STRIP_HEIGHT = 150.0f;
constexpr float TOURNAMENT_BUTTON_SIZE = 140.0f;
// Draws over the range and the grid, under the pop-up panels.
constexpr int SORTING_ORDER = 100;
const eng::Color GOLD_TEXT{1.0f, 0.86f, 0.25f, 1.0f};
const eng::Color OUTLINE{0.12f, 0.08f, 0.02f, 1.0f};

eng::Text& Label(eng::Node& parent, const std::string& name, eng::Vec2 size, eng::Vec2 position, float fontSize,
                 eng::Color colour = eng::Color::White())
{
    eng::Text& text = kit::Label(parent, name, "", size, position, fontSize);
    text.color = colour;
    text.outlineWidth = 3.0f;
    text.outlineColor = OUTLINE;
    return text;
}

// The level block at the left: badge with the level, progress bar, VIP badge over the badge.
void BuildLevelBlock(eng::Node& strip, game::TopPanel& panel)
{
    eng::Node& block = strip.CreateChild("FullBadge");
    panel.badgeRect = &Rect(block, {400.0f, 130.0f}, {0.0f, -10.0f}, {0.0f, 1.0f}, {0.0f, 1.0f});
    panel.fullBadgeGO = &block;

    eng::Node& bar = block.CreateChild("LevelProgress");
    Rect(bar, {250.0f, 40.0f}, {130.0f, 0.0f}, {0.0f, 0.5f}, {0.0f, 0.5f});
    Picture(bar, "timer/background", false);
    eng::Node& fill = bar.CreateChild("LevelProgressFill");
    Stretch(fill).sizeDelta = {-10.0f, -10.0f};
    auto& fillImage = Picture(fill, "timer/fill", false);
    fillImage.type = eng::ImageType::Filled;
    fillImage.fillMethod = eng::FillMethod::Horizontal;
    fillImage.fillAmount = 0.0f;
    panel.playerLevelProgress = &fillImage;

    eng::Node& badge = block.CreateChild("LevelBadge");
    Rect(badge, {120.0f, 120.0f}, {90.0f, 0.0f}, {0.0f, 0.5f});
    Picture(badge, "badge", false).color = eng::Color{0.20f, 0.45f, 0.80f, 1.0f};
    panel.badgeGO = &badge;
    panel.playerLevelText = &Label(badge, "PlayerLevelText", {120.0f, 120.0f}, {0.0f, 0.0f}, 56.0f);

    eng::Node& vip = badge.CreateChild("VIPBadge");
    Rect(vip, {60.0f, 60.0f}, {44.0f, -40.0f}, {0.5f, 0.5f}); // on the badge's lower right
    panel.badgeImage = &Picture(vip, "vip/badge_1", false);
    vip.SetActive(false); // shown once a tier is gained
    panel.playerRankSprite = {"", "vip/badge_1", "vip/badge_2", "vip/badge_3"};
}

// The gold in the middle: balance over the rate.
void BuildCoinBlock(eng::Node& strip, game::TopPanel& panel)
{
    eng::Node& block = strip.CreateChild("CoinBlock");
    panel.coinRect = &Rect(block, {440.0f, 130.0f}, {0.0f, -10.0f}, {0.5f, 1.0f}, {0.5f, 1.0f});
    panel.coinGO = &block;
    panel.coinText = &Label(block, "CoinText", {440.0f, 76.0f}, {0.0f, 22.0f}, 60.0f, GOLD_TEXT);
    panel.coinPerSecondText = &Label(block, "CoinPerSecondText", {440.0f, 44.0f}, {0.0f, -40.0f}, 36.0f);
}

void BuildSettingsButton(eng::Node& strip, game::TopPanel& panel)
{
    eng::Node& node = strip.CreateChild("SettingsButton");
    Rect(node, {110.0f, 110.0f}, {-80.0f, -75.0f}, {1.0f, 1.0f});
    Picture(node, "button/settings", true);
    panel.settingsButton = &node.AddComponent<eng::Button>();
    node.AddComponent<game::ButtonAnimation>();
}

// Under the level block, at the screen's left edge (it slides out to the left in a round).
void BuildTournamentButton(eng::Node& strip, game::TopPanel& panel)
{
    eng::Node& holder = strip.CreateChild("TournamentButtonHolder");
    panel.tournamentButtonRect = &Rect(holder, {TOURNAMENT_BUTTON_SIZE + 40.0f, TOURNAMENT_BUTTON_SIZE + 60.0f},
                                       {0.0f, -STRIP_HEIGHT - 10.0f}, {0.0f, 1.0f}, {0.0f, 1.0f});
    eng::Node& glow = holder.CreateChild("TournamentGlow");
    Rect(glow, {TOURNAMENT_BUTTON_SIZE + 40.0f, TOURNAMENT_BUTTON_SIZE + 40.0f}, {0.0f, 30.0f}, {0.5f, 0.5f});
    Picture(glow, "glow", false);
    panel.buttonGlowFX = &glow;

    eng::Node& node = holder.CreateChild("TournamentButton");
    Rect(node, {TOURNAMENT_BUTTON_SIZE, TOURNAMENT_BUTTON_SIZE}, {0.0f, 30.0f}, {0.5f, 0.5f});
    Picture(node, "button/tournament", true);
    auto& button = node.AddComponent<eng::Button>();
    button.spriteState.disabledSprite = "button/tournament-off";
    node.AddComponent<game::ButtonAnimation>();
    panel.shootingTournamentEventButton = &button;
    panel.shootingTournamentEventTimerText =
        &Label(holder, "TournamentTimerText", {TOURNAMENT_BUTTON_SIZE + 40.0f, 48.0f}, {0.0f, -80.0f}, 36.0f);
}

} // namespace

void BuildTopPanelScene(eng::Node& root)
{
    game::GameManager* gm = game::GameManager::TryGet();
    eng::Node& canvas = root.CreateChild("TopPanelCanvas");
    // Scaled as the panels' canvas, whose reward coins fly to the gold counter in canvas units.
    canvas.AddComponent<eng::CanvasScaler>().matchWidthOrHeight = 0.5f;
    canvas.AddComponent<eng::Canvas>().sortingOrder = SORTING_ORDER;

    // Wired before it wakes, like the other panels.
    eng::Node& strip = canvas.CreateChild("TopPanel");
    strip.SetActive(false);
    auto& stripRect = Rect(strip, {0.0f, STRIP_HEIGHT}, {0.0f, 0.0f}, {0.5f, 1.0f}, {0.5f, 1.0f});
    stripRect.anchorMin = {0.0f, 1.0f};
    stripRect.anchorMax = {1.0f, 1.0f};
    Picture(strip, "", false).color = eng::Color{0.05f, 0.07f, 0.12f, 0.45f};
    auto& panel = strip.AddComponent<game::TopPanel>();
    BuildLevelBlock(strip, panel);
    BuildCoinBlock(strip, panel);
    BuildSettingsButton(strip, panel);
    BuildTournamentButton(strip, panel);

    if (gm != nullptr)
    {
        gm->topPanel = &panel;
        gm->canvasScalers.push_back(&canvas);
        gm->notchedUI.push_back(&strip);
        panel.settingsPanel = root.GetComponentInChildren<game::SettingsPanel>(true);
        // The reward coins land on the gold counter, which pops as they arrive.
        if (gm->awayPanel != nullptr && gm->awayPanel->coinAnimation != nullptr)
        {
            game::CoinAnimation& coins = *gm->awayPanel->coinAnimation;
            coins.destination = &panel.coinText->GetNode();
            coins.popGoldCounter = [&panel](float duration) { panel.CoinTextAnim(duration); };
        }
    }
    strip.SetActive(true);
}

} // namespace content
