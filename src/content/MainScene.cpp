/*
 * Puts the whole game scene together under the engine's root by calling the scene builders in a
 * fixed order. The managers come first, because later builders reach them through their global
 * slots instead of being passed them, then the object pools, and then the range, panels and
 * targets that use them. The game context supplies the designer tables and run options, and the
 * game manager collects pointers to the screens it shows and hides. Full-screen layers are stacked
 * by canvas sorting order, not by creation order alone. Moving a builder can leave a link unset
 * without any error, so check what it looks up first.
 */
#include "content/MainScene.h"

#include "content/AudioScene.h"
#include "content/BarracksScene.h"
#include "content/EventsScene.h"
#include "content/LoadingScreens.h"
#include "content/ObjectPoolContent.h"
#include "content/PanelsScene.h"
#include "content/PopUpsScene.h"
#include "content/RangeScene.h"
#include "content/ShopScene.h"
#include "content/SoundBank.h"
#include "content/TargetsScene.h"
#include "content/ToolsScene.h"
#include "content/TopPanelScene.h"
#include "content/TournamentScene.h"
#include "content/TutorialScene.h"
#include "content/UnitPanelScene.h"
#include "core/CurrencyManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/TimeController.h"
#include "economy/Player.h"
#include "platform/Engine.h"
#include "platform/kits/HouseAdView.h"
#include "platform/kits/Kits.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/FailLoadAds.h"
#include "services/PushNotificationManager.h"
#include "services/ReviewManager.h"

namespace content
{

namespace
{
// Creates the game manager and copies the designer's values into it. They are assigned after
// AddComponent returns, so the manager's constructor cannot rely on them.
void BuildGameManager(eng::Node& root, game::GameContext& context)
{
    eng::Node& node = root.CreateChild("GameManager");
    auto& gm = node.AddComponent<game::GameManager>(context);
    const game::GameManagerValues& v = context.tables.gameManager;
    gm.bundleVersion = v.bundleVersion;
    // Comes from the run's options, unlike its neighbours, which come from the designer tables. It
    // has to be set before the check below, which adds the time controller only in debug runs.
    gm.debugMode = context.options.debug;
    gm.tutorialMode = v.tutorialMode;
    gm.adboostDuration = v.adboostDuration;
    gm.tournamentEventTimeInterval = v.tournamentEventTimeInterval;
    gm.tournamentDuration = v.tournamentDuration;
    gm.specialEventTimeInterval = v.specialEventTimeInterval;
    gm.playerStartingCurrency = v.playerStartingCurrency;
    gm.maxVIPLevel = v.maxVIPLevel;
    gm.notchedOffset = v.notchedOffset;
    gm.botchedOffset = v.botchedOffset;
    gm.counterToGetFullShootingRangeBuff = v.counterToGetFullShootingRangeBuff;
    if (gm.debugMode)
    {
        node.AddComponent<game::TimeController>();
    }
}

// A screen that dims the game with "Loading..." on a canvas of its own and catches every tap
// while it is up. Hidden until shown; returns the node the game shows and hides.
eng::Node& BuildLoadingScreen(eng::Node& root, const std::string& name, int sortingOrder, eng::Color background)
{
    // The canvas is named after the screen: "LoadingAdsPanel" gets "LoadingAdsPanelCanvas". The
    // canvas itself stays active; only the screen below it is switched on and off.
    eng::Node& canvasNode = root.CreateChild(name + "Canvas");
    canvasNode.AddComponent<eng::CanvasScaler>().matchWidthOrHeight = 0.5f;
    canvasNode.AddComponent<eng::Canvas>().sortingOrder = sortingOrder;

    eng::Node& screen = canvasNode.CreateChild(name);
    auto& rect = screen.AddComponent<eng::RectTransform>();
    // Anchors at opposite corners with a zero sizeDelta make the screen exactly as large as its
    // canvas, so the backdrop leaves no gap through which a tap could reach the game.
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    auto& backdrop = screen.AddComponent<eng::Image>();
    backdrop.color = background;
    // Switched off before the card is added, so nothing shows while the screen is being built. The
    // card's own nodes stay active and appear together with the screen.
    screen.SetActive(false);

    // A card of its own, so the text reads over whatever panel is dimmed below.
    eng::Node& card = screen.CreateChild("LoadingCard");
    card.AddComponent<eng::RectTransform>().sizeDelta = {560.0f, 220.0f};
    card.AddComponent<eng::Image>().sprite = "panel";
    eng::Node& label = card.CreateChild("LoadingText");
    label.AddComponent<eng::RectTransform>().sizeDelta = {500.0f, 140.0f};
    auto& text = label.AddComponent<eng::Text>();
    text.text = "Loading...";
    text.fontSize = 72.0f;
    // Taps pass through the text to the card and backdrop behind it, which absorb them.
    text.raycastTarget = false;
    return screen;
}

// The advertisement failure pop-up: a small panel with one button, on a canvas of its own.
void BuildFailLoadAds(eng::Node& root, game::GameManager& gm)
{
    eng::Node& canvasNode = root.CreateChild("FailLoadAdsCanvas");
    canvasNode.AddComponent<eng::CanvasScaler>().matchWidthOrHeight = 0.5f;
    // Over the advertisement loading screen at 850, so the failure message is not hidden by it,
    // and under the start-up loading screen at 950.
    canvasNode.AddComponent<eng::Canvas>().sortingOrder = 900;

    eng::Node& fail = canvasNode.CreateChild("FailLoadAds");
    auto& failRect = fail.AddComponent<eng::RectTransform>();
    failRect.anchorMin = {0.0f, 0.0f};
    failRect.anchorMax = {1.0f, 1.0f};
    failRect.sizeDelta = {0.0f, 0.0f};
    fail.AddComponent<eng::Image>().color = eng::Color{0.0f, 0.0f, 0.0f, 0.6f}; // dims and catches taps
    // Off before the FailLoadAds component is added, so that component has its three fields set
    // before the pop-up is first shown.
    fail.SetActive(false);

    eng::Node& panel = fail.CreateChild("Panel");
    panel.AddComponent<eng::RectTransform>().sizeDelta = {820.0f, 480.0f};
    panel.AddComponent<eng::Image>().color = eng::Color{0.16f, 0.18f, 0.22f, 1.0f};
    eng::Node& message = panel.CreateChild("Message");
    auto& messageRect = message.AddComponent<eng::RectTransform>();
    messageRect.anchoredPosition = {0.0f, 70.0f};
    messageRect.sizeDelta = {740.0f, 220.0f};
    message.AddComponent<eng::Text>().text = "No advertisement could be loaded.\nPlease try again later.";

    eng::Node& button = panel.CreateChild("LoadFailButton");
    auto& buttonRect = button.AddComponent<eng::RectTransform>();
    buttonRect.anchoredPosition = {0.0f, -150.0f};
    buttonRect.sizeDelta = {320.0f, 110.0f};
    button.AddComponent<eng::Image>().color = eng::Color{0.95f, 0.65f, 0.15f, 1.0f};
    auto& ok = button.CreateChild("Label");
    ok.AddComponent<eng::RectTransform>().sizeDelta = {320.0f, 110.0f};
    ok.AddComponent<eng::Text>().text = "OK";

    auto& popUp = fail.AddComponent<game::FailLoadAds>();
    popUp.failGO = &fail;
    // Only the inner panel is handed over for animation; the dimming backdrop is its parent and is
    // not part of it.
    popUp.panelToAnimate = &panel;
    popUp.loadFailButton = &button.AddComponent<eng::Button>();
    // The game manager gets the full-screen node, not its canvas, so switching it also switches
    // the backdrop that catches taps.
    gm.failLoadAds = &fail;
}

// The platform services and the screens the advertisements use.
void BuildServices(eng::Node& root, game::GameManager& gm)
{
    // The services are separate nodes directly under the root, so hiding a screen does not stop
    // them.
    root.CreateChild("PushNotificationManager").AddComponent<game::PushNotificationManager>();
    root.CreateChild("AdsManager").AddComponent<game::AdsManager>();
    root.CreateChild("AnalyticsManager").AddComponent<game::AnalyticsManager>();
    root.CreateChild("ReviewManager").AddComponent<game::ReviewManager>();

    // Its canvas sorts at 950, over both advertisement screens built below, and it comes back
    // already active, while those two start hidden.
    gm.loadingStartScreenPanel = &BuildStartLoadingScreen(root);
    // Over the panels while an advertisement loads; the failure pop-up and the advertisement
    // itself come on top of it.
    gm.loadingAdsPanel = &BuildLoadingScreen(root, "LoadingAdsPanel", 850, eng::Color{0.0f, 0.0f, 0.0f, 0.6f});
    BuildFailLoadAds(root, gm);
    // The house advertisements of the desktop kit draw over everything.
    if (gm.context.kits != nullptr && gm.context.kits->DesktopAds() != nullptr)
    {
        // The view keeps to the desktop kit's advertisement source, so it is created only when
        // both the kits and that source exist; other runs get no such canvas.
        root.CreateChild("HouseAdCanvas").AddComponent<eng::HouseAdView>(*gm.context.kits->DesktopAds());
    }
}
} // namespace

void BuildMainScene(eng::Engine& engine, game::GameContext& context)
{
    eng::Node& root = engine.Root();
    // Managers first, so every panel created below finds them in their slots.
    root.CreateChild("DataManager").AddComponent<game::DataManager>().gameData = &context.tables.gameData;
    // Has to precede every call to GameManager::Get or TryGet in the builders below, starting with
    // the next line.
    BuildGameManager(root, context);
    BuildServices(root, game::GameManager::Get());
    root.CreateChild("Player").AddComponent<game::Player>().developmentKeys = context.options.developmentKeys;
    root.CreateChild("CurrencyManager").AddComponent<game::CurrencyManager>().stringCurrencyValues =
        context.tables.stringCurrencyValues;
    // Before the barracks and the events: both put their own templates into the pools, the events
    // replacing placeholders set here.
    BuildObjectPoolManager(root);
    BuildRangeScene(root);
    BuildBarracksScene(root, context);
    BuildPanelsScene(root);
    BuildTopPanelScene(root);
    // After the range, panels and top panel, because it reads the environments, the notification
    // panel and the gold counter from the game manager while it builds.
    BuildEventsScene(root, context);
    BuildPopUpsScene(root);
    BuildAudioManager(root, SoundBank::Shared(), context.audio);
    // Last: the targets stand in the range environments built above.
    BuildTargetsScene(root, context);
    BuildTournamentScene(root, context);
    BuildShopScene(root, context);
    BuildUnitPanelScene(root);
    BuildTutorialScene(root);
    // The same option that sets the manager's debugMode, so the test controls and the time
    // controller appear together or not at all.
    if (context.options.debug)
    {
        BuildTestControls(root, game::GameManager::Get());
    }
}

} // namespace content
