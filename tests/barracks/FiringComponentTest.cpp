// The three guns of the soldier models against one target in a bare scene: a bullet's per-step ray
// cast meets the target, damages it, shows an impact on its face and goes back to its pool; a
// grenade shell lobs over to where the target stood; a shotgun blast is one flash and several
// pellets.

#include "ObjectPoolFixture.h"
#include "barracks/DestroyImpactFX.h"
#include "barracks/DestroyMuzzleFX.h"
#include "barracks/ExplodingProjectile.h"
#include "barracks/SoldierAnimation.h"
#include "content/EmbeddedData.h"
#include "content/SoldierModels.h"
#include "platform/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "targets/Target.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{

constexpr int RIFLE = 0;
constexpr int SHOTGUN = 3;
constexpr int GRENADE_LAUNCHER = 5;

class FiringComponentTest : public pooltest::ObjectPoolFixture
{
protected:
    content::SoldierControllers controllers =
        content::LoadSoldierControllers(eng::Resources(content::EmbeddedResources()));
    game::Target* target = nullptr;

    // A target standing 10 units ahead of the origin, with `health`.
    game::Target& PlaceTarget(int health)
    {
        eng::Node& node = root.CreateChild("Target");
        node.localPosition = {0.0f, 0.0f, 10.0f};
        node.AddComponent<eng::BoxCollider>(eng::Vec3{1.0f, 2.0f, 0.3f}, eng::Vec3{0.0f, 1.0f, 0.0f});
        target = &node.AddComponent<game::Target>();
        target->health = health;
        return *target;
    }
    // The model of level index `level` at the origin, aiming at the target.
    game::SoldierAnimation& Gun(int level)
    {
        eng::Node& model = content::SoldierModelPrefab(level, controllers)(root);
        auto* gun = model.GetComponent<game::SoldierAnimation>();
        gun->soldierTarget = target;
        return *gun;
    }
    static void Event(game::SoldierAnimation& gun, const char* name, int dmg = 1)
    {
        eng::AnimationEvent e;
        e.functionName = name;
        e.intParameter = dmg;
        gun.OnAnimationEvent(e);
    }
    // The components of type T on nodes switched on, anywhere in the scene.
    template <typename T> std::vector<T*> Shown() const
    {
        std::vector<T*> found;
        Collect(root, found);
        return found;
    }
    template <typename T> static void Collect(const eng::Node& node, std::vector<T*>& found)
    {
        if (!node.ActiveSelf())
        {
            return;
        }
        if (T* c = node.GetComponent<T>())
        {
            found.push_back(c);
        }
        for (const auto& child : node.Children())
        {
            Collect(*child, found);
        }
    }
    // Frames until no bullet flies (two seconds at most).
    void RunWhileInFlight()
    {
        for (int frame = 0; frame < 120 && !InFlight().empty(); ++frame)
        {
            engine.RunFrames(1);
        }
        engine.RunFrames(1); // the pools park what came back
    }
    std::vector<game::ExplodingProjectile*> InFlight() const { return Shown<game::ExplodingProjectile>(); }
    std::size_t ActiveImpacts() const { return Shown<game::DestroyImpactFX>().size(); }
    std::size_t ActiveFlashes() const { return Shown<game::DestroyMuzzleFX>().size(); }
};

TEST_F(FiringComponentTest, ABulletsRayCastMeetsTheTargetDamagesItAndShowsAnImpactOnItsFace)
{
    game::Target& t = PlaceTarget(5);
    game::SoldierAnimation& gun = Gun(RIFLE);
    Event(gun, game::SoldierAnimation::BULLET_EVENT, 2);
    ASSERT_EQ(InFlight().size(), 1u);
    game::ExplodingProjectile* bullet = InFlight().front();
    EXPECT_EQ(bullet->DamageValue(), 2);
    EXPECT_GT(bullet->thisRigidbody->velocity.z, 0.0f);

    RunWhileInFlight();
    EXPECT_EQ(t.health, 3);          // one hit, not one per step it lay against the face
    EXPECT_TRUE(InFlight().empty()); // back in its pool
    ASSERT_EQ(ActiveImpacts(), 1u);
    const eng::Vec3 impact = Shown<game::DestroyImpactFX>().front()->GetNode().Position();
    EXPECT_NEAR(impact.z, 9.85f, 0.06f); // on the front face, not inside the target
    EXPECT_GT(impact.y, 0.0f);
    EXPECT_LT(impact.y, 2.0f);

    // The next shot reuses the same bullet.
    Event(gun, game::SoldierAnimation::BULLET_EVENT, 2);
    ASSERT_EQ(InFlight().size(), 1u);
    EXPECT_EQ(InFlight().front(), bullet);
    engine.Advance(2.0);
    EXPECT_EQ(t.health, 1);
}

TEST_F(FiringComponentTest, WithoutATargetTheGunOnlyFlashes)
{
    game::SoldierAnimation& gun = Gun(RIFLE);
    Event(gun, game::SoldierAnimation::BULLET_EVENT);
    EXPECT_TRUE(InFlight().empty());
    EXPECT_EQ(ActiveFlashes(), 1u);
}

TEST_F(FiringComponentTest, AGrenadeArcsToWhereTheTargetStoodAndBurstsThere)
{
    PlaceTarget(5);
    game::SoldierAnimation& launcher = Gun(GRENADE_LAUNCHER);
    Event(launcher, game::SoldierAnimation::BULLET_EVENT, 2);
    ASSERT_EQ(InFlight().size(), 1u);
    game::ExplodingProjectile* shell = InFlight().front();
    EXPECT_TRUE(shell->grenadeLaucher);
    const float muzzleHeight = launcher.MuzzlePosition().y;
    target->GetNode().localPosition = {3.0f, 0.0f, 10.0f}; // moves away after the shot
    float highest = 0.0f;
    for (int frame = 0; frame < 90 && !InFlight().empty(); ++frame)
    {
        engine.RunFrames(1);
        highest = std::max(highest, shell->GetNode().Position().y);
    }
    EXPECT_GT(highest, muzzleHeight); // lobbed, not shot straight
    EXPECT_TRUE(InFlight().empty());
    EXPECT_FALSE(shell->grenadeLaucher);
    ASSERT_EQ(ActiveImpacts(), 1u);
    const eng::Vec3 burst = Shown<game::DestroyImpactFX>().front()->GetNode().Position();
    EXPECT_NEAR(burst.x, 0.0f, 1e-3f);
    EXPECT_NEAR(burst.z, 10.0f, 1e-3f);
}

TEST_F(FiringComponentTest, AShotgunBlastIsOneFlashAndAPelletPerBulletEvent)
{
    game::Target& t = PlaceTarget(10);
    game::SoldierAnimation& shotgun = Gun(SHOTGUN);
    Event(shotgun, game::SoldierAnimation::SPAWN_MUZZLE_EVENT);
    for (int i = 0; i < 3; ++i)
    {
        Event(shotgun, game::SoldierAnimation::BULLET_EVENT, 1);
    }
    EXPECT_EQ(InFlight().size(), 3u);
    EXPECT_EQ(ActiveFlashes(), 1u);
    RunWhileInFlight();
    EXPECT_TRUE(InFlight().empty());
    EXPECT_EQ(ActiveImpacts(), 3u);
    EXPECT_EQ(t.health, 7);
}

TEST_F(FiringComponentTest, EveryBulletInFlightGoesBackAtOnceAndIsHandedOutAgain)
{
    PlaceTarget(100);
    game::SoldierAnimation& gun = Gun(RIFLE);
    game::SoldierAnimation& launcher = Gun(GRENADE_LAUNCHER);
    Event(gun, game::SoldierAnimation::BULLET_EVENT);
    Event(gun, game::SoldierAnimation::BULLET_EVENT);
    Event(launcher, game::SoldierAnimation::BULLET_EVENT);
    engine.RunFrames(2);
    ASSERT_EQ(InFlight().size(), 3u);
    game::ExplodingProjectile::ReturnEveryBulletInFlight(pools);
    EXPECT_TRUE(InFlight().empty());
    engine.Advance(2.0); // the shell's arc does not carry on in the pool
    EXPECT_EQ(target->health, 100);
    EXPECT_EQ(ActiveImpacts(), 0u);
    const std::size_t members = pools.bulletExplosionPool.Size();
    Event(gun, game::SoldierAnimation::BULLET_EVENT);
    EXPECT_EQ(pools.bulletExplosionPool.Size(), members);
    ASSERT_EQ(InFlight().size(), 1u);
    EXPECT_FALSE(InFlight().front()->grenadeLaucher);
}

} // namespace
