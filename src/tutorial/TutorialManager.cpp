/*
 * Guides a new player through the first purchases, merges, training drags, the gift box and the
 * first target unlock, and records progress as a row of flags in tutorialData. Initialize hooks
 * this manager to game events and to the barracks and stand. The load event then picks a new,
 * finished or resumed tutorial, and game start resumes the step found at load. A step points a
 * finger at something, waits for a flag set by other game code or for a click, marks its flag and
 * starts the next step. The purchase steps run through a small queue, where a task holds its place
 * until finishTute is set, while the other steps run as coroutines. The load event has to come
 * before game start, because stepNo and the buy button are set there.
 */
#include "tutorial/TutorialManager.h"

#include "audio/AudioManager.h"
#include "barracks/Barracks.h"
#include "barracks/ButtonAnimation.h"
#include "barracks/BuySoldierButton.h"
#include "barracks/GiftBox.h"
#include "barracks/Soldier.h"
#include "barracks/SoldierSpot.h"
#include "barracks/SoldierStand.h"
#include "barracks/SoldierTimer.h"
#include "barracks/Tiles.h"
#include "core/DataManager.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "economy/Player.h"
#include "events/SpecialEventManager.h"
#include "panels/NotificationPanelScript.h"
#include "panels/UnitPanel.h"
#include "platform/Engine.h"
#include "platform/NodeTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "shop/Codex.h"
#include "targets/TargetManager.h"
#include "targets/TargetUnlocker.h"

#include <algorithm>
#include <string>

namespace game
{

namespace
{
// The finger's glyphs: the hand pointing up, and turned over to point down.
constexpr const char* FINGER_UP = "\u261D";
constexpr const char* FINGER_DOWN = "\u261F";
// Used for the codex, where the finger stands to the left of the button it points at.
constexpr const char* FINGER_RIGHT = "\u261E";

// Accepts null, so a scene object that is not wired up is passed over and callers need no check of
// their own.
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
    // Scales the finger's bob in Point and is capped at 1. A screen 1280 high gives 1280 / 1920 =
    // 0.667, and one 2400 high gives 1.
    aspectRatioScale = std::min(1.0f, GetEngine().ScreenSize().y / 1920.0f);
    const GameManager& gm = GameManager::Get();
    // Debug mode wins over tutorialMode. The choice is made once here, and the load event reads it
    // again later to decide whether a step may start.
    tutorialRuns = !gm.debugMode && gm.tutorialMode;
    if (tutorialRuns)
    {
        gameStartHandler = GameManager::Get().onGameStart.Subscribe([this] { Instance_onGameStart(); });
        if (dummyCodexButton != nullptr)
        {
            dummyCodexHandler = dummyCodexButton->onClick.Subscribe([this] { OnDummyCodexPressed(); });
        }
        // The first target unlocked, however it came, brings the real codex button back for good.
        if (gm.notification != nullptr && gm.notification->targetUnlockedOkButton != nullptr)
        {
            codexComesBackHandler = gm.notification->targetUnlockedOkButton->onClick.Subscribe(
                [this]
                {
                    SetActive(dummyCodexButton != nullptr ? &dummyCodexButton->GetNode() : nullptr, false);
                    SetActive(codexButton, true);
                    // One shot: after the first OK press the handler drops itself, so later
                    // unlocks do not touch the buttons again.
                    codexComesBackHandler.Reset();
                });
        }
    }
    else
    {
        // Off for this run: the board is normal from the start and the record says no tutorial runs.
        tutorialData.isTutorialOn = false;
        isTrainingGroundOn = true;
        isNormalBoardState = true;
    }
    // The record is read whether or not the tutorial runs, so what it holds (the delete guide shown,
    // the side guides done) is kept and saved back rather than replaced by a new record.
    loadEssentialHandler = GameManager::Get().loadEssentialEvent.Subscribe([this] { Instance_loadEssentialEvent(); });
    // The hooks are linked even when no tutorial runs, because the barracks still asks for the
    // board state and the delete guide through them.
    LinkBarracks();
    LinkStand();
}

// The handlers and hooks installed here call back into this object through a captured this, so
// they have to be gone before it is. TryGet is used because the barracks or the stand may already
// have been torn down.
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
    gameStartHandler.Reset();
    purchaseHandler.Reset();
    dummyCodexHandler.Reset();
    codexComesBackHandler.Reset();
    firstUnlockHandler.Reset();
    if (Barracks* barracks = Barracks::TryGet())
    {
        // Assigning an empty value drops the whole set of callbacks from LinkBarracks at once.
        barracks->tutorial = {};
    }
    if (SoldierStand* stand = SoldierStand::TryGet())
    {
        stand->shootingRangeEncouragement = nullptr;
        stand->stopShootingRangeEncouragement = nullptr;
    }
}

// Hands the stand its range hint. The tile listener is tied to the same link, since it does
// nothing but restart that hint, so without a stand it is not subscribed either.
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

// Gives the barracks a live view of the tutorial state. The lambdas read the members at the time
// of the call, so a later change of step is seen without linking again.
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

// Copies the saved record first and then chooses one of three ways on: no record starts a new
// tutorial, a record that is off ends it, and a record that is on resumes at its first undone
// step.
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
        // Set after the copy above, because the loaded record may still say that a tutorial is on.
        // The other fields keep their saved values.
        tutorialData.isTutorialOn = false;
        restored = true;
        return;
    }
    restored = true;
    if (data == nullptr || !data->currentSaveData)
    {
        StartNewTutorial();
    }
    else if (!tutorialData.isTutorialOn)
    {
        EndTutorialForGood();
    }
    else
    {
        LoadRunningTutorial();
    }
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

// ---- load, board restore and resume ----

void TutorialManager::StartNewTutorial()
{
    tutorialData = TutorialData{};
    HideTutorialButtons();
    tutorialData.isTutorialOn = true;
    isTrainingGroundOn = false;
    isNormalBoardState = false;
    thereIsTutorialRunning = true;
    // The first flag stands for the tutorial having begun. MendDeleteTuteFlag relies on it being
    // set here.
    tutorialData.steps[0] = true;
    buySoldierButton = Barracks::Get().purchaseButton;
    EnqueueTutorialTask([this] { Step2(); });
}

void TutorialManager::EndTutorialForGood()
{
    isTrainingGroundOn = true;
    isNormalBoardState = true;
    gameStartHandler.Reset();
    dummyCodexHandler.Reset();
}

// Works out where to resume and sets the board to match, but starts no step. That waits for game
// start, when Resume reads stepNo.
void TutorialManager::LoadRunningTutorial()
{
    stepNo.reset();
    buySoldierButton = Barracks::Get().purchaseButton;
    HideTutorialButtons();
    const auto& steps = tutorialData.steps;
    // The step is the index of the first false flag. With flags 0, 1 and 2 set and 3 clear, stepNo
    // becomes 3. With no false flag it stays empty, which RestoreBoard and Resume read as a
    // finished chain.
    if (auto it = std::find(steps.begin(), steps.end(), false); it != steps.end())
    {
        stepNo = static_cast<int>(it - steps.begin());
    }
    RestoreBoard();
    SuggestPathAgain();
    Log("stop at step " + (stepNo ? std::to_string(*stepNo) : std::string()));
}

void TutorialManager::HideTutorialButtons()
{
    SetActive(trashCan, false);
    SetActive(settingButton, false);
    SetActive(codexButton, false);
    SetActive(adBoostButton, false);
    SetActive(dummyCodexButton != nullptr ? &dummyCodexButton->GetNode() : nullptr, false);
}

// Sets the board as the earlier steps would have left it. HideTutorialButtons has to run first,
// because the trash can and settings button are switched on here from step 10 but are not switched
// off below it.
void TutorialManager::RestoreBoard()
{
    // An empty stepNo counts as STEP_COUNT, past the last step, so the comparisons below open
    // everything without a separate case.
    const int step = stepNo.value_or(TutorialData::STEP_COUNT);
    isTrainingGroundOn = step >= 5;
    isNormalBoardState = step >= 10;
    isSecondCall = step == 2;
    // The buy button is held from step 4 to step 8 and open at 9, where the next purchase is asked
    // for. At step 7, for example, the range is open, the board is not yet normal and the button
    // is held.
    if (step >= 4 && step <= 9)
    {
        SetPurchaseEnabled(step == 9);
    }
    if (step >= 10)
    {
        SetActive(trashCan, true);
        SetActive(settingButton, true);
    }
    // A record with every step done has finished the main chain: everything is back.
    SetActive(adBoostButton, step >= 11);
    SetActive(codexButton, step >= 13);
}

void TutorialManager::Instance_onGameStart()
{
    // The buy button unlocks itself at game start: the steps that hold it hold it again.
    if (stepNo && *stepNo >= 4 && *stepNo <= 8)
    {
        SetPurchaseEnabled(false);
    }
    // Comes after the hold above, so a resumed step that opens the button again, such as Step4
    // with too few soldiers, is not overruled by it.
    Resume();
}

// Starts the step whose flag is the first one missing. StepN sets flag N - 1, so the names run one
// ahead of the cases: stepNo 4 means that Step5, which marks flag 4, is still to be done.
void TutorialManager::Resume()
{
    if (!stepNo)
    {
        return;
    }
    switch (*stepNo)
    {
    case 0:
    case 1:
        EnqueueTutorialTask([this] { Step2(); });
        break;
    case 2:
        EnqueueTutorialTask([this] { Step3(); });
        break;
    case 3:
        Step3Task();
        break;
    case 4:
        StartRoutine(Step5());
        break;
    case 5:
    // Step6 marks its flag before it raises the gift event, so a save made between the event and
    // the opening of the box arrives here as 6 and has to go back to Step6.
    case 6:
        // A gift box is not restored on the held board: a new one comes.
        StartRoutine(Step6());
        break;
    case 7:
        StartRoutine(Step8());
        break;
    case 8:
        StartRoutine(Step9());
        break;
    case 9:
        EnqueueTutorialTask([this] { Step10(); });
        break;
    case 10:
        StartRoutine(PlayerLevel2Step());
        break;
    case 11:
    case 12:
        // Both come in through the pop-up queue, so whatever pop-up is up keeps the screen.
        StartRoutine(WaitForTargetUnlock());
        break;
    default:
        break; // the main chain is done
    }
}

// Switches the buy button's animation, unlock state and, when turning off, its interactable flag
// together. Turning on does not set interactable here.
void TutorialManager::SetPurchaseEnabled(bool on)
{
    if (buySoldierButton == nullptr)
    {
        return;
    }
    // Looked up on first use and kept, since the button is not known until the record has been
    // loaded.
    if (buttonAnimation == nullptr)
    {
        buttonAnimation = buySoldierButton->GetNode().GetComponent<ButtonAnimation>();
    }
    if (buttonAnimation != nullptr)
    {
        buttonAnimation->SetEnabled(on);
    }
    buySoldierButton->SetUnlockState(on);
    if (!on)
    {
        buySoldierButton->SetInteractable(false);
    }
}

// ---- the tutorial task queue ----

void TutorialManager::EnqueueTutorialTask(TutorialTask task)
{
    if (!tutorialQueueRunning)
    {
        StartRoutine(TutorialQueueRoutine(std::move(task)));
    }
    else
    {
        tutorialQueue.push_back(std::move(task));
    }
}

// Drains the queue one task at a time. Calling a task merely sets up its finger and listener; the
// routine then waits frame by frame until the click handler sets finishTute.
eng::Routine TutorialManager::TutorialQueueRoutine(TutorialTask task)
{
    tutorialQueueRunning = true;
    tutorialQueue.push_back(std::move(task));
    while (!tutorialQueue.empty())
    {
        // Cleared before the task runs: a task that finishes at once must not hold the queue.
        finishTute = false;
        if (tutorialQueue.front())
        {
            tutorialQueue.front()();
        }
        while (!finishTute)
        {
            co_await eng::WaitFrame();
        }
        // Removed after it has finished, not before the call. When Step2's handler queues Step3,
        // Step2 is still at the front, so this pop drops Step2 and leaves Step3 to run on the next
        // pass.
        tutorialQueue.pop_front();
    }
    tutorialQueueRunning = false;
}

// ---- the main steps ----

void TutorialManager::MarkStep(int i)
{
    tutorialData.steps[static_cast<std::size_t>(i)] = true;
}

void TutorialManager::SuggestPathAgain()
{
    if (SoldierStand* stand = SoldierStand::TryGet())
    {
        stand->SuggestPath();
    }
}

void TutorialManager::StopSuggestPath()
{
    if (SoldierStand* stand = SoldierStand::TryGet())
    {
        stand->StopSuggestPath();
    }
}

// Waits for one press of the buy button and points at it from above. The listener removes itself
// before calling onPurchase, so a later purchase does not run the step again.
void TutorialManager::PointAtPurchase(std::function<void()> onPurchase)
{
    if (buySoldierButton == nullptr)
    {
        return;
    }
    // The press runs over a copy of the handler, so dropping it here leaves `onPurchase` to run.
    purchaseHandler = buySoldierButton->onClick.Subscribe(
        [this, onPurchase = std::move(onPurchase)]
        {
            purchaseHandler.Reset();
            onPurchase();
        });
    Point(buySoldierButton->GetNode(), true);
}

void TutorialManager::Step2()
{
    thereIsTutorialRunning = true;
    PointAtPurchase(
        [this]
        {
            thereIsTutorialRunning = false;
            finishTute = true;
            HideFinger();
            MarkStep(1);
            // The queue is still running Step2 at this point, so Step3 is appended and begins
            // after the queue has seen finishTute and dropped Step2.
            EnqueueTutorialTask([this] { Step3(); });
        });
}

// Asks for the second purchase. The finger's motion is stopped but the finger is not hidden, as
// Step4 moves it on to the next target.
void TutorialManager::Step3()
{
    thereIsTutorialRunning = true;
    PointAtPurchase(
        [this]
        {
            thereIsTutorialRunning = false;
            fingerTween.Kill();
            MarkStep(2);
            // The purchase itself comes after the listeners: the button is held from the next frame.
            StartRoutine(
                [](TutorialManager* self) -> eng::Routine
                {
                    co_await eng::WaitFrame();
                    self->Step3Task();
                }(this));
            finishTute = true;
        });
}

// Shared by the second purchase and by a resume at step 3, so both reach the merge step with the
// buy button held.
void TutorialManager::Step3Task()
{
    SetPurchaseEnabled(false);
    StartRoutine(Step4());
}

// Shows the first merge by dragging the finger from the first soldier in the list to the last,
// then waits for the barracks to report a merge. The path hint is stopped meanwhile so that two
// fingers do not compete.
eng::Routine TutorialManager::Step4()
{
    thereIsTutorialRunning = true;
    co_await eng::WaitFrame();
    StopSuggestPath();
    Barracks& barracks = Barracks::Get();
    // Two soldiers to merge; a save that lost one gets the buy button back until there are two.
    if (barracks.soldierList.size() < 2)
    {
        SetPurchaseEnabled(true);
        if (buySoldierButton != nullptr)
        {
            Point(buySoldierButton->GetNode(), true);
        }
        co_await eng::WaitUntil([&barracks] { return barracks.soldierList.size() >= 2; });
        // Held again once the second soldier exists, because the merge is the action wanted next.
        SetPurchaseEnabled(false);
        co_await eng::WaitFrame();
    }
    firstSoldier = barracks.soldierList.front();
    lastSoldier = barracks.soldierList.back();
    DragDemo(firstSoldier->GetNode(), &lastSoldier->GetNode(), {});
    // The flag is cleared just before the wait. A true left over from an earlier merge would end
    // the step at once.
    barracks.tutorialMerge = false;
    co_await eng::WaitUntil([&barracks] { return barracks.tutorialMerge; });
    thereIsTutorialRunning = false;
    SuggestPathAgain();
    MarkStep(3);
    StartRoutine(Step5());
}

// Leads the first soldier to the shooting range. The target is a screen point and not a node, so
// DragDemo gets null for the node.
eng::Routine TutorialManager::Step5()
{
    thereIsTutorialRunning = true;
    Barracks& barracks = Barracks::Get();
    co_await eng::WaitUntil([&barracks] { return !barracks.soldierList.empty(); });
    firstSoldier = barracks.soldierList.front();
    DragDemo(firstSoldier->GetNode(), nullptr, FirstSpotScreenPoint());
    // Opened before the wait: the barracks reads this through its hook, and the step ends on a
    // drag to the range.
    isTrainingGroundOn = true;
    barracks.tutorialDragTraining = false;
    co_await eng::WaitUntil([&barracks] { return barracks.tutorialDragTraining; });
    thereIsTutorialRunning = false;
    MarkStep(4);
    StartRoutine(Step6());
}

// Leaves a pause with no finger, then asks for a gift and hands over to Step7, which looks for the
// box.
eng::Routine TutorialManager::Step6()
{
    thereIsTutorialRunning = true;
    HideFinger();
    co_await eng::WaitSeconds(tutorialTimeGiftSpawn);
    thereIsTutorialRunning = false;
    MarkStep(5);
    if (SpecialEventManager* events = SpecialEventManager::TryGet())
    {
        events->RaiseGiftEvent();
    }
    co_await eng::WaitFrame();
    StartRoutine(Step7());
}

namespace
{
// Returns the first gift box in tile order, or null. A tile whose item is null or of another type
// fails the cast and is passed over.
GiftBox* FirstBox(const Barracks& barracks)
{
    for (const Tiles* tile : barracks.barracksTiles)
    {
        if (auto* box = dynamic_cast<GiftBox*>(tile->ItemInPlace()))
        {
            return box;
        }
    }
    return nullptr;
}
} // namespace

eng::Routine TutorialManager::Step7()
{
    thereIsTutorialRunning = true;
    Barracks& barracks = Barracks::Get();
    // The box of Step6's gift event; without one (the grid was full, or it was opened meanwhile),
    // a new gift event is raised until a box stands on the grid.
    GiftBox* box = FirstBox(barracks);
    while (box == nullptr)
    {
        if (SpecialEventManager* events = SpecialEventManager::TryGet())
        {
            events->RaiseGiftEvent();
        }
        // Gives the event a second to place its box before the grid is searched again, so events
        // are not raised frame after frame.
        co_await eng::WaitSeconds(1.0f);
        box = FirstBox(barracks);
    }
    barracks.tutorialGiftClick = false;
    Point(box->fingerDummyPos != nullptr ? box->fingerDummyPos->GetNode() : box->GetNode(), false);
    // Point records the node it was given, which may be a mere marker for the finger. It is
    // replaced here by the box itself, so this line has to follow the call.
    pointed.tap = &box->GetNode();
    co_await eng::WaitUntil([&barracks] { return barracks.tutorialGiftClick; });
    thereIsTutorialRunning = false;
    MarkStep(6);
    StartRoutine(Step8());
}

// Asks for a second merge, this time from the last soldier to the first. With fewer than two
// soldiers there is nothing to merge, and the step counts as done instead of waiting as Step4
// does.
eng::Routine TutorialManager::Step8()
{
    thereIsTutorialRunning = true;
    co_await eng::WaitFrame();
    Barracks& barracks = Barracks::Get();
    if (barracks.soldierList.size() >= 2)
    {
        lastSoldier = barracks.soldierList.back();
        firstSoldier = barracks.soldierList.front();
        DragDemo(lastSoldier->GetNode(), &firstSoldier->GetNode(), {});
        barracks.tutorialMerge = false;
        co_await eng::WaitUntil([&barracks] { return barracks.tutorialMerge; });
    }
    thereIsTutorialRunning = false;
    MarkStep(7);
    StartRoutine(Step9());
}

// Sends one more soldier to the range. If those in the list are all training already, idle stays
// null and the step is marked done without a drag.
eng::Routine TutorialManager::Step9()
{
    thereIsTutorialRunning = true;
    Barracks& barracks = Barracks::Get();
    // Cleared before the waits below, because Step5 left it true.
    barracks.tutorialDragTraining = false;
    co_await eng::WaitUntil([&barracks] { return !barracks.soldierList.empty(); });
    // The soldier to send is one still in the grid (the first of the list may stand on the range).
    Soldier* idle = nullptr;
    for (Soldier* soldier : barracks.soldierList)
    {
        if (!soldier->isTraining)
        {
            idle = soldier;
            break;
        }
    }
    if (idle != nullptr)
    {
        firstSoldier = idle;
        DragDemo(idle->GetNode(), nullptr, FirstSpotScreenPoint());
        co_await eng::WaitUntil([&barracks] { return barracks.tutorialDragTraining; });
    }
    thereIsTutorialRunning = false;
    MarkStep(8);
    HideFinger();
    EnqueueTutorialTask([this] { Step10(); });
}

// The last guided purchase. Its press ends the restricted board: trash can and settings return,
// the normal board state is set and the regular event countdown starts.
void TutorialManager::Step10()
{
    thereIsTutorialRunning = true;
    // The button has been held since Step3Task, so it must open before the finger asks for a
    // press.
    SetPurchaseEnabled(true);
    PointAtPurchase(
        [this]
        {
            SetActive(trashCan, true);
            SetActive(settingButton, true);
            isNormalBoardState = true;
            if (SpecialEventManager* events = SpecialEventManager::TryGet())
            {
                events->StartNormalEventCountDown();
            }
            StartRoutine(PlayerLevel2Step());
            thereIsTutorialRunning = false;
            finishTute = true;
            HideFinger();
            MarkStep(9);
        });
}

// Waits for the pop-up panel to report a level-up and then brings back the ad boost button.
// Without a panel there is no report to wait for, and the step passes at once.
eng::Routine TutorialManager::PlayerLevel2Step()
{
    NotificationPanelScript* popUps = GameManager::Get().notification;
    if (popUps != nullptr)
    {
        popUps->tutorialLevelUp = false;
        co_await eng::WaitUntil([popUps] { return popUps->tutorialLevelUp; });
    }
    MarkStep(10);
    SetActive(adBoostButton, true);
    StartRoutine(PlayerLevel3Step());
}

// Clears the level-up flag and passes straight on to the target wait, which checks the player's
// level itself.
eng::Routine TutorialManager::PlayerLevel3Step()
{
    if (NotificationPanelScript* popUps = GameManager::Get().notification)
    {
        popUps->tutorialLevelUp = false;
    }
    StartRoutine(WaitForTargetUnlock());
    // With no wait in the body, this is what makes the function a coroutine, as its return type
    // requires.
    co_return;
}

bool TutorialManager::TargetRowToUnlock() const
{
    return FirstUnlockButton() != nullptr;
}

// Finds the first row that is available, not yet unlocked and has a button, or null when there is
// none. It is searched afresh on each call, so the answer follows the rows' current state.
eng::Node* TutorialManager::FirstUnlockButton() const
{
    const TargetManager* targets = TargetManager::TryGet();
    if (targets == nullptr)
    {
        return nullptr;
    }
    for (TargetUnlocker* row : targets->unlockerRows)
    {
        if (row->Available() && !row->Unlocked() && row->button != nullptr)
        {
            return &row->button->GetNode();
        }
    }
    return nullptr;
}

eng::Routine TutorialManager::WaitForTargetUnlock()
{
    // From level 4 on (a player may be past it), and only with a row that can be unlocked: a
    // codex with nothing to unlock would hold the game for good.
    co_await eng::WaitUntil(
        [this]
        {
            const Player* player = Player::TryGet();
            return player != nullptr && player->PlayerCurrentStats().playerlevel >= UNLOCK_TARGET_LEVEL &&
                   TargetRowToUnlock();
        });
    NotificationPanelScript* popUps = GameManager::Get().notification;
    auto entry = [this]
    {
        thereIsTutorialRunning = true;
        // Marked when the pop-up queue reaches the entry, not when it is queued. A save made
        // before that resumes at 11 and one made after at 12, and both come back to this wait.
        MarkStep(11);
        StartRoutine(UnlockTargetTask());
    };
    if (popUps != nullptr)
    {
        // The entry holds the pop-up queue until the first target is unlocked.
        popUps->StartQueue(entry);
    }
    else
    {
        entry();
    }
}

eng::Routine TutorialManager::UnlockTargetTask()
{
    thereIsTutorialRunning = true;
    StopSuggestPath();
    GameManager& gm = GameManager::Get();
    if (dummyCodexButton != nullptr)
    {
        eng::Node& dummy = dummyCodexButton->GetNode();
        // The dummy stands where the real button is, over the overlay.
        auto* at = eng::RectTransform::Of(dummy);
        const auto* layer = dummy.Parent() != nullptr ? eng::RectTransform::Of(*dummy.Parent()) : nullptr;
        const auto* real = codexButton != nullptr ? eng::RectTransform::Of(*codexButton) : nullptr;
        eng::Vec2 local;
        if (at != nullptr && layer != nullptr && real != nullptr && layer->ScreenToLocal(real->ScreenCenter(), local))
        {
            // The real button's centre was converted through the screen into the dummy's parent,
            // as the two may have different parents. The anchors go to the middle so that the
            // point can serve as the anchored position.
            at->anchorMin = at->anchorMax = {0.5f, 0.5f};
            at->anchoredPosition = local;
        }
        dummy.SetActive(true);
    }
    SetActive(tutorialPanelGO, true);
    if (dummyCodexButton != nullptr)
    {
        Point(dummyCodexButton->GetNode(), true);
    }
    if (gm.codexControl != nullptr)
    {
        for (eng::Button* button : {gm.codexControl->exitButton, gm.codexControl->soldiersCodexPanelControlButton})
        {
            if (button != nullptr)
            {
                // Keeps the player in the codex, on the targets page, until a target is unlocked.
                // OnFirstTargetUnlocked makes both buttons interactable again.
                button->SetInteractable(false);
            }
        }
    }
    UnitPanel* unitPanel = gm.unitPanel;
    if (unitPanel != nullptr)
    {
        // Cleared before the wait, so that an earlier click on a target does not end this step
        // early.
        unitPanel->clickedNewTarget = false;
        co_await eng::WaitUntil([unitPanel] { return unitPanel->clickedNewTarget; });
    }
    if (gm.notification != nullptr)
    {
        gm.notification->clicked = true;
    }
    thereIsTutorialRunning = false;
    SuggestPathAgain();
    MarkStep(12);
    HideFinger();
}

// Opens the codex in place of the real button and moves the guide on to the unlock row. The OK
// button of the target pop-up is subscribed to first, so the unlock that follows is noticed.
void TutorialManager::OnDummyCodexPressed()
{
    GameManager& gm = GameManager::Get();
    if (gm.notification != nullptr && gm.notification->targetUnlockedOkButton != nullptr)
    {
        firstUnlockHandler = gm.notification->targetUnlockedOkButton->onClick.Subscribe(
            [this]
            {
                // One shot, like codexComesBackHandler on the same button. A second press of the
                // dummy replaces the subscription instead of adding another.
                firstUnlockHandler.Reset();
                OnFirstTargetUnlocked();
            });
    }
    if (gm.unitPanel != nullptr)
    {
        gm.unitPanel->OnClickCodexButton();
    }
    if (gm.codexControl != nullptr)
    {
        // The row to unlock is on the targets page, and the codex is held open on it.
        if (gm.codexControl->SoldiersTabShown())
        {
            gm.codexControl->ShowTargetsTab();
        }
        for (eng::Button* button : {gm.codexControl->exitButton, gm.codexControl->soldiersCodexPanelControlButton})
        {
            if (button != nullptr)
            {
                button->SetInteractable(false);
            }
        }
    }
    thereIsTutorialRunning = false;
    HideFinger();
    // Set after HideFinger, which clears pointed. It marks the row as the thing to tap while the
    // codex finger is still waiting to appear.
    pointed.tap = FirstUnlockButton();
    StartRoutine(ShowCodexFinger());
}

// Places a second finger, which belongs to the codex, beside the unlock button once the codex is
// open, and sets it bobbing.
eng::Routine TutorialManager::ShowCodexFinger()
{
    // The codex scales in from nothing: the row's place on the screen is known once it is open.
    co_await eng::WaitSeconds(CODEX_OPEN_SECONDS);
    co_await eng::WaitFrame();
    eng::Node* row = FirstUnlockButton();
    auto* placement = dummyFingerPlacement != nullptr ? eng::RectTransform::Of(*dummyFingerPlacement) : nullptr;
    auto* finger = codexFingerGO != nullptr ? eng::RectTransform::Of(*codexFingerGO) : nullptr;
    // Step 12 may have been marked during the wait above, and then there is nothing left to point
    // at.
    if (placement == nullptr || finger == nullptr || tutorialData.steps[12])
    {
        co_return;
    }
    // The anchor goes just left of the row's unlock button, between it and the row's text, and the
    // finger on the anchor points at it: above or below it would cover the next row's lock.
    if (const auto* button = row != nullptr ? eng::RectTransform::Of(*row) : nullptr)
    {
        const auto* layer = dummyFingerPlacement->Parent() != nullptr
                                ? eng::RectTransform::Of(*dummyFingerPlacement->Parent())
                                : nullptr;
        eng::Vec2 local;
        if (layer != nullptr && layer->ScreenToLocal(button->ScreenCenter(), local))
        {
            placement->anchorMin = placement->anchorMax = {0.5f, 0.5f};
            // Moves left by half the button and a quarter of the finger. With a button 100 wide
            // and a finger 80 wide that is 50 + 20 = 70. If the row cannot be placed, the anchor
            // keeps its old position and the finger goes there.
            placement->anchoredPosition =
                local - eng::Vec2{button->sizeDelta.x * 0.5f + finger->sizeDelta.x * 0.25f, 0.0f};
        }
    }
    // An earlier bob would go on writing the position, so it is stopped before the finger is
    // placed.
    codexFingerTween.Kill();
    codexFingerGO->SetActive(true);
    if (auto* glyph = codexFingerGO->GetComponent<eng::Text>())
    {
        glyph->text = FINGER_RIGHT;
    }
    finger->anchorMin = placement->anchorMin;
    finger->anchorMax = placement->anchorMax;
    finger->anchoredPosition = placement->anchoredPosition;
    codexFingerTween = eng::DOAnchorPosY(*finger, -CODEX_FINGER_BOB, POINT_SECONDS)
                           .SetRelative()
                           .SetEase(eng::Ease::OutExpo)
                           .SetLoops(-1, eng::LoopType::Yoyo);
    pointed = {};
    pointed.tap = row;
}

// Undoes what the codex guide locked or showed. Setting clickedNewTarget is what lets
// UnlockTargetTask go on to mark step 12 and clear the running flag.
void TutorialManager::OnFirstTargetUnlocked()
{
    GameManager& gm = GameManager::Get();
    if (gm.unitPanel != nullptr)
    {
        gm.unitPanel->clickedNewTarget = true;
    }
    if (gm.codexControl != nullptr)
    {
        for (eng::Button* button : {gm.codexControl->exitButton, gm.codexControl->soldiersCodexPanelControlButton})
        {
            if (button != nullptr)
            {
                button->SetInteractable(true);
            }
        }
    }
    SetActive(tutorialPanelGO, false);
    codexFingerTween.Kill();
    SetActive(codexFingerGO, false);
    pointed = {};
    SuggestPathAgain();
}

// ---- pointing ----

eng::Vec2 TutorialManager::FirstSpotScreenPoint() const
{
    const SoldierStand* stand = SoldierStand::TryGet();
    const SoldierSpot* spot = stand != nullptr && !stand->soldierSpots.empty() ? stand->soldierSpots.front() : nullptr;
    if (spot != nullptr && spot->soldierTimerImage != nullptr)
    {
        if (const auto* rect = eng::RectTransform::Of(spot->soldierTimerImage->GetNode()))
        {
            return rect->ScreenCenter();
        }
    }
    // Without a spot on the screen, the middle of the range.
    const eng::Vec2 screen = GetEngine().ScreenSize();
    return {screen.x * 0.5f, screen.y * 0.75f};
}

// Loops the finger from one node to another node or to a screen point. A toNode with a rectangle
// overrides toScreen. Both ends are converted into the finger's parent before anything is changed,
// so a failed conversion leaves the finger as it was.
void TutorialManager::DragDemo(eng::Node& from, eng::Node* toNode, eng::Vec2 toScreen)
{
    auto* finger = fingerGO != nullptr ? eng::RectTransform::Of(*fingerGO) : nullptr;
    const auto* layer =
        finger != nullptr && fingerGO->Parent() != nullptr ? eng::RectTransform::Of(*fingerGO->Parent()) : nullptr;
    const auto* start = eng::RectTransform::Of(from);
    const auto* end = toNode != nullptr ? eng::RectTransform::Of(*toNode) : nullptr;
    if (toNode != nullptr && end != nullptr)
    {
        toScreen = end->ScreenCenter();
    }
    eng::Vec2 a;
    eng::Vec2 b;
    if (layer == nullptr || start == nullptr || !layer->ScreenToLocal(start->ScreenCenter(), a) ||
        !layer->ScreenToLocal(toScreen, b))
    {
        return;
    }
    // The finger is shared with Point, so its bob has to stop before this tween takes over the
    // position.
    fingerTween.Kill();
    eng::DOKill(*fingerGO);
    fingerGO->SetActive(true);
    if (auto* glyph = fingerGO->GetComponent<eng::Text>())
    {
        glyph->text = FINGER_UP;
    }
    // The fingertip (the top of the glyph) on the soldier: the finger hangs half its height lower.
    const eng::Vec2 tip{0.0f, -finger->sizeDelta.y * 0.5f};
    finger->anchorMin = finger->anchorMax = {0.5f, 0.5f};
    finger->anchoredPosition = a + tip;
    // Restart jumps back to the beginning after each pass, so the finger shows the drag in one
    // direction. Yoyo would also show it backwards.
    fingerTween = eng::DOAnchorPos(*finger, b + tip, DRAG_DEMO_SECONDS)
                      .SetEase(eng::Ease::InOutQuart)
                      .SetLoops(-1, eng::LoopType::Restart);
    // Cleared first so that a tap target left by Point does not remain beside the drag. Addresses
    // are stored, not copies, and HideFinger clears them.
    pointed = {};
    pointed.dragFrom = &from;
    pointed.dragTo = toNode;
    pointed.dragToScreen = toScreen;
}

// ---- the delete guide ----

void TutorialManager::DoDeleteTute()
{
    if (deleteTutePanel == nullptr || deleteTutePanel->ActiveSelf())
    {
        return;
    }
    // Set as the guide opens, not when OK is pressed, so a save made while it is on screen already
    // counts it as shown.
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

// Closes the guide and swaps the real trash can back in. The OK handler is dropped here and
// subscribed again the next time the guide opens.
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
    // Remembered so that Instance_onTileChanged can tell whether a moved soldier is the one being
    // hinted at. It is set after the checks, so a hint that cannot be placed does not replace it.
    encourangementSoldier = soldierSelected;
    encouragementTween.Kill();
    encouragementFingerGO->SetActive(true);
    finger->anchoredPosition = from;
    // Unlike the tutorial's drag demo this runs for a fixed number of passes. On completion the
    // stand is asked for a new suggestion, and it is looked up then because it may be gone by that
    // time.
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

// Stops and hides the hint but keeps the remembered soldier, so a later tile change can still
// match it.
void TutorialManager::StopShootingRangeEncouragement()
{
    encouragementTween.Kill();
    SetActive(encouragementFingerGO, false);
}

// When the hinted soldier moves to another tile, the hint's starting point is out of date.
// Stopping and suggesting again makes the stand work it out anew; other soldiers, and the
// restricted board, are ignored.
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
    const auto* layer =
        finger != nullptr && fingerGO->Parent() != nullptr ? eng::RectTransform::Of(*fingerGO->Parent()) : nullptr;
    const auto* at = eng::RectTransform::Of(target);
    eng::Vec2 centre;
    // Placed through the screen: the target may sit on any canvas, under any parent.
    if (layer == nullptr || at == nullptr || !layer->ScreenToLocal(at->ScreenCenter(), centre))
    {
        return;
    }
    fingerGO->SetActive(true);
    // The old motion has to end before the new position is set: the bob below is relative and
    // starts from wherever the finger stands.
    fingerTween.Kill();
    eng::DOKill(*fingerGO);
    if (auto* glyph = fingerGO->GetComponent<eng::Text>())
    {
        // The interface draws no rotation: the hand turned over is a glyph of its own.
        glyph->text = inverse ? FINGER_DOWN : FINGER_UP;
    }
    // On the target, just above it pointing down (inverse) or just below it pointing up.
    const float reach = (at->sizeDelta.y + finger->sizeDelta.y) * 0.5f;
    finger->anchorMin = finger->anchorMax = {0.5f, 0.5f};
    finger->anchoredPosition = centre + eng::Vec2{0.0f, inverse ? reach : -reach};
    fingerTween = eng::DOAnchorPosY(*finger, POINT_BOB * aspectRatioScale, POINT_SECONDS)
                      .SetRelative()
                      .SetEase(eng::Ease::InOutQuad)
                      .SetLoops(-1, eng::LoopType::Yoyo);
    // Resets the drag fields that DragDemo may have filled, leaving the tap as the one thing
    // pointed at.
    pointed = {};
    pointed.tap = &target;
}

// Stops the shared finger and forgets its target. The codex finger and the range hint have their
// own objects and tweens and are not touched.
void TutorialManager::HideFinger()
{
    fingerTween.Kill();
    SetActive(fingerGO, false);
    pointed = {};
}

} // namespace game
