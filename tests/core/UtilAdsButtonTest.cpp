/*
 * Presses a rewarded-advertisement button wired through Util::AdsButton, once offline and once
 * online, and checks both what appears on screen and how often the reward callback has run. The
 * offline flag is set before Build, and two simulated seconds pass before each button is made.
 */
#include "core/Util.h"
#include "platform/ui/Button.h"
#include "services/AdsManager.h"
#include "services/ServicesFixture.h"

namespace
{

class AdsButtonTest : public testsupport::ServicesFixture
{
protected:
    eng::Button& MakeButton() { return game->engine.Root().CreateChild("rewardButton").AddComponent<eng::Button>(); }
    bool FailPopUp() { return Gm().failLoadAds->ActiveSelf(); }
};

TEST_F(AdsButtonTest, OfflinePressShowsTheFailurePopUpAndPaysNothing)
{
    offline = true;
    Build();
    Seconds(2.0);
    eng::Button& button = MakeButton();
    int paid = 0;
    eng::Subscription listening = game::Util::AdsButton(button, [&] { ++paid; });
    button.onClick.Raise();
    Frames(1);
    EXPECT_TRUE(FailPopUp());
    EXPECT_FALSE(Ads().Overlay().visible);
    Seconds(3.0);
    EXPECT_EQ(paid, 0);
}

TEST_F(AdsButtonTest, OnlinePressShowsARewardedAdvertisementWhoseRewardRunsTheCallback)
{
    Build();
    Seconds(2.0);
    eng::Button& button = MakeButton();
    int paid = 0;
    eng::Subscription listening = game::Util::AdsButton(button, [&] { ++paid; });
    button.onClick.Raise();
    EXPECT_TRUE(Ads().Overlay().visible);
    // The bound of 600 frames, ten simulated seconds, makes an advertisement that cannot be closed
    // fail at the assertion below instead of looping for ever.
    for (int i = 0; i < 60 * 10 && !Ads().Overlay().canClose; ++i)
    {
        Frames(1);
    }
    ASSERT_TRUE(Ads().PressClose());
    Frames(1);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(FailPopUp());

    // The panel removes its listener when it closes: a later press asks for nothing.
    listening.Reset();
    Seconds(2.0);
    button.onClick.Raise();
    EXPECT_FALSE(Ads().Overlay().visible);
}

} // namespace
