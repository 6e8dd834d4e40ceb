#include "KindsScene.h"
#include "content/EmbeddedData.h"
#include "platform/Animator.h"
#include "platform/AnimatorController.h"
#include "platform/Resources.h"
#include "platform/physics/Collider.h"
#include "targets/AnimalTarget.h"
#include "targets/RoundTarget.h"
#include "targets/TargetSwapper.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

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

    // Idle soldiers look for a target when the respawn event comes: the returning one must be
    // there for them to find, alive and listed. At a tournament's end (the second event) the
    // manager lists it right after its return, so alive is what counts there.
    int readyAtEvent = 0;
    auto newTargetRespawnListener = s.manager->onNewTargetRespawn.Subscribe(
        [&]
        {
            const bool listed = s.Listed(&target) || s.respawns > 1; // the scene counted this event already
            readyAtEvent += (target.isAlive && listed && target.Health() == 1) ? 1 : 0;
        });
    // Idle soldiers are also told once it can be picked, whatever the order of its own steps.
    int toldAvailable = 0;
    auto targetAvailableListener =
        s.manager->onTargetAvailable.Subscribe([&] { toldAvailable += s.Listed(&target) && target.isAlive ? 1 : 0; });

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
    EXPECT_GE(toldAvailable, 1);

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

    const int toldBefore = toldAvailable;
    s.EndTournament();
    s.engine.Advance(c.upAfterTournament - 0.1);
    EXPECT_FALSE(target.isAlive && s.Listed(&target));
    s.engine.Advance(0.2);
    EXPECT_TRUE(target.isAlive);
    EXPECT_TRUE(s.Listed(&target));
    EXPECT_EQ(target.Health(), 1);
    EXPECT_TRUE(target.GetNode().ActiveInHierarchy());
    EXPECT_EQ(readyAtEvent, 2); // its return and the tournament's end
    EXPECT_GT(toldAvailable, toldBefore);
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
                         [](const ::testing::TestParamInfo<KindCase>& kind) { return std::string(kind.param.name); });

// A swap group of plates or animal boards: the plate falls either way; after a tournament the
// animal board chosen to stand joins the alive list by itself.
TEST(KindsSwapTest, PlatesFallBothWaysAndAnAnimalBoardStandsListedAfterATournament)
{
    KindsScene s;
    std::string error;
    auto animations = eng::AnimatorController::Load(eng::Resources(content::EmbeddedResources()), "Target", error);
    ASSERT_NE(animations, nullptr) << error;
    eng::Node& plates = s.engine.Root().CreateChild("Plates");
    auto& group = plates.AddComponent<game::TargetSwapper>();
    for (int i = 0; i < 3; ++i)
    {
        eng::Node& node = s.Blank("Plate" + std::to_string(i), &plates);
        node.AddComponent<eng::Animator>().SetController(animations);
        auto& plate = node.AddComponent<game::RoundTarget>();
        plate.targetAnimator = node.GetComponent<eng::Animator>();
        group.swappables.push_back(&plate);
        node.SetActive(true);
    }
    s.engine.RunFrames(1);
    std::set<std::string> falls;
    for (int round = 0; round < 16; ++round)
    {
        game::Target* standing = group.targetActive;
        ASSERT_TRUE(standing->isAlive) << round;
        standing->OnProjectileHit(1);
        falls.insert(standing->lastAnimationParameter);
        s.engine.Advance(0.55);
    }
    EXPECT_EQ(falls, (std::set<std::string>{"TargetDestroy", "TargetDestroy2"}));

    eng::Node& boards = s.engine.Root().CreateChild("Boards");
    auto& animals = boards.AddComponent<game::TargetSwapper>();
    for (int i = 0; i < 2; ++i)
    {
        eng::Node& node = s.Blank("Animal" + std::to_string(i), &boards);
        animals.swappables.push_back(&node.AddComponent<game::AnimalTarget>());
        node.SetActive(true);
    }
    s.engine.RunFrames(1);
    s.tournamentOn = true;
    animals.Instance_shootingTournamentEvent();
    s.manager->targetAliveList.clear(); // as the manager's tournament start leaves it
    s.tournamentOn = false;
    animals.Instance_endShootingTournamentEvent();
    s.engine.Advance(1.6);
    ASSERT_TRUE(animals.targetActive->isAlive);
    EXPECT_TRUE(s.Listed(animals.targetActive));
}

} // namespace
