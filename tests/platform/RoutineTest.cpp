/*
 * Runs coroutines on a node's component and checks on which frame each one resumes. Each test
 * starts a routine with StartRoutine, which runs it at once up to its first wait, then drives the
 * engine by frames or seconds and reads back counters the routine changed through references.
 * Those locals must therefore outlive any further run of the routine.
 */
#include "platform/Engine.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{

struct Host : eng::Component
{
};

struct Fixture : ::testing::Test
{
    eng::Engine engine;
    // Members are built in declaration order, so the engine must come before the node and the node
    // before the host.
    eng::Node& node = engine.Root().CreateChild("host");
    Host& host = node.AddComponent<Host>();
};

using RoutineTest = Fixture;

eng::Routine WaitOneSecondThenAFrame(std::vector<std::uint64_t>& marks, const eng::Time& time)
{
    marks.push_back(time.frameCount);
    co_await eng::WaitSeconds(1.0f);
    marks.push_back(time.frameCount);
    co_await eng::WaitFrame();
    marks.push_back(time.frameCount);
}

TEST_F(RoutineTest, WaitingOneSecondThenOneFrameResumesOnFrames60And61)
{
    std::vector<std::uint64_t> marks;
    host.StartRoutine(WaitOneSecondThenAFrame(marks, engine.time));
    engine.Advance(2.0);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0], 0u);  // runs at once, before any frame
    EXPECT_EQ(marks[1], 60u); // 60 frames of 1/60 s
    EXPECT_EQ(marks[2], 61u);
}

eng::Routine Child(int& steps)
{
    ++steps;
    co_await eng::WaitFrame();
    ++steps;
}

eng::Routine Parent(int& steps, bool& done)
{
    // A finished child resumes this routine in the same frame, so the second child starts without
    // a frame between: steps goes 1 at the start, 3 after one frame, 4 after two.
    co_await Child(steps);
    co_await Child(steps);
    done = true;
}

TEST_F(RoutineTest, AwaitedRoutineRunsInsideItsCaller)
{
    int steps = 0;
    bool done = false;
    host.StartRoutine(Parent(steps, done));
    EXPECT_EQ(steps, 1);
    engine.RunFrames(1);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(done);
    engine.RunFrames(1);
    EXPECT_EQ(steps, 4);
    EXPECT_TRUE(done);
    EXPECT_EQ(engine.routines.Count(), 0u);
}

eng::Routine Forever(int& ticks)
{
    for (;;)
    {
        ++ticks;
        co_await eng::WaitFrame();
    }
}

TEST_F(RoutineTest, RoutinesEndWithTheirNodeAndStaleHandlesAreHarmless)
{
    int ticks = 0;
    auto handle = host.StartRoutine(Forever(ticks));
    engine.RunFrames(3);
    // One tick at the start plus one for each of three frames.
    EXPECT_EQ(ticks, 4);
    // Deactivating the node ends the routine rather than pausing it, so its handle is no longer
    // running.
    node.SetActive(false);
    engine.RunFrames(3);
    EXPECT_EQ(ticks, 4);
    EXPECT_FALSE(engine.routines.IsRunning(handle));
    host.StopRoutine(handle); // stale: nothing happens

    node.SetActive(true);
    EXPECT_FALSE(host.StartRoutine(eng::Routine{}).Valid());
    auto again = host.StartRoutine(Forever(ticks));
    EXPECT_NE(again, handle);
    node.Destroy();
    engine.RunFrames(1);
    EXPECT_EQ(engine.routines.Count(), 0u);
}

TEST_F(RoutineTest, WaitUntilIsCheckedFromTheNextFrame)
{
    bool flag = true;
    bool resumed = false;
    // The flags are parameters because those live in the coroutine's own frame, while captures
    // would live in the lambda object.
    auto routine = [](bool& ready, bool& woke) -> eng::Routine
    {
        co_await eng::WaitUntil([&ready] { return ready; });
        woke = true;
    };
    host.StartRoutine(routine(flag, resumed));
    EXPECT_FALSE(resumed);
    engine.RunFrames(1);
    EXPECT_TRUE(resumed);
}

} // namespace

namespace
{

// The pointer is taken by value so that the coroutine frame owns one share, which counts in the
// total recorded after the wait.
eng::Routine WaitOnShared(std::shared_ptr<int> flag, long& countAfter)
{
    eng::Wait set = eng::WaitUntilStored([flag] { return *flag != 0; });
    co_await set;
    countAfter = flag.use_count();
}

TEST_F(RoutineTest, AStoredWaitReleasesItsCapturesExactlyOnce)
{
    auto flag = std::make_shared<int>(0);
    long countAfter = 0;
    host.StartRoutine(WaitOnShared(flag, countAfter));
    // The flag is still 0, so these frames leave the routine waiting.
    engine.RunFrames(2);
    *flag = 1;
    engine.RunFrames(1);
    // This test's copy and the routine's parameter; the predicate's copy is gone, and only once.
    EXPECT_EQ(countAfter, 2);
    // The routine has run to its end, so the share in its frame is gone too.
    engine.RunFrames(1);
    EXPECT_EQ(flag.use_count(), 1);
}

} // namespace
