#include "core/GameManager.h"

#include "audio/AudioManager.h"
#include "barracks/Barracks.h"
#include "barracks/BuySoldierButton.h"
#include "barracks/ObjectPoolManager.h"
#include "barracks/SoldierStand.h"
#include "core/Const.h"
#include "core/CurrencyManager.h"
#include "core/DataManager.h"
#include "core/GameLog.h"
#include "economy/AwayHomePanel.h"
#include "economy/Player.h"
#include "economy/TopPanel.h"
#include "events/SpecialEventManager.h"
#include "panels/NotificationPanelScript.h"
#include "panels/UnitPanel.h"
#include "panels/UnitTopPanel.h"
#include "platform/Engine.h"
#include "platform/kits/Kits.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "services/PushNotificationManager.h"
#include "targets/SpecialTargetManager.h"
#include "targets/TargetManager.h"
#include "tutorial/TutorialManager.h"

#include <cstdio>

namespace game
{

void GameManager::Awake()
{
    Manager::Awake();
    if (OwnsInstance())
    {
        // From creation on, so that leaving the app before the first frame still saves.
        focusHandler = GetEngine().onApplicationFocus.Subscribe([this](bool focused) { OnApplicationFocus(focused); });
        quitHandler = GetEngine().onApplicationQuit.Subscribe([this] { OnApplicationQuit(); });
    }
}

void GameManager::Start()
{
    ReportAppActivation();
    if (testControl != nullptr)
    {
        testControl->SetActive(debugMode);
    }
    AspectRatioHandling();
    StartGame();
}

void GameManager::OnDestroy()
{
    focusHandler.Reset();
    quitHandler.Reset();
    levelUpHandler.Reset();
    newSoldierTypeHandler.Reset();
}

void GameManager::StartGame()
{
    levelUpHandler = Player::Get().onPlayerLevelUpEvent.Subscribe([this] { Instance_playerLevelUpEvent(); });
    newSoldierTypeHandler = Barracks::Get().onNewSoldierTypeUnlocked.Subscribe(
        [this](Soldier* soldier) { Instance_onNewSoldierTypeUnlocked(soldier); });
    GetEngine().tweens.SetCapacity(1250, 50);
    InitializeManagers();
    prizeList = context.tables.gameData.prizeData;
    DataManager::Get().LoadPlayerData();
    gameStarted = true;
    ShowLoadingScreen(nullptr, 1.25f);
}

namespace
{
template <typename T> void InitializeIfPresent()
{
    if (T* manager = T::TryGet())
    {
        manager->Initialize();
    }
}
} // namespace

void GameManager::InitializeManagers()
{
    // The order of this list is the order in which the handlers of loadEssentialEvent and
    // onGameStart run. Slots of managers that do not exist yet are kept as comments.
    InitializeIfPresent<PushNotificationManager>();
    InitializeIfPresent<AudioManager>();
    InitializeIfPresent<Player>();
    InitializeIfPresent<CurrencyManager>();
    InitializeIfPresent<TargetManager>();
    InitializeIfPresent<ObjectPoolManager>();
    InitializeIfPresent<SpecialTargetManager>();
    InitializeIfPresent<SpecialEventManager>();
    InitializeIfPresent<SoldierStand>();
    InitializeIfPresent<Barracks>();
    InitializeIfPresent<UnitTopPanel>();
    if (topPanel != nullptr)
    {
        topPanel->Initialize();
    }
    // The unit panel starts its buy button up; a scene without the panel starts the button alone.
    if (unitPanel != nullptr)
    {
        unitPanel->Initialize();
    }
    else if (const Barracks* barracks = Barracks::TryGet(); barracks != nullptr && barracks->purchaseButton != nullptr)
    {
        barracks->purchaseButton->Initialize();
    }
    //   codex panel
    //   gallery panel
    //   codex soldier panel
    if (notification != nullptr)
    {
        notification->Initialize();
    }
    InitializeIfPresent<TutorialManager>();
}

void GameManager::ReportAppActivation()
{
    if (context.kits == nullptr || !context.kits->social)
    {
        return;
    }
    eng::SocialKit& social = *context.kits->social;
    if (social.IsInitialized())
    {
        social.ActivateApp();
    }
    else
    {
        social.Initialize([&social] { social.ActivateApp(); });
    }
}

void GameManager::LoadGame()
{
    StartRoutine(LoadGameRoutine());
}

eng::Routine GameManager::LoadGameRoutine()
{
    co_await eng::WaitSeconds(GetEngine().time.deltaTime);
    onGameStart.Raise();
}

void GameManager::LoadEssentials()
{
    loadEssentialEvent.Raise();
}

void GameManager::ShowLoadingScreen(std::function<void()> callback, float duration)
{
    StartRoutine(LoadingScreenRoutine(std::move(callback), duration));
}

eng::Routine GameManager::LoadingScreenRoutine(std::function<void()> callback, float duration)
{
    ShowStartLoadScreen();
    co_await eng::WaitSeconds(duration);
    HideStartLoadingScreen(std::move(callback));
}

namespace
{
void PostSetActive(eng::Engine& engine, eng::Node* node, bool active, std::function<void()> then = nullptr)
{
    engine.dispatcher.Post(
        [node, active, then = std::move(then)]
        {
            if (node != nullptr)
            {
                node->SetActive(active);
            }
            if (then)
            {
                then();
            }
        });
}
} // namespace

void GameManager::ShowStartLoadScreen()
{
    PostSetActive(GetEngine(), loadingStartScreenPanel, true);
}

void GameManager::HideStartLoadingScreen(std::function<void()> callback)
{
    PostSetActive(GetEngine(), loadingStartScreenPanel, false, std::move(callback));
}

void GameManager::ShowAdsLoadScreen()
{
    PostSetActive(GetEngine(), loadingAdsPanel, true);
}

void GameManager::HideAdsLoadScreen()
{
    PostSetActive(GetEngine(), loadingAdsPanel, false);
}

void GameManager::ShowFailAds()
{
    PostSetActive(GetEngine(), failLoadAds, true);
}

void GameManager::ShowAwayGold(float gold, bool capped, float secondsAway)
{
    StartRoutine(ShowAwayGoldRoutine(gold, capped, secondsAway));
}

eng::Routine GameManager::ShowAwayGoldRoutine(float gold, bool capped, float secondsAway)
{
    co_await eng::WaitSeconds(1.0f);
    if (awayPanel == nullptr)
    {
        // Without the panel the gold is still the player's.
        Player::Get().SetPlayerCurrency(Player::Get().PlayerCurrency() + gold);
    }
    else
    {
        awayPanel->GetNode().SetActive(true);
        awayPanel->ShowAwayCoin(gold, capped, secondsAway); // adds the gold at once
    }
    DataManager::Get().AwayTimePaid();
}

void GameManager::ShowSpecialTargetDestroy(float gold, std::function<void()> callback, eng::Vec3 targetPosition)
{
    if (notification != nullptr)
    {
        notification->ShowSpecialTargetDestroy(gold, std::move(callback), targetPosition);
    }
    else if (callback)
    {
        callback();
    }
}

void GameManager::ShowNoSlot()
{
    AudioManager& audio = AudioManager::Get();
    audio.PlaySFX(audio.soldierFullSFX);
    if (notification != nullptr)
    {
        notification->ShowNoSlot();
    }
}

void GameManager::ShowNewSoldierPopUp(std::function<void()> ok, Soldier* soldier)
{
    if (notification != nullptr)
    {
        notification->ShowNewSoldierPopUp(std::move(ok), soldier);
    }
}

void GameManager::ShowSoldierUpgrade(std::function<void()> ok, int level, std::function<void()> ads)
{
    if (notification != nullptr)
    {
        notification->ShowSoldierUpgrade(std::move(ok), level, std::move(ads));
    }
    else if (ok)
    {
        ok(); // without the offer the soldier stays as bought
    }
}

void GameManager::RaiseChangeEnviromentEvent(int enviroment)
{
    if (enviroment == 0 || enviroment == 1 || enviroment == 2)
    {
        bool first = enviroment != 2;
        if (enviromentOne != nullptr)
        {
            enviromentOne->SetActive(first);
        }
        if (enviromentTwo != nullptr)
        {
            enviromentTwo->SetActive(!first);
        }
    }
    onEnviromentChangeEvent.Raise(enviroment);
}

void GameManager::AspectRatioHandling()
{
    loggedScreenSize = GetEngine().ScreenSize();
    currentAspectRatio = loggedScreenSize.y > 0.0f ? loggedScreenSize.x / loggedScreenSize.y : 0.0f;
    char line[64];
    std::snprintf(line, sizeof line, "Aspect Ratio: %g", static_cast<double>(currentAspectRatio));
    Log(line);

    auto shiftAll = [](const std::vector<eng::Node*>& nodes, eng::Vec2 offset)
    {
        for (eng::Node* node : nodes)
        {
            if (auto* rect = node != nullptr ? node->GetComponent<eng::RectTransform>() : nullptr)
            {
                rect->anchoredPosition += offset;
            }
        }
    };
    MatchCanvasScalers(currentAspectRatio);
    matchedScreenSize = loggedScreenSize;
    if (currentAspectRatio < 0.51f)
    {
        // A tall phone: move the top and bottom strips clear of the notch.
        shiftAll(notchedUI, notchedOffset);
        shiftAll(botchedUI, botchedOffset);
    }
}

void GameManager::MatchCanvasScalers(float ratio)
{
    if (sceneMatches.empty())
    {
        for (eng::Node* node : canvasScalers)
        {
            if (auto* scaler = node != nullptr ? node->GetComponent<eng::CanvasScaler>() : nullptr)
            {
                sceneMatches.emplace_back(node, scaler->matchWidthOrHeight);
            }
        }
    }
    for (const auto& [node, sceneMatch] : sceneMatches)
    {
        if (auto* scaler = node->GetComponent<eng::CanvasScaler>())
        {
            scaler->matchWidthOrHeight = ratio < 0.51f ? 0.0f : ratio > 0.6f ? 1.0f : sceneMatch;
        }
    }
}

void GameManager::Update()
{
    const eng::Vec2 screen = GetEngine().ScreenSize();
    if (screen == matchedScreenSize || screen.x <= 0.0f || screen.y <= 0.0f)
    {
        return;
    }
    matchedScreenSize = screen;
    MatchCanvasScalers(screen.x / screen.y);
}

void GameManager::Instance_playerLevelUpEvent()
{
    const int level = Player::Get().PlayerCurrentStats().playerlevel;
    const auto incomeRows = static_cast<int>(context.tables.gameData.soldierIncomeData.soldierIncomeDataArray.size());
    if (level >= incomeRows || level >= static_cast<int>(prizeList.size()))
    {
        return;
    }
    const float prize = static_cast<float>(prizeList[static_cast<std::size_t>(level)]);
    const float reward = level <= 13 ? 10.0f * prize : 5.0f * prize;
    // The stand and the barracks grow after this handler, so these are the counts before the level-up.
    const bool newShootingSpot = StandSpotCount() < 9;
    const bool newMergeSlot = BarracksTileCount() < Const::MAX_TILES;
    ShowLevelUpPopUp(level, reward, newShootingSpot, newMergeSlot);
}

void GameManager::ShowLevelUpPopUp(int level, float reward, bool newShootingSpot, bool newMergeSlot)
{
    lastLevelUpPopUp = LevelUpPopUp{level, reward, newShootingSpot, newMergeSlot};
    char line[128];
    std::snprintf(line, sizeof line, "level up to %d: reward %.0f, new spot %d, new slot %d", level,
                  static_cast<double>(reward), newShootingSpot ? 1 : 0, newMergeSlot ? 1 : 0);
    Log(line);
    if (notification != nullptr)
    {
        notification->ShowPlayerLevelUp(level, reward, newShootingSpot, newMergeSlot, nullptr, nullptr);
    }
}

int GameManager::StandSpotCount() const
{
    return SoldierStand::Get().soldierSpotCounter;
}

int GameManager::BarracksTileCount() const
{
    return static_cast<int>(Barracks::Get().barracksTiles.size());
}

void GameManager::Instance_onNewSoldierTypeUnlocked(Soldier* soldier)
{
    ShowNewSoldierPopUp(nullptr, soldier);
}

void GameManager::OnApplicationFocus(bool focused)
{
    DataManager* data = DataManager::TryGet();
    if (data == nullptr)
    {
        return;
    }
    if (!focused)
    {
        data->SavePlayerData();
        departureSimulatedTime = GetEngine().time.unscaledTime;
        return;
    }
    // Without a save in this run there was no departure to measure (the focus a window gets at
    // start, or saving is off): counting from the earliest date would pay the whole away cap.
    // A second return without a departure in between pays nothing either.
    if (!gameStarted || data->lastSave == eng::DateTime::MinValue() || !departureSimulatedTime)
    {
        return;
    }
    const double seconds = SecondsNotSimulatedSince(data->lastSave, *departureSimulatedTime);
    departureSimulatedTime.reset();
    Player::Get().CheckTimers(static_cast<float>(seconds));
    if (topPanel != nullptr)
    {
        topPanel->CheckTimers(static_cast<float>(seconds));
    }
}

double GameManager::SecondsNotSimulatedSince(eng::DateTime departure, double simulatedAtDeparture)
{
    // A window without focus keeps running frames, and the range earned and the boosts ran down
    // in them: only the wall-clock time the frames did not cover (a suspended process, frames
    // clamped while the window napped) is time away. A clock moved backwards is no time away.
    const double wall = GetEngine().Clock().Now() - departure;
    const double simulated = GetEngine().time.unscaledTime - simulatedAtDeparture;
    const double uncovered = wall - simulated;
    // Less than one frame's clamp is no absence: the frame about to run covers it (and the wall
    // clock's rounding over many frames ends up here too).
    return uncovered > static_cast<double>(GetEngine().MaxFrameTime()) ? uncovered : 0.0;
}

void GameManager::OnApplicationQuit()
{
    Player::Get().firstEverLaunch = false;
    DataManager::Get().SavePlayerData();
}

} // namespace game
