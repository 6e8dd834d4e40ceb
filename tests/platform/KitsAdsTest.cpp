/*
 * Feeds the desktop advertisement kit time by hand and checks which events come out, in what
 * order, on which thread and with which error. The path is CreateAd, Load, ticks until loaded,
 * Show, ticks until the countdown ends, then a close by PressClose or by the kit itself. Listeners
 * are attached before Load so that no event is missed. The tests read results straight after a
 * call returns, so they rely on the kit having finished its callbacks by then. The last two tests
 * cover the worker by itself and the kit driven by engine frames.
 */
#include "platform/Engine.h"
#include "platform/kits/DesktopAdsKit.h"
#include "platform/kits/KitWorker.h"
#include "platform/kits/Kits.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Records every event of one advertisement with the thread it arrived on.
struct Recorder
{
    // Grows in step with threads: entry i of both describes the same event. The errors list grows
    // on the two failure events alone, so its indexes do not match.
    std::vector<std::string> events;
    // Kept for as long as the recorder. The callbacks hold the recorder's address, so it must not
    // be copied or moved once Watch has run.
    std::vector<eng::Subscription> listening;
    std::vector<std::thread::id> threads;
    std::vector<eng::AdErrorCode> errors;

    void Watch(eng::Ad& ad)
    {
        // Copied by value into the callbacks below. A copy holds just the recorder pointer, so it
        // stays usable after Watch returns.
        auto note = [this](const std::string& what)
        {
            events.push_back(what);
            threads.push_back(std::this_thread::get_id());
        };
        listening.push_back(ad.onAdLoaded.Subscribe([note] { note("loaded"); }));
        listening.push_back(ad.onAdFailedToLoad.Subscribe(
            [this, note](eng::AdError e)
            {
                // Stored next to the event name, so a test can check both which step failed and
                // why.
                errors.push_back(e.code);
                note("failedToLoad");
            }));
        listening.push_back(ad.onAdOpening.Subscribe([note] { note("opening"); }));
        listening.push_back(ad.onAdFailedToShow.Subscribe(
            [this, note](eng::AdError e)
            {
                errors.push_back(e.code);
                note("failedToShow");
            }));
        listening.push_back(ad.onUserEarnedReward.Subscribe([note](eng::AdReward) { note("reward"); }));
        listening.push_back(ad.onAdClosed.Subscribe([note] { note("closed"); }));
    }
};

// Times that are whole multiples of the 0.25 s step used below. Quarter seconds add up exactly in
// binary floats, so a test can stop one tick before an edge and then step onto it.
eng::AdsKitConfig QuickConfig()
{
    eng::AdsKitConfig config;
    config.loadSeconds = 1.0f;
    config.rewardedSeconds = 5.0f;
    config.interstitialSeconds = 3.0f;
    return config;
}

void TickSeconds(eng::DesktopAdsKit& kit, float seconds, float step = 0.25f)
{
    // For 0.75 s, t takes 0, 0.25 and 0.5, which makes three ticks. The small margin stops a step
    // that does not add up exactly from leaving t just under the limit and causing one tick too
    // many.
    for (float t = 0.0f; t + 1e-4f < seconds; t += step)
    {
        kit.Tick(step);
    }
}

TEST(KitsAdsTest, LoadTakesItsSimulatedTimeAndReportsOnTheWorkerThread)
{
    eng::DesktopAdsKit kit(QuickConfig());
    auto ad = kit.CreateAd(eng::AdKind::Rewarded, "house-rewarded");
    Recorder rec;
    rec.Watch(*ad);
    ad->Load({});
    // Three ticks leave the load a quarter second short of its 1 s, so nothing may have been
    // reported yet.
    TickSeconds(kit, 0.75f);
    EXPECT_TRUE(rec.events.empty());
    EXPECT_FALSE(ad->IsLoaded());
    kit.Tick(0.25f);
    // Read with no wait after the tick, so Tick has to return only when the callback on the worker
    // is done. ASSERT is used because threads[0] below needs an entry.
    ASSERT_EQ(rec.events, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_NE(rec.threads[0], std::this_thread::get_id());
    EXPECT_TRUE(kit.Worker().Threaded());
}

TEST(KitsAdsTest, RewardedAdClosesOnlyAfterItsCountdownAndRewardsBeforeClosing)
{
    eng::DesktopAdsKit kit(QuickConfig());
    auto ad = kit.CreateAd(eng::AdKind::Rewarded, "house-rewarded");
    Recorder rec;
    rec.Watch(*ad);
    ad->Load({});
    TickSeconds(kit, 1.0f);
    ad->Show();
    EXPECT_TRUE(kit.Overlay().visible);
    // The countdown stands at its full length right after Show, before a tick has passed.
    EXPECT_FLOAT_EQ(kit.Overlay().remainingSeconds, 5.0f);

    // Nineteen ticks use up 4.75 of the 5 s. A press at this point is refused by its return value
    // and must leave the advertisement on the screen.
    TickSeconds(kit, 4.75f);
    EXPECT_FALSE(kit.Overlay().canClose);
    EXPECT_FALSE(kit.PressClose());
    kit.Tick(0.25f);
    EXPECT_TRUE(kit.Overlay().canClose);
    EXPECT_TRUE(kit.PressClose());

    // Compares the whole history, so the refused press above must not have added an event either.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded", "opening", "reward", "closed"}));
    EXPECT_FALSE(kit.Overlay().visible);
    // An advertisement shows once; the next one needs a fresh load.
    EXPECT_FALSE(ad->IsLoaded());
    // A refused Show is reported through the failure event, not by a return value or an exception.
    ad->Show();
    EXPECT_EQ(rec.events.back(), "failedToShow");
    EXPECT_EQ(rec.errors.back(), eng::AdErrorCode::NotReady);
}

// What a build without threads runs: the same flow, with every event on the caller's thread.
TEST(KitsAdsTest, WithoutAWorkerThreadTheSameFlowRunsOnTheCaller)
{
    auto config = QuickConfig();
    // Has to be set before the kit is built, since the kit takes its configuration in the
    // constructor.
    config.threaded = false;
    eng::DesktopAdsKit kit(config);
    EXPECT_FALSE(kit.Worker().Threaded());
    auto ad = kit.CreateAd(eng::AdKind::Rewarded, "house-rewarded");
    Recorder rec;
    rec.Watch(*ad);
    ad->Load({});
    TickSeconds(kit, 1.0f);
    ad->Show();
    // Twenty ticks of 0.25 s cover the 5 s countdown exactly, so the press that follows is the
    // first one tried and is accepted.
    TickSeconds(kit, 5.0f);
    EXPECT_TRUE(kit.PressClose());
    EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded", "opening", "reward", "closed"}));
    for (auto id : rec.threads)
    {
        EXPECT_EQ(id, std::this_thread::get_id());
    }
}

TEST(KitsAdsTest, InterstitialGivesNoRewardAndAutoCloseEndsItAfterTheCountdown)
{
    auto config = QuickConfig();
    // No PressClose appears in this test, so the closed event can come from ticking alone.
    config.autoClose = true;
    eng::DesktopAdsKit kit(config);
    auto ad = kit.CreateAd(eng::AdKind::Interstitial, "house-interstitial");
    Recorder rec;
    rec.Watch(*ad);
    ad->Load({});
    TickSeconds(kit, 1.0f);
    ad->Show();
    // Eleven ticks reach 2.75 of the interstitial's 3 s; the twelfth ends it. The rewarded length
    // of 5 s would still have it on the screen.
    TickSeconds(kit, 2.75f);
    EXPECT_TRUE(kit.Overlay().visible);
    kit.Tick(0.25f);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

// One row for each switch. The expected event is the last one of the flow, and the expected code
// is the single error the flow may raise.
struct FailureCase
{
    const char* name;
    bool offline;
    bool failLoads;
    bool failShows;
    const char* expectedEvent;
    eng::AdErrorCode expectedCode;
};

class KitsAdsFailureTest : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(KitsAdsFailureTest, SwitchedFailureEndsTheFlowWithItsError)
{
    const FailureCase& c = GetParam();
    auto config = QuickConfig();
    config.offline = c.offline;
    config.failLoads = c.failLoads;
    config.failShows = c.failShows;
    eng::DesktopAdsKit kit(config);
    // Only the offline switch affects the connection. A kit that fails its loads or its shows
    // still reports being connected.
    EXPECT_EQ(kit.HasConnection(), !c.offline);
    auto ad = kit.CreateAd(eng::AdKind::Rewarded, "house-rewarded");
    Recorder rec;
    rec.Watch(*ad);
    ad->Load({});
    TickSeconds(kit, 1.0f);
    // Showing after a failed load would add a NotReady error of its own and break the check for
    // exactly one error.
    if (ad->IsLoaded())
    {
        ad->Show();
    }
    ASSERT_FALSE(rec.events.empty());
    EXPECT_EQ(rec.events.back(), c.expectedEvent);
    ASSERT_EQ(rec.errors.size(), 1u);
    EXPECT_EQ(rec.errors[0], c.expectedCode);
    EXPECT_FALSE(kit.Overlay().visible);
}

// The lambda turns a row's name field into the test's suffix, so the names have to be unique and
// made of characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Switches, KitsAdsFailureTest,
    ::testing::Values(FailureCase{"Offline", true, false, false, "failedToLoad", eng::AdErrorCode::NoConnection},
                      FailureCase{"NoFill", false, true, false, "failedToLoad", eng::AdErrorCode::NoFill},
                      FailureCase{"ShowFails", false, false, true, "failedToShow", eng::AdErrorCode::ShowFailed}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(KitsAdsTest, GoingOfflineWhileLoadingFailsTheLoadAndSecondShowIsRefused)
{
    eng::DesktopAdsKit kit(QuickConfig());
    auto first = kit.CreateAd(eng::AdKind::Rewarded, "a");
    auto second = kit.CreateAd(eng::AdKind::Interstitial, "b");
    Recorder one;
    Recorder two;
    one.Watch(*first);
    two.Watch(*second);
    first->Load({});
    second->Load({});
    // Both loads run side by side and finish within the same second; they do not queue behind each
    // other.
    TickSeconds(kit, 1.0f);
    first->Show();
    second->Show(); // the screen is taken
    EXPECT_EQ(two.errors, std::vector<eng::AdErrorCode>{eng::AdErrorCode::AlreadyShowing});

    auto third = kit.CreateAd(eng::AdKind::Interstitial, "c");
    Recorder three;
    three.Watch(*third);
    // Loads while the first advertisement is still on the screen, so showing one does not block
    // loading another.
    third->Load({});
    kit.Tick(0.25f);
    // The connection goes a quarter second into a 1 s load. The failure is expected by the next
    // tick, at half a second, without waiting for the load to run its time.
    kit.SetOffline(true);
    kit.Tick(0.25f);
    EXPECT_EQ(three.errors, std::vector<eng::AdErrorCode>{eng::AdErrorCode::NoConnection});
}

TEST(KitsAdsTest, DestroyedAdRaisesNothingMoreAndFreesTheScreen)
{
    eng::DesktopAdsKit kit(QuickConfig());
    auto ad = kit.CreateAd(eng::AdKind::Rewarded, "house-rewarded");
    Recorder rec;
    rec.Watch(*ad);
    ad->Load({});
    TickSeconds(kit, 1.0f);
    ad->Show();
    ad->Destroy();
    EXPECT_FALSE(kit.Overlay().visible);
    // Six seconds outlast the 5 s countdown, so one that was still running would have raised its
    // reward by now.
    TickSeconds(kit, 6.0f);
    EXPECT_FALSE(kit.PressClose());
    EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded", "opening"}));
    ad.reset();
    kit.Tick(0.25f); // the kit no longer holds it
}

TEST(KitsAdsTest, WorkerRunsJobsOffTheCallerAndNestedJobsInline)
{
    eng::KitWorker worker("test");
    std::thread::id outer;
    std::thread::id inner;
    // Both ids are read right after this call without a lock, so Run has to return only once the
    // job has finished. That also makes it sound to capture locals by reference.
    worker.Run(
        [&]
        {
            outer = std::this_thread::get_id();
            worker.Run([&] { inner = std::this_thread::get_id(); }); // would deadlock if queued
        });
    EXPECT_NE(outer, std::this_thread::get_id());
    EXPECT_EQ(outer, inner);
    // The nested job counts as well, although it runs inside the outer one.
    EXPECT_EQ(worker.JobsRun(), 2u);
}

// What a kit callback posts to the dispatcher runs on the main thread, in the frame of the tick.
TEST(KitsAdsTest, AttachedKitsTickBeforeTheDispatcherDrainsSoPostsRunThatFrame)
{
    eng::Engine engine;
    eng::KitsConfig config;
    config.ads = QuickConfig();
    config.log = [](const std::string&) {};
    eng::Kits kits(config, std::make_shared<eng::ManualClock>(eng::DateTime::FromCivil(2026, 1, 1)));
    kits.Attach(engine);

    auto ad = kits.ads->CreateAd(eng::AdKind::Rewarded, "house-rewarded");
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id callbackThread;
    // Stays 0 until the posted job runs, since the frame it stores is 60.
    std::uint64_t appliedFrame = 0;
    std::thread::id appliedThread;
    auto adLoadedListener = ad->onAdLoaded.Subscribe(
        [&]
        {
            callbackThread = std::this_thread::get_id();
            // Called on the worker thread. The posted job holds references to locals of this test,
            // which outlive the frames that run it.
            engine.dispatcher.Post(
                [&]
                {
                    appliedFrame = engine.time.frameCount;
                    appliedThread = std::this_thread::get_id();
                });
        });
    ad->Load({});
    // 59 frames come to about 0.983 s, one frame short of the load time.
    engine.RunFrames(59);
    EXPECT_EQ(appliedFrame, 0u);
    engine.RunFrames(1); // 60 frames of 1/60 s make the one second of loading
    // A post drained one frame late would have stored 61.
    EXPECT_EQ(appliedFrame, 60u);
    EXPECT_NE(callbackThread, mainThread);
    EXPECT_EQ(appliedThread, mainThread);
}

} // namespace
