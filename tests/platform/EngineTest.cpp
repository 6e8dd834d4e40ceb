/*
 * Pins down the base services that the rest of the platform builds on: events, the dispatcher,
 * component life cycle, time, transforms, dates, storage and random numbers. Many cases fix an
 * order: handlers during a raise, posted actions within a frame, or the calls a component
 * receives. The engine does its work when frames are run, so these cases post or change something,
 * run a frame and then look at a log or counter. The others compare results with values worked out
 * by hand.
 */
#include "platform/Engine.h"

#include "TestFolders.h"
#include "platform/Storage.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace
{

TEST(EventTest, HandlersRunInSubscriptionOrderAndMayUnsubscribeDuringARaise)
{
    eng::Event<int> event;
    std::vector<std::string> calls;
    // Declared before the first handler, because that handler captures both by reference and
    // assigns to them during the raise.
    eng::Subscription second;
    eng::Subscription late;
    eng::Subscription first = event.Subscribe(
        [&](int v)
        {
            calls.push_back("first " + std::to_string(v));
            second.Reset(); // removed before it runs in this very raise
            // A handler added during a raise waits for the next one, so "late" is missing from the
            // expected calls. The subscription is stored outside the lambda, as it would otherwise
            // end with the call.
            late = event.Subscribe([&](int) { calls.push_back("late"); });
        });
    second = event.Subscribe([&](int) { calls.push_back("second"); });
    eng::Subscription third = event.Subscribe([&](int) { calls.push_back("third"); });
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third"}));
    calls.clear();
    eng::Event<> empty;
    empty.Raise(); // no subscriber is fine
    {
        // Unsubscribes at the closing brace, so of the three raises just the one inside the block
        // is heard.
        eng::Subscription scoped = empty.Subscribe([&] { calls.push_back("scoped"); });
        empty.Raise();
    }
    empty.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"scoped"}));
}

TEST(EventTest, ASubscriberDestroyedFirstIsNeverCalledAndAnEventDestroyedFirstLeavesNothingToUndo)
{
    int heard = 0;
    eng::Event<> event;
    {
        // The subscription ends with this block, before the raise, so the handler's reference is
        // not used again.
        eng::Subscription gone = event.Subscribe([&] { ++heard; });
    }
    event.Raise();
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(event.SubscriberCount(), 0u);

    // Kept on the heap so that the event can be destroyed while its subscription is still in
    // scope.
    auto dying = std::make_unique<eng::Event<int>>();
    eng::Subscription outlives = dying->Subscribe([&](int) { ++heard; });
    EXPECT_TRUE(outlives.Active());
    dying.reset();
    EXPECT_FALSE(outlives.Active());
    outlives.Reset(); // would write into the freed event without the shared state
    // Moving a subscription whose event is gone must work as well, including the destruction of
    // both objects afterwards.
    eng::Subscription moved = std::move(outlives);
}

TEST(EventTest, AHandlerMayDestroyTheEventsOwnerDuringTheRaise)
{
    struct Owner
    {
        eng::Event<> changed;
    };
    auto owner = std::make_unique<Owner>();
    int after = 0;
    // Frees the event while its own Raise is still running. Unlike a handler whose subscription is
    // reset in mid-raise, the next one still runs, because its subscription was not ended by its
    // owner.
    eng::Subscription killer = owner->changed.Subscribe([&] { owner.reset(); });
    eng::Subscription next = owner->changed.Subscribe([&] { ++after; });
    owner->changed.Raise();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(after, 1); // the raise finishes over the handlers it started with
}

TEST(EventTest, ACopiedEventStartsWithNoSubscribersAndAMovedOneTakesThemAlong)
{
    int heard = 0;
    eng::Event<> original;
    eng::Subscription listening = original.Subscribe([&] { ++heard; });
    // The subscription stays with the original, so raising the copy reaches nobody.
    eng::Event<> copy(original);
    copy.Raise();
    EXPECT_EQ(heard, 0);
    eng::Event<> moved(std::move(original));
    moved.Raise();
    EXPECT_EQ(heard, 1);
    // The subscription has followed its handler into the moved event, so resetting it silences
    // that event.
    listening.Reset();
    moved.Raise();
    EXPECT_EQ(heard, 1);
}

TEST(DispatcherTest, ActionsPostedFromTenThreadsRunOnTheMainThreadInOrderPerThread)
{
    eng::Engine engine;
    constexpr int THREADS = 10;
    constexpr int PER_THREAD = 200;
    const auto mainThread = std::this_thread::get_id();
    // One list per posting thread, because order is promised within a thread but not between
    // threads. The lists and the flag need no lock, since the actions that write them run on the
    // main thread.
    std::vector<std::vector<int>> seen(THREADS);
    bool allOnMain = true;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
    {
        // The thread number is captured by value, as the loop changes t while the threads run. The
        // action below copies i for the same reason: it runs long after the loop has moved on.
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0; i < PER_THREAD; ++i)
                {
                    engine.dispatcher.Post(
                        [&, t, i]
                        {
                            allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                            seen[static_cast<std::size_t>(t)].push_back(i);
                        });
                }
            });
    }
    // All 2000 actions must be queued before the frame below, or some would be left for a later
    // one.
    for (auto& th : threads)
    {
        th.join();
    }
    EXPECT_TRUE(seen[0].empty()); // nothing runs before a frame drains the queue
    engine.RunFrames(1);
    EXPECT_TRUE(allOnMain);
    for (const auto& perThread : seen)
    {
        ASSERT_EQ(perThread.size(), std::size_t{PER_THREAD});
        for (int i = 0; i < PER_THREAD; ++i)
        {
            EXPECT_EQ(perThread[static_cast<std::size_t>(i)], i);
        }
    }
}

TEST(DispatcherTest, AnActionPostedWhileDrainingWaitsForTheNextFrame)
{
    eng::Engine engine;
    int runs = 0;
    engine.dispatcher.Post(
        [&]
        {
            ++runs;
            // Posted while the queue is being drained. Running it in the same drain would let an
            // action that reposts itself hold up the frame for good.
            engine.dispatcher.Post([&] { ++runs; });
        });
    engine.RunFrames(1);
    EXPECT_EQ(runs, 1);
    engine.RunFrames(1);
    EXPECT_EQ(runs, 2);
}

// Writes each life cycle call to a shared log, so one list shows the whole order. The log pointer
// must be set before the node becomes active, since Awake uses it at once.
struct Recorder : eng::Component
{
    std::vector<std::string>* log = nullptr;
    Recorder() { ReceiveUpdates(); }
    void Awake() override { log->push_back("awake"); }
    void OnEnable() override { log->push_back("enable"); }
    void Start() override { log->push_back("start"); }
    void Update() override { log->push_back("update"); }
    void OnDisable() override { log->push_back("disable"); }
    void OnDestroy() override { log->push_back("destroy"); }
};

TEST(EngineTest, ComponentLifeCycleAndFrameOrder)
{
    eng::Engine engine;
    std::vector<std::string> log;
    eng::Node& node = engine.Root().CreateChild("n");
    // Adding the component to an active node would wake it before rec.log is set.
    node.SetActive(false);
    auto& rec = node.AddComponent<Recorder>();
    rec.log = &log;
    EXPECT_TRUE(log.empty()); // an inactive node wakes its components only when activated
    node.SetActive(true);
    // Runs at the start of the frame, ahead of Start and Update, although the component was
    // already enabled.
    engine.dispatcher.Post([&] { log.push_back("dispatched"); });
    engine.RunFrames(1);
    node.SetActive(false);
    // A frame with the node inactive adds nothing to the log.
    engine.RunFrames(1);
    // The second activation brings another enable, but awake and start happen once in a
    // component's life.
    node.SetActive(true);
    // Destruction waits for the coming frame: the component still gets its update, then disable
    // and destroy.
    node.Destroy();
    engine.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"awake", "enable", "dispatched", "start", "update", "disable", "enable",
                                             "update", "disable", "destroy"}));
}

TEST(EngineTest, AdvanceRunsWholeFramesAndCarriesTheRest)
{
    eng::Engine engine;
    EXPECT_EQ(engine.Advance(1.0), 60u);
    // A frame lasts 1/60 s, about 0.0167. The first 0.01 is too short and is carried; the second
    // makes 0.02, enough for one frame with about 0.0033 left over.
    EXPECT_EQ(engine.Advance(0.01), 0u);
    EXPECT_EQ(engine.Advance(0.01), 1u);
    EXPECT_NEAR(engine.time.time, 61.0 / 60.0, 1e-5);
    // Scaling slows game time but not the frames: one more second moves the clock on by 0.5.
    engine.time.timeScale = 0.5f;
    engine.Advance(1.0);
    EXPECT_NEAR(engine.time.time, 61.0 / 60.0 + 0.5, 1e-4);
}

TEST(NodeTest, WorldTransformFollowsTheParent)
{
    eng::Engine engine;
    eng::Node& parent = engine.Root().CreateChild("p");
    parent.localPosition = {1, 2, 3};
    parent.localRotation = eng::Quat::Euler({0, 90, 0});
    parent.localScale = {2, 2, 2};
    eng::Node& child = parent.CreateChild("c");
    child.localPosition = {0, 0, 1};
    // Scale comes first, then rotation, then the parent's position: (0, 0, 1) becomes (0, 0, 2),
    // turns to (2, 0, 0) and lands at (3, 2, 3).
    eng::Vec3 world = child.Position();
    EXPECT_NEAR(world.x, 3.0f, 1e-5f); // forward turned to +x, scaled by 2
    EXPECT_NEAR(world.y, 2.0f, 1e-5f);
    EXPECT_NEAR(world.z, 3.0f, 1e-5f);
    child.SetPosition({0, 0, 0});
    EXPECT_NEAR(child.Position().x, 0.0f, 1e-5f);
    EXPECT_EQ(engine.Root().Find("p/c"), &child);
    eng::Node& other = engine.Root().CreateChild("o");
    // Passing true keeps the world position. The child's local z is -0.5 under the scaled and
    // turned parent, so keeping local values instead would show up in the next check.
    child.SetParent(other, true);
    EXPECT_NEAR(child.Position().z, 0.0f, 1e-5f);
    EXPECT_EQ(engine.Root().Find("p/c"), nullptr);
}

TEST(DateTimeTest, OneCultureForTextAndBack)
{
    // A leap day two seconds before midnight, so that both the calendar rules and the change of
    // day are exercised.
    auto t = eng::DateTime::FromCivil(2024, 2, 29, 23, 59, 58);
    EXPECT_EQ(t.ToInvariantString(), "02/29/2024 23:59:58");
    EXPECT_EQ(eng::DateTime::ParseInvariant("02/29/2024 23:59:58"), t);
    EXPECT_EQ(eng::DateTime::MinValue().ToInvariantString(), "01/01/0001 00:00:00");
    // Refused are another field order, a day or month that does not exist, text after the time,
    // and a date without padding or time.
    for (const char* bad : {"", "2024-02-29 23:59:58", "02/30/2023 10:00:00", "13/01/2024 00:00:00",
                            "02/29/2024 23:59:58 PM", "2/29/2024"})
    {
        EXPECT_FALSE(eng::DateTime::ParseInvariant(bad)) << bad;
    }
    EXPECT_TRUE(t.SameDay(eng::DateTime::FromCivil(2024, 2, 29)));
    // Three seconds on it is 00:00:01 of the next day.
    EXPECT_FALSE(t.SameDay(t.AddSeconds(3)));
    EXPECT_DOUBLE_EQ(t.AddSeconds(3600) - t, 3600.0);
}

TEST(StorageTest, AtomicWriteReplacesWholeOrLeavesTheOldFile)
{
    // Starts from a fresh folder, so files from an earlier run cannot make a check pass.
    std::string dir = testing_support::FreshTestFolder("storage");
    ASSERT_TRUE(eng::EnsureDirectory(dir + "/deep/er"));
    std::string path = dir + "/file";
    ASSERT_TRUE(eng::AtomicWriteFile(path, "one"));
    ASSERT_TRUE(eng::AtomicWriteFile(path, "two"));
    EXPECT_EQ(eng::ReadFile(path), "two");
    // A temporary file left beside the target would mean that the write did not finish its
    // replacement.
    EXPECT_FALSE(eng::FileExists(path + ".tmp"));
    // A folder standing where the file should go: the write fails and says so.
    std::string blocked = dir + "/deep";
    std::string error;
    EXPECT_FALSE(eng::AtomicWriteFile(blocked, "x", &error));
    EXPECT_NE(error.find("deep"), std::string::npos) << error;
    // A failed write must clean up its temporary file too.
    EXPECT_FALSE(eng::FileExists(blocked + ".tmp"));

    eng::PreferenceStore prefs(dir + "/prefs.json");
    prefs.SetInt("a", 3);
    prefs.SetString("b", "x");
    ASSERT_TRUE(prefs.Save());
    // A second store on the same path has to read the values from disk, which shows that Save
    // wrote them.
    eng::PreferenceStore again(dir + "/prefs.json");
    EXPECT_EQ(again.GetInt("a"), 3);
    EXPECT_EQ(again.GetString("b"), "x");
    EXPECT_EQ(again.GetFloat("a", 7.0f), 7.0f); // wrong type: the fallback
}

TEST(RandomTest, SameSeedSameNumbersAndRangesHold)
{
    eng::Random a(7);
    eng::Random b(7);
    for (int i = 0; i < 1000; ++i)
    {
        // For whole numbers the upper bound is excluded, so 0 to 5 yields 0 to 4. The float form
        // below may return its upper bound.
        int v = a.Range(0, 5);
        EXPECT_EQ(v, b.Range(0, 5));
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 5);
        float f = a.Range(-0.25f, 0.25f);
        // The result is dropped, but the draw keeps both generators in step for the next round.
        b.Range(-0.25f, 0.25f);
        EXPECT_GE(f, -0.25f);
        EXPECT_LE(f, 0.25f);
    }
    // An empty range returns its lower bound.
    EXPECT_EQ(a.Range(3, 3), 3);
}

} // namespace
