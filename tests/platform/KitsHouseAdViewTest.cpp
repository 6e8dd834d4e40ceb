/*
 * Shows a rewarded advertisement in the engine's own interface and works it as a player would,
 * with frames and pointer taps. The fixture attaches the kits, adds the view and loads the
 * advertisement, so a test starts at Show. From there the view's panel, text and button follow the
 * kit's countdown as frames pass.
 */
#include "platform/Engine.h"
#include "platform/kits/HouseAdView.h"
#include "platform/kits/Kits.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <atomic>
#include <gtest/gtest.h>

namespace
{

struct KitsHouseAdViewTest : ::testing::Test
{
    eng::Engine engine;
    // The configuration is built in place by a lambda called at once, because a member initializer
    // has no body to set fields in. Declared after the engine, so the kits are destroyed before
    // it.
    eng::Kits kits{[]
                   {
                       eng::KitsConfig config;
                       config.log = [](const std::string&) {};
                       return config;
                   }(),
                   std::make_shared<eng::ManualClock>(eng::DateTime::FromCivil(2026, 1, 1))};
    eng::HouseAdView* view = nullptr;
    std::shared_ptr<eng::Ad> ad;
    // Atomic because the kit may raise events on its worker thread while the test thread reads the
    // counts.
    std::atomic<int> rewards{0};
    std::atomic<int> closes{0};
    std::vector<eng::Subscription> listening;

    void SetUp() override
    {
        kits.Attach(engine);
        view = &engine.Root().CreateChild("HouseAdCanvas").AddComponent<eng::HouseAdView>(*kits.DesktopAds());
        ad = kits.ads->CreateAd(eng::AdKind::Rewarded, "house-rewarded");
        listening.push_back(ad->onUserEarnedReward.Subscribe([this](eng::AdReward) { ++rewards; }));
        listening.push_back(ad->onAdClosed.Subscribe([this] { ++closes; }));
        ad->Load({});
        // Must outlast the load time of the default configuration, or Show would be refused.
        engine.Advance(2.0);
    }

    void TapClose()
    {
        // Goes through the pointer at the button's place on the screen, not through a direct call,
        // so a button that is not interactable has the chance to ignore it.
        engine.pointer.QueueTap(eng::RectTransform::Of(view->CloseButton()->GetNode())->ScreenCenter());
        engine.RunFrames(2);
    }
};

TEST_F(KitsHouseAdViewTest, OverlayCountsDownAndItsCloseControlWorksOnlyAfterwards)
{
    EXPECT_FALSE(view->Panel()->ActiveSelf());
    ad->Show();
    engine.RunFrames(1);
    ASSERT_TRUE(view->Panel()->ActiveSelf());
    EXPECT_EQ(view->Countdown()->text, "Close in 5");
    EXPECT_FALSE(view->CloseButton()->Interactable());

    TapClose(); // too early: nothing happens
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(view->Panel()->ActiveSelf());

    // Three frames have passed since Show, so about 4.95 s were left. Taking 2.5 off gives about
    // 2.45, which is shown rounded up as 3. The next 2.5 s run past the end.
    engine.Advance(2.5);
    EXPECT_EQ(view->Countdown()->text, "Close in 3");
    engine.Advance(2.5);
    EXPECT_EQ(view->Countdown()->text, "Reward earned: close to collect");
    TapClose();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(view->Panel()->ActiveSelf());
}

TEST(KitsHouseAdViewTextTest, CountdownRoundsUpToWholeSeconds)
{
    // 2.01 rounds up to 3, while an exact 3.0 stays 3 and does not become 4. Until closing is
    // allowed, the last argument makes no difference to these texts.
    EXPECT_EQ(eng::HouseAdView::CountdownText(2.01f, false, true), "Close in 3");
    EXPECT_EQ(eng::HouseAdView::CountdownText(3.0f, false, false), "Close in 3");
    EXPECT_EQ(eng::HouseAdView::CountdownText(0.0f, true, false), "You can close this now");
}

} // namespace
