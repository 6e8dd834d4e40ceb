// The marketing staging scene, played from the keyboard as its operator does: Q and W stage their
// soldiers, who shoot the test target until its prop drops and they celebrate; E has one soldier
// shoot down the row of round targets; R stops everything. The scene writes nothing.

#include "../core/SaveFixture.h"
#include "barracks/Soldier.h"
#include "core/Util.h"
#include "platform/Storage.h"
#include "platform/physics/Collider.h"
#include "targets/Target.h"
#include "tools/MarketingManager.h"
#include "tools/MarketingMarkers.h"
#include "tools/MarketingRoundTarget.h"
#include "tools/TargetCheck.h"

#include <cmath>
#include <filesystem>
#include <functional>

namespace
{

// Each test drives a real game started with the marketing option on: Key sends a shot's key
// through the engine's input, Advance or RunUntil lets time pass, and the assertions read the
// manager's public state directly. The manual clock and the fixed seed keep the start time and the
// seeding the same from run to run.
class MarketingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dataDir = testing_support::FreshTestFolder("marketing");
        game::GameOptions options;
        options.marketing = true;
        options.dataDir = dataDir;
        options.seed = 5;
        eng::EngineConfig config;
        config.clock = std::make_shared<eng::ManualClock>(eng::DateTime::FromCivil(2026, 5, 10, 8, 0, 0));
        game = std::make_unique<game::Game>(options, testsupport::EmbeddedTables(), config);
        game->Start();
        game->engine.RunFrames(2);
    }
    void TearDown() override
    {
        // The game goes first, so nothing of it is still running on the data folder when that is
        // deleted. The error_code overload keeps a failed removal from throwing out of the
        // teardown.
        game.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    game::MarketingManager& Manager() { return game::MarketingManager::Get(); }
    // Down and up are queued on separate frames, so the key is released again before any later
    // call and pressing Q twice gives two distinct presses. Two frames have therefore passed when
    // this returns, and whatever the key staged has already begun to move.
    void Key(eng::Key key)
    {
        game->engine.input.QueueKeyDown(key);
        game->engine.RunFrames(1);
        game->engine.input.QueueKeyUp(key);
        game->engine.RunFrames(1);
    }
    // Runs until `done` holds, at most `seconds`; whether it came.
    bool RunUntil(double seconds, const std::function<bool()>& done)
    {
        // The condition is tested before each frame, so one that already holds costs no frames.
        // The limit counts 60 frames to the second: 20.0 allows at most 1200 frames. The condition
        // is asked once more after the loop, so one that comes true on the very last frame still
        // counts; it must therefore be free of side effects.
        for (int i = 0; i < static_cast<int>(seconds * 60.0) && !done(); ++i)
        {
            game->engine.RunFrames(1);
        }
        return done();
    }
    // spawnedSoldier keeps the hidden models of earlier takes, so its size grows with every
    // staging. Counting the active ones gives the size of the current take: after Q twice the list
    // holds 10 and this returns 5.
    int ActiveModels()
    {
        int active = 0;
        for (eng::Node* model : Manager().spawnedSoldier)
        {
            active += model->ActiveSelf() ? 1 : 0;
        }
        return active;
    }
    static float Yaw(const eng::Node& node) { return node.Rotation().EulerAngles().y; }

    std::string dataDir;
    std::unique_ptr<game::Game> game;
};

TEST_F(MarketingTest, TheSceneIsTheStagingSceneAndTheCaptureModeIsOn)
{
    EXPECT_EQ(game->SceneName(), "Marketing");
    EXPECT_NE(game::MarketingManager::TryGet(), nullptr);
    EXPECT_EQ(game::GameManager::TryGet(), nullptr); // no game, no interface, no save
    // This is an ASSERT because the next line dereferences the result.
    ASSERT_TRUE(game::Util::MarketingCaptureMode());
    EXPECT_FALSE(game::Util::MarketingCaptureMode()->isVideo3);
    EXPECT_NE(Manager().targetCheck, nullptr);
    EXPECT_FALSE(Manager().testCube->GetNode().ActiveSelf()); // idle: nothing shown
}

TEST_F(MarketingTest, ShotOneRunsFiveSoldiersInWhoShootUntilThePropDropsThenCelebrate)
{
    Key(eng::Key::Q);
    game::MarketingManager& m = Manager();
    EXPECT_TRUE(m.videoOne);
    ASSERT_EQ(m.spawnedSoldier.size(), 5u);
    EXPECT_TRUE(m.testCube->GetNode().ActiveSelf());
    EXPECT_TRUE(m.videoOneSpots->ActiveSelf());
    EXPECT_FALSE(m.videoTwoSpots->ActiveSelf());
    // They start behind their spots and are on them after the run.
    const eng::Vec3 spot = m.soldierSpotTransform[0]->Position();
    // The tolerance is wide because Key has already run a frame beyond the press, so the soldier
    // may have started forward.
    EXPECT_NEAR(m.spawnedSoldier[0]->Position().z, spot.z - game::MarketingManager::BEHIND_SPOT, 0.2f);
    game->Advance(game::MarketingManager::RUN_IN_DURATION + 0.1);
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR((m.spawnedSoldier[static_cast<std::size_t>(i)]->Position() -
                     m.soldierSpotTransform[static_cast<std::size_t>(i)]->Position())
                        .Magnitude(),
                    0.0f, 1e-3f);
        EXPECT_EQ(m.soldierList[static_cast<std::size_t>(i)]->shootingTarget, m.testCube);
    }
    const float startY = m.videoOneTarget->Position().y;
    ASSERT_TRUE(RunUntil(20.0, [&] { return m.targetCheck->hit; })) << "no bullet reached the test target";
    EXPECT_EQ(m.testCube->health, 1); // the capture's bullets do no damage
    // Taken after the hit but before the prop is down, as the facing from which the celebration
    // turn is measured below.
    const float yawBefore = Yaw(*m.spawnedSoldier[0]);
    ASSERT_TRUE(RunUntil(10.0, [&] { return std::fabs(m.videoOneTarget->Position().y - 1.85f) < 1e-3f; }));
    EXPECT_LT(1.85f, startY);
    game->Advance(game::MarketingManager::CELEBRATION_TURN_DURATION + 0.1);
    // The remainder brings the difference into -180 to 180 and fabs drops the sign, so a half turn
    // passes whichever way the angles wrap: from 200 to 20 the difference is -180, which reads as
    // 180.
    EXPECT_NEAR(std::fabs(std::remainder(Yaw(*m.spawnedSoldier[0]) - yawBefore, 360.0f)), 180.0f, 1.0f);
    EXPECT_EQ(m.soldierList[0]->GetPreviousAnimationString(), "Shooting"); // the record, not the model
    // Later hits change nothing: the prop stays down.
    m.targetCheck->Hit();
    game->Advance(2.0);
    EXPECT_NEAR(m.videoOneTarget->Position().y, 1.85f, 1e-3f);
}

TEST_F(MarketingTest, PressingQAgainStagesFiveFreshSoldiersAndHidesTheFirst)
{
    Key(eng::Key::Q);
    game::MarketingManager& m = Manager();
    game->Advance(1.5);
    ASSERT_TRUE(RunUntil(20.0, [&] { return m.targetCheck->hit; }));
    const eng::Vec3 start = m.videoOneTargetPos;
    game->Advance(0.05); // the prop is on its way down
    Key(eng::Key::Q);
    // The first take's models stay in the list, at 0 to 4, and the second's follow at 5 to 9; the
    // loop below relies on that order.
    ASSERT_EQ(m.spawnedSoldier.size(), 10u);
    EXPECT_EQ(ActiveModels(), 5);
    for (std::size_t i = 0; i < 5; ++i)
    {
        EXPECT_FALSE(m.spawnedSoldier[i]->ActiveSelf());
        EXPECT_TRUE(m.spawnedSoldier[i + 5]->ActiveSelf());
    }
    EXPECT_FALSE(m.targetCheck->hit);
    // Key ran a further frame after the press, so this also shows that the interrupted drop was
    // stopped: a drop still running would have pulled the prop away from its start again.
    EXPECT_NEAR((m.videoOneTarget->Position() - start).Magnitude(), 0.0f, 1e-4f);
}

TEST_F(MarketingTest, ShotTwoStagesTheOtherSevenAndDropsItsOwnProp)
{
    Key(eng::Key::W);
    game::MarketingManager& m = Manager();
    EXPECT_TRUE(m.videoTwo);
    EXPECT_FALSE(m.videoOne);
    // Shot two takes the soldiers from index VIDEO_TWO_FIRST to the end of soldierList.
    ASSERT_EQ(m.spawnedSoldier.size(), m.soldierList.size() - game::MarketingManager::VIDEO_TWO_FIRST);
    EXPECT_TRUE(m.videoTwoSpots->ActiveSelf());
    EXPECT_FALSE(m.videoOneTarget->ActiveSelf());
    ASSERT_TRUE(RunUntil(25.0, [&] { return m.targetCheck->hit; }));
    ASSERT_TRUE(RunUntil(10.0, [&] { return std::fabs(m.videoTwoTarget->Position().y - 1.72f) < 1e-3f; }));
    // Both shots report through the same targetCheck, so a hit in shot two must leave the prop of
    // shot one at its recorded position.
    EXPECT_NEAR((m.videoOneTarget->Position() - m.videoOneTargetPos).Magnitude(), 0.0f, 1e-4f);
}

TEST_F(MarketingTest, ShotThreeShootsDownEveryRoundTargetInTurnThenStops)
{
    Key(eng::Key::E);
    game::MarketingManager& m = Manager();
    ASSERT_TRUE(game::Util::MarketingCaptureMode());
    EXPECT_TRUE(game::Util::MarketingCaptureMode()->isVideo3);
    EXPECT_FALSE(m.testCube->GetNode().ActiveSelf());
    EXPECT_TRUE(m.videoThreeTarget->ActiveSelf());
    ASSERT_EQ(m.spawnedSoldier.size(), 1u);
    ASSERT_FALSE(m.marketingRoundTargetList.empty());
    game->Advance(game::MarketingManager::RUN_IN_DURATION + 0.1);
    EXPECT_EQ(m.soldier_9->shootingTarget, m.marketingRoundTargetList[0]);
    const int count = static_cast<int>(m.marketingRoundTargetList.size());
    // In order: the second one is aimed at only once the first is down.
    ASSERT_TRUE(RunUntil(30.0, [&] { return m.counter >= 1; }));
    EXPECT_EQ(m.marketingRoundTargetList[0]->hp, 0);
    // Full hit points here show that no bullet reached the second target while the first was still
    // standing.
    EXPECT_EQ(m.marketingRoundTargetList[1]->hp, m.marketingRoundTargetList[1]->startingHP);
    ASSERT_TRUE(RunUntil(120.0, [&] { return m.counter >= count; })) << "at " << m.counter;
    // The shooter changes targets only after swapTargetTime, so the state after the last target
    // can be read only once that has passed.
    game->Advance(m.swapTargetTime + 0.1);
    EXPECT_EQ(m.soldier_9->shootingTarget, nullptr);
    EXPECT_EQ(m.soldier_9->GetPreviousAnimationString(), "Aimming");
    // Extra time with nothing left to shoot: the counter must stay at the list's size and not run
    // past it.
    game->Advance(5.0);
    EXPECT_EQ(m.counter, count);
    for (game::MarketingRoundTarget* target : m.marketingRoundTargetList)
    {
        EXPECT_EQ(target->hp, 0);
    }
    // A fallen target that is hit again stops taking bullets.
    game::MarketingRoundTarget& first = *m.marketingRoundTargetList[0];
    // This hit finds hp already at 0 and switches the collider off, which also gives the second E
    // below a disabled collider to restore.
    first.Hit();
    EXPECT_FALSE(first.col->Enabled());

    // E again re-arms the row and stages a fresh shooter.
    Key(eng::Key::E);
    EXPECT_EQ(m.counter, 0);
    EXPECT_EQ(m.spawnedSoldier.size(), 2u);
    EXPECT_EQ(ActiveModels(), 1);
    for (game::MarketingRoundTarget* target : m.marketingRoundTargetList)
    {
        EXPECT_EQ(target->hp, target->startingHP);
        EXPECT_TRUE(target->col->Enabled());
        EXPECT_TRUE(target->prop->GetNode().ActiveSelf());
    }
}

TEST_F(MarketingTest, RStopsEveryShot)
{
    game::MarketingManager& m = Manager();
    // The three shots run in one game, so each starts from what the previous R left behind, and a
    // leftover would show in the next round.
    for (eng::Key shot : {eng::Key::Q, eng::Key::W, eng::Key::E})
    {
        Key(shot);
        game->Advance(2.0);
        Key(eng::Key::R);
        EXPECT_FALSE(m.videoOne || m.videoTwo || m.isVideo3);
        EXPECT_EQ(m.counter, 0);
        EXPECT_EQ(ActiveModels(), 0);
        EXPECT_FALSE(m.targetCheck->hit);
        // The list spans the props and spots of all three shots, not just those of the one
        // stopped.
        for (eng::Node* shown : {&m.testCube->GetNode(), m.videoOneSpots, m.videoTwoSpots, m.videoThreeSpot,
                                 m.videoOneTarget, m.videoTwoTarget, m.videoThreeTarget})
        {
            EXPECT_FALSE(shown->ActiveSelf()) << shown->name;
        }
    }
    // E was the last shot and had switched isVideo3 on, so R must clear it in the capture mode as
    // well as in the manager.
    EXPECT_FALSE(game::Util::MarketingCaptureMode()->isVideo3);
}

// Even handed a data folder, the staging scene has no save to write on leaving or quitting.
TEST_F(MarketingTest, TheStagingWritesNoSave)
{
    Key(eng::Key::Q);
    game->Advance(5.0);
    // Losing focus and quitting are tried in turn, each followed by frames in which a save could
    // be written. The check comes before TearDown, which deletes the folder.
    game->SetFocus(false);
    game->engine.RunFrames(2);
    game->SetFocus(true);
    game->Quit();
    game->engine.RunFrames(2);
    EXPECT_FALSE(eng::FileExists(dataDir + "/PlayerSave"));
}

// A plain TEST without the fixture, since the fixture would turn the marketing option on; here the
// options keep their defaults.
TEST(MarketingModeTest, TheGameSceneHasNoCaptureMode)
{
    game::GameOptions options;
    game::Game game(options, testsupport::EmbeddedTables());
    game.Start();
    game.engine.RunFrames(2);
    EXPECT_EQ(game::MarketingManager::TryGet(), nullptr);
    EXPECT_FALSE(game::Util::MarketingCaptureMode());
}

} // namespace
