#include "content/MainScene.h"

#include "content/AudioScene.h"
#include "content/ObjectPoolContent.h"
#include "content/SoundBank.h"
#include "core/CurrencyManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/SplashSceneManager.h"
#include "core/TimeController.h"
#include "economy/Player.h"
#include "platform/Engine.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/FailLoadAds.h"
#include "services/PushNotificationManager.h"
#include "services/ReviewManager.h"

namespace content
{

namespace
{
void BuildGameManager(eng::Node& root, game::GameContext& context)
{
    eng::Node& node = root.CreateChild("GameManager");
    auto& gm = node.AddComponent<game::GameManager>(context);
    const game::GameManagerValues& v = context.tables.gameManager;
    gm.bundleVersion = v.bundleVersion;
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

// The platform services and the screens the advertisements use.
void BuildServices(eng::Node& root, game::GameManager& gm)
{
    root.CreateChild("PushNotificationManager").AddComponent<game::PushNotificationManager>();
    root.CreateChild("AdsManager").AddComponent<game::AdsManager>();
    root.CreateChild("AnalyticsManager").AddComponent<game::AnalyticsManager>();
    root.CreateChild("ReviewManager").AddComponent<game::ReviewManager>();

    eng::Node& loading = root.CreateChild("LoadingStartScreenPanel");
    loading.SetActive(false);
    gm.loadingStartScreenPanel = &loading;
    eng::Node& waiting = root.CreateChild("LoadingAdsPanel");
    waiting.SetActive(false);
    gm.loadingAdsPanel = &waiting;
    eng::Node& fail = root.CreateChild("FailLoadAds");
    fail.SetActive(false);
    auto& popUp = fail.AddComponent<game::FailLoadAds>();
    popUp.failGO = &fail;
    popUp.panelToAnimate = &fail.CreateChild("Panel");
    popUp.loadFailButton = &popUp.panelToAnimate->CreateChild("LoadFailButton");
    gm.failLoadAds = &fail;
}
} // namespace

void BuildMainScene(eng::Engine& engine, game::GameContext& context)
{
    eng::Node& root = engine.Root();
    // Managers first, so every panel created below finds them in their slots.
    root.CreateChild("DataManager").AddComponent<game::DataManager>().gameData = &context.tables.gameData;
    BuildGameManager(root, context);
    BuildServices(root, *game::GameManager::instance);
    root.CreateChild("Player").AddComponent<game::Player>().developmentKeys = context.options.developmentKeys;
    root.CreateChild("CurrencyManager").AddComponent<game::CurrencyManager>().stringCurrencyValues =
        context.tables.stringCurrencyValues;
    BuildObjectPoolManager(root);
    BuildAudioManager(root, SoundBank::Shared(), context.audio);
}

void BuildSplashScene(eng::Engine& engine, std::function<void(const std::string&)> loadScene)
{
    auto& splash = engine.Root().CreateChild("SplashSceneManager").AddComponent<game::SplashSceneManager>(
        std::move(loadScene));
    splash.nextScene = "Game";
    splash.delay = 3.0f;
}

} // namespace content
