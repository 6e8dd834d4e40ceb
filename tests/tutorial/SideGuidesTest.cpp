// The tournament and gallery guides, on saves whose main tutorial is finished (steps 0 to 12 done)
// with the tutorial still on. The tournament pointer comes with level 5, once that level-up's panel
// has been dismissed; the gallery pointer with the sixth soldier type, once no pop-up is up; both
// with one merge show the gallery first and the tournament after the gallery is closed; the gallery
// guide ends the tutorial for good.

#include "../barracks/BarracksFixture.h"
#include "core/DataManager.h"
#include "events/DailyTournamentPanel.h"
#include "events/SpecialEventManager.h"
#include "events/TournamentRewardPanel.h"
#include "platform/Json.h"
#include "shop/GalleryPanel.h"
#include "tutorial/TutorialManager.h"

#include <gtest/gtest.h>

using testsupport::BarracksFixture;

namespace
{
class SideGuidesTest : public BarracksFixture
{
protected:
    SideGuidesTest() { tutorialMode = true; }

    // A player at `level` with `exp` gathered in it and `types` soldier types reached; the main
    // tutorial done. Two soldiers of level index 4 (the fifth type) stand in the first two cells:
    // their merge brings the sixth type.
    game::PlayerSaveData Record(int level, int exp, int types)
    {
        game::PlayerSaveData d;
        d.playerCurrency = 5000.0f;
        d.playerCurrentExp = exp;
        d.playerCurrentStats = {level, tables.playerData.playerDataArray.at(static_cast<std::size_t>(level - 1)).exp};
        d.incomeMultiplyer = 1.0f;
        d.newSoldierIndex = types;
        d.soldierPurchaseCountList.assign(30, 0);
        d.soldierTileIndexList = {0, 1};
        d.soldierLevelList = {4, 4};
        d.lastActiveTime = "03/14/2026 09:29:00"; // a minute ago
        for (int i = 0; i <= 12; ++i)
        {
            d.tutorialData.steps[static_cast<std::size_t>(i)] = true;
        }
        return d;
    }
    game::TutorialManager& Tutorial() { return game::TutorialManager::Get(); }
    game::NotificationPanelScript& PopUps() { return *Manager().notification; }
    game::GalleryPanel& Gallery() { return *Manager().galleryPanel; }
    game::DailyTournamentPanel& Ladder() { return *Tutorial().tournamentPanel; }

    static bool Shows(const eng::Node* node) { return node != nullptr && node->ActiveInHierarchy(); }
    // The finger and the overlay are up over that guide's stand-in.
    bool PointerOn(eng::Button* dummy)
    {
        return Shows(&dummy->GetNode()) && Shows(Tutorial().fingerGO) && Shows(Tutorial().tutorialPanelGO);
    }
    bool TournamentPointer() { return PointerOn(Tutorial().dummyTournamentButton); }
    bool GalleryPointer() { return PointerOn(Tutorial().dummyGalleryButton); }
    void Press(const eng::Node& node) { Tap(eng::RectTransform::Of(node)->ScreenCenter()); }
    void Press(const eng::Button* button) { Press(button->GetNode()); }

    void LevelUp() { Player().GainExp(Player().PlayerCurrentStats().exp - Player().PlayerCurrentExp()); }
    bool LevelUpShows() { return Shows(&PopUps().levelUpPanel->GetNode()); }
    // The panel's buttons pop in over a couple of seconds; next keeps the plain reward.
    void CloseLevelUp()
    {
        game->Advance(3.0);
        ASSERT_TRUE(LevelUpShows());
        Press(PopUps().levelUpPanel->nextButton);
        CloseAdvertisement(); // from level 5 next asks for an interstitial
        game->engine.RunFrames(3);
    }
    // Dismisses the queued pop-ups one by one, in whatever order they come, checking that no
    // guide points while any is up or waiting.
    void DismissPopUpsWithoutPointer()
    {
        for (int i = 0; i < 10 && PopUps().QueueRunning(); ++i)
        {
            game->Advance(3.0);
            EXPECT_FALSE(GalleryPointer()) << "pop-up " << i;
            EXPECT_FALSE(TournamentPointer()) << "pop-up " << i;
            if (LevelUpShows())
            {
                Press(PopUps().levelUpPanel->nextButton);
                CloseAdvertisement();
            }
            else if (Shows(&PopUps().newSoldierPanel->okButton->GetNode()))
            {
                Press(PopUps().newSoldierPanel->okButton);
            }
            game->engine.RunFrames(3);
        }
        ASSERT_FALSE(PopUps().QueueRunning());
    }
    // The gallery guide from its pointer: the stand-in opens the gallery, its exit closes it.
    void FollowGalleryGuide()
    {
        ASSERT_TRUE(GalleryPointer());
        Press(Tutorial().dummyGalleryButton);
        game->Advance(1.0);
        EXPECT_TRUE(Gallery().isCurrentlyOpen);
        EXPECT_FALSE(Shows(Tutorial().tutorialPanelGO));
        EXPECT_FALSE(Tutorial().tutorialData.isTutorialOn) << "the gallery guide ends the tutorial";
        EXPECT_FALSE(TournamentPointer()) << "nothing points while the gallery is open";
        Press(Gallery().exitButton);
        game->Advance(1.0);
        EXPECT_FALSE(Gallery().isCurrentlyOpen);
    }
    // The tournament guide from its pointer: the stand-in opens the ladder, which is left by play.
    void FollowTournamentGuide()
    {
        ASSERT_TRUE(TournamentPointer());
        EXPECT_FALSE(Tutorial().tournamentButton->ActiveSelf()) << "the stand-in covers the real button";
        Press(Tutorial().dummyTournamentButton);
        game->Advance(1.0);
        ASSERT_TRUE(Ladder().IsOpen());
        EXPECT_FALSE(Shows(Tutorial().tutorialPanelGO));
        EXPECT_TRUE(Shows(Tutorial().tournamentTuteFinger));
        EXPECT_TRUE(Tutorial().tournamentButton->ActiveSelf());
        Press(Ladder().exitButton);
        game->Advance(1.0);
        EXPECT_TRUE(Ladder().IsOpen()) << "the ladder is left by playing while the guide runs";
        Press(Ladder().playButton);
        game->engine.RunFrames(2);
        EXPECT_FALSE(Shows(Tutorial().tournamentTuteFinger));
        EXPECT_TRUE(Ladder().exitButton->Interactable());
        EXPECT_TRUE(Tutorial().tutorialData.tournamentTute);
        EXPECT_FALSE(Tutorial().thereIsTutorialRunning);
    }
    // The round the guide's play started runs out; its reward is taken and the game is back.
    void SitOutTheRound()
    {
        auto* events = game::SpecialEventManager::TryGet();
        auto& reward = *Manager().GetNode().Parent()->GetComponentInChildren<game::TournamentRewardPanel>(true);
        for (int i = 0; i < 120 && events->isTournamentOn; ++i)
        {
            game->Advance(1.0);
            if (Shows(&reward.nextButton->GetNode()))
            {
                Press(reward.nextButton);
                CloseAdvertisement();
            }
        }
        ASSERT_FALSE(events->isTournamentOn);
        game->Advance(2.0);
    }
    game::TutorialData SavedRecord() { return SavedNow().tutorialData; }
};
} // namespace

// A press of the double button starts an advertisement and leaves the panel up: the pointer waits
// for the showing to end, whichever button ends it.
TEST_F(SideGuidesTest, TheTournamentPointerComesAtLevelFiveOnceItsLevelUpPanelIsDismissed)
{
    WriteSave(Record(3, 0, 4));
    Start();
    LevelUp();
    CloseLevelUp();
    game->Advance(2.0);
    EXPECT_FALSE(TournamentPointer()) << "level 4 brings no guide";
    EXPECT_FALSE(Tutorial().thereIsTutorialRunning);

    LevelUp();
    game->Advance(3.0);
    ASSERT_TRUE(LevelUpShows());
    EXPECT_FALSE(TournamentPointer());
    Press(PopUps().levelUpPanel->adsButton);
    game->Advance(1.0);
    EXPECT_TRUE(LevelUpShows());
    EXPECT_FALSE(TournamentPointer()) << "the advertisement is on, the panel still up";
    CloseAdvertisement(); // watched to its end: the reward doubles and the panel closes
    game->Advance(1.0);
    EXPECT_FALSE(LevelUpShows());
    FollowTournamentGuide();
    EXPECT_TRUE(SavedRecord().tournamentTute);

    // Once: the next level-up brings no pointer.
    SitOutTheRound();
    LevelUp();
    CollectPopUps();
    game->Advance(2.0);
    EXPECT_FALSE(TournamentPointer());
}

// The merge that brings the sixth type also brings level 5. The gallery pointer waits for the
// level-up and new-soldier pop-ups; the tournament pointer waits for the gallery guide's gallery
// to be closed; and after both, nothing points again, in this run or the next.
TEST_F(SideGuidesTest, OneMergeBringingBothShowsTheGalleryFirstThenTheTournamentAndEndsTheTutorial)
{
    WriteSave(Record(4, 20, 5));
    Start();
    Drag(CellPoint(0), CellPoint(1));
    ASSERT_EQ(Player().PlayerCurrentStats().playerlevel, 5);
    ASSERT_EQ(Grid().newSoldierIndex, 6);
    DismissPopUpsWithoutPointer(); // the new soldier's and the level-up's
    EXPECT_TRUE(GalleryPointer());
    EXPECT_FALSE(TournamentPointer()) << "the gallery goes first";
    EXPECT_FALSE(Tutorial().galleryButton->ActiveSelf()) << "the stand-in covers the real button";

    FollowGalleryGuide();
    game->engine.RunFrames(3);
    FollowTournamentGuide();
    SitOutTheRound();
    EXPECT_FALSE(GalleryPointer());
    EXPECT_FALSE(TournamentPointer());
    const game::TutorialData saved = SavedRecord();
    EXPECT_TRUE(saved.galleryTute);
    EXPECT_TRUE(saved.tournamentTute);
    EXPECT_FALSE(saved.isTutorialOn);

    // The next start runs without a tutorial: nothing of it shows, whatever comes.
    Restart(true);
    game->Advance(2.0);
    LevelUp();
    CollectPopUps();
    game->Advance(2.0);
    for (const eng::Node* node :
         {Tutorial().tutorialPanelGO, Tutorial().fingerGO, &Tutorial().dummyGalleryButton->GetNode(),
          &Tutorial().dummyTournamentButton->GetNode(), Tutorial().dummyGlow})
    {
        EXPECT_FALSE(Shows(node)) << node->name;
    }
    EXPECT_TRUE(Shows(Tutorial().galleryButton));
    EXPECT_TRUE(Tutorial().tournamentButton->ActiveSelf());
}

// The sixth type at level 3: the gallery guide runs alone, once its pop-up is dismissed. Its flag
// must not linger, so level 5 later brings the tournament pointer, not the gallery pointer again.
TEST_F(SideGuidesTest, AGalleryGuideBeforeLevelFiveLeavesTheTournamentGuideToComeAlone)
{
    WriteSave(Record(3, 0, 5));
    Start();
    Drag(CellPoint(0), CellPoint(1));
    ASSERT_EQ(Grid().newSoldierIndex, 6);
    ASSERT_EQ(Player().PlayerCurrentStats().playerlevel, 3);
    DismissPopUpsWithoutPointer(); // the gallery pointer leaves the new-soldier pop-up's OK free
    FollowGalleryGuide();
    LevelUp();
    CloseLevelUp();
    LevelUp();
    CloseLevelUp();
    game->Advance(1.0);
    EXPECT_FALSE(GalleryPointer());
    FollowTournamentGuide();
}

// What a loaded game shows at once, from the saved level and soldier types.
TEST_F(SideGuidesTest, AtLoadTheSavedLevelAndSoldierTypesBringTheirPointer)
{
    enum class Shown
    {
        Nothing,
        Tournament,
        Gallery,
        GalleryThenTournament,
    };
    struct Case
    {
        const char* name;
        int level;
        int types;
        bool tournamentDone;
        bool galleryDone;
        Shown shown;
    };
    for (const Case& c : {
             Case{"level five", 5, 4, false, false, Shown::Tournament},
             Case{"level six", 6, 4, false, false, Shown::Nothing},
             Case{"level five, guide done", 5, 4, true, false, Shown::Nothing},
             Case{"six types", 4, 6, false, false, Shown::Gallery},
             Case{"six types, guide done", 4, 6, false, true, Shown::Nothing},
             Case{"level five and six types", 5, 6, false, false, Shown::GalleryThenTournament},
         })
    {
        SCOPED_TRACE(c.name);
        game::PlayerSaveData d = Record(c.level, 0, c.types);
        d.tutorialData.tournamentTute = c.tournamentDone;
        d.tutorialData.galleryTute = c.galleryDone;
        WriteSave(d);
        Start();
        game->Advance(2.0);
        const bool gallery = c.shown == Shown::Gallery || c.shown == Shown::GalleryThenTournament;
        EXPECT_EQ(GalleryPointer(), gallery);
        EXPECT_EQ(TournamentPointer(), c.shown == Shown::Tournament);
        EXPECT_EQ(Tutorial().thereIsTutorialRunning, c.shown != Shown::Nothing);
        if (c.tournamentDone)
        {
            EXPECT_FALSE(Shows(Tutorial().dummyGlow));
        }
        // Where nothing points, the real buttons are the ones up.
        if (c.shown == Shown::Nothing)
        {
            EXPECT_EQ(Shows(Tutorial().galleryButton), c.types > 5);
            EXPECT_EQ(Tutorial().tournamentButton->ActiveSelf(), c.level >= 5);
        }
        if (c.shown == Shown::GalleryThenTournament)
        {
            FollowGalleryGuide();
            game->engine.RunFrames(3);
            FollowTournamentGuide();
        }
    }
}

// A save at level 5 whose wait between rounds still runs: the ladder the guide opens has nothing to
// play, so it can be left, and leaving it ends the guide rather than holding the ladder for ever.
TEST_F(SideGuidesTest, WithNoRoundToPlayTheGuidesLadderIsLeftByItsExit)
{
    game::PlayerSaveData d = Record(5, 0, 4);
    d.tournamentTimer = 300.0f;
    WriteSave(d);
    Start();
    game->Advance(2.0);
    ASSERT_TRUE(TournamentPointer());
    Press(Tutorial().dummyTournamentButton);
    game->Advance(1.0);
    ASSERT_TRUE(Ladder().IsOpen());
    EXPECT_FALSE(Shows(&Ladder().playButton->GetNode()));
    EXPECT_TRUE(Ladder().exitButton->Interactable());
    Press(Ladder().exitButton);
    game->Advance(1.0);
    EXPECT_FALSE(Ladder().IsOpen());
    EXPECT_FALSE(Shows(Tutorial().tournamentTuteFinger));
    EXPECT_TRUE(SavedRecord().tournamentTute);
    EXPECT_FALSE(Tutorial().thereIsTutorialRunning);
}
