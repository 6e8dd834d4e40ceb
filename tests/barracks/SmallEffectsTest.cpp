// Effects that look after themselves: flashes and impacts going back to their pools, merge bursts
// reused once played out, the boost effect re-armed, the spin control.

#include "ObjectPoolFixture.h"
#include "barracks/AlertAnimation.h"
#include "barracks/ButtonAnimation.h"
#include "barracks/DestroyImpactFX.h"
#include "barracks/DestroyMuzzleFX.h"
#include "barracks/OnSoldierBoostStop.h"
#include "barracks/ParticleAutoDisable.h"
#include "barracks/ParticleManager.h"
#include "barracks/ShineAnimation.h"
#include "barracks/SpinControl.h"
#include "platform/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

// Adds effect prefabs that time their own return, so these tests never call the pools' return
// methods for them.
class SmallEffectsTest : public pooltest::ObjectPoolFixture
{
protected:
    // The timer is set on the instance as it is built; tests step to 1.9 s and then 2.1 s to
    // straddle its 2 s.
    game::Prefab timedImpact = [](eng::Node& parent) -> eng::Node&
    {
        eng::Node& n = parent.CreateChild("Impact");
        n.AddComponent<game::DestroyImpactFX>().deathtimer = 2.0f;
        return n;
    };
    game::Prefab timedMuzzle = [](eng::Node& parent) -> eng::Node&
    {
        eng::Node& n = parent.CreateChild("Muzzle");
        n.AddComponent<game::DestroyMuzzleFX>().deathtimer = 2.0f;
        return n;
    };
    // Initialised after the base fixture, so root already exists here.
    eng::Node& spawnPoint = root.CreateChild("Barrel");

    // Being hidden is not enough: the effect must also have moved from where it was shown to the
    // pool's own parent.
    bool Parked(const game::PooledEffect& effect, const eng::Node* parkParent) const
    {
        return !effect.GetNode().ActiveSelf() && effect.GetNode().Parent() == parkParent;
    }
};

TEST_F(SmallEffectsTest, ImpactsAndFlashesGoBackToTheirPoolsTheirTimeAfterEachShowing)
{
    game::PooledEffect* impact = pools.SpawnImpactFX(0, {1.0f, 2.0f, 3.0f}, timedImpact, eng::Quat::Identity());
    game::PooledEffect* muzzle = pools.SpawnMuzzleFX(0, spawnPoint, timedMuzzle);
    ASSERT_NE(impact, nullptr);
    ASSERT_NE(muzzle, nullptr);
    engine.Advance(1.9);
    EXPECT_TRUE(impact->GetNode().ActiveSelf());
    EXPECT_TRUE(muzzle->GetNode().ActiveSelf());
    engine.Advance(0.2);
    EXPECT_TRUE(Parked(*impact, pools.bulletParentImpactPool));
    EXPECT_TRUE(Parked(*muzzle, pools.bulletParentMuzzlePool));
    // The timer has to be back at zero while parked, or the next showing would be cut short.
    EXPECT_FLOAT_EQ(impact->timer, 0.0f);

    // Reused later, the timer counts from the new showing, not from the old one.
    engine.Advance(5.0);
    // Getting the same pointer back matters: a new impact would start from zero anyway and prove
    // nothing about reuse.
    ASSERT_EQ(pools.SpawnImpactFX(0, {}, timedImpact, eng::Quat::Identity()), impact);
    engine.Advance(1.9);
    EXPECT_TRUE(impact->GetNode().ActiveSelf());
    engine.Advance(0.2);
    EXPECT_TRUE(Parked(*impact, pools.bulletParentImpactPool));
}

TEST_F(SmallEffectsTest, MergeBurstsAreReusedOnceTheyHavePlayedOut)
{
    auto& particles = root.CreateChild("ParticleManager").AddComponent<game::ParticleManager>();
    eng::Node& canvas = root.CreateChild("Canvas");
    // Counts prefab calls. The lambda holds it by reference, so the prefab may be called only
    // while this test body runs.
    int built = 0;
    particles.canvasTransform = &canvas;
    particles.mergeAnimationPrefab = [&built](eng::Node& parent) -> eng::Node&
    {
        ++built;
        eng::Node& burst = parent.CreateChild("Burst");
        // Built hidden, so the system is set up before the burst is switched on.
        burst.SetActive(false);
        auto& system = burst.AddComponent<eng::ParticleSystem>();
        // A burst emits for 0.3 s and its last particles live 0.5 s more, so it is played out
        // after 0.8 s.
        system.main.duration = 0.3f;
        system.main.loop = false;
        system.main.startLifetime = 0.5f;
        burst.AddComponent<game::ParticleAutoDisable>();
        return burst;
    };

    particles.ShowMergeAnimation(10.0f, 20.0f);
    engine.Advance(0.4);
    particles.ShowMergeAnimation(30.0f, 40.0f); // the first still plays: a second burst
    ASSERT_EQ(built, 2);
    EXPECT_FLOAT_EQ(particles.mergeAnimatonPrefabList[1]->Position().x, 30.0f);
    EXPECT_EQ(particles.mergeAnimatonPrefabList[0]->Parent(), &canvas);

    // The first burst is now 0.9 s old and done, the second only 0.5 s old and still playing.
    engine.Advance(0.5); // the first has played its 0.8 s out
    EXPECT_FALSE(particles.mergeAnimatonPrefabList[0]->ActiveSelf());
    EXPECT_TRUE(particles.mergeAnimatonPrefabList[1]->ActiveSelf());
    // Takes the free first slot: the build count stays at 2 and the old burst moves to the new
    // place.
    particles.ShowMergeAnimation(50.0f, 60.0f);
    EXPECT_EQ(built, 2);
    EXPECT_TRUE(particles.mergeAnimatonPrefabList[0]->ActiveSelf());
    EXPECT_FLOAT_EQ(particles.mergeAnimatonPrefabList[0]->Position().y, 60.0f);
}

TEST_F(SmallEffectsTest, BoostEffectHidesWhenItEndsAndLoopsAgainForTheNextBoost)
{
    eng::Node& node = root.CreateChild("Boost");
    auto& system = node.AddComponent<eng::ParticleSystem>();
    system.main.duration = 0.5f;
    system.main.startLifetime = 0.2f;
    auto& boost = node.AddComponent<game::OnSoldierBoostStop>();
    // Nothing here assigns the system; the component finds it on its own node.
    EXPECT_EQ(boost.particleSystem, &system);
    engine.Advance(1.0);
    EXPECT_TRUE(node.ActiveSelf()); // looping: it never stops by itself

    system.main.loop = false; // how a boost lets its effect end
    // With looping off, at most one 0.5 s cycle and a 0.2 s particle life remain, well inside 1.5
    // s.
    engine.Advance(1.5);
    EXPECT_FALSE(node.ActiveSelf());
    // Hiding also turns looping back on, or the next boost would play a single cycle and vanish.
    EXPECT_TRUE(system.main.loop);
}

TEST_F(SmallEffectsTest, SpinControlTurnsTenDegreesPerDragTowardTheDragSide)
{
    eng::Node& model = root.CreateChild("Model");
    auto& spin = root.CreateChild("SpinArea").AddComponent<game::SpinControl>();
    spin.objectControlling = &model;
    // The starting point for the first drag: 500 to 400 is 100 to the left.
    spin.prevPos = {500.0f, 500.0f};
    eng::PointerEventData event;
    struct Step
    {
        // expectedYaw is the running total after the step, not the turn made by that step.
        float x, y, expectedYaw;
    };
    // Leftward drags (previous − now has x > 0) turn one way, rightward the other, vertical none.
    const Step steps[] = {{400.0f, 500.0f, 10.0f},
                          {300.0f, 480.0f, 20.0f},
                          {300.0f, 300.0f, 20.0f},
                          {450.0f, 300.0f, 10.0f},
                          {700.0f, 310.0f, 0.0f}};
    for (const Step& step : steps)
    {
        event.position = {step.x, step.y};
        // Each drag must also store its position as the next one's start. The step to 450 turns
        // back only when measured from 300; from 500 it would still count as leftward. Distance
        // has no effect: the last step covers 250 and turns ten degrees like the others.
        spin.OnDrag(event);
        // Reads the yaw from where the model's forward axis points, so it checks the resulting
        // direction rather than stored angles.
        const eng::Vec3 forward = model.localRotation * eng::Vec3::Forward();
        const float yaw = std::atan2(forward.x, forward.z) * 180.0f / 3.14159265f;
        EXPECT_NEAR(yaw, step.expectedYaw, 0.01f) << step.x << "," << step.y;
    }
}

TEST_F(SmallEffectsTest, LoopingShineAndAlertGoBackToTheirRestingStateWhenSwitchedOff)
{
    eng::Node& button = root.CreateChild("Button");
    // Kept off until the shine has its rectangle and end point, so both are set when the
    // components first run.
    button.SetActive(false);
    eng::Node& shineNode = button.CreateChild("Shine");
    auto& shineRect = shineNode.AddComponent<eng::RectTransform>();
    shineRect.anchoredPosition = {-200.0f, 0.0f};
    eng::Node& end = button.CreateChild("End");
    end.AddComponent<eng::RectTransform>().anchoredPosition = {200.0f, 0.0f};
    auto& shine = button.AddComponent<game::ShineAnimation>();
    shine.shineOBJ = &shineRect;
    shine.endPos = &end;
    button.AddComponent<game::AlertAnimation>();
    button.SetActive(true);

    engine.Advance(1.4); // a second's wait, then about half the sweep
    // The sweep runs from -200 to 200; the wide band around the middle only asks that it is well
    // under way.
    EXPECT_GT(shineRect.anchoredPosition.x, -150.0f);
    EXPECT_LT(shineRect.anchoredPosition.x, 150.0f);
    engine.Advance(1.0); // the sweep ended and started over
    EXPECT_FLOAT_EQ(shineRect.anchoredPosition.x, -200.0f);

    engine.Advance(0.05); // mid-punch
    EXPECT_NE(button.localScale.x, 1.0f);
    engine.Advance(0.6); // sweeping again
    button.SetActive(false);
    // No time passes after the switch-off, so position and scale must be restored by the
    // switch-off itself.
    EXPECT_FLOAT_EQ(shineRect.anchoredPosition.x, -200.0f);
    EXPECT_FLOAT_EQ(button.localScale.x, 1.0f);
    // A further second while hidden shows that no leftover tween still moves the shine.
    engine.Advance(1.0);
    EXPECT_FLOAT_EQ(shineRect.anchoredPosition.x, -200.0f);
}

TEST_F(SmallEffectsTest, ButtonsSquashOnPressAndBounceOnReleaseOnlyWhileInteractable)
{
    eng::Node& node = root.CreateChild("Button");
    auto& button = node.AddComponent<eng::Button>();
    auto& animation = node.AddComponent<game::ButtonAnimation>();
    eng::PointerEventData event;
    animation.OnPointerDown(event);
    engine.Advance(0.1);
    EXPECT_NEAR(node.localScale.x, 0.95f, 1e-4f);
    animation.OnPointerUp(event);
    // Release overshoots to 1.1 first and settles at 1 within the next 0.2 s.
    engine.Advance(0.05);
    EXPECT_NEAR(node.localScale.x, 1.1f, 0.01f);
    engine.Advance(0.2);
    EXPECT_FLOAT_EQ(node.localScale.x, 1.0f);

    // The scale is back at 1 before this press, so any squash of the disabled button would show.
    button.SetInteractable(false);
    animation.OnPointerDown(event);
    engine.Advance(0.1);
    EXPECT_FLOAT_EQ(node.localScale.x, 1.0f);
}

} // namespace
