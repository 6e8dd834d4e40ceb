// The coin burst in simulated time: when its callbacks run and where the coins end up.

#include "economy/CoinAnimation.h"

#include "platform/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

// Two main coins and two extra coins on a panel at the screen's centre; the counter at the top.
struct CoinAnimationTest : ::testing::Test
{
    // Members initialise in the order they are declared: the canvas hangs from the engine's root,
    // and the layer and counter from the canvas, so the engine has to stay first.
    eng::Engine engine;
    eng::Node& canvas = engine.Root().CreateChild("Canvas");
    eng::Node& layer = canvas.CreateChild("CoinLayer");
    eng::Node& counter = canvas.CreateChild("Counter");
    game::CoinAnimation* coins = nullptr;
    std::vector<double> calls; // engine time of each callback

    CoinAnimationTest()
    {
        canvas.AddComponent<eng::Canvas>();
        canvas.AddComponent<eng::CanvasScaler>();
        layer.AddComponent<eng::RectTransform>().sizeDelta = {0.0f, 0.0f};
        counter.AddComponent<eng::RectTransform>().anchoredPosition = {-300.0f, 850.0f};
        coins = &layer.AddComponent<game::CoinAnimation>();
        coins->destination = &counter;
        // Places are matched to coins by index: the first test expects coin 1 at x = 120, which is
        // the second entry.
        coins->transformList = {{-100.0f, 50.0f}, {120.0f, 80.0f}};
        for (auto* list : {&coins->coinRectList, &coins->extraCoinRectList})
        {
            for (int i = 0; i < 2; ++i)
            {
                eng::Node& coin = layer.CreateChild("Coin");
                list->push_back(&coin.AddComponent<eng::RectTransform>());
                // Coins start inactive, so one that is active in the middle of a routine was
                // switched on by the routine itself.
                coin.SetActive(false);
            }
        }
    }

    // The lambda writes through this fixture, and every Record() appends to the same list, so
    // calls holds the times in the order the callbacks fired, whichever callback it was.
    game::CoinAnimation::Callback Record()
    {
        return [this] { calls.push_back(engine.time.time); };
    }

    void ExpectAllHomeAndHidden(const std::vector<eng::RectTransform*>& list)
    {
        for (eng::RectTransform* coin : list)
        {
            EXPECT_FALSE(coin->GetNode().ActiveSelf());
            EXPECT_FLOAT_EQ(coin->anchoredPosition.x, 0.0f);
            EXPECT_FLOAT_EQ(coin->anchoredPosition.y, 0.0f);
        }
    }
};

TEST_F(CoinAnimationTest, FloatingCoinsFlyToTheCounterAndEndHiddenAtTheirOriginWithTheCallbackAtPointSeven)
{
    int pops = 0;
    coins->popGoldCounter = [&pops](float duration)
    {
        EXPECT_FLOAT_EQ(duration, 0.7f);
        ++pops;
    };
    coins->DoSplitFloatAnimation();
    engine.Advance(0.5);
    EXPECT_TRUE(coins->coinRectList[0]->GetNode().ActiveSelf());
    EXPECT_NEAR(coins->coinRectList[1]->anchoredPosition.x, 120.0f, 0.5f);
    engine.Advance(2.0); // bobbing

    // About 2.5 s have already passed, so the callback's time is measured from here and not from
    // zero.
    const double start = engine.time.time;
    coins->DoFlyAnimation(Record());
    // 0.68 s stops just short of the callback at 0.7 s, and the 0.05 s added below ends at 0.73 s,
    // just past it.
    engine.Advance(0.68);
    EXPECT_TRUE(calls.empty());
    // Near the end of the flight the coin is near the counter, whatever the bob did.
    const eng::Vec2 at = coins->coinRectList[0]->Position();
    const eng::Vec2 goal = eng::RectTransform::Of(counter)->Position();
    EXPECT_NEAR(at.x, goal.x, 80.0f);
    EXPECT_NEAR(at.y, goal.y, 80.0f);
    engine.Advance(0.05);
    // This check is fatal because reading calls[0] from an empty vector would be undefined
    // behaviour.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0] - start, 0.7, 0.02);
    EXPECT_EQ(pops, 2);
    engine.Advance(2.0); // no bob left running to move them again
    ExpectAllHomeAndHidden(coins->coinRectList);
}

TEST_F(CoinAnimationTest, CallbacksRunOnTimeEvenWithoutCoins)
{
    // With no coins to move, the two times still have to match the ExtraCoin row of the table
    // below, so the timing must not depend on a coin's movement.
    coins->coinRectList.clear();
    coins->extraCoinRectList.clear();
    const double start = engine.time.time;
    coins->DoExtraCoin(Record(), Record());
    engine.Advance(2.0);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NEAR(calls[0] - start, 0.7, 0.02);
    EXPECT_NEAR(calls[1] - start, 1.2, 0.02);
}

struct RoutineCase
{
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing. A
    // routine with one callback ignores the second argument, and its expected list then has one
    // entry.
    void (*run)(game::CoinAnimation&, game::CoinAnimation::Callback, game::CoinAnimation::Callback);
    std::vector<double> expected; // seconds after the start
};

class CoinRoutineTest : public CoinAnimationTest, public ::testing::WithParamInterface<RoutineCase>
{
};

TEST_P(CoinRoutineTest, CallbacksComeAtTheirTimesAndEveryCoinEndsReady)
{
    const RoutineCase& c = GetParam();
    const double start = engine.time.time;
    c.run(*coins, Record(), Record());
    // Well past the latest expected time, 1.35 s, so that a repeated callback would show up in the
    // count.
    engine.Advance(3.0);
    ASSERT_EQ(calls.size(), c.expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i)
    {
        EXPECT_NEAR(calls[i] - start, c.expected[i], 0.02) << i;
    }
    ExpectAllHomeAndHidden(coins->coinRectList);
    ExpectAllHomeAndHidden(coins->extraCoinRectList);
}

// The last argument names each case; googletest wants these names unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Routines, CoinRoutineTest,
    ::testing::Values(RoutineCase{"Fly", [](auto& a, auto c1, auto) { a.DoFlyAnimation(c1); }, {0.7}},
                      RoutineCase{"ExtraCoin", [](auto& a, auto c1, auto c2) { a.DoExtraCoin(c1, c2); }, {0.7, 1.2}},
                      RoutineCase{"Fast", [](auto& a, auto c1, auto) { a.DoFastAnimation(c1); }, {1.0}},
                      RoutineCase{
                          "FastExtra", [](auto& a, auto c1, auto c2) { a.DoFastExtraAnimation(c1, c2); }, {1.0, 1.35}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

} // namespace
