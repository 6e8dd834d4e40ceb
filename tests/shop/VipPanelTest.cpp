// The VIP panel played through the pointer: tiers granted one after the other with their effects
// on the player, kept over a restart; the range environments chosen in the panel and brought back
// by a restart; no environment change while a tournament holds the range.

#include "shop/VipPanel.h"

#include "ShopFixture.h"
#include "barracks/SoldierSpot.h"
#include "barracks/SoldierStand.h"
#include "core/GameManager.h"
#include "events/SpecialEventManager.h"
#include "services/ServiceLinks.h"
#include "targets/Target.h"
#include "targets/TargetManager.h"

#include <gtest/gtest.h>

namespace
{

class VipPanelTest : public testsupport::ShopFixture
{
protected:
    game::VipPanel& Vip() { return game::VipPanel::Get(); }
    void OpenPanel()
    {
        game::ServiceLinks::OpenVipPanel();
        game->Advance(0.6); // the open animation
        ASSERT_TRUE(Shown("VipPanelBox"));
    }
    void GrantNextTier()
    {
        OpenPanel();
        Press("VipBuyButton");
        game->Advance(0.6); // the panel closes itself
    }
    // Which range is on the screen: its floor, the platform under the soldier on spot 0, and the
    // targets standing in it.
    void ExpectRange(int enviroment, const char* when)
    {
        const bool two = enviroment == 2;
        game::GameManager& gm = Manager();
        EXPECT_EQ(gm.enviromentOne->ActiveSelf(), !two) << when;
        EXPECT_EQ(gm.enviromentTwo->ActiveSelf(), two) << when;
        EXPECT_EQ(Spot(0).enviroment1Platform->ActiveSelf(), !two) << when;
        EXPECT_EQ(Spot(0).enviroment2Platform->ActiveSelf(), two) << when;
        EXPECT_EQ(Player().enviromentInUse == 2 ? 2 : 1, enviroment) << when; // 0 is the first range too
        game::TargetManager& targets = game::TargetManager::Get();
        auto& shown = two ? targets.spawnedEnviromentTwoTargets : targets.spawnedEnviromentOneTargets;
        auto& away = two ? targets.spawnedEnviromentOneTargets : targets.spawnedEnviromentTwoTargets;
        ASSERT_FALSE(shown.empty()) << when;
        for (game::Target* target : shown)
        {
            EXPECT_TRUE(target->GetNode().ActiveInHierarchy()) << when << ": " << target->GetNode().name;
        }
        for (game::Target* target : away)
        {
            EXPECT_FALSE(target->GetNode().ActiveInHierarchy()) << when << ": " << target->GetNode().name;
        }
    }
};

} // namespace

TEST_F(VipPanelTest, TiersComeInOrderWithTheirEffectsAndStayOverARestart)
{
    StartFrom(Record());
    const float baseRate = Stand().TrainingIncomeRate(1.0f);
    EXPECT_FALSE(Shown("VipCanvas"));
    EXPECT_EQ(Player().maxAwayHour, 4);
    EXPECT_EQ(game::ServiceLinks::PlayerVipTier(), 0);
    OpenPanel();
    EXPECT_EQ(TextOf("VipBuyCaption"), "GET VIP");
    EXPECT_TRUE(Shown("VipFreeNote"));
    EXPECT_FALSE(Shown("VipEnviromentButton")); // no chooser before tier 1
    EXPECT_TRUE(Shown("VipDetail0"));
    Press("VipCloseButton");
    game->Advance(0.6);
    EXPECT_FALSE(Shown("VipCanvas"));

    struct Tier
    {
        int awayHours;
        float income;
    };
    const Tier tiers[] = {{8, 2.0f}, {16, 4.0f}, {28, 8.0f}};
    for (int t = 1; t <= 3; ++t)
    {
        GrantNextTier();
        const Tier& tier = tiers[t - 1];
        EXPECT_EQ(game::ServiceLinks::PlayerVipTier(), t);
        EXPECT_EQ(Player().maxAwayHour, tier.awayHours) << t;
        EXPECT_FLOAT_EQ(Player().vipIncomeMultiplier, tier.income) << t;
        EXPECT_FALSE(Shown("VipCanvas")) << "the panel closes on a granted tier";
        EXPECT_TRUE(Named("VipDetail" + std::to_string(t)).ActiveSelf()) << t;
        EXPECT_FALSE(Named("VipDetail" + std::to_string(t - 1)).ActiveSelf()) << t;
    }
    OpenPanel();
    EXPECT_FALSE(Shown("VipBuyButton")) << "no tier beyond the third";
    EXPECT_FALSE(Shown("VipBanner"));

    // Gold flows at eight times the rate, and the away cap is 28 hours, after a restart too.
    const float rate = Stand().TrainingIncomeRate(1.0f);
    EXPECT_FLOAT_EQ(rate, 8.0f * baseRate);
    game->engine.SetFocus(false); // saves
    clock->Advance(30.0 * 3600.0);
    Restart(true);
    game->engine.RunFrames(2);
    EXPECT_EQ(game::ServiceLinks::PlayerVipTier(), 3);
    EXPECT_EQ(Player().maxAwayHour, 28);
    EXPECT_FLOAT_EQ(Stand().TrainingIncomeRate(1.0f), rate);
    const float before = Gold();
    game->Advance(3.0);
    // 28 hours of away gold, not 30, and the payouts of three seconds.
    EXPECT_NEAR(Gold() - before, 28.0f * 60.0f * rate, 3.0f * rate + 1.0f);
    OpenPanel();
    EXPECT_FALSE(Shown("VipBuyButton"));
    ExpectRange(2, "tier 1 brought the second range, a restart keeps it");
}

TEST_F(VipPanelTest, TierOneSwitchesToTheSecondRangeAndTheChooserSwitchesBack)
{
    StartFrom(Record());
    ExpectRange(1, "a new player");
    GrantNextTier();
    ExpectRange(2, "tier 1 granted");

    OpenPanel();
    Press("VipEnviromentButton");
    game->Advance(0.6);
    EXPECT_EQ(TextOf("EnviromentTwoText"), "SELECTED");
    EXPECT_EQ(TextOf("EnviromentOneText"), "SELECT");
    EXPECT_FALSE(Takes("EnviromentButtonTwo")) << "the range in use cannot be chosen again";
    EXPECT_TRUE(Takes("EnviromentButtonOne"));
    Press("EnviromentButtonOne");
    EXPECT_TRUE(Manager().loadingAdsPanel->ActiveSelf()) << "a curtain over the switch";
    game->Advance(0.8);
    EXPECT_FALSE(Manager().loadingAdsPanel->ActiveSelf());
    EXPECT_EQ(TextOf("EnviromentOneText"), "SELECTED");
    EXPECT_FALSE(Takes("EnviromentButtonOne"));
    ExpectRange(1, "chosen back");
    Press("EnviromentButtonTwo");
    game->Advance(0.8);
    ExpectRange(2, "chosen again");
}

// A save of the second range came back with the first range's floor: nothing raised the
// environment at start.
TEST_F(VipPanelTest, ARestartBringsBackTheSavedRange)
{
    for (int enviroment : {2, 1})
    {
        game::PlayerSaveData d = Record();
        d.playerVIPLevel = 1;
        d.enviromentInUse = enviroment;
        StartFrom(d);
        ExpectRange(enviroment, enviroment == 2 ? "saved on the second range" : "saved on the first range");
    }
    // The second range without a tier (a hand-edited save) plays on the first.
    game::PlayerSaveData d = Record();
    d.enviromentInUse = 2;
    StartFrom(d);
    ExpectRange(1, "the second range without a tier");
}

// After a restart the tier button used to grant tier 1 again beside the next tier, switching a
// player who had chosen the first range back to the second.
TEST_F(VipPanelTest, ARestartWithTierTwoOnTheFirstRangeOffersTierThreeOnly)
{
    game::PlayerSaveData d = Record();
    d.playerVIPLevel = 2;
    d.enviromentInUse = 1;
    StartFrom(d);
    OpenPanel();
    EXPECT_TRUE(Named("VipDetail2").ActiveSelf());
    EXPECT_TRUE(Shown("VipEnviromentButton"));
    EXPECT_EQ(Vip().OfferedTier(), 3);
    Press("VipBuyButton");
    game->Advance(0.6);
    EXPECT_EQ(game::ServiceLinks::PlayerVipTier(), 3);
    ExpectRange(1, "tier 3 keeps the chosen range");
}

// The range could be switched in the middle of a round: the other range's targets came up and
// were later listed twice.
TEST_F(VipPanelTest, NoRangeChangesWhileATournamentHoldsTheRange)
{
    game::PlayerSaveData d = Record();
    d.playerVIPLevel = 1;
    d.enviromentInUse = 1;
    StartFrom(d);
    game::SpecialEventManager& events = game::SpecialEventManager::Get();
    ASSERT_TRUE(events.StartTournament(0));
    game->Advance(1.5);
    OpenPanel();
    Press("VipEnviromentButton");
    game->Advance(0.6);
    EXPECT_FALSE(Takes("EnviromentButtonTwo"));
    Vip().OnClickEnv2(); // even when called directly
    game->Advance(1.0);
    EXPECT_EQ(Player().enviromentInUse, 1);
    EXPECT_TRUE(Manager().enviromentOne->ActiveSelf());
    Press("VipEnviromentCloseButton");
    game->Advance(0.6);
    Press("VipCloseButton");
    game->Advance(0.6);

    // A new player granted tier 1 during a round gets the second range when the round ends.
    std::filesystem::remove(SavePath());
    StartFrom(Record());
    ASSERT_TRUE(game::SpecialEventManager::Get().StartTournament(0));
    game->Advance(1.5);
    GrantNextTier();
    EXPECT_NE(Player().enviromentInUse, 2);
    EXPECT_TRUE(Manager().enviromentOne->ActiveSelf());
    game::SpecialEventManager::Get().EndShootingTournamentEvent();
    game->Advance(1.0);
    ExpectRange(2, "after the round");
}

// The shine and the fog ran on after the panel had closed, one more of each on every showing.
TEST_F(VipPanelTest, TheShineAndTheFogRunOnlyWhileThePanelIsUp)
{
    StartFrom(Record());
    for (int i = 0; i < 3; ++i)
    {
        OpenPanel();
        EXPECT_TRUE(Vip().seq.IsActive());
        EXPECT_TRUE(Named("VipShine").ActiveSelf());
        Press("VipCloseButton");
        game->Advance(0.6);
        EXPECT_FALSE(Vip().seq.IsActive());
        EXPECT_FALSE(Named("VipShine").ActiveSelf());
    }
    const float offset = Vip().fogOffset;
    game->Advance(2.0);
    EXPECT_FLOAT_EQ(Vip().fogOffset, offset) << "the fog stopped with the panel";
}

TEST_F(VipPanelTest, TheAwayPanelsVipButtonOpensThePanel)
{
    StartFrom(Record(8));
    Manager().ShowAwayGold(100.0f, true, 6.0f * 3600.0f);
    game->Advance(1.7);
    ASSERT_TRUE(Shown("VipButton"));
    Press("VipButton");
    game->Advance(0.6);
    EXPECT_TRUE(Shown("VipPanelBox"));
    Press("VipBuyButton");
    game->Advance(0.6);
    EXPECT_EQ(game::ServiceLinks::PlayerVipTier(), 1);
}
