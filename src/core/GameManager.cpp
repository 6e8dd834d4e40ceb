#include "core/GameManager.h"

#include "core/CurrencyManager.h"
#include "core/DataManager.h"
#include "platform/Engine.h"

#include <cstdio>

namespace game
{

void GameManager::Start()
{
    focusHandler = GetEngine().onApplicationFocus.Subscribe([this](bool focused) { OnApplicationFocus(focused); });
    quitHandler = GetEngine().onApplicationQuit.Subscribe([this] { OnApplicationQuit(); });
    // The social kit's activation report belongs here once the kits exist.
    if (testControl != nullptr)
    {
        testControl->SetActive(debugMode);
    }
    AspectRatioHandling();
    StartGame();
}

void GameManager::OnDestroy()
{
    GetEngine().onApplicationFocus.Unsubscribe(focusHandler);
    GetEngine().onApplicationQuit.Unsubscribe(quitHandler);
}

void GameManager::StartGame()
{
    GetEngine().tweens.SetCapacity(1250, 50);
    InitializeManagers();
    prizeList = context.tables.gameData.prizeData;
    gameStarted = true;
    ShowLoadingScreen(nullptr, 1.25f);
}

void GameManager::InitializeManagers()
{
    // The order of this list is the order in which the handlers of loadEssentialEvent and
    // onGameStart run. Slots of managers that do not exist yet are kept as comments.
    if (CurrencyManager::instance != nullptr)
    {
        CurrencyManager::instance->Initialize();
    }
}

void GameManager::LoadGame() {}

void GameManager::LoadEssentials() { loadEssentialEvent.Raise(); }

void GameManager::ShowLoadingScreen(std::function<void()>, float) {}
void GameManager::ShowStartLoadScreen() {}
void GameManager::HideStartLoadingScreen(std::function<void()>) {}
void GameManager::ShowAdsLoadScreen() {}
void GameManager::HideAdsLoadScreen() {}
void GameManager::ShowFailAds() {}
void GameManager::ShowAwayGold(float, bool, float) {}
void GameManager::ShowSpecialTargetDestroy(float, std::function<void()>, eng::Vec3) {}
void GameManager::ShowNoSlot() {}
void GameManager::ShowNewSoldierPopUp(std::function<void()>, Soldier*) {}
void GameManager::ShowSoldierUpgrade(std::function<void()>, int, std::function<void()>) {}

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

void GameManager::AspectRatioHandling() {}

void GameManager::Instance_playerLevelUpEvent() {}

void GameManager::Instance_onNewSoldierTypeUnlocked(Soldier*) {}

void GameManager::OnApplicationFocus(bool) {}

void GameManager::OnApplicationQuit() {}

} // namespace game
