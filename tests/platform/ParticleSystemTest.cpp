/*
 * Plays particle systems on the engine's simulated time and checks their counts, positions, states
 * and stop events. Most tests get a system from the fixture already playing, then advance time and
 * read it back; others call Emit to place an exact number of particles. Settings can still be
 * changed before the first frame runs. The later tests cover effects made of nested systems, birth
 * places inside an interface tree, and the scatter of start values.
 */
#include "platform/ParticleSystem.h"

#include "platform/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{

using eng::ParticleSystem;

struct ParticleSystemTest : ::testing::Test
{
    eng::Engine engine;
    eng::Node& node = engine.Root().CreateChild("effect");

    ParticleSystem& Make(bool loop, float rate, float lifetime)
    {
        // Switched off while the settings and the listener are put in place, so that the system
        // starts with them when the node is activated again.
        node.SetActive(false);
        auto& ps = node.AddComponent<ParticleSystem>();
        ps.main.duration = 1.0f;
        ps.main.loop = loop;
        ps.main.startLifetime = lifetime;
        ps.emission.rateOverTime = rate;
        stops = 0;
        listening.push_back(ps.onParticleSystemStopped.Subscribe([this] { ++stops; }));
        node.SetActive(true); // plays on awake
        return ps;
    }
    // Counts stop events and goes back to zero in Make. The expected values in a test cover its
    // whole run from there.
    int stops = 0;
    std::vector<eng::Subscription> listening;
};

TEST_F(ParticleSystemTest, OneShotEmitsForItsDurationThenStopsWhenTheLastParticleDies)
{
    // 10 particles a second for 1 s gives 10 in all, each living 0.5 s.
    ParticleSystem& ps = Make(false, 10.0f, 0.5f);
    EXPECT_TRUE(ps.IsPlaying());
    engine.Advance(0.5);
    EXPECT_TRUE(ps.IsEmitting());
    EXPECT_GT(ps.ParticleCount(), 0);
    // At 1.05 s emission has ended, but particles born after 0.55 s are still alive. The stop
    // event has to wait for them.
    engine.Advance(0.55);
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsPlaying()) << "its particles still live";
    EXPECT_EQ(ps.EmittedCount(), 10u);
    EXPECT_EQ(stops, 0);
    // At 1.55 s even a particle born at the very end, 1.0 s, has passed its half second.
    engine.Advance(0.5);
    EXPECT_TRUE(ps.IsStopped());
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_EQ(stops, 1);
    engine.Advance(1.0);
    EXPECT_EQ(stops, 1);
}

TEST_F(ParticleSystemTest, LoopRepeatsItsBurstsEveryCycleUntilStopped)
{
    ParticleSystem& ps = Make(true, 0.0f, 0.3f);
    // Each burst is a time in the cycle and a count. With a rate of zero these are the only source
    // of particles. They are set before the first frame, so the burst at 0 is not missed.
    ps.emission.bursts = {{0.0f, 5}, {0.5f, 2}};
    engine.Advance(3.55); // cycles start at 0, 1, 2 and 3, each with its burst at 0.5 s
    EXPECT_EQ(ps.EmittedCount(), 4u * 5u + 4u * 2u);
    EXPECT_TRUE(ps.IsEmitting());
    // 3.55 s is three full cycles and 0.55 s. The tolerance is a little more than one frame of
    // about 0.0167 s.
    EXPECT_NEAR(ps.CycleTime(), 0.55f, 0.02f);

    ps.Stop();
    std::uint64_t emitted = ps.EmittedCount();
    // One second is well past the 0.3 s lifetime, so the remaining particles die and the stop
    // event follows.
    engine.Advance(1.0);
    EXPECT_EQ(ps.EmittedCount(), emitted) << "a stopped system emits nothing";
    EXPECT_TRUE(ps.IsStopped());
    EXPECT_EQ(stops, 1);
}

TEST_F(ParticleSystemTest, StopAndClearEndsAtOnceAndDeactivatingEndsSilently)
{
    ParticleSystem& ps = Make(true, 20.0f, 2.0f);
    engine.Advance(0.5);
    ASSERT_GT(ps.ParticleCount(), 0);
    ps.Stop(eng::ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_TRUE(ps.IsStopped());
    // Particles and state change at once, but the stop event is looked for after a frame has run.
    engine.RunFrames(1);
    EXPECT_EQ(stops, 1);

    // Stopping and playing again at once restarts without a stop.
    ps.Play();
    // The Play that follows comes before the next frame, so this stop must leave no event behind.
    ps.Stop(eng::ParticleSystemStopBehavior::StopEmittingAndClear);
    ps.Play();
    engine.RunFrames(2);
    EXPECT_EQ(stops, 1);

    engine.Advance(0.5);
    node.SetActive(false);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_TRUE(ps.IsStopped());
    EXPECT_EQ(stops, 1);
    node.SetActive(true);
    EXPECT_TRUE(ps.IsEmitting()) << "plays on awake again";
    // Exactly zero, because no frame has run since the node was activated: the cycle starts over
    // and does not resume.
    EXPECT_EQ(ps.CycleTime(), 0.0f);
}

TEST_F(ParticleSystemTest, ParticlesMoveOnSimulatedTimeAndHoldStillWhilePaused)
{
    node.localPosition = {1.0f, 2.0f, 3.0f};
    ParticleSystem& ps = Make(true, 0.0f, 5.0f);
    ps.main.startSpeed = 2.0f;
    ps.shapeAngle = 0.0f; // straight up
    // The rate is zero, so these three are the only particles and the count below can be exact.
    ps.Emit(3);
    engine.Advance(0.5);
    ASSERT_EQ(ps.ParticleCount(), 3);
    for (const eng::Particle& p : ps.Particles())
    {
        // Born at height 2 and rising 2 units a second, they are at 3 after half a second.
        EXPECT_NEAR(p.position.y, 3.0f, 0.02f);
        EXPECT_NEAR(p.position.x, 1.0f, 1e-4f);
    }
    ps.Pause();
    // Unpaused, this second would have taken them to 5.
    engine.Advance(1.0);
    EXPECT_NEAR(ps.Particles()[0].position.y, 3.0f, 0.02f);
    ps.Play();
    engine.Advance(0.5);
    // One second of movement in total: 2 + 2 × 1 = 4.
    EXPECT_NEAR(ps.Particles()[0].position.y, 4.0f, 0.04f);
}

// An effect made of a few systems (sparks with smoke under them) plays, pauses, stops and clears
// as one; a plain Emit stays the system's own.
TEST_F(ParticleSystemTest, AnEffectBuiltOfSeveralSystemsActsAsOne)
{
    ParticleSystem& sparks = Make(true, 20.0f, 2.0f);
    // Make has already started this system, so it is emptied to let both parts begin from a
    // stopped effect.
    sparks.Stop(eng::ParticleSystemStopBehavior::StopEmittingAndClear);
    // The node between the two has no system of its own, so calls on the parent must reach further
    // than direct children with one.
    eng::Node& puff = node.CreateChild("Smoke").CreateChild("Puff");
    puff.SetActive(false);
    auto& smoke = puff.AddComponent<ParticleSystem>();
    // Without this the smoke would start by itself on activation and would not show that Play
    // reached it.
    smoke.main.playOnAwake = false;
    smoke.main.startLifetime = 2.0f;
    smoke.emission.rateOverTime = 20.0f;
    puff.SetActive(true);
    ASSERT_TRUE(smoke.IsStopped());

    sparks.Play();
    EXPECT_TRUE(smoke.IsEmitting());
    engine.Advance(0.5);
    EXPECT_GT(smoke.ParticleCount(), 0);
    sparks.Pause();
    EXPECT_TRUE(smoke.IsPaused());
    sparks.Clear();
    EXPECT_EQ(smoke.ParticleCount(), 0);
    // The second argument keeps the stop to this system; the default used below takes in the
    // systems under it.
    sparks.Stop(eng::ParticleSystemStopBehavior::StopEmitting, false);
    EXPECT_TRUE(smoke.IsPaused()) << "only the system asked";
    sparks.Stop();
    EXPECT_TRUE(smoke.IsStopped());
    sparks.Emit(2);
    EXPECT_EQ(smoke.ParticleCount(), 0);
}

// In an interface tree particles are born at the node's place in canvas space: the pivot of its
// RectTransform, or, for a node placed by a canvas point without one, that point.
TEST_F(ParticleSystemTest, InterfaceSystemsEmitFromTheirPlaceInCanvasSpace)
{
    eng::Node& canvasNode = engine.Root().CreateChild("Canvas");
    canvasNode.AddComponent<eng::Canvas>();
    eng::Node& panel = canvasNode.CreateChild("Panel");
    auto& panelRect = panel.AddComponent<eng::RectTransform>();
    panelRect.sizeDelta = {200.0f, 100.0f};
    panelRect.anchoredPosition = {40.0f, -30.0f};

    eng::Node& pinned = panel.CreateChild("Pinned");
    auto& pinnedRect = pinned.AddComponent<eng::RectTransform>();
    // Pins the node to the panel's upper right corner, so its place depends on the panel and not
    // on its own position field.
    pinnedRect.anchorMin = pinnedRect.anchorMax = {1.0f, 1.0f};
    pinned.localPosition = {999.0f, 999.0f, 0.0f}; // not how an interface node is placed
    eng::Node& placed = panel.CreateChild("Placed");
    // Has no RectTransform, so the point given here is all that says where it is.
    placed.SetPosition({300.0f, 200.0f, 0.0f});
    eng::Node& world = engine.Root().CreateChild("World");
    world.localPosition = {1.0f, 2.0f, 3.0f};

    struct Case
    {
        eng::Node* node;
        eng::Vec3 origin;
    };
    const eng::Vec2 corner = pinnedRect.Position();
    const Case cases[] = {
        {&pinned, {corner.x, corner.y, 0.0f}}, {&placed, {300.0f, 200.0f, 0.0f}}, {&world, {1.0f, 2.0f, 3.0f}}};
    // Makes sure the corner is not where the position field points; otherwise the first case would
    // prove nothing.
    EXPECT_NE(corner.x, 999.0f);
    for (const Case& c : cases)
    {
        auto& system = c.node->AddComponent<ParticleSystem>();
        // With no speed the particle stays where it was born. No frame runs either, so the count
        // of one is the hand-made particle alone.
        system.main.startSpeed = 0.0f;
        system.Emit(1);
        ASSERT_EQ(system.ParticleCount(), 1) << c.node->name;
        const eng::Vec3 born = system.Particles()[0].position;
        EXPECT_NEAR(born.x, c.origin.x, 1e-3f) << c.node->name;
        EXPECT_NEAR(born.y, c.origin.y, 1e-3f) << c.node->name;
        EXPECT_NEAR(born.z, c.origin.z, 1e-3f) << c.node->name;
    }
}

// Each particle takes its own share off its start values, within the spread, and is born somewhere
// on the emission disc.
TEST_F(ParticleSystemTest, StartValuesScatterWithinTheirSpreadAndTheDisc)
{
    ParticleSystem& ps = Make(false, 0.0f, 2.0f);
    ps.main.startSize = 0.4f;
    // A share of up to this much is taken off: sizes run from 0.4 × (1 - 0.5) = 0.2 to 0.4, and
    // lifetimes from 2 × (1 - 0.25) = 1.5 to 2.
    ps.main.startSizeSpread = 0.5f;
    ps.main.startLifetimeSpread = 0.25f;
    ps.main.startSpeed = 0.0f;
    ps.shapeRadius = 0.5f;
    node.localPosition = {1.0f, 2.0f, 3.0f};
    // Enough particles for the two checks at the end, which need at least one in the lowest
    // quarter of the size range and one in the outer tenth of the radius.
    ps.Emit(200);
    // Starts above the largest possible size, so the first particle replaces it.
    float smallest = 1.0f;
    float widest = 0.0f;
    for (const eng::Particle& p : ps.Particles())
    {
        EXPECT_GE(p.size, 0.2f);
        EXPECT_LE(p.size, 0.4f);
        EXPECT_GE(p.lifetime, 1.5f);
        EXPECT_LE(p.lifetime, 2.0f);
        const eng::Vec3 off = p.position - eng::Vec3{1.0f, 2.0f, 3.0f};
        EXPECT_NEAR(off.y, 0.0f, 1e-5f) << "the disc lies across the node's up";
        EXPECT_LE(off.Magnitude(), 0.5f + 1e-5f);
        smallest = std::min(smallest, p.size);
        widest = std::max(widest, off.Magnitude());
    }
    EXPECT_LT(smallest, 0.25f) << "the spread is used";
    EXPECT_GT(widest, 0.45f) << "the whole disc is used";
}

} // namespace
