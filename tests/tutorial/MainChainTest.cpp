// The main tutorial: a new game is walked step by step from the first purchase to the first
// target unlocked through the codex, with buttons hidden until their step and the board held back;
// every step is saved and a restart resumes the chain where it stopped. These tests play as the
// player does: they tap and drag where the finger shows, at screen points.

#include "../barracks/BarracksFixture.h"
#include "barracks/SoldierStand.h"
#include "core/GameLog.h"
#include "panels/UnitPanel.h"
#include "shop/Codex.h"
#include "targets/TargetManager.h"
#include "targets/TargetUnlocker.h"
#include "tutorial/TutorialManager.h"

#include <gtest/gtest.h>

using testsupport::BarracksFixture;

namespace
{
// Seconds a level-up or new-soldier pop-up takes to come in until its buttons take taps.
constexpr double LEVEL_UP_ENTRANCE = 4.0;

class MainChainTest : public BarracksFixture
{
protected:
    MainChainTest() { tutorialMode = true; }

    game::TutorialManager& Tutorial() { return game::TutorialManager::Get(); }
    game::NotificationPanelScript& PopUps() { return *Manager().notification; }
    bool Step(int i) { return Tutorial().tutorialData.steps[static_cast<std::size_t>(i)]; }
    static bool Shown(const eng::Node* node) { return node != nullptr && node->ActiveInHierarchy(); }
    eng::Vec2 At(eng::Node& node) { return eng::RectTransform::Of(node)->ScreenCenter(); }

    // The buttons a new game hides, by whether each shows now: trash, settings, ad boost, codex.
    std::array<bool, 4> HiddenButtonsShown()
    {
        return {Shown(Tutorial().trashCan), Shown(Tutorial().settingButton), Shown(Tutorial().adBoostButton),
                Shown(Tutorial().codexButton)};
    }

    // Does what the finger shows, as a player would; false when no finger guides.
    bool FollowFinger()
    {
        const game::TutorialManager::Pointing p = Tutorial().Pointed();
        if (p.tap != nullptr)
        {
            Tap(At(*p.tap));
            return true;
        }
        if (p.dragFrom != nullptr)
        {
            Drag(At(*p.dragFrom), p.dragTo != nullptr ? At(*p.dragTo) : p.dragToScreen.value_or(eng::Vec2{}), 0.5);
            return true;
        }
        return false;
    }
    // Closes a level-up or new-soldier pop-up on the screen with its plain button.
    bool CloseOnePopUp()
    {
        for (eng::Button* button : {PopUps().levelUpPanel->nextButton, PopUps().newSoldierPanel->okButton})
        {
            if (button->GetNode().ActiveInHierarchy() && button->IsInteractable())
            {
                Tap(At(button->GetNode()));
                game->Advance(1.0); // the panel closes, then its callbacks run
                return true;
            }
        }
        return false;
    }
    // Plays as the finger asks, closing the pop-ups that come, until main step `i` is done.
    void PlayUntilStep(int i)
    {
        for (int look = 0; look < 200 && !Step(i); ++look)
        {
            if (!CloseOnePopUp() && !FollowFinger())
            {
                game->Advance(0.5);
            }
            game->Advance(0.3);
        }
        ASSERT_TRUE(Step(i)) << "main step " << i << " was never done";
    }
    // The box on the grid, or none.
    eng::Node* Box()
    {
        for (game::Tiles* tile : Grid().barracksTiles)
        {
            if (auto* box = dynamic_cast<game::GiftBox*>(tile->ItemInPlace()))
            {
                return &box->GetNode();
            }
        }
        return nullptr;
    }
    // Quits (the save is written on the way out) and starts again from the save.
    void QuitAndRestart()
    {
        Data().SavePlayerData();
        Restart(true);
        game->engine.RunFrames(3);
    }
};
} // namespace

// A new game hides the trash can, the settings, the ad boost and the codex; the first purchase
// lands on the first cell and the second on the last, whatever is free; the chain runs to the end
// of the last purchase step, which opens the board and brings the trash can and settings back.
TEST_F(MainChainTest, ANewGameIsGuidedThroughThePurchasesMergesAndTheGiftWithItsButtonsHeldBack)
{
    Start(0.0f);
    Player().SetPlayerCurrency(1000.0f);
    EXPECT_EQ(HiddenButtonsShown(), (std::array<bool, 4>{false, false, false, false}));
    EXPECT_FALSE(Tutorial().isNormalBoardState);
    EXPECT_FALSE(Tutorial().isTrainingGroundOn);
    EXPECT_TRUE(Step(0));
    ASSERT_EQ(Tutorial().Pointed().tap, &Grid().purchaseButton->GetNode()) << "the finger is on the buy button";

    PlayUntilStep(1);
    EXPECT_NE(SoldierIn(0), nullptr) << "the first purchase takes the first cell";
    PlayUntilStep(2);
    const int last = static_cast<int>(Grid().barracksTiles.size()) - 1;
    EXPECT_NE(SoldierIn(last), nullptr) << "the second purchase takes the last cell";
    EXPECT_EQ(SoldierIn(1), nullptr);
    game->engine.RunFrames(2);
    EXPECT_FALSE(Grid().purchaseButton->IsInteractable()) << "held until the last purchase step";
    ASSERT_NE(Tutorial().Pointed().dragFrom, nullptr) << "the merge is demonstrated";

    PlayUntilStep(8);
    EXPECT_EQ(HiddenButtonsShown(), (std::array<bool, 4>{false, false, false, false}));
    PlayUntilStep(9);
    EXPECT_TRUE(Tutorial().isNormalBoardState);
    EXPECT_EQ(HiddenButtonsShown(), (std::array<bool, 4>{true, true, false, false}));
    EXPECT_FALSE(Tutorial().Pointed().Any());
}

// Quitting at any step and starting again resumes the chain with the board that step needs:
// after the second purchase the merge is shown with the buy button held; quitting while the gift
// box waits unopened (not restored on the held board) brings a new one after the designer's wait.
TEST_F(MainChainTest, ARestartAtEveryStepResumesTheChainWhereItStopped)
{
    Start(0.0f);
    Player().SetPlayerCurrency(1000.0f);
    for (int step = 1; step <= 9; ++step)
    {
        PlayUntilStep(step);
        if (step == 6)
        {
            continue; // the gift was opened: the next quit is during the second merge
        }
        if (step == 5)
        {
            game->engine.RunFrames(3);
            ASSERT_NE(Box(), nullptr) << "quitting during Step7: the box stands there, unopened";
        }
        game::LogCapture log;
        QuitAndRestart();
        SCOPED_TRACE("restarted after step " + std::to_string(step));
        EXPECT_TRUE(log.Contains("stop at step " + std::to_string(step + 1)));
        EXPECT_EQ(Tutorial().stepNo, step + 1);
        EXPECT_EQ(Tutorial().isNormalBoardState, step >= 9);
        EXPECT_EQ(Tutorial().isTrainingGroundOn, step >= 3) << "the range opens with the step that sends a soldier";
        if (step == 3)
        {
            EXPECT_FALSE(Grid().purchaseButton->IsInteractable());
            EXPECT_NE(Tutorial().Pointed().dragFrom, nullptr);
        }
        if (step == 5)
        {
            EXPECT_EQ(Box(), nullptr) << "the old box is not restored";
            EXPECT_FALSE(Tutorial().Pointed().Any());
            game->Advance(Tutorial().tutorialTimeGiftSpawn + 0.5);
            ASSERT_NE(Tutorial().Pointed().tap, nullptr);
            EXPECT_EQ(Tutorial().Pointed().tap, Box()) << "the finger on the new box";
        }
        if (step == 8)
        {
            EXPECT_TRUE(Grid().purchaseButton->IsInteractable());
            EXPECT_EQ(Tutorial().Pointed().tap, &Grid().purchaseButton->GetNode());
        }
    }
    EXPECT_EQ(HiddenButtonsShown(), (std::array<bool, 4>{true, true, false, false}));
}

namespace
{
// A save with the first ten main steps done, at level 1 with three soldier types reached.
game::PlayerSaveData StepsDoneRecord(int stepsDone, int level, int soldierTypes)
{
    game::PlayerSaveData d;
    d.playerCurrency = 5000.0f;
    d.playerCurrentStats = {level, 100};
    d.incomeMultiplyer = 1.0f;
    d.newSoldierIndex = soldierTypes;
    d.soldierPurchaseCountList.assign(30, 0);
    d.lastActiveTime = "03/14/2026 09:29:00"; // a minute ago: nothing earned away
    for (int i = 0; i < stepsDone; ++i)
    {
        d.tutorialData.steps[static_cast<std::size_t>(i)] = true;
    }
    if (soldierTypes >= game::TargetUnlocker::LEVELS_PER_TARGET)
    {
        d.topCodexAvailableList = {game::TargetUnlocker::LEVELS_PER_TARGET};
    }
    return d;
}
} // namespace

// After the last purchase step the board is normal; the next level-up panel closed brings the ad
// boost back. The codex guide waits for level 4 and for a target row to unlock (a level-4 player
// with three soldier types has none: nothing is queued and the pop-ups go on). Once it comes, it
// holds the pop-up queue until the target is unlocked through the codex, whose OK runs every
// listener of the press: the pop-up's own, the codex button's return and the guide's end.
TEST_F(MainChainTest, ASaveWithTenStepsDoneWaitsForALevelUpThenTheCodexGuideHoldsThePopUps)
{
    WriteSave(StepsDoneRecord(10, 1, 3));
    Start(0.0f);
    EXPECT_EQ(Tutorial().stepNo, 10);
    EXPECT_TRUE(Tutorial().isNormalBoardState && Tutorial().isTrainingGroundOn);
    EXPECT_EQ(HiddenButtonsShown(), (std::array<bool, 4>{true, true, false, false}));
    EXPECT_FALSE(Tutorial().Pointed().Any());

    Player().LevelUpPlayer();
    game->Advance(LEVEL_UP_ENTRANCE);
    EXPECT_FALSE(Step(10)) << "the panel is still up";
    ASSERT_TRUE(CloseOnePopUp());
    EXPECT_TRUE(Step(10));
    EXPECT_EQ(HiddenButtonsShown(), (std::array<bool, 4>{true, true, true, false}));

    // Level 4 with three soldier types: no row to unlock, so the queue stays free.
    for (int i = 0; i < 2; ++i)
    {
        Player().LevelUpPlayer();
        game->Advance(LEVEL_UP_ENTRANCE);
        ASSERT_TRUE(CloseOnePopUp());
    }
    game->Advance(2.0);
    ASSERT_EQ(Player().PlayerCurrentStats().playerlevel, 4);
    EXPECT_FALSE(Step(11));
    EXPECT_FALSE(PopUps().QueueRunning());
    EXPECT_FALSE(Shown(Tutorial().tutorialPanelGO));

    // A fourth soldier type opens the first row: the guide comes after the new soldier's pop-up.
    Grid().AddSoldier(2, 0);
    Grid().AddSoldier(2, 1);
    Drag(CellPoint(0), CellPoint(1));
    game->Advance(LEVEL_UP_ENTRANCE);
    EXPECT_FALSE(Shown(Tutorial().tutorialPanelGO)) << "the new soldier's pop-up is up first";
    ASSERT_TRUE(CloseOnePopUp());
    game->Advance(0.5);
    EXPECT_TRUE(Step(11));
    EXPECT_TRUE(Shown(Tutorial().tutorialPanelGO));
    ASSERT_TRUE(Shown(&Tutorial().dummyCodexButton->GetNode()));
    EXPECT_EQ(Tutorial().Pointed().tap, &Tutorial().dummyCodexButton->GetNode());

    // A level-up meanwhile waits behind the guide.
    Player().LevelUpPlayer();
    game->Advance(2.0);
    EXPECT_FALSE(Shown(&PopUps().levelUpPanel->GetNode()));

    game::CodexPanelControl& codex = *Manager().codexControl;
    ASSERT_TRUE(FollowFinger()); // the dummy codex button
    game->Advance(1.0);
    EXPECT_TRUE(codex.IsOpen());
    EXPECT_FALSE(codex.exitButton->IsInteractable());
    EXPECT_FALSE(codex.soldiersCodexPanelControlButton->IsInteractable());
    EXPECT_TRUE(Shown(Tutorial().codexFingerGO));
    const game::TargetUnlocker& row = *game::TargetManager::Get().unlockerRows.at(1);
    ASSERT_EQ(Tutorial().Pointed().tap, &row.button->GetNode()) << "the codex finger is on the row to unlock";
    ASSERT_TRUE(FollowFinger());
    game->Advance(0.5);
    ASSERT_TRUE(Shown(PopUps().targetUnlockPanel));
    EXPECT_FALSE(Step(12));
    Tap(At(PopUps().targetUnlockedOkButton->GetNode()));
    game->Advance(1.0);
    EXPECT_TRUE(row.Unlocked());
    EXPECT_FALSE(Shown(PopUps().targetUnlockPanel));
    EXPECT_TRUE(Step(12));
    EXPECT_EQ(HiddenButtonsShown(), (std::array<bool, 4>{true, true, true, true}));
    EXPECT_FALSE(Shown(&Tutorial().dummyCodexButton->GetNode()));
    EXPECT_FALSE(Shown(Tutorial().tutorialPanelGO));
    EXPECT_FALSE(Shown(Tutorial().codexFingerGO));
    EXPECT_TRUE(codex.exitButton->IsInteractable());
    EXPECT_TRUE(Shown(&PopUps().levelUpPanel->GetNode())) << "the queue moves on to the waiting level-up";

    QuitAndRestart();
    EXPECT_EQ(Tutorial().stepNo, 13);
    EXPECT_EQ(HiddenButtonsShown(), (std::array<bool, 4>{true, true, true, true}));
    EXPECT_TRUE(Tutorial().tutorialData.isTutorialOn) << "the side guides are still to come";
}

// A restart while the codex guide was due (level 5 by now, a row to unlock) comes in through the
// pop-up queue: a level-up pop-up up at that moment keeps the screen, and the guide follows it.
TEST_F(MainChainTest, ARestartAtTheCodexGuideWaitsItsTurnInThePopUpQueue)
{
    WriteSave(StepsDoneRecord(12, 5, 4));
    Build(true);
    Player().LevelUpPlayer(); // before the game starts: its pop-up is first in the queue
    game->engine.RunFrames(3);
    ASSERT_EQ(Tutorial().stepNo, 12);
    game->Advance(LEVEL_UP_ENTRANCE);
    ASSERT_TRUE(Shown(&PopUps().levelUpPanel->GetNode()));
    EXPECT_FALSE(Shown(Tutorial().tutorialPanelGO));
    ASSERT_TRUE(CloseOnePopUp());
    game->Advance(0.5);
    EXPECT_TRUE(Shown(Tutorial().tutorialPanelGO));
    EXPECT_EQ(Tutorial().Pointed().tap, &Tutorial().dummyCodexButton->GetNode());
}

// Debug mode, or the designer's tutorialMode off: no guide, the board open, every button there.
TEST_F(MainChainTest, InDebugModeOrWithTheTutorialSwitchedOffANewGameHasNoTutorial)
{
    for (const bool debugRun : {true, false})
    {
        debug = debugRun;
        tutorialMode = debugRun;
        SCOPED_TRACE(debugRun ? "debug mode" : "tutorialMode off");
        Start(0.0f);
        game->Advance(2.0);
        EXPECT_FALSE(Tutorial().TutorialRuns());
        EXPECT_FALSE(Tutorial().Pointed().Any());
        EXPECT_FALSE(Shown(Tutorial().fingerGO));
        EXPECT_TRUE(Tutorial().isNormalBoardState && Tutorial().isTrainingGroundOn);
        EXPECT_FALSE(game::Barracks::IsTutorialOn());
        EXPECT_EQ(HiddenButtonsShown(), (std::array<bool, 4>{true, true, true, true}));
        EXPECT_FALSE(Tutorial().tutorialData.steps[0]);
        if (!debugRun) // debug mode offers the top soldier, dearer than its gold
        {
            Tap(ButtonPoint());
            Tap(ButtonPoint());
            EXPECT_NE(SoldierIn(1), nullptr) << "purchases fill the first empty cells";
        }
    }
}

// The one-time actions of the tutorial remove themselves from the button they listen on while it
// is pressed: every listener of that press still runs once, and one added during it waits for the
// next press.
TEST(TutorialListenersTest, AListenerRemovingItselfDuringAPressLeavesTheRestOfThatPressToRun)
{
    eng::Event<> onClick;
    std::vector<int> ran;
    eng::Subscription first;
    eng::Subscription second;
    eng::Subscription late;
    first = onClick.Subscribe(
        [&]
        {
            ran.push_back(1);
            first.Reset();
        });
    second = onClick.Subscribe(
        [&]
        {
            ran.push_back(2);
            second.Reset();
            late = onClick.Subscribe([&] { ran.push_back(4); });
        });
    eng::Subscription third = onClick.Subscribe([&] { ran.push_back(3); });
    onClick.Raise();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    onClick.Raise();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 3, 4}));
}

// The gift step needs a box on the grid; when the gift event finds no free cell, no box comes and
// the step raises the event again until one stands there, then points at it.
TEST_F(MainChainTest, WithNoBoxOnTheGridTheGiftStepRaisesTheEventAgainUntilABoxComes)
{
    Start(0.0f);
    Player().SetPlayerCurrency(1000.0f);
    PlayUntilStep(4);
    std::vector<int> filled;
    for (int i = 0; i < static_cast<int>(Grid().barracksTiles.size()); ++i)
    {
        if (Cell(i).ItemInPlace() == nullptr)
        {
            Grid().AddSoldier(6, i); // alike: a full grid that can still merge (no delete guide)
            filled.push_back(i);
        }
    }
    ASSERT_FALSE(filled.empty());
    game->Advance(Tutorial().tutorialTimeGiftSpawn + 3.0);
    EXPECT_TRUE(Step(5));
    EXPECT_FALSE(Step(6));
    EXPECT_EQ(Box(), nullptr) << "the full grid dropped the gift event";
    EXPECT_FALSE(Tutorial().Pointed().Any());

    SoldierIn(filled.front())->SellThisUnit();
    game->Advance(1.5);
    ASSERT_NE(Box(), nullptr) << "a new gift event once a cell is free";
    EXPECT_EQ(Tutorial().Pointed().tap, Box());
    PlayUntilStep(6);
}

// The tutorial's task queue runs one task at a time, each until something marks it finished; a
// task that is finished the moment it runs does not hold the tasks behind it.
TEST_F(MainChainTest, ATaskFinishedAtOnceDoesNotHoldTheTutorialQueue)
{
    debug = true; // no main chain of its own in the queue
    Start(0.0f);
    std::vector<int> ran;
    Tutorial().EnqueueTutorialTask(
        [&]
        {
            ran.push_back(1);
            Tutorial().finishTute = true;
        });
    Tutorial().EnqueueTutorialTask([&] { ran.push_back(2); });
    Tutorial().EnqueueTutorialTask([&] { ran.push_back(3); });
    game->engine.RunFrames(5);
    EXPECT_EQ(ran, (std::vector<int>{1, 2})) << "the second waits to be finished";
    Tutorial().finishTute = true;
    game->engine.RunFrames(2);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}
