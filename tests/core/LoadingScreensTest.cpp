// The splash scene and the full-screen loading screen: the splash waits its delay and plays its
// sound when its title lands, all on the simulated clock; the loading screen covers the whole
// screen over every panel while it shows, at start-up and on a return after a long absence, and
// no tap reaches the game under it.

#include "SaveFixture.h"
#include "barracks/Barracks.h"
#include "barracks/BuySoldierButton.h"
#include "barracks/Tiles.h"
#include "core/LoadingScreen.h"
#include "core/PlayerSaveData.h"
#include "core/SplashSceneManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

using testsupport::SaveFixture;

namespace
{
// Adds a start through the splash scene to the save fixture, and a check that the loading screen
// really is in front. The new game gets the fixture's folder, clock, tables and screen size, so it
// reads a save the test wrote earlier and follows the same clock.
class LoadingScreensTest : public SaveFixture
{
protected:
    void BuildWithSplash()
    {
        // The old game is destroyed first; assigning the new one alone would build it while the
        // old one still lived, and the managers are reached through statics.
        game.reset();
        game::GameOptions options;
        options.dataDir = dataDir;
        options.skipSplash = false;
        eng::EngineConfig config;
        config.clock = clock;
        config.screenSize = screenSize;
        game = std::make_unique<game::Game>(options, tables, config);
        game->Start();
    }
    game::SplashSceneManager* Splash()
    {
        // Looked up afresh on each call, so the result is null once the scene has no such node.
        eng::Node* node = game->engine.Root().Find("SplashSceneManager");
        return node != nullptr ? node->GetComponent<game::SplashSceneManager>() : nullptr;
    }
    // Needs the game scene: during the splash there is no manager to ask.
    eng::Node& LoadingScreen() { return *Manager().loadingStartScreenPanel; }
    // Shown, covering the whole screen, on a canvas drawn over every other one but the house
    // advertisements'.
    bool LoadingScreenOnTop()
    {
        const auto* rect = eng::RectTransform::Of(LoadingScreen());
        const auto* own = LoadingScreen().Parent()->GetComponent<eng::Canvas>();
        // A hidden screen counts as not on top, so tests can also expect false here after it has
        // gone.
        if (!LoadingScreen().ActiveInHierarchy() || rect == nullptr || own == nullptr)
        {
            return false;
        }
        const eng::Vec2 screen = game->engine.ScreenSize();
        // The corners are taken one unit inside the screen, so the result doesn't hang on whether
        // a rect includes its own edge.
        for (eng::Vec2 corner : {eng::Vec2{1.0f, 1.0f}, eng::Vec2{screen.x - 1.0f, 1.0f},
                                 eng::Vec2{1.0f, screen.y - 1.0f}, eng::Vec2{screen.x - 1.0f, screen.y - 1.0f}})
        {
            if (!rect->ContainsScreenPoint(corner))
            {
                return false;
            }
        }
        for (const auto& child : game->engine.Root().Children())
        {
            const auto* canvas = child->GetComponent<eng::Canvas>();
            // An equal sorting order fails too, since it would not settle which canvas is drawn
            // last. Only canvases directly under the root are compared.
            if (canvas != nullptr && canvas != own && child->name != "HouseAdCanvas" &&
                canvas->sortingOrder >= own->sortingOrder)
            {
                return false;
            }
        }
        return true;
    }
};
} // namespace

TEST_F(LoadingScreensTest, TheSplashPlaysItsSoundWhenTheTitleLandsAndLoadsTheGameAfterItsDelay)
{
    BuildWithSplash();
    game->engine.RunFrames(1);
    ASSERT_EQ(game->SceneName(), "Splash");
    game::SplashSceneManager* splash = Splash();
    ASSERT_NE(splash, nullptr);
    ASSERT_NE(splash->audioSource, nullptr);
    ASSERT_TRUE(splash->splashClip);
    EXPECT_EQ(splash->delay, 3.0f);
    // Silent at 0.4 s and playing at 0.7 s: the title has to land between the two.
    game->Advance(0.4);
    EXPECT_EQ(splash->audioSource->OneShotsPlaying(), 0);
    game->Advance(0.3);
    EXPECT_EQ(splash->audioSource->OneShotsPlaying(), 1);
    game->Advance(2.1); // 2.8 s in
    EXPECT_EQ(game->SceneName(), "Splash");
    EXPECT_EQ(game::GameManager::TryGet(), nullptr);
    game->Advance(0.3);
    EXPECT_EQ(game->SceneName(), "Game");
    ASSERT_NE(game::GameManager::TryGet(), nullptr);
    // The game scene opens under its own loading screen.
    game->engine.RunFrames(2);
    EXPECT_TRUE(LoadingScreen().ActiveInHierarchy());
}

TEST_F(LoadingScreensTest, TheSplashIsSilentWhenTheSaveMutesTheSoundEffects)
{
    game::PlayerSaveData d;
    d.sfxMuted = true;
    // Written before the game is built, because the splash decides about its sound from the save
    // as it starts.
    ASSERT_TRUE(eng::AtomicWriteFile(SavePath(), game::SerializePlayerSaveData(d)));
    BuildWithSplash();
    game->engine.RunFrames(1);
    ASSERT_NE(Splash(), nullptr);
    // Muting shows as a missing source, not as one turned down, so code using this field must
    // expect null.
    EXPECT_EQ(Splash()->audioSource, nullptr);
    game->Advance(1.0);
    EXPECT_EQ(game->SceneName(), "Splash"); // the rest of the splash is the same
}

TEST_F(LoadingScreensTest, TestsAndHeadlessRunsStartInTheGameAtOnce)
{
    Build(true);
    EXPECT_EQ(game->SceneName(), "Game");
    EXPECT_EQ(Splash(), nullptr);
}

TEST_F(LoadingScreensTest, TheStartUpScreenCoversEveryPanelWhileItShowsAndItsBarFills)
{
    Build(true);
    game->engine.RunFrames(1);
    ASSERT_TRUE(LoadingScreen().ActiveInHierarchy());
    EXPECT_TRUE(LoadingScreenOnTop());
    const eng::Image* bar = LoadingScreen().GetComponent<game::LoadingScreen>()->progressBar;
    ASSERT_NE(bar, nullptr);
    // Taken as a starting value, so the bar is only required to have grown, not to follow an exact
    // curve.
    const float early = bar->FillFraction();
    game->Advance(0.6);
    EXPECT_GT(bar->FillFraction(), early);
    EXPECT_LT(bar->FillFraction(), 1.0f);
    // About 1.3 s after the first reading the screen is gone; at 0.6 s it was still filling.
    game->Advance(0.7);
    EXPECT_FALSE(LoadingScreen().ActiveInHierarchy());
    EXPECT_FALSE(LoadingScreenOnTop());
}

TEST_F(LoadingScreensTest, AReturnAfterALongAbsenceShowsTheScreenAgainFromAnEmptyBar)
{
    Build(true);
    game->Advance(2.0);
    ASSERT_FALSE(LoadingScreen().ActiveInHierarchy());
    // 100 s away shows nothing and 300 s shows the screen, so the limit lies somewhere between.
    // The short absence goes first, with the screen hidden.
    for (const auto& [away, shows] : {std::pair{100.0, false}, std::pair{300.0, true}})
    {
        game->SetFocus(false);
        // Only the clock moves here; no frame runs until the focus is back, as with a suspended
        // app.
        clock->Advance(away);
        game->SetFocus(true);
        game->engine.RunFrames(2);
        EXPECT_EQ(LoadingScreen().ActiveInHierarchy(), shows) << away;
        EXPECT_EQ(LoadingScreenOnTop(), shows) << away;
        if (shows)
        {
            // The bar was last seen at the end of the start-up showing, so a low value proves that
            // it began again.
            EXPECT_LT(LoadingScreen().GetComponent<game::LoadingScreen>()->progressBar->FillFraction(), 0.2f);
        }
        game->Advance(2.0);
        EXPECT_FALSE(LoadingScreen().ActiveInHierarchy()) << away;
    }
}

TEST_F(LoadingScreensTest, NoTapReachesTheGameUnderTheScreenFromTheFirstFrameOnOrAfterALongAbsence)
{
    Build(true); // one frame: the start-up showing is still on its way through the main-thread queue
    game::Barracks& grid = game::Barracks::Get();
    // Counts occupied tiles, which makes a purchase visible as one more soldier on the grid.
    auto soldiers = [&grid]
    {
        return std::count_if(grid.barracksTiles.begin(), grid.barracksTiles.end(),
                             [](const game::Tiles* tile) { return tile->itemInPlace != nullptr; });
    };
    auto tapBuy = [&]
    {
        // The tap goes through the pointer at the button's place on screen instead of calling the
        // button, so whatever lies in front can take it.
        game->engine.pointer.QueueTap(eng::RectTransform::Of(grid.purchaseButton->GetNode())->ScreenCenter());
        game->engine.RunFrames(2);
    };
    // Whatever the finger is over, the screen is hit first.
    const eng::Vec2 screen = game->engine.ScreenSize();
    for (eng::Vec2 at : {screen * 0.5f, eng::Vec2{2.0f, 2.0f}, screen - eng::Vec2{2.0f, 2.0f}})
    {
        const auto hits = game->engine.pointer.RaycastAll(at);
        ASSERT_FALSE(hits.empty());
        // The hit may be the panel itself or something inside it; both keep the tap from the game.
        EXPECT_TRUE(hits.front().node == &LoadingScreen() || hits.front().node->IsChildOf(LoadingScreen()));
    }
    // The first tap comes while the showing is still queued, the second with the screen up;
    // neither may buy.
    tapBuy();
    ASSERT_TRUE(LoadingScreen().ActiveInHierarchy());
    tapBuy();
    EXPECT_EQ(soldiers(), 0) << "a purchase under the start-up screen";
    game->Advance(1.5);
    ASSERT_FALSE(LoadingScreen().ActiveInHierarchy());
    // The same tap now buys, which proves that the zero above came from the screen and not from a
    // missed button or a lack of gold.
    tapBuy();
    ASSERT_EQ(soldiers(), 1) << "the button takes taps once the screen has gone";

    game->SetFocus(false);
    clock->Advance(300.0);
    game->SetFocus(true);
    game->engine.RunFrames(2);
    ASSERT_TRUE(LoadingScreen().ActiveInHierarchy());
    tapBuy();
    EXPECT_EQ(soldiers(), 1) << "a purchase under the long-absence screen";
    // Once the second showing has run out the button works again, so the count goes from 1 to 2.
    game->Advance(2.0);
    tapBuy();
    EXPECT_EQ(soldiers(), 2);
}
