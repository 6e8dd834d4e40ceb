#include "KindsScene.h"
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>

namespace
{

using testsupport::KindsScene;

struct KindCase
{
    const char* name;
    game::Target& (*make)(KindsScene&);
    double returnAfter;       // seconds from the fatal hit until it stands again
    double upAfterTournament; // seconds from the tournament's end until it stands again
};

void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.name;
}

class KindsCycleTest : public ::testing::TestWithParam<KindCase>
{
};

// Death, the timing of the return (listed again, so soldiers pick it), and a tournament that keeps
// it down past its return and brings it back after the end.
TEST_P(KindsCycleTest, FallsReturnsOnTimeAndStaysDownThroughATournament)
{
    const KindCase& c = GetParam();
    KindsScene s;
    game::Target& target = c.make(s);
    s.engine.Advance(1.0); // risen and settled
    ASSERT_TRUE(target.isAlive);
    ASSERT_TRUE(s.Listed(&target));
    ASSERT_TRUE(target.myCollider->Enabled());

    target.OnProjectileHit(1);
    EXPECT_FALSE(target.isAlive);
    EXPECT_FALSE(target.myCollider->Enabled());
    EXPECT_FALSE(s.Listed(&target));
    target.OnProjectileHit(1); // a second bullet of the same moment changes nothing
    s.engine.Advance(c.returnAfter - 0.1);
    EXPECT_FALSE(target.isAlive);
    EXPECT_EQ(s.respawns, 0);
    s.engine.Advance(0.2);
    EXPECT_TRUE(target.isAlive);
    EXPECT_TRUE(target.myCollider->Enabled());
    EXPECT_EQ(target.Health(), 1);
    EXPECT_TRUE(s.Listed(&target));
    EXPECT_EQ(s.manager->GetAvailableTarget(), &target);
    EXPECT_EQ(s.respawns, 1);

    // Shot just before the tournament: its return falls inside it and is held back.
    s.engine.Advance(1.0);
    target.OnProjectileHit(1);
    s.engine.Advance(0.05);
    s.StartTournament();
    EXPECT_FALSE(s.Listed(&target));
    s.engine.Advance(c.returnAfter + 11.0);
    EXPECT_FALSE(s.Listed(&target));
    EXPECT_FALSE(target.isAlive);
    EXPECT_EQ(s.respawns, 1);

    s.EndTournament();
    s.engine.Advance(c.upAfterTournament - 0.1);
    EXPECT_FALSE(target.isAlive && s.Listed(&target));
    s.engine.Advance(0.2);
    EXPECT_TRUE(target.isAlive);
    EXPECT_TRUE(s.Listed(&target));
    EXPECT_EQ(target.Health(), 1);
    EXPECT_TRUE(target.GetNode().ActiveInHierarchy());
    // And it goes on taking hits as before.
    target.OnProjectileHit(1);
    EXPECT_FALSE(target.isAlive);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindsCycleTest,
                         ::testing::Values(KindCase{"Drone", testsupport::MakeDrone, 10.0, 1.0},
                                           KindCase{"Explosive", testsupport::MakeExplosive, 1.0, 1.0},
                                           KindCase{"Gas", testsupport::MakeGas, 1.5, 1.0},
                                           KindCase{"Man", testsupport::MakeMan, 1.5, 1.5},
                                           KindCase{"StandingMan", testsupport::MakeStandingMan, 1.5, 1.5},
                                           KindCase{"Stand", testsupport::MakeStand, 2.0, 1.0},
                                           KindCase{"Tank", testsupport::MakeTank, 2.0, 1.0},
                                           KindCase{"Moving", testsupport::MakeMoving, 10.0, 1.0}),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

} // namespace
