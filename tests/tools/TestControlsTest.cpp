// The debug panel of debug mode, played through the pointer: its tab slides it in, and each of its
// buttons, pressed where it shows, changes the game as its caption says.

#include "../panels/PanelsFixture.h"
#include "core/GameLog.h"
#include "events/SpecialEventManager.h"
#include "platform/Storage.h"
#include "platform/kits/Kits.h"
#include "platform/ui/Text.h"
#include "tools/TestEnviromentControls.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{

class TestControlsTest : public testsupport::PanelsFixture
{
protected:
    void StartDebug()
    {
        debug = true;
        Start(0.0f);
        game->Advance(2.0);
    }
    game::TestEnviromentControls& Controls()
    {
        return *Named("TestEnviromentControls").GetComponent<game::TestEnviromentControls>();
    }
    void SlideIn()
    {
        Press("TestControlsButton");
        game->Advance(game::TestEnviromentControls::SLIDE_DURATION + 0.1);
    }
    game::LogCapture log;
};

TEST_F(TestControlsTest, ThePanelIsAbsentOutsideDebugMode)
{
    Start();
    EXPECT_EQ(FindIn(game->engine.Root(), "TestEnviromentControls"), nullptr);
    EXPECT_EQ(FindIn(game->engine.Root(), "TestControlsButton"), nullptr);
    EXPECT_EQ(Manager().testControl, nullptr);
}

TEST_F(TestControlsTest, TheTabSlidesThePanelInAndOutOfTheScreen)
{
    StartDebug();
    eng::RectTransform& rect = *eng::RectTransform::Of(Named("TestEnviromentControls"));
    EXPECT_TRUE(Named("TestControlsButton").ActiveInHierarchy());
    EXPECT_FALSE(Controls().outside);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, rect.sizeDelta.x);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, game::TestEnviromentControls::HIDDEN_Y);
    // Out: the panel is past the right edge of the screen, its tab on it.
    const float screenWidth = game->engine.ScreenSize().x;
    EXPECT_GE(PointOf("TestUpTimeButton").x, screenWidth);
    EXPECT_LT(PointOf("TestControlsButton").x, screenWidth);

    SlideIn();
    EXPECT_TRUE(Controls().outside);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 0.0f);
    EXPECT_LT(PointOf("TestRestartGameButton").x, screenWidth);
    // The tab's arrow turned round: it points the way the next press slides the panel.
    EXPECT_NEAR(std::fabs(std::remainder(Controls().buttonText->GetNode().localRotation.EulerAngles().z, 360.0f)),
                180.0f, 0.5f);

    Press("TestControlsButton");
    game->Advance(game::TestEnviromentControls::SLIDE_DURATION + 0.1);
    EXPECT_FALSE(Controls().outside);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, rect.sizeDelta.x);
    EXPECT_NEAR(std::remainder(Controls().buttonText->GetNode().localRotation.EulerAngles().z, 360.0f), -1.0f, 0.5f);
}

// Each button pressed once on the slid-in panel, and what the game shows for it.
TEST_F(TestControlsTest, EachButtonDoesWhatItsCaptionSays)
{
    StartDebug();
    SlideIn();
    int shootingEvents = 0;
    int giftEvents = 0;
    auto& events = game::SpecialEventManager::Get();
    eng::Subscription shooting = events.shootingEvent.Subscribe([&] { ++shootingEvents; });
    eng::Subscription gifts = events.giftBoxEvent.Subscribe([&] { ++giftEvents; });

    struct Case
    {
        const char* button;
        std::function<void()> check;
    };
    const float gold = Player().PlayerCurrency();
    const int level = Player().PlayerCurrentStats().playerlevel;
    const std::vector<Case> cases = {
        {"TestUpTimeButton",
         [&]
         {
             EXPECT_FLOAT_EQ(Grid().timeMultiplyer, 2.0f);
             EXPECT_TRUE(log.Contains("timeMultiplyer: 2"));
         }},
        {"TestUpIncomeButton",
         [&]
         {
             EXPECT_FLOAT_EQ(Grid().incomeMultiplyer, 2.0f);
             EXPECT_TRUE(log.Contains("income multiplyer: 2"));
         }},
        {"TestDownTimeButton", [&] { EXPECT_FLOAT_EQ(Grid().timeMultiplyer, 1.0f); }},
        {"TestDownIncomeButton", [&] { EXPECT_FLOAT_EQ(Grid().incomeMultiplyer, 1.0f); }},
        {"TestUpGoldButton", [&] { EXPECT_FLOAT_EQ(Player().PlayerCurrency(), gold + 100000000.0f); }},
        {"TestDownGoldButton", [&] { EXPECT_FLOAT_EQ(Player().PlayerCurrency(), gold + 100000000.0f - 10000.0f); }},
        {"TestLevelUpButton", [&] { EXPECT_EQ(Player().PlayerCurrentStats().playerlevel, level + 1); }},
        {"TestShootingEventButton", [&] { EXPECT_EQ(shootingEvents, 1); }},
        {"TestGiftEventButton", [&] { EXPECT_EQ(giftEvents, 1); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        Press(c.button);
        c.check();
    }
}

// The multipliers stay at 1 or more however often their down buttons are pressed: below 1 a
// payout would shrink to nothing and a time multiplier of 0 or less would stop or run back the
// soldiers' timers.
TEST_F(TestControlsTest, TheMultipliersNeverStepBelowOne)
{
    StartDebug();
    SlideIn();
    for (const char* button : {"TestDownTimeButton", "TestDownIncomeButton", "TestDownTimeButton"})
    {
        Press(button);
    }
    EXPECT_FLOAT_EQ(Grid().timeMultiplyer, 1.0f);
    EXPECT_FLOAT_EQ(Grid().incomeMultiplyer, 1.0f);
    Press("TestUpTimeButton");
    Press("TestUpTimeButton");
    Press("TestDownTimeButton");
    EXPECT_FLOAT_EQ(Grid().timeMultiplyer, 2.0f);
}

TEST_F(TestControlsTest, TheBoostButtonGrantsTheFireRateBoostAfterTheAdvertisement)
{
    StartDebug();
    SlideIn();
    Press("TestAdsBoostTimeScaleButton");
    eng::DesktopAdsKit& ads = *game->kits->DesktopAds();
    ASSERT_TRUE(ads.Overlay().visible);
    EXPECT_FLOAT_EQ(Player().adBoostedTimeScaleMultiplyer, 1.0f); // nothing before it is watched
    for (int i = 0; i < 60 * 10 && !ads.Overlay().canClose; ++i)
    {
        game->engine.RunFrames(1);
    }
    ASSERT_TRUE(ads.PressClose());
    game->engine.RunFrames(2);
    EXPECT_FLOAT_EQ(Player().adBoostedTimeScaleMultiplyer, 2.0f);
    EXPECT_GT(Player().totalAdBoostTimeScaleTimer, 0.0f);
}

TEST_F(TestControlsTest, TheClearSaveButtonDeletesTheSaveAndItsBackups)
{
    const std::string saved = game::SerializePlayerSaveData(game::PlayerSaveData{});
    for (const char* file : {"/PlayerSave", "/PlayerSave.1", "/PlayerSave.2"})
    {
        ASSERT_TRUE(eng::AtomicWriteFile(dataDir + file, saved));
    }
    StartDebug();
    SlideIn();
    Press("TestRestartGameButton");
    for (const char* file : {"/PlayerSave", "/PlayerSave.1", "/PlayerSave.2"})
    {
        EXPECT_FALSE(eng::FileExists(dataDir + file)) << file;
    }
    EXPECT_TRUE(Manager().isReset);
    EXPECT_TRUE(log.Contains("Game reseted please restart game"));
}

} // namespace
