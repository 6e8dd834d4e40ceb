#include "services/AdsManager.h"

#include "ServicesFixture.h"
#include "economy/Player.h"
#include "platform/kits/KitWorker.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "services/FailLoadAds.h"

#include <thread>

namespace
{

using game::AdsManager;
using game::ServiceLinks;

class AdsManagerTest : public testsupport::ServicesFixture
{
protected:
    bool Waiting() { return Gm().loadingAdsPanel->ActiveSelf(); }
    bool FailPopUp() { return Gm().failLoadAds->ActiveSelf(); }
    AdsManager& Ads_() { return AdsManager::Get(); }

    // Watches the overlay until it lets the player close it, then presses close.
    void WatchToTheEnd()
    {
        for (int i = 0; i < 60 * 10 && !Ads().Overlay().canClose; ++i)
        {
            Frames(1);
        }
        ASSERT_TRUE(Ads().PressClose());
        Frames(1);
    }
};

TEST_F(AdsManagerTest, LoadedRewardedAdShowsAtOnceAndPaysOnTheMainThreadAfterClosing)
{
    Build();
    Seconds(2.0); // both advertisements load in 1.5 s
    int paid = 0;
    std::thread::id paidOn;
    Ads_().RequestRewardedAds(
        [&]
        {
            ++paid;
            paidOn = std::this_thread::get_id();
        });
    EXPECT_TRUE(Ads().Overlay().visible);
    Frames(1);
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(paid, 0);

    WatchToTheEnd();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(paidOn, std::this_thread::get_id());
    EXPECT_FALSE(Ads_().requestReward);
    // A fresh advertisement is on its way for the next press.
    EXPECT_FALSE(Ads_().rewardedAd->IsLoaded());
    Seconds(1.6);
    EXPECT_TRUE(Ads_().rewardedAd->IsLoaded());
}

// The player presses while the advertisement still loads: the waiting screen shows, the fresh
// advertisement appears as soon as it has loaded, and the screen goes when it closes. The one it
// replaced finishes loading first and must not show anything. A second press without a callback
// keeps the first one's reward.
TEST_F(AdsManagerTest, PressWhileLoadingWaitsThenShowsAndKeepsTheStoredReward)
{
    Build();
    Seconds(0.5);
    int paid = 0;
    Ads_().RequestRewardedAds([&] { ++paid; });
    Ads_().RequestRewardedAds(nullptr);
    Frames(1);
    EXPECT_TRUE(Waiting());
    Seconds(1.25); // the replaced advertisement would have loaded by now
    EXPECT_FALSE(Ads().Overlay().visible);
    EXPECT_FALSE(FailPopUp());
    EXPECT_TRUE(Waiting());
    Seconds(0.5);
    EXPECT_TRUE(Ads().Overlay().visible);
    EXPECT_TRUE(Waiting());
    WatchToTheEnd();
    Frames(1);
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(FailPopUp());
}

// Kits do not promise the order of the last two events: the reward may come after the closing,
// when the manager has already replaced the advertisement. It is still paid, once.
TEST_F(AdsManagerTest, ARewardReportedAfterTheClosingIsStillPaid)
{
    Build();
    Seconds(2.0);
    int paid = 0;
    Ads_().RequestRewardedAds([&] { ++paid; });
    ASSERT_TRUE(Ads().Overlay().visible);
    const std::shared_ptr<eng::Ad> shown = Ads_().rewardedAd;
    shown->onAdClosed.Raise();
    shown->onUserEarnedReward.Raise(eng::AdReward{"reward", 1.0});
    Frames(2);
    EXPECT_NE(Ads_().rewardedAd, shown); // replaced on closing
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(Waiting());
}

struct FailureCase
{
    const char* name;
    bool offline;
    bool failLoads;
    bool failShows;
};

class AdsManagerFailureTest : public AdsManagerTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(AdsManagerFailureTest, FailureWhilePlayerWaitsHidesTheWaitingScreenAndShowsThePopUpWithoutReward)
{
    const FailureCase& c = GetParam();
    offline = c.offline;
    Build();
    Ads().SetFailLoads(c.failLoads);
    Ads().SetFailShows(c.failShows);
    Seconds(2.0);
    EXPECT_EQ(Ads_().HasInternetConnection(), !c.offline);
    // Failures in the background, with nobody waiting, are not shown.
    EXPECT_FALSE(FailPopUp());

    int paid = 0;
    Ads_().RequestRewardedAds([&] { ++paid; });
    Seconds(2.0);
    EXPECT_TRUE(FailPopUp());
    EXPECT_FALSE(Waiting());
    EXPECT_FALSE(Ads_().requestReward);
    EXPECT_FALSE(Ads().Overlay().visible);
    EXPECT_EQ(paid, 0);

    // The pop-up's button closes it, once its closing animation has played.
    auto* button = Gm().failLoadAds->GetComponent<game::FailLoadAds>()->loadFailButton;
    game->engine.pointer.QueueTap(eng::RectTransform::Of(button->GetNode())->ScreenCenter());
    Seconds(0.7);
    EXPECT_FALSE(FailPopUp());
}

INSTANTIATE_TEST_SUITE_P(Switches, AdsManagerFailureTest,
                         ::testing::Values(FailureCase{"NoConnection", true, false, false},
                                           FailureCase{"LoadFails", false, true, false},
                                           FailureCase{"ShowFails", false, false, true}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(AdsManagerTest, ClosedInterstitialsOfferVipAtTheEighthTwentiethAndThirtiethOnly)
{
    Build();
    Ads().SetAutoClose(true);
    Seconds(2.0);
    std::vector<int> offeredAt;
    for (int i = 1; i <= 32; ++i)
    {
        int before = ServiceLinks::standIn.vipPanelsOpened;
        Ads_().RequestInterstitial();
        Seconds(5.0); // countdown of 3 s, then a fresh load of 1.5 s
        ASSERT_EQ(game::Player::Get().IntersitialAdsWatchCount(), i);
        if (ServiceLinks::standIn.vipPanelsOpened != before)
        {
            offeredAt.push_back(i);
        }
    }
    EXPECT_EQ(offeredAt, (std::vector<int>{8, 20, 30}));
    EXPECT_FALSE(Waiting());
}

TEST_F(AdsManagerTest, VipPlayerNeverSeesAnInterstitial)
{
    Build();
    Seconds(2.0);
    game::Player::Get().SetPlayerVIP(1);
    Ads_().RequestInterstitial();
    Frames(1);
    EXPECT_FALSE(Ads().Overlay().visible);
    EXPECT_FALSE(Waiting());
    Seconds(5.0);
    EXPECT_EQ(game::Player::Get().IntersitialAdsWatchCount(), 0);
}

TEST_F(AdsManagerTest, InterstitialAskedForWhileLoadingWaitsAndFailedShowDoesNotLeaveTheScreenUp)
{
    Build();
    Frames(1);
    Ads().SetFailShows(true);
    Ads_().RequestInterstitial();
    Frames(1);
    EXPECT_TRUE(Waiting());
    Seconds(1.6); // a fresh load, then the failed showing reaches the main thread
    EXPECT_FALSE(Waiting());
    EXPECT_TRUE(FailPopUp());
    EXPECT_EQ(game::Player::Get().IntersitialAdsWatchCount(), 0);
}

} // namespace
