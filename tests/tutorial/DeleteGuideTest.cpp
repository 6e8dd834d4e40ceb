// The delete guide: the first time the grid is full with nothing left to merge, a panel points at
// the trash can until its OK is pressed; it is marked shown only when it shows, and a restart does
// not bring it back. The tutorial's record is the saved one, written back whole.

#include "../barracks/BarracksFixture.h"
#include "core/DataManager.h"
#include "core/GameLog.h"
#include "platform/Json.h"
#include "tutorial/TutorialManager.h"

#include <gtest/gtest.h>

using testsupport::BarracksFixture;

namespace
{
class DeleteGuideTest : public BarracksFixture
{
protected:
    game::PlayerSaveData Record()
    {
        game::PlayerSaveData d;
        d.playerCurrency = 500.0f;
        d.playerCurrentStats = {1, 100};
        d.incomeMultiplyer = 1.0f;
        d.newSoldierIndex = 4;
        d.soldierPurchaseCountList.assign(30, 0);
        d.lastActiveTime = "03/14/2026 09:29:00"; // a minute ago: no offline gift box
        return d;
    }
    game::TutorialManager& Tutorial() { return game::TutorialManager::Get(); }
    bool GuideShows() { return Tutorial().deleteTutePanel->ActiveInHierarchy(); }
    // The four cells of a level-1 grid, every soldier of its own level: nothing to merge.
    void FillWithDistinctLevels()
    {
        for (int i = 0; i < 4; ++i)
        {
            if (SoldierIn(i) == nullptr)
            {
                Grid().AddSoldier(i + 2, i);
            }
        }
        ASSERT_EQ(Grid().GetEmptyTile(), nullptr);
    }
    void PressOk() { Tap(eng::RectTransform::Of(Tutorial().deleteOkButton->GetNode())->ScreenCenter()); }
    game::TutorialData SavedRecord() { return SavedNow().tutorialData; }
};
} // namespace

TEST_F(DeleteGuideTest, AStuckFullGridShowsTheGuideOnceAndARestartDoesNotBringItBack)
{
    WriteSave(Record());
    Start(0.0f);
    Grid().AddSoldier(1, 0);
    Grid().AddSoldier(1, 1); // a pair: the grid can still merge
    Grid().AddSoldier(2, 2);
    Grid().AddSoldier(3, 3);
    EXPECT_FALSE(GuideShows());
    EXPECT_FALSE(SavedRecord().deleteTuteShown); // full, but not stuck: no guide, no flag

    SoldierIn(1)->SellThisUnit();
    Grid().AddSoldier(5, 1);
    ASSERT_TRUE(GuideShows());
    EXPECT_TRUE(Tutorial().tutorialPanelGO->ActiveInHierarchy());
    EXPECT_TRUE(Tutorial().dummyTrash->ActiveInHierarchy());
    EXPECT_TRUE(Tutorial().fingerGO->ActiveInHierarchy());
    EXPECT_FALSE(Tutorial().trashCan->ActiveSelf());
    // The overlay holds the game: a tap on the buy button does nothing.
    const std::size_t soldiers = Grid().soldierList.size();
    Tap(ButtonPoint());
    EXPECT_EQ(Grid().soldierList.size(), soldiers);

    PressOk();
    EXPECT_FALSE(GuideShows());
    EXPECT_FALSE(Tutorial().tutorialPanelGO->ActiveInHierarchy());
    EXPECT_FALSE(Tutorial().fingerGO->ActiveInHierarchy());
    EXPECT_TRUE(Tutorial().trashCan->ActiveInHierarchy());
    EXPECT_TRUE(Tutorial().settingButton->ActiveInHierarchy());
    EXPECT_TRUE(SavedRecord().deleteTuteShown);

    // Stuck again in this run, and after a restart: never again.
    SoldierIn(3)->SellThisUnit();
    Grid().AddSoldier(9, 3);
    EXPECT_FALSE(GuideShows());
    Restart(true);
    game->engine.RunFrames(3);
    SoldierIn(3)->SellThisUnit();
    Grid().AddSoldier(10, 3);
    EXPECT_EQ(Grid().GetEmptyTile(), nullptr);
    EXPECT_FALSE(GuideShows());
}

TEST_F(DeleteGuideTest, WhileTheGalleryIsOpenTheGuideWaitsAndIsMarkedShownOnlyWhenItShows)
{
    WriteSave(Record());
    Start(0.0f);
    bool galleryOpen = true;
    Grid().isGalleryOpen = [&] { return galleryOpen; };
    Grid().AddSoldier(0, 0);
    Grid().AddSoldier(1, 1);
    Grid().SpawnFreeBox(5, &Cell(2));
    Grid().AddSoldier(2, 3);
    EXPECT_FALSE(GuideShows()); // the box still opens into something
    Tap(CellPoint(2));
    ASSERT_NE(SoldierIn(2), nullptr);
    game->engine.RunFrames(3);
    EXPECT_FALSE(GuideShows());
    // Quitting now would not lose the guide: it has not been shown.
    EXPECT_FALSE(SavedRecord().deleteTuteShown);
    // More soldiers while it waits still bring it once.
    SoldierIn(3)->SellThisUnit();
    Grid().AddSoldier(7, 3);
    galleryOpen = false;
    game->engine.RunFrames(2);
    EXPECT_TRUE(GuideShows());
    EXPECT_TRUE(SavedRecord().deleteTuteShown);
    PressOk();
    EXPECT_FALSE(GuideShows());
}

// What the tutorial reads from a saved record, and what it writes back, with the tutorial off for
// the run: the record is the saved one (never a new one), its tutorial switched off. A delete-guide
// flag saved while the tutorial was on and had begun no step was set by no guide (the guide did
// not exist): it reads as not shown, once.
TEST_F(DeleteGuideTest, TheSavedRecordIsLoadedAndAFlagNoGuideCouldHaveSetReadsAsNotShown)
{
    struct Case
    {
        const char* name;
        bool flag;
        bool tutorialOn;
        bool firstStepDone;
        bool guideShows;
    };
    for (const Case& c : {
             Case{"flag set by no guide", true, true, false, true},
             Case{"flag set with the tutorial over", true, false, false, false},
             Case{"flag set during a guided game", true, true, true, false},
             Case{"never shown", false, true, false, true},
         })
    {
        game::PlayerSaveData d = Record();
        d.tutorialData.deleteTuteShown = c.flag;
        d.tutorialData.isTutorialOn = c.tutorialOn;
        d.tutorialData.steps[0] = c.firstStepDone;
        d.tutorialData.steps[5] = true;
        d.tutorialData.galleryTute = true;
        d.tutorialData.tournamentTute = true;
        WriteSave(d);
        game::LogCapture log;
        Start(0.0f);
        EXPECT_FALSE(Tutorial().TutorialRuns()) << c.name;
        EXPECT_TRUE(Tutorial().isNormalBoardState && Tutorial().isTrainingGroundOn) << c.name;
        EXPECT_FALSE(game::Barracks::IsTutorialOn()) << c.name;
        EXPECT_EQ(log.Contains("delete guide was never shown"), c.flag && c.guideShows) << c.name;

        game::TutorialData written = SavedRecord();
        EXPECT_FALSE(written.isTutorialOn) << c.name;
        EXPECT_TRUE(written.galleryTute && written.tournamentTute && written.steps[5]) << c.name;
        EXPECT_EQ(written.steps[0], c.firstStepDone) << c.name;
        EXPECT_EQ(written.deleteTuteShown, c.flag && !c.guideShows) << c.name;

        FillWithDistinctLevels();
        EXPECT_EQ(GuideShows(), c.guideShows) << c.name;
    }
}

TEST_F(DeleteGuideTest, ASavedStepsListOfAnotherLengthLoadsTheSaveAndIsWrittenBackWhole)
{
    game::PlayerSaveData d = Record();
    d.tutorialData.steps[0] = true;
    eng::Json j = eng::Json::parse(game::SerializePlayerSaveData(d));
    j["tutorialData"]["steps"] =
        eng::Json::parse("[true,true,false,false,false,false,false,false,false,false,true,true]");
    ASSERT_TRUE(eng::AtomicWriteFile(SavePath(), j.dump()));
    game::LogCapture log;
    Start(0.0f);
    ASSERT_TRUE(Data().currentSaveData) << "the save loads, not kept aside as damaged";
    EXPECT_EQ(Player().PlayerCurrency(), 500.0f);
    int notes = 0;
    for (const auto& line : log.lines)
    {
        notes += line.text.find("tutorialData.steps held 12 values") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(notes, 1);
    const game::TutorialData written = SavedRecord();
    EXPECT_TRUE(written.steps[0] && written.steps[1] && written.steps[10] && written.steps[11]);
    EXPECT_FALSE(written.steps[12] || written.steps[13] || written.steps[2]);
    EXPECT_EQ(eng::Json::parse(*eng::ReadFile(SavePath()))["tutorialData"]["steps"].size(), 14u);
}
