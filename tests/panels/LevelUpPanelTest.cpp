// The level-up pop-up, played through the pointer: it waits its turn in the pop-up queue, pays the
// level's reward as it appears, shows what the level brings, and doubles the reward once for a
// watched advertisement, also when the advertisement reports after the pop-up was closed.

#include "panels/LevelUpPanel.h"

#include "PanelsFixture.h"
#include "core/GameManager.h"
#include "panels/NotificationPanelScript.h"
#include "platform/kits/DesktopAdsKit.h"
#include "platform/kits/Kits.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"

#include <gtest/gtest.h>

namespace
{

class LevelUpPanelTest : public testsupport::PanelsFixture
{
protected:
    eng::DesktopAdsKit& Ads() { return *game->kits->DesktopAds(); }
    float Gold() { return Player().PlayerCurrency(); }
    int Level() { return Player().PlayerCurrentStats().playerlevel; }
    bool Shown() { return Named("LevelUpPanel").ActiveInHierarchy(); }
    bool Visible(const std::string& name)
    {
        eng::Node& node = Named(name);
        return node.ActiveInHierarchy() && node.localScale.x > 0.9f;
    }
    std::string RewardText() { return Named("LevelUpRewardText").GetComponent<eng::Text>()->text; }
    // The experience that completes the level, as merges would bring it.
    void CompleteLevel() { Player().GainExp(Player().PlayerCurrentStats().exp - Player().PlayerCurrentExp()); }
    float RewardOf(int level)
    {
        const float prize = static_cast<float>(Manager().prizeList.at(static_cast<std::size_t>(level)));
        return (level <= 13 ? 10.0f : 5.0f) * prize;
    }
    void WatchToTheEnd()
    {
        for (int i = 0; i < 60 * 10 && !Ads().Overlay().canClose; ++i)
        {
            game->engine.RunFrames(1);
        }
        ASSERT_TRUE(Ads().PressClose());
        game->engine.RunFrames(2);
    }
    // Waits for the pop-up's entrance to end.
    void Entrance() { game->Advance(4.0); }
};

TEST_F(LevelUpPanelTest, TheRewardIsPaidAsThePopUpShowsAndCollectAddsNothingMore)
{
    Start(1000.0f);
    const float before = Gold();
    CompleteLevel();
    ASSERT_EQ(Level(), 2);
    game->engine.RunFrames(2);
    ASSERT_TRUE(Shown());
    const float reward = RewardOf(2);
    ASSERT_GT(reward, 0.0f);
    EXPECT_FLOAT_EQ(Gold(), before + reward) << "paid as it appears";
    EXPECT_NE(RewardText().find("<sprite=0> "), std::string::npos) << RewardText();
    EXPECT_TRUE(Named("NewShootingBooth").ActiveSelf());
    EXPECT_TRUE(Named("NewMergeSlot").ActiveSelf());

    // The double button shows before the collect button, which waits a while longer.
    for (int i = 0; i < 60 * 4 && !Visible("LevelUpAdButton"); ++i)
    {
        game->engine.RunFrames(1);
    }
    ASSERT_TRUE(Visible("LevelUpAdButton"));
    game->Advance(0.5);
    EXPECT_FALSE(Visible("LevelUpCollectButton"));
    Entrance();
    ASSERT_TRUE(Visible("LevelUpCollectButton"));

    Press("LevelUpCollectButton");
    EXPECT_FALSE(Shown());
    game->Advance(2.0);
    EXPECT_FLOAT_EQ(Gold(), before + reward);
    EXPECT_FALSE(Manager().notification->QueueRunning()) << "the queue was released";
}

TEST_F(LevelUpPanelTest, AWatchedAdvertisementDoublesTheRewardOnceAndALateReportLeavesTheNextPopUpAlone)
{
    Start(1000.0f);
    game->Advance(2.0); // the advertisements load
    const float before = Gold();
    CompleteLevel();
    CompleteLevel(); // a second level-up waits behind the first
    game->engine.RunFrames(2);
    Entrance();
    const float afterShow = Gold();
    ASSERT_FLOAT_EQ(afterShow, before + RewardOf(2));
    Press("LevelUpAdButton");
    ASSERT_TRUE(Ads().Overlay().visible);
    WatchToTheEnd();
    game->engine.RunFrames(3);
    ASSERT_TRUE(Shown()) << "the level 3 pop-up follows the doubled one";
    EXPECT_EQ(Named("LevelUpLevelText").GetComponent<eng::Text>()->text, "3");
    game->Advance(2.0);
    const float level3 = RewardOf(3);
    EXPECT_FLOAT_EQ(Gold(), afterShow + RewardOf(2) + level3) << "the doubling, in two halves as the coins land";

    // The first advertisement reporting once more pays nothing and leaves the second pop-up up.
    game::AdsManager& ads = game::AdsManager::Get();
    ASSERT_TRUE(ads.sucessRewardCallback);
    ads.sucessRewardCallback();
    game->Advance(2.0);
    EXPECT_FLOAT_EQ(Gold(), afterShow + RewardOf(2) + level3);
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(Manager().notification->QueueRunning());
    // Its own buttons still work: its doubling pays its own amount.
    Press("LevelUpAdButton");
    WatchToTheEnd();
    game->Advance(2.0);
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(Gold(), afterShow + RewardOf(2) + 2.0f * level3);
    EXPECT_FALSE(Manager().notification->QueueRunning());
}

TEST_F(LevelUpPanelTest, TwoLevelUpsInARowShowTwoPopUpsInTurnEachWithItsOwnReward)
{
    Start(1000.0f);
    const float before = Gold();
    CompleteLevel();
    CompleteLevel();
    ASSERT_EQ(Level(), 3);
    game->engine.RunFrames(2);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Named("LevelUpLevelText").GetComponent<eng::Text>()->text, "2");
    EXPECT_FLOAT_EQ(Gold(), before + RewardOf(2)) << "the second is paid when it shows";
    Entrance();
    Press("LevelUpCollectButton");
    game->engine.RunFrames(3);
    ASSERT_TRUE(Shown()) << "the second pop-up follows";
    EXPECT_EQ(Named("LevelUpLevelText").GetComponent<eng::Text>()->text, "3");
    EXPECT_FLOAT_EQ(Gold(), before + RewardOf(2) + RewardOf(3));
    Entrance();
    Press("LevelUpCollectButton");
    game->engine.RunFrames(3);
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(Gold(), before + RewardOf(2) + RewardOf(3));
}

} // namespace
