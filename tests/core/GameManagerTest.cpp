/*
 * Drives a whole game through Start, single frames and stretches of game time, then checks what
 * its manager does to the nodes, listeners and lists a test hands over. The manager is reached
 * through a static accessor, so each test calls Start first, and the splash test shows it is null
 * until the game scene loads. Nodes made by a test go into the manager's public fields before the
 * frame or call that acts on them. The screen-shape tests build their own game, because the
 * starting screen size belongs to the config given at construction.
 */
#include "core/GameManager.h"

#include "core/Game.h"
#include "economy/Player.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace
{

// A game scene built from the shipped tables, nothing written to disk.
struct GameFixture : ::testing::Test
{
    // Static, so that it can run in the initializer of the game member below and serve the tests
    // that build their own game. An ASSERT would not compile here, as it needs a function
    // returning void.
    static game::DesignerTables Tables()
    {
        auto tables = game::Game::LoadTables(game::GameOptions{}, nullptr);
        EXPECT_TRUE(tables);
        return *tables;
    }
    game::Game game{game::GameOptions{}, Tables()};
    game::GameManager& Manager() { return game::GameManager::Get(); }
};

using GameManagerTest = GameFixture;

TEST_F(GameManagerTest, GameStartIsRaisedOneFrameAfterTheStartFrameAndTheLoadingScreenHidesAfterItsTime)
{
    game.Start();
    auto& gm = Manager();
    eng::Node& loading = game.engine.Root().CreateChild("loading");
    // Hidden by hand, so that when it is found active later only the game can have shown it.
    loading.SetActive(false);
    gm.loadingStartScreenPanel = &loading;
    std::uint64_t startedOn = 0;
    auto gameStartListener = gm.onGameStart.Subscribe([&] { startedOn = game.engine.time.frameCount; });

    game.engine.RunFrames(1); // Start → StartGame; the loading screen is queued to the main thread
    EXPECT_TRUE(gm.gameStarted);
    EXPECT_FALSE(loading.ActiveSelf());
    game.engine.RunFrames(1);
    EXPECT_TRUE(loading.ActiveSelf());
    game.Advance(1.25);
    EXPECT_FALSE(loading.ActiveSelf());
    // Zero would mean the event never came; 2 shows that it came, and one frame after the frame
    // that set gameStarted.
    EXPECT_EQ(startedOn, 2u);
}

TEST_F(GameManagerTest, EnvironmentNumbersSwitchTheRangeAndAlwaysRaiseTheEvent)
{
    game.Start();
    // The start is over before the nodes are attached and the listener subscribes, so nothing it
    // does gets into the record.
    game.engine.RunFrames(1);
    auto& gm = Manager();
    eng::Node& one = game.engine.Root().CreateChild("env1");
    eng::Node& two = game.engine.Root().CreateChild("env2");
    gm.enviromentOne = &one;
    gm.enviromentTwo = &two;
    std::vector<int> raised;
    auto enviromentChangeEventListener = gm.onEnviromentChangeEvent.Subscribe([&](int n) { raised.push_back(n); });
    struct Case
    {
        int number;
        bool oneActive;
        bool twoActive;
    };
    // Numbers 0 and 1 belong to the first node, 2 and 3 to the second. The step from 2 to 3 stays
    // in one range, and the later steps cross over in both directions.
    for (Case c :
         {Case{2, false, true}, Case{3, false, true}, Case{0, true, false}, Case{2, false, true}, Case{1, true, false}})
    {
        gm.RaiseChangeEnviromentEvent(c.number);
        EXPECT_EQ(one.ActiveSelf(), c.oneActive) << c.number;
        EXPECT_EQ(two.ActiveSelf(), c.twoActive) << c.number;
    }
    // Five calls give five events, also for 3, which left the same node active as the 2 before it.
    EXPECT_EQ(raised, (std::vector<int>{2, 3, 0, 2, 1}));
}

TEST_F(GameManagerTest, ShuffleListKeepsEveryElementAndEmptiesTheInput)
{
    game.Start();
    std::vector<int> input{1, 2, 3, 4, 5, 6, 7, 8};
    auto shuffled = Manager().ShuffleList(input);
    EXPECT_TRUE(input.empty());
    // The shuffled order can't be foreseen, so a sorted copy is compared: a lost or doubled
    // element would still show.
    std::vector<int> sorted = shuffled;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    std::vector<int> empty;
    EXPECT_TRUE(Manager().ShuffleList(empty).empty());
}

TEST(SplashSceneTest, TheSplashWaitsItsDelayThenLoadsTheGameScene)
{
    game::GameOptions options;
    // With default options the manager is there right after Start, so the splash has to be asked
    // for.
    options.skipSplash = false;
    game::Game game(options, GameFixture::Tables());
    game.Start();
    EXPECT_EQ(game.SceneName(), "Splash");
    EXPECT_EQ(game::GameManager::TryGet(), nullptr);
    // 2.9 s and then 0.2 s more put the two checks on either side of a 3 s delay.
    game.Advance(2.9);
    EXPECT_EQ(game.SceneName(), "Splash");
    game.Advance(0.2);
    EXPECT_EQ(game.SceneName(), "Game");
    EXPECT_NE(game::GameManager::TryGet(), nullptr);
}

} // namespace

namespace
{

struct AspectCase
{
    float width;
    float height;
    // Zero is a real match value (width), so "unchanged" needs a number outside 0 to 1.
    float expectedMatch; // -1: unchanged
    bool moved;
};

class AspectRatioTest : public ::testing::TestWithParam<AspectCase>
{
};

TEST_P(AspectRatioTest, TallScreensMatchWidthAndMoveTheStripsWideOnesMatchHeight)
{
    const AspectCase c = GetParam();
    eng::EngineConfig config;
    config.screenSize = {c.width, c.height};
    game::Game game{game::GameOptions{}, GameFixture::Tables(), config};
    game.Start();
    auto& gm = game::GameManager::Get();
    eng::Node& canvas = game.engine.Root().CreateChild("canvas");
    auto& scaler = canvas.AddComponent<eng::CanvasScaler>();
    // Halfway, so that an untouched scaler can be told from one set to 0 or 1.
    scaler.matchWidthOrHeight = 0.5f;
    eng::Node& top = canvas.CreateChild("top");
    auto& topRect = top.AddComponent<eng::RectTransform>();
    eng::Node& bottom = canvas.CreateChild("bottom");
    auto& bottomRect = bottom.AddComponent<eng::RectTransform>();
    // Filled before the first frame, since that frame is the one that records the ratio, sets the
    // match and moves the strips.
    gm.canvasScalers = {&canvas};
    gm.notchedUI = {&top};
    gm.botchedUI = {&bottom};
    game.engine.RunFrames(1);
    EXPECT_FLOAT_EQ(gm.currentAspectRatio, c.width / c.height);
    EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight, c.expectedMatch < 0 ? 0.5f : c.expectedMatch);
    const eng::Vec2 noMove{};
    const eng::Vec2 topMove{0, -110};
    const eng::Vec2 bottomMove{0, 18};
    EXPECT_EQ(topRect.anchoredPosition, (c.moved ? topMove : noMove));
    EXPECT_EQ(bottomRect.anchoredPosition, (c.moved ? bottomMove : noMove));
}

INSTANTIATE_TEST_SUITE_P(Screens, AspectRatioTest,
                         ::testing::Values(AspectCase{500, 1000, 0.0f, true}, AspectCase{510, 1000, -1, false},
                                           AspectCase{600, 1000, -1, false}, AspectCase{750, 1000, 1.0f, false}),
                         [](const auto& screen) { return "w" + std::to_string(static_cast<int>(screen.param.width)); });

// A desktop window changes shape while the game runs: the canvases are matched again by the same
// rule (the scene's own match between the lines), the strips are not moved again, and the ratio
// recorded at start, which the grid is sized by, stays.
TEST(AspectRatioChangeTest, AScreenThatChangesShapeMatchesTheCanvasesAgain)
{
    eng::EngineConfig config;
    config.screenSize = {1080.0f, 1920.0f};
    game::Game game{game::GameOptions{}, GameFixture::Tables(), config};
    game.Start();
    auto& gm = game::GameManager::Get();
    eng::Node& canvas = game.engine.Root().CreateChild("canvas");
    auto& scaler = canvas.AddComponent<eng::CanvasScaler>();
    scaler.matchWidthOrHeight = 0.5f;
    eng::Node& top = canvas.CreateChild("top");
    auto& topRect = top.AddComponent<eng::RectTransform>();
    gm.canvasScalers = {&canvas};
    gm.notchedUI = {&top};
    game.engine.RunFrames(1);
    ASSERT_FLOAT_EQ(scaler.matchWidthOrHeight, 0.5f);
    // The ratios are 0.75, about 0.43, 0.5625 and 0.75 again. The third expects 0.5 after the
    // scaler has held 1 and 0, so the scene's own value must outlive being overwritten.
    const std::pair<eng::Vec2, float> screens[] = {
        {{1440.0f, 1920.0f}, 1.0f}, {{900.0f, 2100.0f}, 0.0f}, {{1080.0f, 1920.0f}, 0.5f}, {{525.0f, 700.0f}, 1.0f}};
    for (const auto& [screen, match] : screens)
    {
        game.engine.SetScreenSize(screen);
        game.engine.RunFrames(1);
        EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight, match) << screen.x << " x " << screen.y;
    }
    // The 900 x 2100 screen is narrow enough to have moved the strip at start-up, yet it still
    // stands at zero.
    EXPECT_EQ(topRect.anchoredPosition, (eng::Vec2{}));
    EXPECT_FLOAT_EQ(gm.currentAspectRatio, 1080.0f / 1920.0f);
}

} // namespace

namespace
{

TEST_F(GameManagerTest, LevelUpRewardIsTenTimesTheLevelsPrizeUpToLevelThirteenThenFiveTimes)
{
    game.Start();
    game.engine.RunFrames(2);
    auto& gm = Manager();
    auto* player = game::Player::TryGet();
    ASSERT_NE(player, nullptr);
    // A prize table whose rows tell apart which row and which factor were used.
    gm.prizeList.assign(30, 0);
    for (std::size_t row = 0; row < gm.prizeList.size(); ++row)
    {
        gm.prizeList[row] = 100 + static_cast<int>(row);
    }
    std::vector<std::pair<int, float>> rewards;
    while (player->PlayerCurrentStats().playerlevel < 15)
    {
        // Cleared before each level, so that a pop-up left from the level before can't pass for a
        // new one.
        gm.lastLevelUpPopUp.reset();
        player->LevelUpPlayer();
        ASSERT_TRUE(gm.lastLevelUpPopUp) << player->PlayerCurrentStats().playerlevel;
        rewards.emplace_back(gm.lastLevelUpPopUp->level, gm.lastLevelUpPopUp->reward);
    }
    // The row is the level just reached: level 2 reads row 2, 102 x 10 = 1020. Level 13 still
    // gives 113 x 10 = 1130, while level 14 drops to 114 x 5 = 570.
    const std::vector<std::pair<int, float>> expected = {
        {2, 1020.0f}, {3, 1030.0f},  {4, 1040.0f},  {5, 1050.0f},  {6, 1060.0f},  {7, 1070.0f}, {8, 1080.0f},
        {9, 1090.0f}, {10, 1100.0f}, {11, 1110.0f}, {12, 1120.0f}, {13, 1130.0f}, {14, 570.0f}, {15, 575.0f},
    };
    EXPECT_EQ(rewards, expected);
}

} // namespace
