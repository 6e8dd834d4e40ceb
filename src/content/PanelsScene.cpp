/*
 * Builds the small panels of the game screen as a tree of nodes and wires the scripts that run
 * them. BuildPanelsScene makes a canvas with an inactive holder, lets the builders fill it through
 * a few small helpers, hands the notification script and the away panel to the GameManager, and
 * activates the holder last. The builders store pointers to their nodes in the scripts or return
 * references that later steps wire up. Order counts: the coin layer must exist before the away
 * panel that points to it, and the manager needs its notification pointer before BuildPopUpsScene
 * looks for it.
 */
#include "content/PanelsScene.h"

#include "barracks/ButtonAnimation.h"
#include "barracks/ParticleAutoDisable.h"
#include "barracks/ParticleManager.h"
#include "core/DeletePanel.h"
#include "core/GameManager.h"
#include "core/SettingsPanel.h"
#include "economy/AwayHomePanel.h"
#include "economy/CoinAnimation.h"
#include "economy/VIPAwayPanel.h"
#include "panels/NotificationPanelScript.h"
#include "platform/Node.h"
#include "platform/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

namespace content
{

namespace
{

// Length of the first coin list. The spread list in BuildCoinLayer has eight points too, so look
// at it when this count changes.
constexpr int COIN_COUNT = 8;
constexpr int EXTRA_COIN_COUNT = 8;
const eng::Color DIM_COLOUR{0.0f, 0.0f, 0.0f, 0.6f};

// Both anchors sit on one point, so sizeDelta is the real size and position is the offset from
// that point. With the default anchor, the parent's centre, {180, -160} lies to the right of and
// below the middle. It adds the RectTransform itself, so call it once per node.
eng::RectTransform& Rect(eng::Node& node, eng::Vec2 size, eng::Vec2 position = {0.0f, 0.0f},
                         eng::Vec2 anchor = {0.5f, 0.5f})
{
    auto& rect = node.AddComponent<eng::RectTransform>();
    rect.anchorMin = anchor;
    rect.anchorMax = anchor;
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return rect;
}

// Anchors in opposite corners with a zero sizeDelta keep the node exactly as large as its parent
// on any screen. The node comes back active; a caller that wants it hidden switches it off itself.
eng::Node& Overlay(eng::Node& parent, const std::string& name)
{
    eng::Node& node = parent.CreateChild(name);
    auto& rect = node.AddComponent<eng::RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    node.AddComponent<eng::Image>().color = DIM_COLOUR; // dims the game and catches its taps
    return node;
}

// Children placed with Rect count from the middle of the box by default: in a box 860 wide the
// edges lie at -430 and 430.
eng::Node& Box(eng::Node& parent, const std::string& name, eng::Vec2 size, eng::Vec2 position = {0.0f, 0.0f})
{
    eng::Node& node = parent.CreateChild(name);
    Rect(node, size, position);
    node.AddComponent<eng::Image>().sprite = "panel";
    return node;
}

// Returns the Text and not its node, so a builder can store the pointer in a script. The labels
// built here with an empty text are ones whose pointer a script holds.
eng::Text& Label(eng::Node& parent, const std::string& name, const std::string& text, eng::Vec2 size,
                 eng::Vec2 position, float fontSize = 48.0f)
{
    eng::Node& node = parent.CreateChild(name);
    Rect(node, size, position);
    auto& label = node.AddComponent<eng::Text>();
    label.text = text;
    label.fontSize = fontSize;
    return label;
}

eng::Button& PushButton(eng::Node& parent, const std::string& name, const std::string& sprite,
                        const std::string& caption, eng::Vec2 size, eng::Vec2 position)
{
    eng::Node& node = parent.CreateChild(name);
    Rect(node, size, position);
    auto& image = node.AddComponent<eng::Image>();
    image.sprite = sprite.empty() ? "button/plain" : sprite;
    // An empty caption makes no Label child at all. Picture buttons rely on this, and so does the
    // VIP button, whose caption is built apart to keep its pointer.
    if (!caption.empty())
    {
        Label(node, "Label", caption, size, {0.0f, 0.0f});
    }
    auto& button = node.AddComponent<eng::Button>();
    node.AddComponent<game::ButtonAnimation>();
    return button;
}

// The script goes on the holder and not into the overlay. The overlay starts inactive, while the
// holder wakes at the end of BuildPanelsScene, so the script can start with the settings still
// closed. The caller passes the same node for both parameters.
void BuildSettings(eng::Node& canvas, eng::Node& holder)
{
    eng::Node& settingsCanvas = Overlay(canvas, "SettingsCanvas");
    settingsCanvas.SetActive(false);
    eng::Node& panel = Box(settingsCanvas, "SettingsPanel", {860.0f, 1080.0f});
    Label(panel, "Title", "SETTINGS", {700.0f, 120.0f}, {0.0f, 430.0f}, 64.0f);
    auto& settings = holder.AddComponent<game::SettingsPanel>();
    settings.settingsPanelRect = eng::RectTransform::Of(panel);
    settings.settingsCanvas = &settingsCanvas;
    // Set the sprite names before creating the buttons, which copy onMusicSprite and onAudioSprite
    // as their first picture. Still empty, the names would make PushButton fall back to the plain
    // button.
    settings.onMusicSprite = "button/music_on";
    settings.offMusicSprite = "button/music_off";
    settings.onAudioSprite = "button/sound_on";
    settings.offAudioSprite = "button/sound_off";
    // The designer's state: both switches shown on until a save says otherwise.
    settings.musicButton =
        &PushButton(panel, "MusicButton", settings.onMusicSprite, "", {220.0f, 220.0f}, {-180.0f, 220.0f});
    settings.audioButton =
        &PushButton(panel, "AudioButton", settings.onAudioSprite, "", {220.0f, 220.0f}, {180.0f, 220.0f});
    // Tucked into the top right corner: 370 + 55 = 425 against the panel's half width of 430, and
    // 480 + 55 = 535 against its half height of 540.
    settings.closeSettingsButton =
        &PushButton(panel, "CloseSettingsButton", "button/close", "", {110.0f, 110.0f}, {370.0f, 480.0f});
    // The save moves out and in through one file of the data folder (a player has no file dialog).
    settings.exportSaveButton =
        &PushButton(panel, "ExportSaveButton", "", "EXPORT SAVE", {360.0f, 120.0f}, {-195.0f, 10.0f});
    // Export and import cover -375 to -15 and 15 to 375, which leaves a gap of 30 between them.
    settings.importSaveButton =
        &PushButton(panel, "ImportSaveButton", "", "IMPORT SAVE", {360.0f, 120.0f}, {195.0f, 10.0f});
    eng::Text& transfer = Label(panel, "SaveTransferText", "", {780.0f, 280.0f}, {0.0f, -210.0f}, 34.0f);
    // A long message shrinks from size 34 to 20 at the least to fit its field, which covers -350
    // to -70, between the two save buttons and the version line.
    transfer.enableAutoSizing = true;
    transfer.fontSizeMin = 20.0f;
    transfer.fontSizeMax = 34.0f;
    settings.saveTransferText = &transfer;
    settings.settingsVersionNumber =
        &Label(panel, "SettingsVersionNumber", "", {700.0f, 80.0f}, {0.0f, -450.0f}, 36.0f);
}

// The script sits on the box, but mainDeletePanel names the overlay around it, so switching that
// one node hides the dimming and the box together.
game::DeletePanel& BuildDeletePanel(eng::Node& canvas)
{
    eng::Node& overlay = Overlay(canvas, "DeletePanelCanvas");
    overlay.SetActive(false);
    eng::Node& panel = Box(overlay, "DeletePanel", {820.0f, 560.0f});
    Label(panel, "Question", "Delete this soldier?", {740.0f, 200.0f}, {0.0f, 120.0f}, 56.0f);
    auto& dialog = panel.AddComponent<game::DeletePanel>();
    dialog.mainDeletePanel = &overlay;
    dialog.noButton = &PushButton(panel, "NoButton", "", "NO", {300.0f, 120.0f}, {-180.0f, -160.0f});
    dialog.yesButton = &PushButton(panel, "YesButton", "", "YES", {300.0f, 120.0f}, {180.0f, -160.0f});
    return dialog;
}

// The starting position is the constant of NotificationPanelScript, so the parked place is defined
// once for both. Returns the Image, which is what the notification script stores.
eng::Image& BuildNoSlotBanner(eng::Node& canvas)
{
    eng::Node& banner = canvas.CreateChild("NoSlotBanner");
    // Anchored at the bottom edge; it slides up into view and waits parked far below.
    Rect(banner, {1000.0f, 160.0f}, game::NotificationPanelScript::NO_SLOT_PARKED_POSITION, {0.5f, 0.0f});
    auto& image = banner.AddComponent<eng::Image>();
    image.sprite = "banner/no_slot";
    image.raycastTarget = false;
    Label(banner, "Text", "No free slot! Merge or delete a soldier.", {960.0f, 140.0f}, {0.0f, 0.0f}, 44.0f);
    return image;
}

// The lower part of the away panel above level 5: the time away against the cap, then the VIP
// offer on its banner. Everything stays inside the panel's frame, the banner's ribbon ends too.
game::VIPAwayPanel& BuildVipAwayPart(eng::Node& panel)
{
    eng::Node& part = panel.CreateChild("VIPAwayPanel");
    Rect(part, {860.0f, 560.0f}, {0.0f, -390.0f});
    // While this part is inactive, the column in BuildAwayPanel leaves it out and the frame stays
    // short.
    part.SetActive(false);
    auto& vip = part.AddComponent<game::VIPAwayPanel>();
    vip.timeSpentAwayText = &Label(part, "TimeSpentAwayText", "", {600.0f, 70.0f}, {0.0f, 235.0f}, 52.0f);
    vip.maxHourNormalText = &Label(part, "MaxHourNormalText", "", {600.0f, 50.0f}, {0.0f, 175.0f}, 34.0f);
    eng::Node& notExceed = part.CreateChild("NotExceedMaxHour");
    Rect(notExceed, {820.0f, 100.0f}, {0.0f, 95.0f});
    Label(notExceed, "Text", "Every minute away was paid.", {820.0f, 100.0f}, {0.0f, 0.0f}, 30.0f);
    // Takes the same 820 by 100 spot as NotExceedMaxHour, so showing both at once would print one
    // line over the other.
    eng::Node& exceed = part.CreateChild("ExceedMaxHour");
    Rect(exceed, {820.0f, 100.0f}, {0.0f, 95.0f});
    vip.maxHourDetailSpent = &Label(exceed, "MaxHourDetailSpent", "", {820.0f, 100.0f}, {0.0f, 0.0f}, 30.0f);
    vip.notExceedMaxHourGO = &notExceed;
    vip.exceedMaxhourGO = &exceed;

    // The banner's ribbon ends take 0.35 of its height on each side: the offer and its button
    // sit on the body between them.
    eng::Node& promo = part.CreateChild("VipPromo");
    // Ribbon ends of 0.35 * 240 = 84 leave a body from -326 to 326. The offer covers -295 to 105
    // and the button 120 to 310, so both stay on the body with 15 between them. Work this out
    // again when the banner's size changes.
    Rect(promo, {820.0f, 240.0f}, {0.0f, -140.0f});
    vip.vipBannerIMG = &promo.AddComponent<eng::Image>();
    vip.vipBannerIMG->sprite = "vip/banner_0";
    vip.vipPromoGO = &promo;
    vip.andIncreaseEarningString =
        &Label(promo, "AndIncreaseEarning", "Become VIP to stay away longer and increase your earnings!",
               {400.0f, 170.0f}, {-95.0f, 5.0f}, 32.0f);
    vip.andIncreaseEarningString->raycastTarget = false;
    vip.vipButton = &PushButton(promo, "VipButton", "", "", {190.0f, 90.0f}, {215.0f, 5.0f});
    vip.vipButtonText = &Label(vip.vipButton->GetNode(), "Caption", "", {180.0f, 90.0f}, {0.0f, 0.0f}, 32.0f);
    // The caption lies over the button, so it must let taps through to it.
    vip.vipButtonText->raycastTarget = false;
    // This list, colorList and buttonTextStringList run in parallel, one entry per tier from 0 to
    // 3. Tier 1, for example, pairs vip/banner_1 with the dark blue colour and UPGRADE. A new tier
    // needs an entry in each of them.
    vip.vipSpriteList = {"vip/banner_0", "vip/banner_1", "vip/banner_2", "vip/banner_3"};
    // Readable on the banner of the same tier (bronze, silver, gold, ice).
    vip.colorList = {{1.0f, 1.0f, 1.0f, 1.0f},
                     {0.12f, 0.16f, 0.28f, 1.0f},
                     {0.30f, 0.17f, 0.04f, 1.0f},
                     {0.10f, 0.20f, 0.30f, 1.0f}};
    vip.buttonTextStringList = {"GET VIP", "UPGRADE", "UPGRADE", "VIP MAX"};
    return vip;
}

game::CoinAnimation& BuildCoinLayer(eng::Node& canvas)
{
    // Where the coins land: the gold counter at the top of the screen.
    eng::Node& counter = canvas.CreateChild("GoldCounterAnchor");
    // Anchored to the middle of the top edge, so the landing point stays 90 below that edge
    // whatever the screen's height.
    Rect(counter, {80.0f, 80.0f}, {-300.0f, -90.0f}, {0.5f, 1.0f});

    // The coins fly over everything and keep flying when their panel has closed.
    eng::Node& layer = canvas.CreateChild("CoinLayer");
    // The layer has no size, so coins anchored to its centre start exactly here. The height
    // follows from BuildAwayPanel: container at 60, plus half its height 700, minus half the upper
    // part 410, plus the gold line's 50, makes 400. Move one of these and this number must follow.
    Rect(layer, {0.0f, 0.0f}, {0.0f, 400.0f}); // the away panel's gold line
    auto& coins = layer.AddComponent<game::CoinAnimation>();
    coins.destination = &counter;
    // Appends count hidden coins to the given list. Their pictures take no taps, so coins in
    // flight don't block the buttons they pass over.
    auto makeCoins = [&layer](const char* name, int count, std::vector<eng::RectTransform*>& list)
    {
        for (int i = 0; i < count; ++i)
        {
            eng::Node& coin = layer.CreateChild(name);
            list.push_back(&Rect(coin, {90.0f, 90.0f}));
            auto& image = coin.AddComponent<eng::Image>();
            image.sprite = "coin";
            image.raycastTarget = false;
            coin.SetActive(false);
        }
    };
    makeCoins("Coin", COIN_COUNT, coins.coinRectList);
    makeCoins("ExtraCoin", EXTRA_COIN_COUNT, coins.extraCoinRectList);
    // On both sides of the gold amount, clear of the buttons below it.
    coins.transformList = {{-400.0f, 40.0f}, {-300.0f, -40.0f}, {-230.0f, 70.0f}, {-380.0f, -90.0f},
                           {400.0f, 40.0f},  {300.0f, -40.0f},  {230.0f, 70.0f},  {380.0f, -90.0f}};
    return coins;
}

// The away panel: a container that scales open and closed, holding a frame that fits its
// content: the amount and the buttons, and below them the VIP part when it is shown. The frame
// hangs from the container's top, so the amount stays where the coins spread from.
game::AwayHomePanel& BuildAwayPanel(eng::Node& canvas, game::CoinAnimation& coins)
{
    constexpr float WIDTH = 940.0f;
    constexpr float TOP_HEIGHT = 820.0f;
    eng::Node& away = Overlay(canvas, "AwayHomePanel");
    away.SetActive(false);
    eng::Node& panel = away.CreateChild("PanelToAnimate");
    Rect(panel, {WIDTH, 1400.0f}, {0.0f, 60.0f});
    eng::Node& frame = panel.CreateChild("Frame");
    auto& frameRect = Rect(frame, {WIDTH, 1400.0f}, {0.0f, 0.0f}, {0.5f, 1.0f});
    // With anchor and pivot both on the top edge, a change of height moves only the frame's
    // bottom.
    frameRect.pivot = {0.5f, 1.0f};
    frame.AddComponent<eng::Image>().sprite = "panel";
    auto& column = frame.AddComponent<eng::VerticalLayoutGroup>();
    column.childAlignment = eng::TextAlignment::Top;
    // The column takes its children's heights from their LayoutElements and hands out no spare
    // space. Widths are not forced, so the upper part keeps its 940 and the VIP part its 860.
    column.childControlHeight = true;
    column.childForceExpandHeight = false;
    column.childForceExpandWidth = false;
    column.padding.bottom = 30.0f;
    // Replaces the height of 1400 given above: 820 + 30 = 850 with the VIP part hidden, 820 + 560
    // + 30 = 1410 with it shown.
    frame.AddComponent<eng::ContentSizeFitter>().verticalFit = eng::FitMode::PreferredSize;

    // The upper part; its children are placed from its centre.
    eng::Node& top = frame.CreateChild("Top");
    Rect(top, {WIDTH, TOP_HEIGHT});
    top.AddComponent<eng::LayoutElement>().preferredHeight = TOP_HEIGHT;
    Label(top, "Title", "WELCOME BACK!", {800.0f, 120.0f}, {0.0f, 290.0f}, 64.0f);
    Label(top, "Subtitle", "Your soldiers earned while you were away", {820.0f, 80.0f}, {0.0f, 190.0f}, 36.0f);
    eng::Node& goldHolder = top.CreateChild("GoldHolder");
    Rect(goldHolder, {800.0f, 140.0f}, {0.0f, 50.0f});
    // The script sits on the dimming overlay and gets the container as panelToAnimate, so the
    // dimming does not scale along with it.
    auto& panelScript = away.AddComponent<game::AwayHomePanel>();
    panelScript.goldHolder = &goldHolder;
    panelScript.awayMoneyGoldText = &Label(goldHolder, "AwayMoneyGoldText", "", {800.0f, 140.0f}, {0.0f, 0.0f}, 72.0f);
    panelScript.awayMoneyAdButton =
        &PushButton(top, "AwayMoneyAdButton", "button/ad_double", "x2", {420.0f, 140.0f}, {0.0f, -150.0f});
    panelScript.awayMoneyCloseButton =
        &PushButton(top, "AwayMoneyCloseButton", "", "COLLECT", {360.0f, 110.0f}, {0.0f, -310.0f});
    panelScript.panelToAnimate = eng::RectTransform::Of(panel);
    panelScript.coinAnimation = &coins;
    panelScript.coinHolder = &coins.GetNode();
    // Built after Top, because the column stacks its children in the order they were created.
    panelScript.vipAwayPanel = &BuildVipAwayPart(frame);
    eng::Node& vip = panelScript.vipAwayPanel->GetNode();
    // Takes over the height of 560 set in BuildVipAwayPart, so the number is written once. Without
    // a preferred height the column would not reserve the room this part needs.
    vip.AddComponent<eng::LayoutElement>().preferredHeight = eng::RectTransform::Of(vip)->sizeDelta.y;
    return panelScript;
}

// The manager's node hangs from root, outside the holder it gets as canvasTransform. The prefab is
// a factory: each call makes a fresh burst under the given parent and returns it inactive, so the
// caller has to switch it on. It captures nothing and can outlive this function.
void BuildParticleManager(eng::Node& root, eng::Node& canvas)
{
    auto& particles = root.CreateChild("ParticleManager").AddComponent<game::ParticleManager>();
    particles.canvasTransform = &canvas;
    particles.mergeAnimationPrefab = [](eng::Node& parent) -> eng::Node&
    {
        eng::Node& burst = parent.CreateChild("MergeBurst");
        burst.SetActive(false);
        auto& system = burst.AddComponent<eng::ParticleSystem>();
        system.main.duration = 0.3f;
        system.main.loop = false;
        system.main.startLifetime = 0.5f;
        system.main.startSpeed = 300.0f;
        system.main.startSize = 24.0f;
        system.main.startColor = {1.0f, 0.9f, 0.4f, 1.0f};
        system.main.startSpeedSpread = 0.5f;
        system.main.startSizeSpread = 0.3f;
        system.sizeOverLifetime = {true, 1.0f, 0.3f};
        system.colorOverLifetime = {true, {1.0f, 0.7f, 0.3f, 1.0f}};
        // There is no steady stream, just one burst of 24 particles at time 0. They live 0.5 s, so
        // they are still on screen when the 0.3 s duration ends.
        system.emission.rateOverTime = 0.0f;
        system.emission.bursts = {{0.0f, 24}};
        system.shapeAngle = 180.0f;
        burst.AddComponent<game::ParticleAutoDisable>();
        return burst;
    };
}

} // namespace

// Needs a GameManager and must run before BuildPopUpsScene, which finds the notification script
// through that manager.
void BuildPanelsScene(eng::Node& root)
{
    game::GameManager& gm = game::GameManager::Get();
    eng::Node& canvas = root.CreateChild("PanelsCanvas");
    // A value of 0.5 weighs screen width and height equally when the layout is scaled.
    canvas.AddComponent<eng::CanvasScaler>().matchWidthOrHeight = 0.5f;
    canvas.AddComponent<eng::Canvas>().sortingOrder = 500;
    // Everything is wired before it wakes: the panels read their fields when they first start.
    eng::Node& holder = canvas.CreateChild("Panels");
    holder.SetActive(false);
    auto& holderRect = holder.AddComponent<eng::RectTransform>();
    holderRect.anchorMin = {0.0f, 0.0f};
    holderRect.anchorMax = {1.0f, 1.0f};
    holderRect.sizeDelta = {0.0f, 0.0f};

    BuildSettings(holder, holder);
    game::DeletePanel& deletePanel = BuildDeletePanel(holder);
    eng::Image& banner = BuildNoSlotBanner(holder);
    game::CoinAnimation& coins = BuildCoinLayer(holder);
    game::AwayHomePanel& away = BuildAwayPanel(holder, coins);
    // The coins draw over the away panel.
    coins.GetNode().SetAsLastSibling();

    // Created under the inactive holder, so the banner and the dialog are in place before this
    // script wakes.
    auto& notification = holder.CreateChild("NotificationPanel").AddComponent<game::NotificationPanelScript>();
    notification.noSlotBannerIMG = &banner;
    notification.deletePanel = &deletePanel;
    BuildParticleManager(root, holder);
    gm.notification = &notification;
    gm.awayPanel = &away;
    gm.canvasScalers.push_back(&canvas);
    // Wakes the scripts on active nodes, such as the settings and notification scripts. The
    // settings, delete and away overlays are switched off on their own nodes and stay hidden.
    holder.SetActive(true);
}

} // namespace content
