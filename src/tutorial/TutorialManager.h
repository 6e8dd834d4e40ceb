#pragma once
// Keeps the tutorial's saved record and the flags the grid, the range and the pop-ups read while a
// new player is guided (board state, range open, tutorial on), and shows the side guides: the
// delete guide (the first time the grid is full with nothing left to merge, a panel points at the
// trash can), the tournament guide at level 5 and the gallery guide with the sixth soldier type,
// whose end ends the tutorial (TutorialGuides.cpp).
//
// A new game is walked through its first minutes by the main chain of guided steps: buy, buy
// again, merge, send to the range, open a gift box, merge, send again, buy once more, close a
// level-up panel, and at player level 4 unlock a target through the codex. Each step is saved as
// it is done; a restart puts the board back the way the first unfinished step needs it and picks
// the chain up there. Debug mode and the designer's tutorialMode switch turn the whole of it off
// (normal board, range open); the saved record is still loaded and written back whole.

#include "core/Manager.h"
#include "core/PlayerSaveData.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/Tween.h"

#include <deque>
#include <functional>
#include <optional>

namespace eng
{
class Button;
class Node;
} // namespace eng

namespace game
{

class DailyTournamentPanel;
class BuySoldierButton;
class ButtonAnimation;
class Soldier;

class TutorialManager : public Manager<TutorialManager>
{
public:
    // The finger's bob: this many units (times aspectRatioScale) up and back, each way in PointSeconds.
    static constexpr float POINT_BOB = 55.0f;
    static constexpr float POINT_SECONDS = 0.5f;

    // The range hint: the finger drags from the soldier to the spot this long, this many times.
    static constexpr float HINT_MOVE_SECONDS = 1.25f;
    static constexpr int HINT_MOVES = 3;

    // Layout references (set by the scene).
    eng::Node* trashCan = nullptr;      // the grid's real trash can
    eng::Node* settingButton = nullptr; // the top panel's settings button
    eng::Node* dummyTrash = nullptr;    // drawn where the trash can is while the delete guide points at it
    eng::Node* deleteTutePanel = nullptr;
    eng::Button* deleteOkButton = nullptr;
    eng::Node* tutorialPanelGO = nullptr;       // the overlay that leaves only the guide usable
    eng::Node* fingerGO = nullptr;              // the pointing finger (a Text showing a hand)
    eng::Node* encouragementFingerGO = nullptr; // the range hint's finger, on a layer over the whole screen

    // The record in use: the loaded one, or a new one. Written into the save as it stands.
    TutorialData tutorialData;
    bool isTrainingGroundOn = true;           // soldiers may be dragged to the range
    bool isNormalBoardState = true;           // the grid behaves normally
    bool isSecondCall = false;                // the first tutorial purchase has been placed
    bool thereIsTutorialRunning = false;      // a guide is on screen now
    float aspectRatioScale = 1.0f;            // min(1, screen height / 1920)
    Soldier* encourangementSoldier = nullptr; // the soldier the range hint starts from

    // ---- the main chain ----
    // The drag demonstrations: the finger moves from the soldier to its target this long, then
    // starts over from the soldier.
    static constexpr float DRAG_DEMO_SECONDS = 1.25f;
    // The codex finger's bob: this many units down and back, each way in POINT_SECONDS.
    static constexpr float CODEX_FINGER_BOB = 20.0f;
    // The player level from which the first target is unlocked through the codex.
    static constexpr int UNLOCK_TARGET_LEVEL = 4;
    // The codex's opening animation, after which the codex finger finds the row on the screen.
    static constexpr float CODEX_OPEN_SECONDS = 0.5f;

    // Layout references of the main chain (set by the scene).
    eng::Node* codexButton = nullptr;          // the unit panel's real codex button
    eng::Node* adBoostButton = nullptr;        // the unit panel's fire-rate boost button
    eng::Button* dummyCodexButton = nullptr;   // over the codex button while the codex guide points at it
    eng::Node* codexFingerGO = nullptr;        // the finger inside the codex
    eng::Node* dummyFingerPlacement = nullptr; // the codex finger's anchor, over the row to unlock
    float tutorialTimeGiftSpawn = 3.0f;        // seconds before the tutorial's gift box appears

    BuySoldierButton* buySoldierButton = nullptr; // the buy button, cached
    ButtonAnimation* buttonAnimation = nullptr;   // its press animation, cached (may be none)
    Soldier* firstSoldier = nullptr;              // ends of the finger's current drag demonstration
    Soldier* lastSoldier = nullptr;
    bool finishTute = false;   // the task at the head of the tutorial queue is finished
    std::optional<int> stepNo; // first unfinished main step, found at load; none when all are done
    using TutorialTask = std::function<void()>;
    std::deque<TutorialTask> tutorialQueue; // guided tasks waiting their turn, the head one running

    // Start-up step, last of all: takes the run's switches, answers the grid's questions and waits
    // for the save.
    void Initialize();
    // True once the record is the one of this run (read from the save, or a new one).
    bool HasRestored() const { return restored; }
    // True when this run guides a new player (not in debug mode, not with tutorialMode off).
    bool TutorialRuns() const { return tutorialRuns; }

    // Queues a guided task; the first one starts the queue routine. A task ends when something
    // sets finishTute.
    void EnqueueTutorialTask(TutorialTask task);

    // What a finger shows the player right now, for whoever plays from outside: a tap on `tap`,
    // or a drag from `dragFrom` to `dragTo` (a node) or to `dragToScreen` (screen pixels) when
    // `dragTo` is none. All empty while no finger guides the player. The nodes live as long as
    // the scene; the record is rewritten by every pointing step.
    struct Pointing
    {
        eng::Node* tap = nullptr;
        eng::Node* dragFrom = nullptr;
        eng::Node* dragTo = nullptr;
        std::optional<eng::Vec2> dragToScreen;
        bool Any() const { return tap != nullptr || dragFrom != nullptr; }
    };
    const Pointing& Pointed() const { return pointed; }

    // Shows the delete guide and marks it shown in the record; called by the grid when it is full
    // with nothing left to merge. Does nothing while the guide is up.
    void DoDeleteTute();

    // The range hint, armed by the shooting stand while the player is at level 4 or below: the
    // finger drags from `soldierSelected` to the free spot at `spotScreenPoint` (screen pixels),
    // three times, then the stand arms it again. `soldierPosition` is where the stand saw the
    // soldier; the finger starts from the soldier's cell on the screen.
    void ShootingRangeEncouragement(eng::Vec2 spotScreenPoint, eng::Vec3 soldierPosition, Soldier* soldierSelected);
    void StopShootingRangeEncouragement();

    // ---- the tournament and gallery guides ----
    // From this player level the tournament guide points at the tournament button, then at the
    // ladder's play button.
    static constexpr int TOURNAMENT_GUIDE_LEVEL = 5;
    // A soldier type above this level (from 0: the sixth type is level 5) brings the gallery guide,
    // which points at the gallery button and ends the tutorial.
    static constexpr int GALLERY_GUIDE_AFTER_LEVEL = 4;
    static constexpr float GALLERY_GUIDE_DELAY = 0.25f; // seconds after the new type
    // The finger inside the ladder bobs this many units down and back, each way in POINT_SECONDS.
    static constexpr float TOURNAMENT_FINGER_BOB = 10.0f;

    // Layout references (set by the scene).
    eng::Button* dummyTournamentButton = nullptr; // drawn over the top panel's tournament button
    eng::Node* dummyGlow = nullptr;               // drawn over that button's glow
    eng::Node* tournamentTuteFinger = nullptr;    // inside the ladder, pointing at its play button
    eng::Button* dummyGalleryButton = nullptr;    // drawn over the unit panel's gallery button
    eng::Node* galleryButton = nullptr;           // the unit panel's real gallery button
    eng::Node* tournamentButton = nullptr;        // the top panel's real tournament button
    DailyTournamentPanel* tournamentPanel = nullptr;

    bool playerLevelUp = false;        // a level-up of TOURNAMENT_GUIDE_LEVEL or more waits for its panel to close
    bool newSoldierUnlocked = false;   // a type above GALLERY_GUIDE_AFTER_LEVEL came, its pointer not yet queued
    eng::Button* playButton = nullptr; // the ladder's play button, once the tournament guide opened it

protected:
    void OnDestroy() override;

private:
    void Instance_loadEssentialEvent();
    void Instance_onGameStart();
    void StartNewTutorial();
    void LoadRunningTutorial();
    void EndTutorialForGood();
    // The main steps' board as it stands after steps 0 to stepNo - 1 (stepNo none: all done).
    void RestoreBoard();
    void Resume();
    void HideTutorialButtons();
    void SetPurchaseEnabled(bool on);
    eng::Routine TutorialQueueRoutine(TutorialTask task);
    // Points at the buy button until its next press, which runs `onPurchase` once.
    void PointAtPurchase(std::function<void()> onPurchase);
    void Step2();
    void Step3();
    void Step3Task();
    eng::Routine Step4();
    eng::Routine Step5();
    eng::Routine Step6();
    eng::Routine Step7();
    eng::Routine Step8();
    eng::Routine Step9();
    void Step10();
    eng::Routine PlayerLevel2Step();
    eng::Routine PlayerLevel3Step();
    // Waits for level 4 and a target row to unlock, then queues the pop-up entry that holds the
    // pop-up queue for the codex guide (a restart at either step comes in here too).
    eng::Routine WaitForTargetUnlock();
    eng::Routine UnlockTargetTask();
    void OnDummyCodexPressed();
    eng::Routine ShowCodexFinger();
    void OnFirstTargetUnlocked();
    bool TargetRowToUnlock() const;
    eng::Node* FirstUnlockButton() const;
    // The drag demonstration: the finger from `from` to `toNode` (or to `toScreen`), over and over.
    void DragDemo(eng::Node& from, eng::Node* toNode, eng::Vec2 toScreen);
    eng::Vec2 FirstSpotScreenPoint() const;
    void MarkStep(int i);
    void SuggestPathAgain();
    void StopSuggestPath();
    // A record saved while the delete guide did not exist yet has its flag set with the tutorial
    // still on and its steps never begun: the guide was never shown, so it is read as not shown.
    void MendDeleteTuteFlag();
    void LinkBarracks();
    void LinkStand();
    // The hint's soldier moved, merged or left: the hint starts over from where things are now.
    void Instance_onTileChanged(Soldier* soldier);
    void FinishDeleteTute();
    // The finger on `target`, bobbing; `inverse` turns it to point down onto the target from above.
    void Point(eng::Node& target, bool inverse);
    void HideFinger();

    // ---- the tournament and gallery guides ----
    enum class Guide
    {
        Tournament,
        Gallery,
    };
    // At load, with the tutorial on: the guides' buttons and handlers by what the record says is
    // done, and a pointer due at once for a saved level or soldier types.
    void InstallSideGuides();
    void Instance_guidePlayerLevelUp();
    void Instance_guideNewSoldierType(Soldier* soldier);
    eng::Routine GalleryGuideTrigger();
    void Instance_levelUpShowingClosed(int level);
    void QueueGuidePointer(Guide guide);
    // A queued pointer shows once nothing covers the game: no pop-up up or waiting, no round on.
    eng::Routine PointerWhenFree(Guide guide);
    bool GuidesMayShow() const;
    void ShowTournamentPointer();
    void DoTournamentTute();
    void FinishTournamentTute();
    void ShowGalleryPointer();
    void DoGalleryTute();
    void Instance_galleryExit();

    bool tournamentGuideQueued = false; // its pointer is in the queue or on screen
    bool galleryGuideQueued = false;
    bool galleryExitArmed = false; // the gallery the guide opened is up: its exit ends the guide's task
    eng::Tween tournamentFingerTween;
    eng::Subscription guideLevelUpHandler;
    eng::Subscription guideNewTypeHandler;
    eng::Subscription levelUpClosedHook;
    eng::Subscription dummyTournamentClick;
    eng::Subscription dummyGalleryClick;
    eng::Subscription playClick;
    eng::Subscription ladderExitClick;
    eng::Subscription galleryExitClick;

    bool tutorialRuns = false;
    bool restored = false;
    bool tutorialQueueRunning = false;
    Pointing pointed;
    eng::Subscription gameStartHandler;
    eng::Subscription purchaseHandler;       // the completion action of Step2, Step3 and Step10
    eng::Subscription dummyCodexHandler;     // the codex guide on the dummy codex button
    eng::Subscription codexComesBackHandler; // first target unlocked: the real codex button returns
    eng::Subscription firstUnlockHandler;    // the codex guide's end, on the same OK button
    eng::Tween codexFingerTween;
    eng::Tween fingerTween;
    eng::Tween encouragementTween;
    eng::Subscription tileChangedHandler;
    eng::Subscription loadEssentialHandler;
    eng::Subscription deleteOkHandler;
};

} // namespace game
