#pragma once
// Boots the game: brings the managers up in their fixed order, loads the save, raises the two
// start-up events, shows the loading screens, adapts the interface to the aspect ratio, switches
// range environments and saves on leaving the app. Also forwards pop-up requests to the panels.

#include "core/GameContext.h"
#include "core/Manager.h"
#include "platform/Engine.h"
#include "platform/Event.h"
#include "platform/LocalClock.h"
#include "platform/Math.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace eng
{
class Node;
}

namespace game
{

class Soldier;
// Panels built by later subsystems; null until the scene has them.
class UnitPanel;
class TopPanel;
class NotificationPanelScript;
class GalleryPanel;
class CodexPanelControl;
class CodexSoldierPanel;
class AwayHomePanel;

enum class EnviromentNumber
{
    env0 = 0,
    env1 = 1,
    env2 = 2,
    env3 = 3,
};

class GameManager : public Manager<GameManager>
{
public:
    explicit GameManager(GameContext& gameContext) : context(gameContext) { ReceiveUpdates(); }

    GameContext& context;

    // Designer values (set by the scene, read by the game).
    eng::Node* mainCamera = nullptr;
    float bundleVersion = 1.0f;
    bool debugMode = false;
    bool tutorialMode = true;
    float adboostDuration = 120.0f;
    float tournamentEventTimeInterval = 600.0f;
    float tournamentDuration = 30.0f;
    eng::Vec2 specialEventTimeInterval = {60.0f, 120.0f};
    float playerStartingCurrency = 100.0f;
    int maxVIPLevel = 3;
    std::vector<eng::Node*> canvasScalers; // nodes carrying a canvas scaler
    std::vector<eng::Node*> notchedUI;
    std::vector<eng::Node*> botchedUI;
    eng::Vec2 notchedOffset = {0.0f, -110.0f};
    eng::Vec2 botchedOffset = {0.0f, 18.0f};
    eng::Vec2 loggedScreenSize;
    float currentAspectRatio = 0.0f;
    eng::Node* testControl = nullptr;
    int counterToGetFullShootingRangeBuff = 3;
    std::vector<float> tournamentTargetMultiplierList;
    std::vector<float> tournamentClearMultiplierList;
    std::vector<int> tournamentTargetHealthList;
    eng::Node* galleryCanvas = nullptr;
    eng::Node* codexCanvas = nullptr;
    eng::Node* unitCanvas = nullptr;
    UnitPanel* unitPanel = nullptr;
    TopPanel* topPanel = nullptr;
    NotificationPanelScript* notification = nullptr; // the pop-up service
    GalleryPanel* galleryPanel = nullptr;
    CodexPanelControl* codexControl = nullptr;
    CodexSoldierPanel* codexSoldierPanel = nullptr;
    AwayHomePanel* awayPanel = nullptr;
    eng::Node* loadingStartScreenPanel = nullptr;
    eng::Node* loadingAdsPanel = nullptr;
    eng::Node* failLoadAds = nullptr;

    eng::Event<> loadEssentialEvent;
    std::vector<int> prizeList;
    eng::Node* enviromentOne = nullptr;
    eng::Node* enviromentTwo = nullptr;
    bool isReset = false;
    bool gameStarted = false;
    eng::Event<> onGameStart;
    eng::Event<int> onEnviromentChangeEvent;

    void StartGame();
    void LoadGame();
    void LoadEssentials();
    void ShowLoadingScreen(std::function<void()> callback, float duration);
    void ShowStartLoadScreen();
    void HideStartLoadingScreen(std::function<void()> callback);
    void ShowAdsLoadScreen();
    void HideAdsLoadScreen();
    void ShowFailAds();
    void ShowAwayGold(float gold, bool capped, float secondsAway);
    void ShowSpecialTargetDestroy(float gold, std::function<void()> callback, eng::Vec3 targetPosition);
    void ShowNoSlot();
    void ShowNewSoldierPopUp(std::function<void()> ok, Soldier* soldier);
    void ShowSoldierUpgrade(std::function<void()> ok, int level, std::function<void()> ads);
    void RaiseChangeEnviromentEvent(int enviroment);
    void AspectRatioHandling();
    // The canvas scalers' match for a screen `ratio` (width / height) wide: the width on a tall
    // screen (below 0.51), the height on a wide one (above 0.6), the scene's own match between.
    void MatchCanvasScalers(float ratio);

    // A new list holding the input's elements in random order; the input is emptied.
    template <typename T> std::vector<T> ShuffleList(std::vector<T>& input);

    void Instance_playerLevelUpEvent();

    // The level-up pop-up last asked for.
    struct LevelUpPopUp
    {
        int level = 0;
        float reward = 0.0f;
        bool newShootingSpot = false;
        bool newMergeSlot = false;
    };
    std::optional<LevelUpPopUp> lastLevelUpPopUp;
    void Instance_onNewSoldierTypeUnlocked(Soldier* soldier);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // A desktop window can change shape (resized, letterboxed); the canvases follow it as they
    // were matched at start. The aspect ratio the grid is sized by stays the one recorded at start.
    eng::Vec2 matchedScreenSize;
    std::vector<std::pair<eng::Node*, float>> sceneMatches; // each scaler's match as the scene set it
    void InitializeManagers();
    void ShowLevelUpPopUp(int level, float reward, bool newShootingSpot, bool newMergeSlot);
    int StandSpotCount() const;
    int BarracksTileCount() const;
    void ReportAppActivation();
    eng::Routine LoadingScreenRoutine(std::function<void()> callback, float duration);
    eng::Routine LoadGameRoutine();
    eng::Routine ShowAwayGoldRoutine(float gold, bool capped, float secondsAway);
    void OnApplicationFocus(bool focused);
    // Wall-clock seconds since `departure` that no frame simulated.
    double SecondsNotSimulatedSince(eng::DateTime departure, double simulatedAtDeparture);
    void OnApplicationQuit();
    // The engine's real seconds when focus was last lost; none once the return was counted.
    std::optional<double> departureSimulatedTime;
    eng::Subscription focusHandler;
    eng::Subscription quitHandler;
    eng::Subscription levelUpHandler;
    eng::Subscription newSoldierTypeHandler;
};

template <typename T> std::vector<T> GameManager::ShuffleList(std::vector<T>& input)
{
    std::vector<T> result;
    result.reserve(input.size());
    while (!input.empty())
    {
        int index = GetEngine().random.Range(0, static_cast<int>(input.size()));
        result.push_back(std::move(input[static_cast<std::size_t>(index)]));
        input.erase(input.begin() + index);
    }
    return result;
}

} // namespace game
