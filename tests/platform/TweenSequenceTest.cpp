/*
 * Builds timelines out of float tweens, intervals, callbacks and other sequences, then steps a
 * real engine and checks where the floats are and what was logged. The fixture's floats are the
 * animated values, and its log collects a name and frame number from each noted callback, so one
 * comparison covers both order and timing. Frames last 1/60 s, which makes 0.5 s frame 30. A
 * sequence has to be put together before its first frame, because items offered later are refused.
 */
#include "platform/Engine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using eng::Ease;
using eng::LoopType;
using eng::Sequence;
using eng::Tween;

struct TweenSequenceTest : ::testing::Test
{
    eng::Engine engine;
    eng::TweenEngine& tweens = engine.tweens;
    float a = 0.0f;
    float b = 0.0f;
    float d = 0.0f;
    std::vector<std::string> log;

    // The frame number is read when the callback runs, not when it is made, so the log shows the
    // time of the event.
    eng::TweenCallback Note(std::string what)
    {
        return [this, what = std::move(what)] { log.push_back(what + "@" + std::to_string(engine.time.frameCount)); };
    }
    // The address of x is both what the tween writes to and the target it is looked up by. A later
    // SetEase on the result replaces the linear ease.
    Tween Linear(float& x, float to, float duration, std::string name)
    {
        return tweens.To<float>([&x] { return x; }, [&x](float v) { x = v; }, to, duration, &x)
            .SetEase(Ease::Linear)
            .OnComplete(Note(std::move(name)));
    }
};

TEST_F(TweenSequenceTest, AppendJoinInsertIntervalsAndCallbacksKeepTheirTimesAndOrder)
{
    Sequence s = tweens.NewSequence();
    // Timeline in seconds: a 0 to 0.5, b 0 to 0.25, a2 0.5 to 1, d 0.1 to 0.2, then an empty
    // stretch to 1.5. Append goes after the longest item so far, so a2 waits for a and not for the
    // shorter b.
    s.Append(Linear(a, 1.0f, 0.5f, "a"))
        .Join(Linear(b, 1.0f, 0.25f, "b"))
        .Append(Linear(a, 3.0f, 0.5f, "a2")) // carries on from where the first left a
        .Insert(0.1f, Linear(d, 1.0f, 0.1f, "d"))
        .AppendInterval(0.5f)
        .AppendCallback(Note("end callback"))
        .InsertCallback(0.25f, Note("inserted callback"))
        .OnComplete(Note("sequence"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);

    engine.Advance(0.75);
    EXPECT_NEAR(a, 2.0f, 1e-4f);
    engine.Advance(1.0);
    EXPECT_EQ(a, 3.0f);
    EXPECT_EQ(b, 1.0f);
    // b and the inserted callback both fall at 0.25 s, frame 15, and are expected in the order
    // they were added.
    EXPECT_EQ(log, (std::vector<std::string>{"d@12", "b@15", "inserted callback@15", "a@30", "a2@60", "end callback@90",
                                             "sequence@90"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, PrependIntervalAndNestedSequencesShiftTheirItems)
{
    Sequence inner = tweens.NewSequence();
    inner.Append(Linear(b, 1.0f, 0.5f, "b"));
    Sequence outer = tweens.NewSequence();
    // The interval is added last but pushes back what is already there: a runs from 0.5 to 1 s and
    // inner from 1 to 1.5 s.
    outer.Append(Linear(a, 1.0f, 0.5f, "a")).Append(inner).PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
    engine.Advance(0.5);
    EXPECT_EQ(a, 0.0f);
    engine.Advance(0.5);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f);
    engine.Advance(0.25);
    EXPECT_NEAR(b, 0.5f, 1e-4f);
    engine.Advance(0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"a@60", "b@90"}));
}

struct SequenceLoopCase
{
    const char* name;
    LoopType type;
    float at0_75; // a, 0.75 s in
    float end;
    int callbacks;
};

class TweenSequenceLoopTest : public TweenSequenceTest, public ::testing::WithParamInterface<SequenceLoopCase>
{
};

// One loop lasts 0.5 s, so 0.75 s is half-way through the second: Restart is at 0.5 again, Yoyo is
// coming back from 1 to 0.5, and Incremental has 1 + 0.5. Restart and Yoyo agree on both values
// and differ only in the callback count.
TEST_P(TweenSequenceLoopTest, LoopsReplayTheTimeline)
{
    const SequenceLoopCase& c = GetParam();
    int calls = 0;
    int steps = 0;
    Sequence s = tweens.NewSequence();
    s.Append(Linear(a, 1.0f, 0.5f, "a")).AppendCallback([&] { ++calls; }).SetLoops(3, c.type);
    s.OnStepComplete([&] { ++steps; });
    engine.Advance(0.75);
    EXPECT_NEAR(a, c.at0_75, 1e-4f);
    engine.Advance(1.0);
    EXPECT_EQ(a, c.end);
    EXPECT_EQ(calls, c.callbacks);
    EXPECT_EQ(steps, 3);
}

INSTANTIATE_TEST_SUITE_P(Types, TweenSequenceLoopTest,
                         ::testing::Values(SequenceLoopCase{"Restart", LoopType::Restart, 0.5f, 1.0f, 3},
                                           // Backwards runs cross the callback's time only at their start.
                                           SequenceLoopCase{"Yoyo", LoopType::Yoyo, 0.5f, 1.0f, 2},
                                           SequenceLoopCase{"Incremental", LoopType::Incremental, 1.5f, 3.0f, 3}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(TweenSequenceTest, EndlessShineLoopRestartsItsMoveAfterTheResetCallback)
{
    // Wait 1 s, sweep over 0.75 s, put it back at the end of every loop.
    int resets = 0;
    Sequence s = tweens.NewSequence();
    s.AppendInterval(1.0f)
        .Append(Linear(a, 339.0f, 0.75f, "sweep").SetEase(Ease::OutExpo))
        .AppendCallback(
            [&]
            {
                // Runs after the sweep has written 339, so the zero is what remains at the end of
                // the loop, at 1.75 s and 3.5 s.
                a = 0.0f;
                ++resets;
            })
        .SetLoops(-1);
    s.OnKill(Note("killed"));
    engine.Advance(1.75);
    EXPECT_EQ(resets, 1);
    // Now 3 s in, which is 1.25 s into the second loop: the 1 s wait is over and the sweep has run
    // for 0.25 s.
    engine.Advance(1.25);
    EXPECT_GT(a, 0.0f); // sweeping again, from the start
    EXPECT_LT(a, 339.0f);
    engine.Advance(0.5);
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(a, 0.0f);
    s.Kill();
    EXPECT_EQ(log, (std::vector<std::string>{"sweep@105", "sweep@210", "killed@210"}));
    EXPECT_EQ(tweens.AliveCount(), 0); // the nested tween went with it
}

TEST_F(TweenSequenceTest, StartedSequenceTakesNoMoreItemsAndNestedTweensObeyTheirSequence)
{
    Tween child = Linear(a, 1.0f, 0.5f, "a");
    Sequence s = tweens.NewSequence();
    // b is not animated here; its address only serves as the key the sequence is found by.
    s.Append(child).SetTarget(&b);
    engine.RunFrames(1);
    // The sequence started on frame 1, so this tween stays outside it and finishes 0.1 s, or 6
    // frames, later on frame 7. The duration below therefore stays at 0.5.
    s.Append(Linear(d, 1.0f, 0.1f, "late"));
    child.Kill(); // nested: only the sequence decides
    child.Pause();
    EXPECT_TRUE(child.IsPlaying());
    EXPECT_FALSE(tweens.IsTweening(&a)); // found through its sequence's target only
    EXPECT_TRUE(tweens.IsTweening(&b));
    s.Pause();
    EXPECT_FALSE(child.IsPlaying());
    s.Play();
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    engine.Advance(1.0);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(d, 1.0f); // the rejected tween joined nothing and ran on its own
    EXPECT_EQ(log, (std::vector<std::string>{"late@7", "a@30"}));
}

TEST_F(TweenSequenceTest, CompletingASequenceRunsEveryItemToItsEnd)
{
    Sequence s = tweens.NewSequence();
    s.Append(Linear(a, 1.0f, 0.5f, "a")).AppendCallback(Note("callback")).Append(Linear(b, 2.0f, 0.5f, "b"));
    s.OnComplete(Note("sequence")).OnKill(Note("kill"));
    engine.RunFrames(1);
    // No frame passes during this call, so the callback and the not yet started b also log frame
    // 1, in timeline order.
    s.Complete();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a@1", "callback@1", "b@1", "sequence@1", "kill@1"}));
}

} // namespace
