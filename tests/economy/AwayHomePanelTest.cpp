// The away-earnings panel in simulated time: the gold granted on showing, the doubling through a
// rewarded advertisement of the desktop kit, its failures, and the VIP part's texts.

#include "economy/AwayHomePanel.h"

#include "../panels/PanelsFixture.h"
#include "core/GameManager.h"
#include "economy/VIPAwayPanel.h"
#include "platform/kits/DesktopAdsKit.h"
#include "platform/kits/DesktopAnalytics.h"
#include "platform/kits/Kits.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"

#include <gtest/gtest.h>

namespace
{

class AwayHomePanelTest : public testsupport::PanelsFixture
{
protected:
    eng::DesktopAdsKit& Ads() { return *game->kits->DesktopAds(); }
    eng::Node& Panel() { return Named("AwayHomePanel"); }
    game::VIPAwayPanel& Vip() { return *Named("VIPAwayPanel").GetComponent<game::VIPAwayPanel>(); }
    std::string TextOf(const std::string& name) { return Named(name).GetComponent<eng::Text>()->text; }

    // A fresh game with 1000 gold, its advertisements loaded, and the panel open for `gold`.
    void ShowPanel(float gold, bool capped = false, float secondsAway = 3600.0f)
    {
        Start(1000.0f);
        game->Advance(2.0);
        Manager().ShowAwayGold(gold, capped, secondsAway);
        game->Advance(1.7); // 1 s before it opens, 0.5 s opening
        ASSERT_TRUE(Panel().ActiveSelf());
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
};

TEST_F(AwayHomePanelTest, TheGoldIsGrantedAsThePanelOpensOneSecondAfterItIsAskedFor)
{
    Start(1000.0f);
    Manager().ShowAwayGold(1500.0f, false, 3600.0f);
    game->Advance(0.9);
    EXPECT_FALSE(Panel().ActiveSelf());
    EXPECT_FLOAT_EQ(Player().PlayerCurrency(), 1000.0f);
    game->Advance(0.2);
    EXPECT_TRUE(Panel().ActiveSelf());
    EXPECT_FLOAT_EQ(Player().PlayerCurrency(), 2500.0f);
    EXPECT_EQ(TextOf("AwayMoneyGoldText"), "<sprite=0> 1,500");
    EXPECT_TRUE(Named("CoinLayer").ActiveSelf());
    EXPECT_FALSE(Vip().GetNode().ActiveSelf()); // player level 5 or less

    game->Advance(1.0);
    EXPECT_TRUE(Named("Coin").ActiveSelf()); // floating after the opening
    Press("AwayMoneyCloseButton");
    game->Advance(0.6);
    EXPECT_FALSE(Panel().ActiveSelf());
    EXPECT_FALSE(Named("Coin").ActiveSelf());
    EXPECT_FLOAT_EQ(Player().PlayerCurrency(), 2500.0f);
}

TEST_F(AwayHomePanelTest, DoublingAfterTheAdvertisementAddsTheGoldAgainInTwoHalvesAsTheCoinsLand)
{
    ShowPanel(500.0f);
    EXPECT_FLOAT_EQ(Player().PlayerCurrency(), 1500.0f);
    Press("AwayMoneyAdButton");
    EXPECT_TRUE(Ads().Overlay().visible);
    WatchToTheEnd();
    // The reward closes the panel at once; the coins keep flying over the screen.
    EXPECT_FLOAT_EQ(Player().PlayerCurrency(), 1500.0f);
    game->Advance(0.6);
    EXPECT_FALSE(Panel().ActiveSelf());
    game->Advance(0.15);
    EXPECT_FLOAT_EQ(Player().PlayerCurrency(), 1750.0f);
    game->Advance(0.5);
    EXPECT_FLOAT_EQ(Player().PlayerCurrency(), 2000.0f);
    game->Advance(3.0);
    EXPECT_FLOAT_EQ(Player().PlayerCurrency(), 2000.0f);
    const std::string events = eng::ReadFile(dataDir + "/" + eng::DesktopAppAnalytics::FILE_NAME).value_or("");
    EXPECT_NE(events.find("AWAY_MONEY_DOUBLE"), std::string::npos) << events;

    // The next showing pays once more, never the previous showing's listeners.
    Manager().ShowAwayGold(100.0f, false, 3600.0f);
    game->Advance(1.7);
    Press("AwayMoneyCloseButton");
    game->Advance(0.6);
    EXPECT_FLOAT_EQ(Player().PlayerCurrency(), 2100.0f);
}

// The advertisement is still loading when the player presses x2; the panel leaves before it is
// watched (closed, or filled again by a later return). The watched advertisement still pays its
// showing's doubling, once; a later showing keeps its own gold and buttons.
TEST_F(AwayHomePanelTest, AWatchedAdvertisementPaysItsShowingsDoublingWhateverThePanelDidMeanwhile)
{
    enum class Leave
    {
        Closed,
        ShownAgain
    };
    for (Leave leave : {Leave::Closed, Leave::ShownAgain})
    {
        Start(1000.0f);
        Manager().ShowAwayGold(500.0f, false, 3600.0f);
        game->Advance(1.2); // open before the first advertisement has loaded
        ASSERT_TRUE(Panel().ActiveSelf());
        ASSERT_FALSE(Ads().Overlay().visible);
        Press("AwayMoneyAdButton");
        ASSERT_TRUE(Manager().loadingAdsPanel->ActiveSelf());
        if (leave == Leave::Closed)
        {
            Named("AwayMoneyCloseButton").GetComponent<eng::Button>()->onClick.Raise();
            game->Advance(0.6);
            ASSERT_FALSE(Panel().ActiveSelf());
        }
        else
        {
            Manager().ShowAwayGold(100.0f, false, 3600.0f);
            game->Advance(1.1);
        }
        game->Advance(2.0);
        ASSERT_TRUE(Ads().Overlay().visible);
        WatchToTheEnd();
        game->Advance(2.0);
        const float expected = leave == Leave::Closed ? 2000.0f : 2100.0f;
        EXPECT_FLOAT_EQ(Player().PlayerCurrency(), expected) << static_cast<int>(leave);
        if (leave == Leave::ShownAgain)
        {
            // The later showing is untouched: still open, with its own doubling.
            EXPECT_TRUE(Panel().ActiveSelf());
            EXPECT_EQ(TextOf("AwayMoneyGoldText"), "<sprite=0> 100");
            game->Advance(2.0);
            Press("AwayMoneyAdButton");
            WatchToTheEnd();
            game->Advance(2.0);
            EXPECT_FLOAT_EQ(Player().PlayerCurrency(), 2200.0f);
        }
        // Another advertisement watched later runs the stored reward again: it pays nothing more.
        game::AdsManager::Get().RequestRewardedAds(nullptr);
        game->Advance(2.0);
        WatchToTheEnd();
        game->Advance(2.0);
        EXPECT_FLOAT_EQ(Player().PlayerCurrency(), leave == Leave::Closed ? 2000.0f : 2200.0f);
    }
}

// While the advertisement loads the waiting screen dims the whole screen, says so, and takes the
// taps: the panel under it cannot be closed until the advertisement has been watched.
TEST_F(AwayHomePanelTest, TheWaitingScreenCoversTheScreenAndTakesTheTapsWhileTheAdvertisementLoads)
{
    Start(1000.0f);
    Manager().ShowAwayGold(500.0f, false, 3600.0f);
    game->Advance(1.2);
    Press("AwayMoneyAdButton");
    eng::Node& waiting = *Manager().loadingAdsPanel;
    ASSERT_TRUE(waiting.ActiveInHierarchy());
    const auto* backdrop = waiting.GetComponent<eng::Image>();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_GT(backdrop->color.a, 0.3f);
    const eng::Vec2 screen = game->engine.ScreenSize();
    for (eng::Vec2 corner : {eng::Vec2{1.0f, 1.0f}, eng::Vec2{screen.x - 1.0f, screen.y - 1.0f}})
    {
        EXPECT_TRUE(eng::RectTransform::Of(waiting)->ContainsScreenPoint(corner));
    }
    EXPECT_EQ(Named("LoadingText").GetComponent<eng::Text>()->text, "Loading...");

    Press("AwayMoneyCloseButton");
    game->Advance(0.6);
    EXPECT_TRUE(Panel().ActiveSelf()); // the tap went to the waiting screen
    game->Advance(1.5);
    WatchToTheEnd();
    EXPECT_FALSE(waiting.ActiveSelf());
    game->Advance(2.0);
    EXPECT_FLOAT_EQ(Player().PlayerCurrency(), 2000.0f);
}

namespace
{
struct Box
{
    float left, bottom, right, top;
    bool Inside(const Box& outer, float margin) const
    {
        return left >= outer.left + margin && right <= outer.right - margin && bottom >= outer.bottom + margin &&
               top <= outer.top - margin;
    }
    bool Overlaps(const Box& other) const
    {
        return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
    }
};
Box BoxOf(const eng::Node& node)
{
    const auto corners = eng::RectTransform::Of(node)->WorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}
} // namespace

// Above level 5, with the cap reached and the VIP offer shown: every element sits inside the
// panel's frame, the lines and buttons do not run into each other, and the offer's text and button
// sit on the banner's body, clear of its ribbon ends.
TEST_F(AwayHomePanelTest, TheVipPartIsLaidOutInsideThePanelWithoutOverlaps)
{
    Start(1000.0f);
    Player().SetPlayerCurrentStats(game::PlayerData{6, 1000});
    Manager().ShowAwayGold(500.0f, true, 6.5f * 3600.0f);
    game->Advance(2.5);
    ASSERT_TRUE(Vip().GetNode().ActiveInHierarchy());
    eng::Node& frame = Named("Frame");
    auto in = [&frame](const char* name) -> eng::Node&
    {
        eng::Node* node = FindIn(frame, name);
        EXPECT_NE(node, nullptr) << name;
        return *node;
    };
    const Box panel = BoxOf(frame);
    const char* lines[] = {"Title",
                           "Subtitle",
                           "GoldHolder",
                           "AwayMoneyAdButton",
                           "AwayMoneyCloseButton",
                           "TimeSpentAwayText",
                           "MaxHourNormalText",
                           "ExceedMaxHour",
                           "VipPromo"};
    for (const char* a : lines)
    {
        EXPECT_TRUE(BoxOf(in(a)).Inside(panel, 40.0f)) << a << " runs into the frame";
        for (const char* b : lines)
        {
            if (a < b)
            {
                EXPECT_FALSE(BoxOf(in(a)).Overlaps(BoxOf(in(b)))) << a << " and " << b;
            }
        }
    }
    Box banner = BoxOf(in("VipPromo"));
    const float ribbon = 0.35f * (banner.top - banner.bottom);
    const Box body{banner.left + ribbon, banner.bottom, banner.right - ribbon, banner.top};
    EXPECT_TRUE(BoxOf(in("VipButton")).Inside(body, 0.0f));
    EXPECT_TRUE(BoxOf(in("AndIncreaseEarning")).Inside(body, 0.0f));
    EXPECT_FALSE(BoxOf(in("VipButton")).Overlaps(BoxOf(in("AndIncreaseEarning"))));
}

// Without the VIP part (level 5 or less) the frame ends under the buttons, with no empty half.
TEST_F(AwayHomePanelTest, WithoutTheVipPartTheFrameEndsUnderTheButtons)
{
    ShowPanel(500.0f);
    ASSERT_FALSE(Vip().GetNode().ActiveSelf());
    game->Advance(0.2);
    const Box frame = BoxOf(Named("Frame"));
    const Box collect = BoxOf(Named("AwayMoneyCloseButton"));
    EXPECT_TRUE(collect.Inside(frame, 40.0f));
    EXPECT_LT(collect.bottom - frame.bottom, 150.0f);
    EXPECT_TRUE(BoxOf(Named("AwayMoneyGoldText")).Inside(frame, 40.0f));
}

// The coins spread out from the amount as the panel opens: none of them covers its centre.
TEST_F(AwayHomePanelTest, TheSpreadingCoinsLeaveTheAmountReadable)
{
    Start(1000.0f);
    Manager().ShowAwayGold(1500.0f, false, 3600.0f);
    const eng::Vec2 amount = PointOf("AwayMoneyGoldText");
    int coinFrames = 0;
    for (int frame = 0; frame < 150; ++frame)
    {
        game->engine.RunFrames(1);
        for (const auto& child : Named("CoinLayer").Children())
        {
            if (child->name == "Coin" && child->ActiveInHierarchy())
            {
                ++coinFrames;
                EXPECT_FALSE(eng::RectTransform::Of(*child)->ContainsScreenPoint(amount)) << "frame " << frame;
            }
        }
    }
    EXPECT_GT(coinFrames, 0);
}

struct FailureCase
{
    const char* name;
    bool offline;
    bool failLoads;
    bool failShows;
};

class AwayHomePanelFailureTest : public AwayHomePanelTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(AwayHomePanelFailureTest, NoRewardKeepsTheGrantedGoldAndThePanelWithBothButtonsWorking)
{
    const FailureCase& c = GetParam();
    Start(1000.0f);
    Ads().SetFailLoads(c.failLoads);
    Ads().SetFailShows(c.failShows);
    Ads().SetOffline(c.offline);
    game->Advance(2.0);
    Manager().ShowAwayGold(500.0f, false, 3600.0f);
    game->Advance(1.7);
    Press("AwayMoneyAdButton");
    game->Advance(6.0);
    EXPECT_TRUE(Panel().ActiveSelf());
    EXPECT_FLOAT_EQ(Player().PlayerCurrency(), 1500.0f);
    if (Manager().failLoadAds->ActiveSelf())
    {
        Press("LoadFailButton");
        game->Advance(0.6);
    }
    ASSERT_FALSE(Manager().failLoadAds->ActiveSelf());

    // Both buttons still answer: the advertisement is asked for again, and close closes.
    Ads().SetFailLoads(false);
    Ads().SetFailShows(false);
    Ads().SetOffline(false);
    game->Advance(2.0);
    Press("AwayMoneyAdButton");
    WatchToTheEnd();
    game->Advance(2.0);
    EXPECT_FALSE(Panel().ActiveSelf());
    EXPECT_FLOAT_EQ(Player().PlayerCurrency(), 2000.0f);
}

INSTANTIATE_TEST_SUITE_P(Failures, AwayHomePanelFailureTest,
                         ::testing::Values(FailureCase{"Offline", true, false, false},
                                           FailureCase{"LoadFails", false, true, false},
                                           FailureCase{"ShowFails", false, false, true}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

struct VipCase
{
    const char* name;
    int tier;
    bool capped;
    float secondsAway;
    const char* timeText;
    const char* detailText; // checked when capped
    bool promoShown;
};

class AwayHomePanelVipTest : public AwayHomePanelTest, public ::testing::WithParamInterface<VipCase>
{
};

TEST_P(AwayHomePanelVipTest, AboveLevelFiveTheVipPartShowsTheTimeAwayAgainstTheCap)
{
    const VipCase& c = GetParam();
    Start(1000.0f);
    Player().SetPlayerCurrentStats(game::PlayerData{6, 1000});
    Player().SetPlayerVIP(c.tier);
    Manager().ShowAwayGold(500.0f, c.capped, c.secondsAway);
    game->Advance(1.2);
    ASSERT_TRUE(Vip().GetNode().ActiveSelf());
    EXPECT_EQ(Vip().timeSpentAwayText->text, c.timeText);
    if (c.capped)
    {
        EXPECT_EQ(Vip().maxHourDetailSpent->text, c.detailText);
    }
    EXPECT_EQ(Vip().exceedMaxhourGO->ActiveSelf(), c.capped);
    EXPECT_EQ(Vip().notExceedMaxHourGO->ActiveSelf(), !c.capped);
    EXPECT_EQ(Vip().vipPromoGO->ActiveSelf(), c.promoShown);
    EXPECT_EQ(Vip().vipBannerIMG->sprite, Vip().vipSpriteList[static_cast<std::size_t>(c.tier)]);
    EXPECT_EQ(Vip().vipButtonText->text, Vip().buttonTextStringList[static_cast<std::size_t>(c.tier)]);
    char maxLine[64];
    std::snprintf(maxLine, sizeof maxLine, "Max away time %dH.", Player().maxAwayHour);
    EXPECT_EQ(Vip().maxHourNormalText->text, maxLine);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AwayHomePanelVipTest,
    ::testing::Values(VipCase{"FourHourCapReachedAfterFiveHours", 0, true, 5 * 3600.0f, "4h MAX",
                              "You've been away for 5h 0m and have only received earnings for 4 hours", true},
                      VipCase{"TopTierTwentyFiveHoursUnderItsCap", 3, false, 25 * 3600.0f, "25h 0m", "", false},
                      VipCase{"DaysHoursAndMinutesOfALongAbsence", 1, true,
                              2 * 86400.0f + 3 * 3600.0f + 25 * 60.0f + 7.0f, "8h MAX",
                              "You've been away for 2d 3h 25m and have only received earnings for 8 hours", true},
                      VipCase{"MinutesOnly", 2, false, 59 * 60.0f + 59.0f, "0h 59m", "", true}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

} // namespace
