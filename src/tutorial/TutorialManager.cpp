#include "tutorial/TutorialManager.h"

#include "audio/AudioManager.h"
#include "barracks/Barracks.h"
#include "barracks/Soldier.h"
#include "barracks/SoldierStand.h"
#include "core/DataManager.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/NodeTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

#include <algorithm>

namespace game
{

namespace
{
// The finger's glyphs: the hand pointing up, and turned over to point down.
constexpr const char* FINGER_UP = "\u261D";
constexpr const char* FINGER_DOWN = "\u261F";

void SetActive(eng::Node* node, bool active)
{
    if (node != nullptr)
    {
        node->SetActive(active);
    }
}
} // namespace

void TutorialManager::Initialize()
{
    aspectRatioScale = std::min(1.0f, GetEngine().ScreenSize().y / 1920.0f);
    const GameManager& gm = GameManager::Get();
    tutorialRuns = MAIN_STEPS_BUILT && !gm.debugMode && gm.tutorialMode;
    if (!tutorialRuns)
    {
        // Off for this run: the board is normal from the start and the record says no tutorial runs.
        tutorialData.isTutorialOn = false;
        isTrainingGroundOn = true;
        isNormalBoardState = true;
    }
    // The record is read whether or not the tutorial runs, so what it holds (the delete guide shown,
    // the side guides done) is kept and saved back rather than replaced by a new record.
    loadEssentialHandler = GameManager::Get().loadEssentialEvent.Subscribe([this] { Instance_loadEssentialEvent(); });
    LinkBarracks();
    LinkStand();
}

void TutorialManager::OnDestroy()
{
    loadEssentialHandler.Reset();
    deleteOkHandler.Reset();
    tileChangedHandler.Reset();
    guideLevelUpHandler.Reset();
    guideNewTypeHandler.Reset();
    levelUpClosedHook.Reset();
    dummyTournamentClick.Reset();
    dummyGalleryClick.Reset();
    playClick.Reset();
    ladderExitClick.Reset();
    galleryExitClick.Reset();
    if (Barracks* barracks = Barracks::TryGet())
    {
        barracks->tutorial = {};
    }
    if (SoldierStand* stand = SoldierStand::TryGet())
    {
        stand->shootingRangeEncouragement = nullptr;
        stand->stopShootingRangeEncouragement = nullptr;
    }
}

void TutorialManager::LinkStand()
{
    SoldierStand* stand = SoldierStand::TryGet();
    if (stand == nullptr)
    {
        return;
    }
    stand->shootingRangeEncouragement = [this](eng::Vec2 spot, eng::Vec3 soldierPosition, Soldier* soldier)
    { ShootingRangeEncouragement(spot, soldierPosition, soldier); };
    stand->stopShootingRangeEncouragement = [this] { StopShootingRangeEncouragement(); };
    if (Barracks* barracks = Barracks::TryGet())
    {
        tileChangedHandler =
            barracks->onTileChanged.Subscribe([this](Soldier* soldier) { Instance_onTileChanged(soldier); });
    }
}

void TutorialManager::LinkBarracks()
{
    Barracks* barracks = Barracks::TryGet();
    if (barracks == nullptr)
    {
        return;
    }
    barracks->tutorial.isNormalBoardState = [this] { return isNormalBoardState; };
    barracks->tutorial.isTrainingGroundOn = [this] { return isTrainingGroundOn; };
    barracks->tutorial.isTutorialOn = [this] { return tutorialData.isTutorialOn; };
    barracks->tutorial.thereIsTutorialRunning = [this] { return thereIsTutorialRunning; };
    barracks->tutorial.markSecondCall = [this] { isSecondCall = true; };
    barracks->tutorial.deleteTuteShown = [this] { return tutorialData.deleteTuteShown; };
    barracks->tutorial.doDeleteTute = [this] { DoDeleteTute(); };
}

void TutorialManager::Instance_loadEssentialEvent()
{
    const DataManager* data = DataManager::TryGet();
    // Debug mode keeps a new record: it saves nothing, and plays with everything open.
    if (!GameManager::Get().debugMode && data != nullptr && data->currentSaveData)
    {
        tutorialData = data->currentSaveData->tutorialData;
        MendDeleteTuteFlag();
    }
    if (!tutorialRuns)
    {
        tutorialData.isTutorialOn = false;
    }
    restored = true;
    InstallSideGuides();
}

void TutorialManager::MendDeleteTuteFlag()
{
    // A real tutorial marks its first step done the moment a new game starts, so a record whose
    // tutorial is on with no step done was never guided by one, and its flag was not set by a
    // guide on screen.
    if (tutorialData.deleteTuteShown && tutorialData.isTutorialOn && !tutorialData.steps[0])
    {
        tutorialData.deleteTuteShown = false;
        Log("tutorial: the saved delete guide was never shown; it shows when the grid is next full");
    }
}

// ---- the tutorial task queue ----

void TutorialManager::EnqueueTutorialTask(TutorialTask task)
{
    if (tutorialQueue.empty())
    {
        StartRoutine(TutorialQueueRoutine(std::move(task)));
    }
    else
    {
        tutorialQueue.push_back(std::move(task));
    }
}

eng::Routine TutorialManager::TutorialQueueRoutine(TutorialTask task)
{
    tutorialQueue.push_back(std::move(task));
    while (!tutorialQueue.empty())
    {
        // Cleared before the head runs, so a task that finishes while it runs is not waited on for ever.
        finishTute = false;
        if (tutorialQueue.front())
        {
            tutorialQueue.front()();
        }
        while (!finishTute)
        {
            co_await eng::WaitFrame();
        }
        tutorialQueue.pop_front();
    }
}

// ---- the delete guide ----

void TutorialManager::DoDeleteTute()
{
    if (deleteTutePanel == nullptr || deleteTutePanel->ActiveSelf())
    {
        return;
    }
    tutorialData.deleteTuteShown = true;
    if (deleteOkButton != nullptr)
    {
        deleteOkHandler = deleteOkButton->onClick.Subscribe([this] { FinishDeleteTute(); });
    }
    SetActive(dummyTrash, true);
    SetActive(deleteTutePanel, true);
    SetActive(tutorialPanelGO, true);
    SetActive(trashCan, false);
    if (dummyTrash != nullptr)
    {
        Point(*dummyTrash, true);
    }
}

void TutorialManager::FinishDeleteTute()
{
    deleteOkHandler.Reset();
    HideFinger();
    SetActive(dummyTrash, false);
    SetActive(tutorialPanelGO, false);
    SetActive(deleteTutePanel, false);
    SetActive(trashCan, true);
    SetActive(settingButton, true);
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->PlaySFX(audio->buttonSFX);
    }
}

// ---- the range hint ----

void TutorialManager::ShootingRangeEncouragement(eng::Vec2 spotScreenPoint, eng::Vec3 /*soldierPosition*/,
                                                 Soldier* soldierSelected)
{
    auto* finger = encouragementFingerGO != nullptr ? eng::RectTransform::Of(*encouragementFingerGO) : nullptr;
    const auto* layer = finger != nullptr && finger->GetNode().Parent() != nullptr
                            ? eng::RectTransform::Of(*finger->GetNode().Parent())
                            : nullptr;
    const auto* cell = soldierSelected != nullptr ? eng::RectTransform::Of(soldierSelected->GetNode()) : nullptr;
    eng::Vec2 from;
    eng::Vec2 to;
    if (layer == nullptr || cell == nullptr || !layer->ScreenToLocal(cell->ScreenCenter(), from) ||
        !layer->ScreenToLocal(spotScreenPoint, to))
    {
        return;
    }
    encourangementSoldier = soldierSelected;
    encouragementTween.Kill();
    encouragementFingerGO->SetActive(true);
    finger->anchoredPosition = from;
    encouragementTween = eng::DOAnchorPos(*finger, to, HINT_MOVE_SECONDS)
                             .SetEase(eng::Ease::InOutQuart)
                             .SetLoops(HINT_MOVES, eng::LoopType::Restart)
                             .OnComplete(
                                 []
                                 {
                                     if (SoldierStand* stand = SoldierStand::TryGet())
                                     {
                                         stand->SuggestPath();
                                     }
                                 });
}

void TutorialManager::StopShootingRangeEncouragement()
{
    encouragementTween.Kill();
    SetActive(encouragementFingerGO, false);
}

void TutorialManager::Instance_onTileChanged(Soldier* soldier)
{
    if (isNormalBoardState && soldier != nullptr && soldier == encourangementSoldier)
    {
        if (SoldierStand* stand = SoldierStand::TryGet())
        {
            stand->StopSuggestPath();
            stand->SuggestPath();
        }
    }
}

// ---- the finger ----

void TutorialManager::Point(eng::Node& target, bool inverse)
{
    auto* finger = fingerGO != nullptr ? eng::RectTransform::Of(*fingerGO) : nullptr;
    const auto* at = eng::RectTransform::Of(target);
    if (finger == nullptr || at == nullptr)
    {
        return;
    }
    fingerGO->SetActive(true);
    fingerTween.Kill();
    eng::DOKill(*fingerGO);
    if (auto* glyph = fingerGO->GetComponent<eng::Text>())
    {
        // The interface draws no rotation: the hand turned over is a glyph of its own.
        glyph->text = inverse ? FINGER_DOWN : FINGER_UP;
    }
    // On the target, just above it pointing down (inverse) or just below it pointing up.
    const float reach = (at->sizeDelta.y + finger->sizeDelta.y) * 0.5f;
    finger->anchorMin = at->anchorMin;
    finger->anchorMax = at->anchorMax;
    finger->anchoredPosition = at->anchoredPosition + eng::Vec2{0.0f, inverse ? reach : -reach};
    fingerTween = eng::DOAnchorPosY(*finger, POINT_BOB * aspectRatioScale, POINT_SECONDS)
                      .SetRelative()
                      .SetEase(eng::Ease::InOutQuad)
                      .SetLoops(-1, eng::LoopType::Yoyo);
}

void TutorialManager::HideFinger()
{
    fingerTween.Kill();
    SetActive(fingerGO, false);
}

} // namespace game
