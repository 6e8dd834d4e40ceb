/*
 * Checks the Util helpers and the currency suffix table: number texts, intercept aiming, timed
 * routines, panel animations, and effect and button helpers. The number tests take their table
 * from a manager in a bare engine, from a hand-written list, or from a started game, where no
 * table is passed. The routine and animation tests share a fixture with one engine and one host
 * node and move simulated time by hand, so callbacks can be pinned to a frame.
 */
#include "core/Util.h"

#include "core/CurrencyManager.h"
#include "core/Game.h"
#include "core/SaveFixture.h"
#include "platform/Engine.h"
#include "platform/ParticleSystem.h"
#include "platform/ui/Button.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using game::CurrencyMap;
using game::Util;

// Empty on purpose: routines are started on a component, so the tests need one on their node.
struct Host : eng::Component
{
};

// The suffix list the game ships, built the way the game builds it at start.
CurrencyMap ShippedMap()
{
    auto tables = game::Game::LoadTables(game::GameOptions{}, nullptr);
    eng::Engine engine;
    auto& manager = engine.Root().CreateChild("currency").AddComponent<game::CurrencyManager>();
    manager.stringCurrencyValues = tables->stringCurrencyValues;
    // The entries are derived from the strings and their positions, so the list has to be assigned
    // first.
    manager.Initialize();
    // The map is copied out because the manager lives under the local engine's root, and that
    // engine ends with this function.
    return manager.currencyMap;
}

struct NumberCase
{
    // Becomes part of the test's name, so it must be unique in the list and made of letters and
    // digits.
    const char* name;
    float value;
    const char* big; // ChangeBigNumberToString
    const char* gps; // ChangeToGPS
};

class NumberTextTest : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(NumberTextTest, MatchesTheDesignedText)
{
    // Static, so the tables are loaded once and shared by the cases run in one process.
    static const CurrencyMap map = ShippedMap();
    const NumberCase& c = GetParam();
    EXPECT_EQ(Util::ChangeBigNumberToString(c.value, map), c.big);
    EXPECT_EQ(Util::ChangeToGPS(c.value, map), c.gps);
}

INSTANTIATE_TEST_SUITE_P(
    ShippedSuffixes, NumberTextTest,
    ::testing::Values(NumberCase{"belowOne", 0.4f, "", "0"}, NumberCase{"halfRoundsAway", 0.5f, "1", "1"},
                      NumberCase{"twoAndAHalf", 2.5f, "3", "3"}, NumberCase{"grouped", 999999.0f, "999,999", "999,999"},
                      NumberCase{"million", 1000000.0f, "1,000,000", "1,000,000"},
                      NumberCase{"justAboveMillion", 1000001.0f, "1.00M", "1M"},
                      NumberCase{"millionAndHalf", 1500000.0f, "1.50M", "2M"},
                      NumberCase{"billion", 1e9f, "1,000.00M", "1,000M"},
                      // 1005000 / 10^6 is the float 1.00499999..., which reads 1.005000 at 7 digits.
                      NumberCase{"sevenDigitsFirst", 1005000.0f, "1.01M", "1M"},
                      NumberCase{"hundredBillion", 123456789012.0f, "123.46B", "123B"},
                      NumberCase{"negative", -1234.4f, "-1,234", "-1,234"},
                      NumberCase{"negativeRoundsToZero", -0.3f, "", "0"},
                      NumberCase{"largestFloat", FLT_MAX, "340.28ah", "340ah"},
                      NumberCase{"infinity", INFINITY, "", ""}, NumberCase{"nan", NAN, "", ""}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(NumberFormatTest, ShortSuffixListsGiveNoTextAndLargeNumbersBeyondTheTableNone)
{
    CurrencyMap two = {{"", 1.0f}, {"K", 1000.0f}};
    for (float v : {0.4f, 5.0f, 5000.0f, 5e6f})
    {
        EXPECT_EQ(Util::ChangeBigNumberToString(v, two), "") << v;
        EXPECT_EQ(Util::ChangeToGPS(v, two), "") << v;
    }
    CurrencyMap four = {{"", 1.0f}, {"K", 1e3f}, {"M", 1e6f}, {"B", 1e9f}};
    EXPECT_EQ(Util::ChangeBigNumberToString(5e8f, four), "500.00M");
    EXPECT_EQ(Util::ChangeBigNumberToString(1e9f, four), "1,000.00M");
    // The last entry serves as an upper bound: 1e9 itself still reads in M, but 1.5e9 lies past
    // the bound and gets no text rather than 1.50B.
    EXPECT_EQ(Util::ChangeBigNumberToString(1.5e9f, four), "");
    EXPECT_EQ(Util::ChangeToGPS(1.5e9f, four), "");
    // Without a currency manager there is no suffix table at all.
    EXPECT_EQ(Util::ChangeBigNumberToString(5.0f), "");
}

using LiveNumberTextTest = testsupport::SaveFixture;

TEST_F(LiveNumberTextTest, TheStartedGameHasItsSuffixTable)
{
    Build();
    EXPECT_EQ(Util::ChangeBigNumberToString(1500000.0f), "") << "no table before the game starts";
    // The table arrives with the first frame and not with Build, so a number formatted earlier
    // comes out empty.
    game->engine.RunFrames(1);
    EXPECT_EQ(Util::ChangeBigNumberToString(1500000.0f), "1.50M");
    EXPECT_EQ(Util::ChangeToGPS(2.5e12f), "3T");
}

TEST(NumberFormatTest, DecimalFormatKeepsTwoPlacesWithoutALeadingZero)
{
    EXPECT_EQ(Util::FormatNumber(0.5f, 2, false), ".50");
    // 1234.125 is exact in binary, so this is a true half and shows that it rounds up to .13 and
    // not to the even .12.
    EXPECT_EQ(Util::FormatNumber(1234.125f, 2, false), "1,234.13");
    EXPECT_EQ(Util::FormatNumber(0.001f, 2, false), ".00");
    // Rounding comes before grouping: the carry to 1000 adds a digit and with it a separator.
    EXPECT_EQ(Util::FormatNumber(999.999f, 2, false), "1,000.00");
}

TEST(CurrencyManagerTest, MagnitudesArePowersOfAThousandUntilTheFloatRangeEnds)
{
    CurrencyMap map = ShippedMap();
    ASSERT_GE(map.size(), 3u);
    EXPECT_EQ(map[0].magnitude, 1.0f);
    EXPECT_EQ(map[2].magnitude, 1e6f);
    EXPECT_EQ(map[2].suffix, "M");
    // Since the last magnitude is only a bound, it has to be infinite for the largest float to get
    // a text.
    EXPECT_TRUE(std::isinf(map.back().magnitude)) << "the last magnitude must lie past the largest float";
    EXPECT_FALSE(std::isinf(map[map.size() - 2].magnitude));

    eng::Engine engine;
    auto& manager = engine.Root().CreateChild("currency").AddComponent<game::CurrencyManager>();
    manager.stringCurrencyValues = {"", "K", "M"};
    manager.Initialize();
    // A second call must leave the same map; if it appended, three strings would give six entries.
    manager.Initialize();
    ASSERT_EQ(manager.currencyMap.size(), 3u);
    EXPECT_EQ(manager.currencyMap[2].magnitude, 1e6f);
}

// One problem seen from the shooter: position and velocity are relative to it, and speed is the
// shot's.
struct InterceptCase
{
    const char* name;
    float speed;
    eng::Vec3 position;
    eng::Vec3 velocity;
    // Zero covers two outcomes: no meeting, and a target at rest relative to the shooter, although
    // a shot at speed 3 would need 10/3 to cover that distance.
    float expected;
};

class InterceptTimeTest : public ::testing::TestWithParam<InterceptCase>
{
};

TEST_P(InterceptTimeTest, GivesTheMeetingTime)
{
    const InterceptCase& c = GetParam();
    float t = Util::FirstOrderInterceptTime(c.speed, c.position, c.velocity);
    EXPECT_NEAR(t, c.expected, 1e-4f);
    if (t > 0.0f)
    {
        // The shot really meets the target: both are equally far from the shooter at t.
        EXPECT_NEAR((c.position + c.velocity * t).Magnitude(), c.speed * t, 1e-3f);
    }
}

// The time solves distance to target = speed * t, a quadratic in t. Running away at 1, 10 + t = 3t
// gives 5. Approaching at 5, 10 - 5t = 3t gives 1.25; the later root, 5t - 10 = 3t, gives 5, after
// the target has passed the shooter. At equal speeds the squared term vanishes, so the usual
// formula would divide by zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterceptTimeTest,
    ::testing::Values(InterceptCase{"standingStill", 3, {0, 0, 10}, {0, 0, 0}, 0.0f},
                      InterceptCase{"slowerRunningAway", 3, {0, 0, 10}, {0, 0, 1}, 5.0f},
                      InterceptCase{"slowerApproaching", 3, {0, 0, 10}, {0, 0, -1}, 2.5f},
                      InterceptCase{"fasterRunningAway", 3, {0, 0, 10}, {0, 0, 5}, 0.0f},
                      InterceptCase{"fasterApproachingTakesTheEarlierRoot", 3, {0, 0, 10}, {0, 0, -5}, 1.25f},
                      InterceptCase{"equalSpeedApproaching", 3, {0, 0, 10}, {0, 0, -3}, 10.0f / 6.0f},
                      InterceptCase{"equalSpeedRunningAway", 3, {0, 0, 10}, {0, 0, 3}, 0.0f},
                      InterceptCase{"equalSpeedCrossingHasNoFiniteTime", 3, {0, 0, 10}, {3, 0, 0}, 0.0f},
                      InterceptCase{"fasterCrossingUnreachable", 1, {0, 0, 10}, {5, 0, 0}, 0.0f},
                      InterceptCase{"singleRoot", 0, {0, 0, 10}, {0, 0, -5}, 2.0f}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(InterceptTest, AimPointSpreadsWithinTheAccuracyBoundsAndGrenadesDoNotSpread)
{
    eng::Random random(7);
    eng::Vec3 target{0, 0, 10};
    eng::Vec3 velocity{0, 0, -1};
    float t = Util::FirstOrderInterceptTime(3.0f, target, velocity);
    // With t = 2.5 the exact point is z = 10 - 2.5 = 7.5.
    eng::Vec3 exact = target + velocity * t;

    // A target standing still relative to the shooter is aimed at directly, spread or not.
    EXPECT_EQ(Util::FirstOrderIntercept(random, {1, 0, 0}, {0, 0, 2}, 3.0f, target, {0, 0, 2}, 1.0f, false), target);
    EXPECT_EQ(Util::FirstOrderIntercept(random, {}, {}, 3.0f, target, velocity, 1.0f, true), exact);

    const float accuracy = 0.5f;
    // The spread grows with flight time and shrinks with accuracy: 0.25 * 1.5 * 2.5 = 0.9375 to
    // either side in x and y. Accuracy 1 still allows 0.625, so the grenade check above is not
    // trivially true.
    const float bound = 0.25f * (2.0f - accuracy) * t;
    // The upper limits alone would also pass with no spread at all, so the widest deviation is
    // kept and must exceed 0.75.
    float widest = 0.0f;
    for (int i = 0; i < 200; ++i)
    {
        eng::Vec3 aim = Util::FirstOrderIntercept(random, {}, {}, 3.0f, target, velocity, accuracy, false);
        EXPECT_LE(std::fabs(aim.x - exact.x), bound + 1e-5f);
        EXPECT_LE(std::fabs(aim.y - exact.y), bound + 1e-5f);
        EXPECT_NEAR(aim.z, exact.z, 1e-5f);
        widest = std::fmax(widest, std::fmax(std::fabs(aim.x - exact.x), std::fabs(aim.y - exact.y)));
    }
    EXPECT_GT(widest, bound * 0.8f) << "the spread should use most of its range";
}

// The field order matters: node and host are references into the engine's tree, so the engine must
// be declared, and so built, before them.
struct RoutineFixture : ::testing::Test
{
    eng::Engine engine;
    eng::Node& node = engine.Root().CreateChild("host");
    Host& host = node.AddComponent<Host>();
};

using WaitTimeTest = RoutineFixture;

TEST_F(WaitTimeTest, StartsAtOnceEndsAfterTheDelayAndNotWhenItsOwnerGoesAway)
{
    std::vector<std::uint64_t> marks;
    host.StartRoutine(Util::WaitTime([&] { marks.push_back(engine.time.frameCount); },
                                     [&] { marks.push_back(engine.time.frameCount); }, 1.5f));
    // The first callback has already run inside StartRoutine, before any frame, hence frame 0.
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0], 0u);
    // 1.4 s is 84 frames and the next 0.2 s brings 96, so the two checks bracket the 90th.
    engine.Advance(1.4);
    EXPECT_EQ(marks.size(), 1u);
    engine.Advance(0.2);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[1], 90u); // 1.5 s of 1/60 s frames

    int ended = 0;
    host.StartRoutine(Util::WaitTime(
        nullptr, [&] { ++ended; }, 1.0f));
    // Deactivating the node ends the wait, so its end callback does not run although two seconds
    // exceed the delay.
    node.SetActive(false);
    engine.Advance(2.0);
    EXPECT_EQ(ended, 0);
}

TEST_F(WaitTimeTest, ObjectHelpersActOnTheWorldTransformAndCallBackAfterDeactivating)
{
    node.localPosition = {0, 5, 0};
    eng::Node& child = node.CreateChild("child");
    child.localPosition = {1, 2, 3};
    Util::SetYToZero(child);
    // The world height was 5 + 2 = 7. Clearing only the local y would leave 5 here; it has to
    // become -5.
    EXPECT_EQ(child.Position(), (eng::Vec3{1, 0, 3}));

    // Starts as true so that a callback that is not run also fails the check.
    bool activeWhenCalled = true;
    Util::DeactivateWithCallback(child, [&] { activeWhenCalled = child.ActiveSelf(); });
    EXPECT_FALSE(activeWhenCalled);
    Util::DeactivateWithCallback(child, nullptr);
}

using PanelAnimationTest = RoutineFixture;

TEST_F(PanelAnimationTest, OpeningPopsFromNothingPastFullSizeAndCallsBackAtTheEnd)
{
    int opened = 0;
    Util::DoOpenPanelAnimation(node, [&] { ++opened; });
    EXPECT_EQ(node.localScale, eng::Vec3::Zero());
    float widest = 0.0f;
    // 29 frames are 0.483 s, just short of the half second; the 30th frame completes the
    // animation.
    for (int frame = 0; frame < 29; ++frame)
    {
        engine.RunFrames(1);
        widest = std::fmax(widest, node.localScale.x);
    }
    EXPECT_EQ(opened, 0) << "not before half a second";
    EXPECT_GT(widest, 1.05f) << "an out-back ease overshoots";
    engine.RunFrames(1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(node.localScale, eng::Vec3::One());
    engine.Advance(1.0);
    EXPECT_EQ(opened, 1);
}

TEST_F(PanelAnimationTest, ClosingShrinksToNothingThenRestoresTheScaleForTheCallback)
{
    Util::DoOpenPanelAnimation(node);
    engine.Advance(0.5);
    // A scale the animation does not produce, so a callback that did not run is told from one that
    // saw zero.
    eng::Vec3 scaleInCallback{-1, -1, -1};
    Util::DOClosePanelAnimation(node,
                                [&]
                                {
                                    scaleInCallback = node.localScale;
                                    node.SetActive(false);
                                });
    engine.RunFrames(29);
    EXPECT_LT(node.localScale.x, 0.15f);
    EXPECT_TRUE(node.ActiveSelf());
    // The last frame restores full scale before the callback runs, so a panel deactivated there is
    // not left at zero size.
    engine.RunFrames(1);
    EXPECT_EQ(scaleInCallback, eng::Vec3::One());
    EXPECT_FALSE(node.ActiveSelf());
    EXPECT_EQ(node.localScale, eng::Vec3::One()) << "ready to open again";
}

TEST_F(PanelAnimationTest, PlayingAnEffectActivatesItAndRestartsItWithoutAStop)
{
    eng::Node& effectNode = node.CreateChild("effect");
    effectNode.SetActive(false);
    auto& effect = effectNode.AddComponent<eng::ParticleSystem>();
    // Particles must outlive the 0.7 s before the second call, or the living count could not be
    // compared across it.
    effect.main.startLifetime = 2.0f;
    int stops = 0;
    auto particleSystemStoppedListener = effect.onParticleSystemStopped.Subscribe([&] { ++stops; });

    Util::PlayParticleSystem(effect);
    EXPECT_TRUE(effectNode.ActiveSelf());
    EXPECT_TRUE(effect.IsEmitting());
    engine.Advance(0.7);
    int living = effect.ParticleCount();
    ASSERT_GT(living, 0);

    // Playing again sets the cycle back to 0 but keeps the living particles and raises no stopped
    // event, so listeners do not take a restart for the end.
    Util::PlayParticleSystem(effect);
    EXPECT_EQ(effect.CycleTime(), 0.0f);
    EXPECT_EQ(effect.ParticleCount(), living);
    engine.RunFrames(2);
    EXPECT_TRUE(effect.IsEmitting());
    EXPECT_EQ(stops, 0);

    auto& button = node.AddComponent<eng::Button>();
    // Set beforehand so that replacing the whole sprite state, and not just the disabled sprite,
    // would show.
    button.spriteState.pressedSprite = "pressed";
    Util::ChangeButtonDisableSprite(button, "greyed");
    EXPECT_EQ(button.spriteState.disabledSprite, "greyed");
    EXPECT_EQ(button.spriteState.pressedSprite, "pressed");
}

} // namespace
