/*
 * Exercises single tweens through a real engine: timing, start values, loops, playback control,
 * callbacks, lookup by target and handle lifetime. Most tests animate the fixture's one float
 * through a getter and setter, step the engine by frames or seconds at 60 frames a second, and
 * then compare the float and the log. A tween kills itself once it completes unless auto-kill is
 * turned off, so a test can start another one on the same float after the first has run out.
 * Handles stay usable after that but no longer reach anything.
 */
#include "platform/Engine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using eng::Ease;
using eng::LoopType;
using eng::Tween;

struct TweenTest : ::testing::Test
{
    eng::Engine engine;
    eng::TweenEngine& tweens = engine.tweens;
    float value = 0.0f;
    std::vector<std::string> log;

    // The trailing &value is the target that IsTweening, CompleteTweensOf and KillTweensOf match
    // on. With SetSpeedBased, the duration argument is read as units per second.
    Tween Value(float to, float duration)
    {
        return tweens.To<float>([this] { return value; }, [this](float v) { value = v; }, to, duration, &value);
    }
    eng::TweenCallback Note(std::string what)
    {
        return [this, what = std::move(what)] { log.push_back(what + "@" + std::to_string(engine.time.frameCount)); };
    }
};

TEST_F(TweenTest, HalfSecondTweenCompletesOnFrame30WithTheExactEndValue)
{
    std::uint64_t completedOn = 0;
    float valueAtComplete = 0.0f;
    Value(0.7f, 0.5f)
        .SetEase(Ease::OutBack)
        .OnComplete(
            [&]
            {
                completedOn = engine.time.frameCount;
                // Reads the float inside the callback to prove that the end value is written
                // before OnComplete runs.
                valueAtComplete = value;
            });
    // One frame short of the end. Out-back is still slightly above 0.7 here, so finishing a frame
    // early would show up.
    engine.RunFrames(29);
    EXPECT_EQ(completedOn, 0u);
    EXPECT_NE(value, 0.7f);
    engine.RunFrames(1);
    EXPECT_EQ(completedOn, 30u);
    EXPECT_EQ(valueAtComplete, 0.7f); // exactly, not nearly
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEndsAndOnStartRunsThen)
{
    Value(10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart(Note("start"));
    engine.RunFrames(15);
    value = 4.0f; // moved during the delay: the tween starts from here
    engine.RunFrames(15);
    EXPECT_EQ(log, std::vector<std::string>{"start@30"});
    engine.RunFrames(30);
    // Half-way from 4 to 10 is 7; a start value read at creation would have given 5.
    EXPECT_NEAR(value, 7.0f, 1e-4f);
    engine.RunFrames(30);
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, RelativeFromAndSpeedBasedSettings)
{
    value = 10.0f;
    // Relative makes 5 an offset from the start value, so the end is 10 + 5 = 15.
    Value(5.0f, 1.0f).SetRelative();
    engine.Advance(1.0);
    EXPECT_EQ(value, 15.0f);

    value = 2.0f;
    Value(8.0f, 1.0f).From(); // jumps to 8 at once, then back to 2
    EXPECT_EQ(value, 8.0f);
    engine.Advance(1.0);
    EXPECT_EQ(value, 2.0f);

    // 10 units at 5 units a second: 2 seconds.
    value = 0.0f;
    Tween t = Value(10.0f, 5.0f).SetSpeedBased().SetEase(Ease::Linear);
    engine.RunFrames(60);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    engine.RunFrames(60);
    EXPECT_EQ(value, 10.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScaleAndPerTweenScaleSpeedsUp)
{
    float real = 0.0f;
    tweens.To<float>([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f).SetUpdate(true);
    Value(1.0f, 1.0f);
    // Stops scaled time completely. Only the tween with SetUpdate(true) moves during the next
    // second, while the one on value stays at its start.
    engine.time.timeScale = 0.0f;
    engine.Advance(1.0);
    EXPECT_EQ(real, 1.0f);
    EXPECT_EQ(value, 0.0f);

    engine.time.timeScale = 1.0f;
    float fast = 0.0f;
    tweens.To<float>([&] { return fast; }, [&](float v) { fast = v; }, 1.0f, 1.0f).SetTimeScale(2.0f);
    // At double speed the 1 s tween needs only half a second.
    engine.Advance(0.5);
    EXPECT_EQ(fast, 1.0f);
}

struct LoopCase
{
    const char* name;
    LoopType type;
    int loops;
    float at1_25; // value 1.25 s in
    float end;
};

// WithParamInterface is used instead of TestWithParam because TweenTest already derives from
// ::testing::Test, and a fixture may have that base only once.
class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase>
{
};

// At 1.25 s the second loop is a quarter done: Restart gives 2.5, Yoyo 10 - 2.5 = 7.5 and
// Incremental 10 + 2.5 = 12.5. Yoyo ends at 0 after an even number of loops and at 10 after an odd
// one. The last loop counts as a step too, so steps equals the loop count.
TEST_P(TweenLoopTest, LoopsRunTheirCountAndEndWhereTheTypeSays)
{
    const LoopCase& c = GetParam();
    int steps = 0;
    int completes = 0;
    Value(10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    engine.Advance(1.25);
    EXPECT_NEAR(value, c.at1_25, 1e-3f);
    engine.Advance(5.0);
    EXPECT_EQ(value, c.end);
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completes, 1);
}

INSTANTIATE_TEST_SUITE_P(Types, TweenLoopTest,
                         ::testing::Values(LoopCase{"Restart3", LoopType::Restart, 3, 2.5f, 10.0f},
                                           LoopCase{"Yoyo2", LoopType::Yoyo, 2, 7.5f, 0.0f},
                                           LoopCase{"Yoyo3", LoopType::Yoyo, 3, 7.5f, 10.0f},
                                           LoopCase{"Incremental3", LoopType::Incremental, 3, 12.5f, 30.0f}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(TweenTest, EndlessLoopsNeverCompleteAndCompleteDoesNotEndThem)
{
    int steps = 0;
    Tween t = Value(1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
    engine.Advance(10.0);
    // 10 s of 0.5 s loops is 20 steps, counting both directions.
    EXPECT_EQ(steps, 20);
    t.Complete();
    EXPECT_TRUE(t.IsPlaying());
    // With loops included, an endless tween has no finite length and reports -1.
    EXPECT_EQ(t.Duration(true), -1.0f);
}

TEST_F(TweenTest, PauseRewindAndRestart)
{
    // Auto-kill has to be off, or the tween would be gone on completion and IsComplete could not
    // be asked below.
    Tween t = Value(10.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false);
    engine.Advance(0.5);
    t.Pause();
    engine.Advance(1.0);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    EXPECT_FALSE(t.IsPlaying());
    t.Rewind();
    // Rewind writes the start value back at once, without waiting for a frame.
    EXPECT_EQ(value, 0.0f);
    // Restart also lifts the earlier pause, so one full second brings it to the end.
    t.Restart();
    engine.Advance(1.0);
    EXPECT_EQ(value, 10.0f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive()); // not killed: auto-kill is off
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CallbacksRunInOrderAndKillIsLast)
{
    Value(1.0f, 2.0f / 60.0f)
        .OnStart(Note("start"))
        .OnStepComplete(Note("step"))
        .OnComplete(Note("complete"))
        .OnKill(Note("kill"));
    // The tween lasts two frames; the third shows that nothing is called again afterwards.
    engine.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"start@1", "step@2", "complete@2", "kill@2"}));
}

TEST_F(TweenTest, KillAndCompleteByTarget)
{
    float other = 0.0f;
    Value(1.0f, 1.0f).OnComplete(Note("a done")).OnKill(Note("a kill"));
    Value(2.0f, 1.0f).SetDelay(3.0f).OnComplete(Note("b done"));
    tweens.To<float>([&] { return other; }, [&](float v) { other = v; }, 5.0f, 1.0f, &other)
        .OnComplete(Note("other done"))
        .OnKill(Note("other kill"));
    engine.RunFrames(1);
    EXPECT_TRUE(tweens.IsTweening(&value));

    // The count includes the tween still waiting in its 3 s delay. They complete in creation
    // order, so value passes through 1 and ends at 2.
    EXPECT_EQ(tweens.CompleteTweensOf(&value), 2);
    EXPECT_EQ(value, 2.0f); // the delayed one started and ran to its end too
    EXPECT_FALSE(tweens.IsTweening(&value));
    // Without the second argument the tween stops where it is: OnKill runs but OnComplete does
    // not.
    EXPECT_EQ(tweens.KillTweensOf(&other), 1);
    EXPECT_NE(other, 5.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a done@1", "a kill@1", "b done@1", "other kill@1"}));

    log.clear();
    Value(3.0f, 1.0f).OnComplete(Note("c done")).OnKill(Note("c kill"));
    // Passing true completes before killing, even though this tween has not had a frame yet.
    EXPECT_EQ(tweens.KillTweensOf(&value, true), 1);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"c done@1", "c kill@1"}));
    EXPECT_EQ(tweens.AliveCount(), 0);
}

TEST_F(TweenTest, StaleHandleIsHarmlessAfterItsSlotIsReused)
{
    Tween old = Value(1.0f, 0.1f);
    engine.Advance(0.2);
    ASSERT_FALSE(old.IsActive());
    // Fill the pool so the old slot is surely reused.
    std::vector<Tween> fresh;
    // No tween is alive at this point, so creating as many as the capacity fills the slots,
    // including the one old had. Endless loops keep them occupied.
    for (int i = 0; i < tweens.TweenCapacity(); ++i)
    {
        fresh.push_back(Value(5.0f, 1.0f).SetLoops(-1));
    }
    old.Kill();
    old.Pause();
    old.Complete();
    old.SetEase(Ease::InBack).SetDelay(9.0f).OnComplete([] { FAIL() << "stale handle reached a new tween"; });
    EXPECT_FALSE(old.IsActive());
    EXPECT_FALSE(old.IsPlaying());
    for (const Tween& t : fresh)
    {
        // Still playing means that neither Kill nor Pause on the old handle got through to the
        // slot's new owner.
        EXPECT_TRUE(t.IsPlaying());
    }
    EXPECT_FALSE(Tween().IsActive()); // an empty handle too
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensWhileTheEngineRuns)
{
    Tween self;
    // self is declared first and captured by reference, so by the time OnUpdate runs it holds the
    // handle of this very tween.
    self = Value(1.0f, 1.0f).OnUpdate([&] { self.Kill(); });
    int created = 0;
    Value(1.0f, 1.0f / 60.0f)
        .SetTarget(nullptr)
        .OnComplete(
            [&]
            {
                // Past the pool's size: it grows instead of failing.
                const int count = tweens.TweenCapacity() + 10;
                // The limit is fixed before the loop because the capacity grows as calls are
                // added; reading it in the condition would move the limit along.
                for (int i = 0; i < count; ++i)
                {
                    tweens.DelayedCall(0.5f, [&] { ++created; });
                }
            });
    engine.RunFrames(1);
    EXPECT_FALSE(self.IsActive());
    // Both tweens made above are gone after this frame, so those alive are just the delayed calls.
    // Equality with created below then means each one ran exactly once.
    int wanted = tweens.AliveCount();
    EXPECT_GT(wanted, 200);
    engine.Advance(0.6);
    EXPECT_EQ(created, wanted);
}

TEST_F(TweenTest, DesignerCurveReplacesTheNamedEase)
{
    struct Drop : eng::EaseCurve
    {
        // The two halves meet at 1.2 for t = 0.5, which takes value to 12, and the second falls to
        // 1.2 - 0.2 = 1 at the end.
        float Evaluate(float t) const override { return t < 0.5f ? 2.0f * t * 1.2f : 1.2f - (t - 0.5f) * 0.4f; }
    } drop;
    Value(10.0f, 1.0f).SetEase(&drop);
    engine.Advance(0.5);
    EXPECT_NEAR(value, 12.0f, 1e-3f); // overshoots as drawn
    engine.Advance(0.5);
    EXPECT_NEAR(value, 10.0f, 1e-4f);
}

TEST_F(TweenTest, DelayedCallAndVirtualFloat)
{
    std::vector<float> seen;
    tweens.DelayedCall(0.25f, Note("called"));
    tweens.Float(2.0f, 4.0f, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    engine.Advance(0.5);
    EXPECT_EQ(log, std::vector<std::string>{"called@15"});
    // One value per frame, with no extra call at creation. This is an ASSERT because back() on an
    // empty vector would be undefined.
    ASSERT_EQ(seen.size(), 30u);
    EXPECT_EQ(seen.back(), 4.0f);
}

} // namespace
