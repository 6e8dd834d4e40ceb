// The pop-up service: the no-slot banner's slide and its restart, and the queue holding each entry
// until it is dismissed.

#include "PanelsFixture.h"
#include "core/GameManager.h"
#include "panels/NotificationPanelScript.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

class NotificationPanelTest : public testsupport::PanelsFixture
{
protected:
    game::NotificationPanelScript& Notification() { return *Manager().notification; }
    eng::RectTransform& Banner() { return *eng::RectTransform::Of(Named("NoSlotBanner")); }
    float BannerAlpha() { return Named("NoSlotBanner").GetComponent<eng::Image>()->color.a; }
};

TEST_F(NotificationPanelTest, NoSlotBannerSlidesUpFadesAndParksAndASecondRequestStartsAfresh)
{
    Start();
    EXPECT_FLOAT_EQ(Banner().anchoredPosition.y, -2000.0f);
    Manager().ShowNoSlot();
    game->Advance(0.55);
    EXPECT_NEAR(Banner().anchoredPosition.y, 200.0f, 0.5f);
    EXPECT_FLOAT_EQ(BannerAlpha(), 1.0f);
    game->Advance(0.7); // 0.5 s wait, then half of the fade
    EXPECT_LT(BannerAlpha(), 0.9f);
    EXPECT_GT(BannerAlpha(), 0.1f);

    // Asked again mid-fade: the first ends parked and opaque, the new one slides from there.
    Manager().ShowNoSlot();
    game->engine.RunFrames(1);
    EXPECT_LT(Banner().anchoredPosition.y, -1000.0f);
    EXPECT_FLOAT_EQ(BannerAlpha(), 1.0f);
    game->Advance(0.55);
    EXPECT_NEAR(Banner().anchoredPosition.y, 200.0f, 0.5f);
    game->Advance(1.2);
    EXPECT_FLOAT_EQ(Banner().anchoredPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(Banner().anchoredPosition.y, -2000.0f);
    EXPECT_FLOAT_EQ(BannerAlpha(), 1.0f);
}

TEST_F(NotificationPanelTest, BuyingWithAFullGridShowsTheBanner)
{
    Start(1e9f);
    for (std::size_t i = 0; i < Grid().barracksTiles.size(); ++i)
    {
        Tap(ButtonPoint());
    }
    ASSERT_TRUE(Cell(static_cast<int>(Grid().barracksTiles.size()) - 1).isTaken);
    Tap(ButtonPoint());
    game->Advance(0.55);
    EXPECT_NEAR(Banner().anchoredPosition.y, 200.0f, 0.5f);
}

TEST_F(NotificationPanelTest, QueuedEntriesShowOneAtATimeEachHoldingTheQueueUntilDismissed)
{
    Start();
    std::vector<int> shown;
    Notification().StartQueue([&] { shown.push_back(1); });
    Notification().StartQueue([&] { shown.push_back(2); });
    game->engine.RunFrames(1);
    Notification().StartQueue([&] { shown.push_back(3); });
    game->Advance(5.0);
    EXPECT_EQ(shown, std::vector<int>{1});
    EXPECT_EQ(Notification().queue.size(), 3u); // the one on screen stays queued

    Notification().clicked = true;
    game->engine.RunFrames(2);
    EXPECT_EQ(shown, (std::vector<int>{1, 2}));
    Notification().clicked = true;
    game->engine.RunFrames(2);
    Notification().clicked = true;
    game->engine.RunFrames(2);
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(Notification().queue.empty());
    EXPECT_FALSE(Notification().QueueRunning());

    // An idle queue starts again with the next request.
    Notification().StartQueue([&] { shown.push_back(4); });
    game->engine.RunFrames(1);
    EXPECT_EQ(shown.back(), 4);
}

TEST_F(NotificationPanelTest, AnEntryThatEndsAsItRunsReleasesTheQueueForTheNextOnes)
{
    Start();
    std::vector<int> shown;
    // A request with nothing to show (a review where no review service exists) ends at once.
    Notification().StartQueue(
        [&]
        {
            shown.push_back(1);
            Notification().clicked = true;
        });
    Notification().StartQueue([&] { shown.push_back(2); });
    game->engine.RunFrames(3);
    EXPECT_EQ(shown, (std::vector<int>{1, 2}));
    Notification().clicked = true;
    game->engine.RunFrames(2);
    EXPECT_FALSE(Notification().QueueRunning());
}

} // namespace
