// Special targets, played as a player plays them: taps on the figure running over the range pay at
// once and the fifth brings it down; the reward pop-up doubles the taps' gold exactly once for a
// watched advertisement; a figure left alone escapes; a tournament or another environment takes it
// off the range.

#include "targets/SpecialTarget.h"

#include "../panels/PanelsFixture.h"
#include "core/Util.h"
#include "events/SpecialEventManager.h"
#include "platform/kits/DesktopAdsKit.h"
#include "platform/kits/DesktopAnalytics.h"
#include "platform/kits/Kits.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "targets/SpecialTargetManager.h"

#include <gtest/gtest.h>

namespace
{

class SpecialTargetTest : public testsupport::PanelsFixture
{
protected:
    // Over the range's sky, over no spot: a release there sends a soldier to the first free spot.
    static constexpr eng::Vec2 RANGE_POINT = {540.0f, 1700.0f};

    game::SpecialTargetManager& Manager3D() { return game::SpecialTargetManager::Get(); }
    eng::DesktopAdsKit& Ads() { return *game->kits->DesktopAds(); }
    float Gold() { return Player().PlayerCurrency(); }

    // A figure sent by the scheduler's shooting event, a second into its run.
    game::SpecialTarget& Send(float rewardThreshold)
    {
        game::SpecialEventManager::Get().RaiseShootingEvent();
        std::vector<game::SpecialTarget*> figures;
        game->engine.Root().GetComponentsInChildren(figures, false);
        EXPECT_EQ(figures.size(), 1u);
        game::SpecialTarget& figure = *figures.front();
        figure.rewardPopUpThreshold = rewardThreshold;
        game->Advance(1.0);
        return figure;
    }
    void TapFigure(game::SpecialTarget& figure)
    {
        ASSERT_NE(figure.tapArea, nullptr);
        ASSERT_TRUE(figure.tapArea->GetNode().ActiveInHierarchy()) << "the figure is on screen";
        Tap(figure.tapArea->ScreenCenter());
    }
    bool PopUpShown() { return Named("SpecialTargetPanel").ActiveInHierarchy(); }
    void WatchToTheEnd()
    {
        for (int i = 0; i < 60 * 10 && !Ads().Overlay().canClose; ++i)
        {
            game->engine.RunFrames(1);
        }
        ASSERT_TRUE(Ads().PressClose());
        game->engine.RunFrames(2);
    }
    // One soldier of the first level walked onto the range.
    game::Soldier& SoldierOnRange()
    {
        Tap(ButtonPoint());
        Drag(CellPoint(0), RANGE_POINT, 4.0);
        EXPECT_TRUE(SoldierIn(0)->isTraining);
        return *SoldierIn(0);
    }
};

TEST_F(SpecialTargetTest, FiveTapsPayEachAndTheFifthBringsTheFigureDownWithOrWithoutItsPopUp)
{
    struct Case
    {
        const char* what;
        float rewardThreshold; // the draw must be above it for the pop-up
        bool popUp;
    };
    // The soldier's own payouts round to nothing, so only the figure's gold shows.
    tables.gameData.soldierIncomeData.soldierIncomeDataArray.at(0) = {0.4f, 2.0f};
    for (const Case& c : {Case{"reward", -1.0f, true}, Case{"quiet", 2.0f, false}})
    {
        Start(1000.0f);
        game::Soldier& soldier = SoldierOnRange();
        game::SpecialTarget& figure = Send(c.rewardThreshold);
        ASSERT_TRUE(figure.IsRunning()) << c.what;
        EXPECT_EQ(figure.GetNode().Parent(), Manager3D().rangeParents.at(0)) << c.what;

        const float prize = static_cast<float>(Manager().prizeList.at(0));
        float before = Gold();
        float sum = 0.0f;
        for (int tap = 1; tap <= 5; ++tap)
        {
            TapFigure(figure);
            const float paid = Gold() - before;
            sum += paid;
            EXPECT_GE(paid, game::SpecialTarget::MIN_TAP_FACTOR * prize * 0.999f) << c.what << " tap " << tap;
            EXPECT_LE(paid, game::SpecialTarget::MAX_TAP_FACTOR * prize * 1.001f) << c.what << " tap " << tap;
            before = Gold();
            EXPECT_EQ(figure.isAlive, tap < 5) << c.what << " tap " << tap;
        }
        EXPECT_NEAR(figure.totalGoldEarned, sum, sum * 1e-5f) << c.what;
        // Taps on the fallen figure are ignored; the soldiers turned round to cheer.
        EXPECT_FALSE(figure.tapArea->GetNode().ActiveSelf()) << c.what;
        figure.OnTap();
        EXPECT_FLOAT_EQ(Gold(), before) << c.what;
        EXPECT_EQ(soldier.ShootingTarget(), nullptr) << c.what;
        EXPECT_FALSE(soldier.isIdle) << c.what;

        game->Advance(2.0);
        EXPECT_EQ(PopUpShown(), c.popUp) << c.what;
        if (c.popUp)
        {
            EXPECT_EQ(Named("RewardText").GetComponent<eng::Text>()->text,
                      "<sprite=0> " + game::Util::ChangeBigNumberToString(figure.totalGoldEarned))
                << c.what;
            // The pop-up shows a still copy of the figure, which goes back to the pool with it.
            std::vector<game::SpecialTarget*> figures;
            game->engine.Root().GetComponentsInChildren(figures, false);
            ASSERT_EQ(figures.size(), 2u) << c.what;
            game::SpecialTarget& copy = figures[0] == &figure ? *figures[1] : *figures[0];
            EXPECT_TRUE(copy.isUI) << c.what;
            EXPECT_FALSE(copy.IsRunning()) << c.what;
            Press("SpecialTargetCloseButton");
            game->Advance(0.5);
            EXPECT_FALSE(PopUpShown()) << c.what;
            EXPECT_FALSE(copy.GetNode().ActiveSelf()) << c.what;
        }
        game->Advance(3.0);
        EXPECT_FALSE(figure.GetNode().ActiveSelf()) << c.what << ": back in the pool";
        EXPECT_FLOAT_EQ(Gold(), before) << c.what << ": closing adds nothing";
        // The soldiers looked for a range target again: one that stands, or none and they wait.
        EXPECT_TRUE(soldier.ShootingTarget() != nullptr || soldier.isIdle) << c.what;
    }
}

TEST_F(SpecialTargetTest, TheWatchedAdvertisementPaysTheTapsGoldOnceMoreAndOnlyOnce)
{
    Start(1000.0f);
    game->Advance(2.0); // the advertisements load
    game::SpecialTarget& figure = Send(-1.0f);
    for (int tap = 0; tap < 5; ++tap)
    {
        TapFigure(figure);
    }
    const float taps = figure.totalGoldEarned;
    const float afterTaps = Gold();
    ASSERT_GT(taps, 0.0f);
    game->Advance(2.0);
    ASSERT_TRUE(PopUpShown());

    Press("SpecialTargetAdButton");
    ASSERT_TRUE(Ads().Overlay().visible);
    WatchToTheEnd();
    EXPECT_FALSE(PopUpShown());
    EXPECT_FLOAT_EQ(Gold(), afterTaps) << "paid as the coins land";
    game->Advance(1.5);
    EXPECT_FLOAT_EQ(Gold(), afterTaps + taps);
    // The advertisement reporting once more pays nothing more.
    game::AdsManager& ads = game::AdsManager::Get();
    ASSERT_TRUE(ads.sucessRewardCallback);
    ads.sucessRewardCallback();
    game->Advance(1.5);
    EXPECT_FLOAT_EQ(Gold(), afterTaps + taps);
    EXPECT_FALSE(figure.GetNode().ActiveSelf());
    const std::string events = eng::ReadFile(dataDir + "/" + eng::DesktopAppAnalytics::FILE_NAME).value_or("");
    EXPECT_NE(events.find("SPECIALTARGET_REWARD_DOUBLE"), std::string::npos) << events;
}

// Half of the falls end quietly by design; a fall drawn for the reward always gets its pop-up, even
// when another pop-up holds the queue as the figure falls: it shows once that one is closed.
TEST_F(SpecialTargetTest, AFallDrawnForTheRewardShowsItsPopUpAfterThePopUpThatHoldsTheQueue)
{
    Start(1000.0f);
    game::SpecialTarget& figure = Send(-1.0f);
    Player().LevelUpPlayer();
    game->Advance(1.0);
    game::NotificationPanelScript& popUps = *Manager().notification;
    eng::Node& levelUp = popUps.levelUpPanel->nextButton->GetNode();
    ASSERT_TRUE(levelUp.ActiveInHierarchy());
    for (int tap = 0; tap < 5; ++tap)
    {
        figure.OnTap(); // the tap area lies under the level-up panel
    }
    game->Advance(3.0);
    EXPECT_FALSE(PopUpShown()) << "one pop-up at a time";
    Tap(eng::RectTransform::Of(levelUp)->ScreenCenter());
    CloseAdvertisement();
    game->Advance(1.0);
    ASSERT_TRUE(PopUpShown()) << "the reward waited its turn";
    EXPECT_EQ(Named("RewardText").GetComponent<eng::Text>()->text,
              "<sprite=0> " + game::Util::ChangeBigNumberToString(figure.totalGoldEarned));
    Press("SpecialTargetCloseButton");
    game->Advance(0.5);
    EXPECT_FALSE(PopUpShown());
    EXPECT_FALSE(figure.GetNode().ActiveSelf());
    EXPECT_FALSE(popUps.QueueRunning());
}

TEST_F(SpecialTargetTest, AFigureLeftAloneEscapesWithoutRewardAndTheSoldiersReAim)
{
    Start(1000.0f);
    game::Soldier& soldier = SoldierOnRange();
    game::SpecialTarget& figure = Send(-1.0f);
    const float before = Gold();
    soldier.SetShootingTarget(nullptr); // aiming at nothing, not idle: only the re-aim changes that
    soldier.isIdle = false;
    game->Advance(20.0);
    EXPECT_FALSE(figure.GetNode().ActiveSelf());
    EXPECT_FALSE(PopUpShown());
    EXPECT_TRUE(soldier.ShootingTarget() != nullptr || soldier.isIdle);
    EXPECT_GE(Gold(), before) << "only the soldiers' own pay";
}

TEST_F(SpecialTargetTest, ATournamentOrAnotherEnviromentTakesTheFigureOffTheRangeAndTheSecondRangeHasItsOwnRun)
{
    Start(1000.0f);
    game::SpecialEventManager& events = game::SpecialEventManager::Get();
    events.tournamentRankCount = 1;
    game::SpecialTarget& figure = Send(-1.0f);
    ASSERT_TRUE(events.StartTournament(0));
    EXPECT_FALSE(figure.GetNode().ActiveSelf());
    events.EndShootingTournamentEvent();

    // The second range: its own start point, path and parent.
    Player().enviromentInUse = 2;
    Manager().RaiseChangeEnviromentEvent(2);
    game::SpecialEventManager::Get().RaiseShootingEvent();
    ASSERT_TRUE(figure.GetNode().ActiveSelf()) << "the pooled figure runs again";
    EXPECT_EQ(figure.GetNode().Parent(), Manager3D().rangeParents.at(1));
    EXPECT_FLOAT_EQ(figure.GetNode().localPosition.x, Manager3D().spawnPos.at(1).x);
    game->Advance(3.0);
    EXPECT_GT(figure.GetNode().localPosition.x, -Manager3D().spawnPos.at(1).x) << "running from right to left";
    EXPECT_LT(figure.GetNode().localPosition.x, Manager3D().spawnPos.at(1).x);
    Manager().RaiseChangeEnviromentEvent(0);
    EXPECT_FALSE(figure.GetNode().ActiveSelf());
}

} // namespace
