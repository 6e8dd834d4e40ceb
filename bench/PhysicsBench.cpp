// Frame cost of the range's physics and animation at full load: 48 targets (boxes and spheres, a
// quarter of them moving kinematic bodies) with looping animators, 9 soldiers whose firing clips
// send bullets (fast swept bodies with their own per-step ray cast, back to their pool on a hit),
// the floor on the drop layer, and a pointer drop ray cast every frame.
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ContactHandlers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The fixture builds the scene once, and each frame moves some targets, casts the drop ray and
// steps the engine. Shots start in the animators: a clip event calls Fire, which takes the next
// bullet in turn and sends it at the next target. A collision counts the hit and deactivates the
// bullet, which then waits for its turn to come round again. A bullet that meets nothing stays
// active until Fire reuses it.
class BenchBullet : public eng::Component, public eng::ICollisionHandler
{
public:
    void OnCollisionEnter(const eng::Collision&) override
    {
        ++hits;
        GetNode().SetActive(false);
    }
    long hits = 0;
};

std::shared_ptr<const eng::AnimatorController> LoopWithEvent(const char* name, float length, const char* event)
{
    eng::AnimatorController c;
    c.name = name;
    // The event sits at 40% of the clip: 0.4 s into the 1 s target loop, 0.32 s into the 0.8 s
    // soldier loop.
    c.states.push_back({"Loop", {"loop", length, true, {{length * 0.4f, event, 1, 0.0f, ""}}}, 1.0f, ""});
    c.Finish();
    return std::make_shared<const eng::AnimatorController>(std::move(c));
}

// The node pointers do not own their nodes, which live in the engine's tree. Callbacks capture
// this, so a range must stay where it was built. Since members are destroyed in reverse order, the
// subscriptions go before the engine.
struct FullRange
{
    eng::Engine engine;
    std::vector<eng::Node*> movers;
    std::vector<eng::Node*> targets;
    std::vector<eng::Node*> bullets;
    std::vector<eng::Subscription> listening;
    std::size_t nextBullet = 0;
    std::size_t nextTarget = 0;
    long rayHits = 0;

    FullRange()
    {
        eng::Node& floor = engine.Root().CreateChild("floor");
        floor.layer = 8;
        floor.localPosition = {0, -0.5f, 10};
        floor.AddComponent<eng::BoxCollider>(eng::Vec3{30, 1, 30});
        auto targetClip = LoopWithEvent("Target", 1.0f, "Wobble");
        for (int i = 0; i < 48; ++i)
        {
            eng::Node& t = engine.Root().CreateChild("target");
            // Four rows of twelve: target 29 is in column 5 of row 2, so it stands at x = -1, z =
            // 16.
            t.localPosition = {static_cast<float>(i % 12) - 6.0f, 1.0f, 12.0f + static_cast<float>(i / 12) * 2.0f};
            if (i % 2 == 0)
            {
                t.AddComponent<eng::BoxCollider>(eng::Vec3{0.8f, 1.6f, 0.2f});
            }
            else
            {
                t.AddComponent<eng::SphereCollider>(0.4f);
            }
            // These indices are odd, so all twelve movers are spheres.
            if (i % 4 == 1)
            {
                t.AddComponent<eng::Rigidbody>().isKinematic = true;
                movers.push_back(&t);
            }
            t.AddComponent<eng::Animator>(targetClip);
            targets.push_back(&t);
        }
        for (int i = 0; i < 27; ++i)
        {
            eng::Node& b = engine.Root().CreateChild("bullet");
            b.AddComponent<eng::SphereCollider>(0.05f);
            b.AddComponent<eng::Rigidbody>().useGravity = false;
            b.AddComponent<BenchBullet>();
            b.SetActive(false);
            bullets.push_back(&b);
        }
        auto shootClip = LoopWithEvent("Soldier", 0.8f, "BulletEvent");
        for (int i = 0; i < 9; ++i)
        {
            eng::Node& s = engine.Root().CreateChild("soldier");
            s.localPosition = {static_cast<float>(i) - 4.0f, 1.0f, 0.0f};
            auto& animator = s.AddComponent<eng::Animator>(shootClip);
            // Speeds run from 1.0 to 1.8, so the soldiers drift apart instead of all firing in the
            // same frame.
            animator.speed = 1.0f + 0.1f * static_cast<float>(i);
            // Capturing s by reference outlives the loop pass because it refers to the node
            // itself, not to a local copy.
            listening.push_back(
                animator.onAnimationEvent.Subscribe([this, &s](const eng::AnimationEvent&) { Fire(s.Position()); }));
        }
        // Each bullet's own ray cast over the last step's path, as the game's projectiles do.
        listening.push_back(engine.physics.onFixedUpdate.Subscribe(
            [this](float step)
            {
                for (eng::Node* b : bullets)
                {
                    if (!b->ActiveSelf())
                    {
                        continue;
                    }
                    eng::Vec3 v = b->GetComponent<eng::Rigidbody>()->velocity;
                    // The ray starts where the bullet was one step ago and ends where it is now;
                    // at 60 units per second a 0.02 s step would make it 1.2 units long. It only
                    // adds to rayHits, while the collision handler is what retires the bullet.
                    if (engine.physics.Raycast(b->Position() - v * step, v, v.Magnitude() * step))
                    {
                        ++rayHits;
                    }
                }
            }));
    }

    void Fire(eng::Vec3 muzzle)
    {
        // Both counters only grow and are wrapped here: shot 27 takes bullet 0 again but aims at
        // target 27. The bullet is taken even if still flying.
        eng::Node& b = *bullets[nextBullet++ % bullets.size()];
        eng::Node& t = *targets[nextTarget++ % targets.size()];
        b.SetActive(true);
        b.localPosition = muzzle;
        // The aim is at the target's position now, with no lead, so a moving target can slip away
        // from the shot.
        b.GetComponent<eng::Rigidbody>()->velocity = (t.Position() - muzzle).Normalized() * 60.0f;
    }

    void Frame()
    {
        const float phase = static_cast<float>(engine.time.time);
        for (std::size_t i = 0; i < movers.size(); ++i)
        {
            // Each mover swings between -6 and 6, one radian ahead of the one before, which
            // replaces its column's x from the grid.
            movers[i]->localPosition.x = std::sin(phase + static_cast<float>(i)) * 6.0f;
        }
        // The mask 256 is 1 << 8, matching the floor's layer 8, so the two must change together.
        auto drop = engine.physics.Raycast({0, 10, -5}, {0, -1, 1}, 100.0f, 256);
        benchmark::DoNotOptimize(drop);
        engine.RunFrames(1);
    }
};

void BM_RangePhysicsAndAnimatorsFrame(benchmark::State& state)
{
    FullRange range;
    for (int i = 0; i < 120; ++i)
    {
        range.Frame(); // warm: every buffer at its working size
    }
    for (auto _ : state)
    {
        range.Frame();
    }
    // Bullets count from construction on, so the total includes the warm-up frames and grows with
    // the number of iterations.
    long hits = 0;
    for (eng::Node* b : range.bullets)
    {
        hits += b->GetComponent<BenchBullet>()->hits;
    }
    state.counters["hits"] = static_cast<double>(hits);
    state.counters["colliders"] = static_cast<double>(range.engine.physics.ColliderCount());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RangePhysicsAndAnimatorsFrame);

} // namespace
