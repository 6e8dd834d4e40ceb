/*
 * Stands the first range's templates in one running game, counts the listed targets by class, then
 * moves the same game to the second range and counts again. Both halves read the manager's
 * targetExistsList, so the second relies on the change event having replaced the first range's
 * entries. The travelling kinds are judged by their rigid body's velocity once game time has let
 * them get under way.
 */
#include "TargetFixture.h"
#include "core/GameManager.h"
#include "economy/Player.h"
#include "platform/physics/Rigidbody.h"
#include "targets/AnimalTarget.h"
#include "targets/DroneTarget.h"
#include "targets/ExplosiveTarget.h"
#include "targets/GasTarget.h"
#include "targets/ManTarget.h"
#include "targets/RoundTarget.h"
#include "targets/StandTarget.h"
#include "targets/StandingManTarget.h"
#include "targets/TankTarget.h"

namespace
{

using KindsRangeTest = testsupport::TargetFixture;

template <typename T> int Count(const std::vector<game::Target*>& list)
{
    int n = 0;
    for (game::Target* t : list)
    {
        n += dynamic_cast<T*>(t) != nullptr ? 1 : 0;
    }
    return n;
}

// Every unlock of both ranges stands as its own kind, and the travelling ones show a velocity
// for the soldiers to lead their shots by.
TEST_F(KindsRangeTest, BothRangesStandTheirRealKindsAndTravellingOnesReportTheirVelocity)
{
    StartRange();
    // Starts at 1 because StartRange has already left target 0 standing; spawning it again would
    // list a second one of its kind.
    for (int k = 1; k < static_cast<int>(Targets().enviromentOneTargetsToSpawn.size()); ++k)
    {
        Targets().SpawnTargetPrefab(k);
    }
    game->Advance(3.0);
    const auto& one = Targets().targetExistsList;
    EXPECT_EQ(Count<game::StandTarget>(one), 1);
    EXPECT_EQ(Count<game::ManTarget>(one), 1);
    EXPECT_EQ(Count<game::GasTarget>(one), 1);
    EXPECT_EQ(Count<game::DroneTarget>(one), 1);
    EXPECT_EQ(Count<game::TankTarget>(one), 1);
    EXPECT_EQ(Count<game::ExplosiveTarget>(one), 1);
    EXPECT_EQ(Count<game::RoundTarget>(one), 1); // a group lists its first member
    for (game::Target* t : one)
    {
        const bool travels = dynamic_cast<game::DroneTarget*>(t) != nullptr ||
                             dynamic_cast<game::ManTarget*>(t) != nullptr ||
                             dynamic_cast<game::TankTarget*>(t) != nullptr;
        if (travels)
        {
            ASSERT_NE(t->myRB, nullptr) << t->GetNode().name;
            EXPECT_GT(t->myRB->velocity.Magnitude(), 0.1f) << t->GetNode().name;
        }
    }

    // Set before the event is raised, so that a listener reading the field finds the new range.
    Player().enviromentInUse = 2;
    Manager().RaiseChangeEnviromentEvent(2);
    game->Advance(1.0);
    // The same list object that one refers to, so from here on one shows the second range as well.
    const auto& two = Targets().targetExistsList;
    EXPECT_EQ(Count<game::StandingManTarget>(two), 1);
    EXPECT_EQ(Count<game::AnimalTarget>(two), 1);
    EXPECT_EQ(Count<game::ManTarget>(two), 1);
    EXPECT_EQ(Count<game::TankTarget>(two), 1);
    EXPECT_EQ(AliveCount(Targets().spawnedEnviromentTwoTargets),
              static_cast<int>(Targets().spawnedEnviromentTwoTargets.size()));
}

} // namespace
