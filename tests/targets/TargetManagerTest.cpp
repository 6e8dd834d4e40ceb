/*
 * Checks how the target manager keeps its lists, at two levels. The TargetListTest cases use an
 * engine with only the manager and plain targets, and look at joining, leaving, choosing and
 * announcing. The other cases run the whole game and follow the lists through spawning, saving,
 * restoring, changes of environment and swap groups. targetExistsList covers the range in use,
 * targetAliveList is what soldiers are served from, the two spawned lists keep each range's
 * targets between visits, and targetSpawnedList holds the indices that go into the save.
 */
#include "TargetFixture.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "targets/BottleTarget.h"
#include "targets/Level1Targets.h"
#include "targets/TargetSwapper.h"

#include <algorithm>
#include <memory>

namespace
{

using testsupport::TargetFixture;

// A bare scene holding only the manager and plain targets, for the list rules.
struct TargetScene
{
    // The manager has to come first, since a target made by AddTarget joins its lists as soon as
    // the component is added.
    TargetScene() { manager = &engine.Root().CreateChild("TargetManager").AddComponent<game::TargetManager>(); }
    game::Target& AddTarget()
    {
        eng::Node& node = engine.Root().CreateChild("Target" + std::to_string(++made));
        return node.AddComponent<game::Target>(); // registers at once
    }
    // Positions in join order of the alive list's elements.
    std::vector<long> Order(const std::vector<game::Target*>& joined) const
    {
        // Turns pointers into join positions, because the addresses of two scenes cannot be
        // compared. If a joined before b and the list reads b, a, the result is 1, 0. A target
        // missing from joined would show up as joined.size().
        std::vector<long> order;
        for (game::Target* t : manager->targetAliveList)
        {
            order.push_back(std::find(joined.begin(), joined.end(), t) - joined.begin());
        }
        return order;
    }
    eng::Engine engine;
    game::TargetManager* manager = nullptr;
    int made = 0;
};

// Candidates are taken in join order. isTargetted only ranks a target behind the free ones, while
// isAlive rules it out: with both taken the answer is a again, and once a is dead it is b,
// although b is taken too.
TEST(TargetListTest, FreeTargetsFirstThenTheFirstAliveThenNone)
{
    TargetScene scene;
    game::TargetManager* manager = scene.manager;
    game::Target& a = scene.AddTarget();
    game::Target& b = scene.AddTarget();
    EXPECT_EQ(manager->GetAvailableTarget(), &a);
    a.isTargetted = true;
    EXPECT_EQ(manager->GetAvailableTarget(), &b);
    b.isTargetted = true;
    EXPECT_EQ(manager->GetAvailableTarget(), &a); // all taken: everyone on the first alive one
    a.isAlive = false;
    EXPECT_EQ(manager->GetAvailableTarget(), &b);
    b.isAlive = false;
    EXPECT_EQ(manager->GetAvailableTarget(), nullptr);
}

TEST(TargetListTest, ATargetLeavingTheSceneLeavesEveryList)
{
    TargetScene scene;
    game::Target& gone = scene.AddTarget();
    game::Target& kept = scene.AddTarget();
    // Takes the node out within the call, so the lists can be checked on the next lines. A pointer
    // left in one of them would dangle, and gone itself must not be used from here on.
    scene.engine.DestroyImmediate(gone.GetNode());
    const std::vector<game::Target*> only{&kept};
    EXPECT_EQ(scene.manager->targetAliveList, only);
    EXPECT_EQ(scene.manager->targetExistsList, only);
    EXPECT_EQ(scene.manager->spawnedEnviromentOneTargets, only);
    EXPECT_EQ(scene.manager->GetAvailableTarget(), &kept);
}

// Eight joins append in order and raise currentShuffleListPoint to 8; the ninth shuffles the nine
// entries and sets the point back to 0. The second run repeats this in a fresh scene and has to
// arrive at the order the first one stored.
TEST(TargetListTest, TheNinthJoinReshufflesTheWholeListTheSameWayForTheSameSeed)
{
    std::vector<long> firstOrder;
    for (int run = 0; run < 2; ++run)
    {
        TargetScene scene;
        std::vector<game::Target*> joined;
        for (int i = 0; i < 8; ++i)
        {
            joined.push_back(&scene.AddTarget());
        }
        EXPECT_EQ(scene.manager->targetAliveList, joined);
        EXPECT_EQ(scene.manager->currentShuffleListPoint, 8);
        joined.push_back(&scene.AddTarget());
        EXPECT_EQ(scene.manager->currentShuffleListPoint, 0);
        std::vector<long> order = scene.Order(joined);
        // Sorting a copy separates two questions: whether the nine positions are still there, with
        // none lost or doubled, and whether their order changed.
        std::vector<long> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<long>{0, 1, 2, 3, 4, 5, 6, 7, 8})); // every target once
        EXPECT_NE(order, sorted);                                          // and reordered
        if (run == 0)
        {
            firstOrder = order;
        }
        else
        {
            EXPECT_EQ(order, firstOrder);
        }
    }
}

// The announcement idle soldiers wait for comes when a target is both alive and listed, whichever
// of the two happened last, and never before.
TEST(TargetListTest, ATargetIsAnnouncedAvailableOnceItIsBothAliveAndListed)
{
    TargetScene scene;
    game::TargetManager& manager = *scene.manager;
    int announced = 0;
    std::vector<game::Target*> listedWhenTold;
    // Copies the list at the moment of the announcement. This proves the target is already listed
    // when listeners are told, so a soldier that asks for a target from inside the callback can
    // get it.
    auto targetAvailableListener = manager.onTargetAvailable.Subscribe(
        [&]
        {
            ++announced;
            listedWhenTold = manager.targetAliveList;
        });
    game::Target& target = scene.AddTarget(); // created alive: listed and announced
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(listedWhenTold, std::vector<game::Target*>{&target});

    // The steps build on one another, so their order matters, and announcedAfter is the running
    // total and not the step's own share. The lambdas capture nothing, as a plain function pointer
    // requires, and get the manager and the target as arguments.
    struct Step
    {
        const char* what;
        void (*apply)(game::TargetManager&, game::Target&);
        int announcedAfter;
    };
    // The total moves only where the second condition joins the first: from 1 to 2 when the listed
    // target comes alive, and from 2 to 3 when the living target is listed.
    const Step steps[] = {
        {"falls", [](game::TargetManager&, game::Target& t) { t.SetTargetState(false); }, 1},
        {"listed while down", [](game::TargetManager& m, game::Target& t) { m.JoinTargetList(&t); }, 1},
        {"alive while listed", [](game::TargetManager&, game::Target& t) { t.SetTargetState(true); }, 2},
        {"unlisted", [](game::TargetManager& m, game::Target& t) { m.LeaveTargetList(&t); }, 2},
        {"revived unlisted", [](game::TargetManager&, game::Target& t) { t.SetTargetState(true); }, 2},
        {"listed while alive", [](game::TargetManager& m, game::Target& t) { m.JoinTargetList(&t); }, 3},
    };
    for (const Step& step : steps)
    {
        step.apply(manager, target);
        EXPECT_EQ(announced, step.announcedAfter) << step.what;
    }
    EXPECT_EQ(listedWhenTold, std::vector<game::Target*>{&target});
}

using TargetManagerTest = TargetFixture;

TEST_F(TargetManagerTest, ANewPlayerGetsTargetZeroOneSecondAfterTheStartAndTheSaveRecordsIt)
{
    Start();
    // 0.8 and then 0.3 seconds put the checks on either side of the first second.
    game->Advance(0.8);
    EXPECT_TRUE(Targets().targetExistsList.empty());
    game->Advance(0.3);
    ASSERT_EQ(Targets().targetExistsList.size(), 1u);
    EXPECT_EQ(Targets().spawnedEnviromentOneTargets.size(), 1u);
    EXPECT_EQ(Targets().targetAliveList.size(), 1u);
    EXPECT_EQ(Target(0).GetNode().localPosition, Targets().presetTargetEnvOneSpawnPoint[0]);
    EXPECT_EQ(Targets().targetSpawnedList, std::vector<int>{0});
    // Builds the record directly, without writing a file, to show that the spawned index reaches
    // the save.
    EXPECT_EQ(Data().BuildSaveRecord(clock->Now()).targetIndexSpawnedList, std::vector<int>{0});
}

struct RestoreCase
{
    // The number stored in the save. 0 and 1 both lead to the first range and 2 to the second,
    // which enviromentTwo states as the expected result.
    int enviroment;
    bool enviromentTwo;
};

// Adds the parameter access that TEST_P needs to the ordinary range fixture.
class TargetRestoreTest : public TargetFixture, public ::testing::WithParamInterface<RestoreCase>
{
};

TEST_P(TargetRestoreTest, SavedTargetsComeBackInTheSavedEnviromentAtTheirPlaces)
{
    game::PlayerSaveData record = Record();
    record.enviromentInUse = GetParam().enviroment;
    // The second range comes with a VIP tier; the VIP panel brings it up at start.
    record.playerVIPLevel = GetParam().enviromentTwo ? 1 : 0;
    record.targetIndexSpawnedList = {0, 1, 2};
    // Has to be written before StartRange, because the game restores its targets from the save as
    // it starts.
    WriteSave(record);
    StartRange();
    game->engine.RunFrames(2);
    game::TargetManager& m = Targets();
    EXPECT_EQ(m.targetSpawnedList, (std::vector<int>{0, 1, 2}));
    // Targets 0 and 2 stand alone; target 1 is a swap group whose members the group lists.
    const auto& own = GetParam().enviromentTwo ? m.spawnedEnviromentTwoTargets : m.spawnedEnviromentOneTargets;
    const auto& other = GetParam().enviromentTwo ? m.spawnedEnviromentOneTargets : m.spawnedEnviromentTwoTargets;
    ASSERT_EQ(own.size(), 2u);
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(m.targetExistsList.size(), 3u); // two targets and the group's first member
    eng::Node* home = GetParam().enviromentTwo ? m.enviromentTwoParent : m.enviromentOneParent;
    for (game::Target* target : own)
    {
        EXPECT_EQ(target->GetNode().Parent(), home);
    }
    // The group at index 1 does not appear in own, so own[1] is the target of template 2 and not
    // of template 1. originPos is compared because the node itself may have moved since it was
    // placed.
    if (!GetParam().enviromentTwo)
    {
        EXPECT_EQ(own[1]->originPos, m.presetTargetEnvOneSpawnPoint[2]); // it walks from there
    }
    else
    {
        // An environment-two template places itself: compare with a copy of it kept off the range.
        eng::Node& shelf = game->engine.Root().CreateChild("Shelf");
        // Switched off before the copy is built, so the copy does not wake and join the manager's
        // lists, whose sizes are checked below.
        shelf.SetActive(false);
        eng::Node& copy = m.enviromentTwoTargetsToSpawn[2](shelf);
        EXPECT_EQ(own[1]->originPos, copy.localPosition);
    }
    EXPECT_EQ(AliveCount(own), 2);
    EXPECT_EQ(m.targetAliveList.size(), 3u); // and one member of the group
}

// The last argument names each case by its saved number, for example savedInEnviroment2.
// GoogleTest needs these names to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Enviroments, TargetRestoreTest,
                         ::testing::Values(RestoreCase{0, false}, RestoreCase{1, false}, RestoreCase{2, true}),
                         [](const auto& caseInfo)
                         { return "savedInEnviroment" + std::to_string(caseInfo.param.enviroment); });

TEST_F(TargetManagerTest, ASavedIndexWithoutTemplateIsReportedAndKeptNotSpawned)
{
    game::PlayerSaveData record = Record();
    // No template has index 42. Only target 0 is spawned, yet the index stays in the next save
    // record, so playing on does not drop it from the player's progress.
    record.targetIndexSpawnedList = {0, 42};
    WriteSave(record);
    StartRange();
    EXPECT_EQ(Targets().targetExistsList.size(), 1u);
    EXPECT_EQ(Data().BuildSaveRecord(clock->Now()).targetIndexSpawnedList, (std::vector<int>{0, 42}));
}

TEST_F(TargetManagerTest, SpawningAnnouncesAndRecordsOnlyInAKnownEnviroment)
{
    StartRange();
    int added = 0;
    auto newTargetAddedListener = Targets().onNewTargetAdded.Subscribe([&added] { ++added; });
    // 3 belongs to neither range, so the spawn has to leave both the listener and the recorded
    // indices untouched. The same call with 0 then adds index 2 and tells the listener once.
    Player().enviromentInUse = 3;
    Targets().SpawnTargetPrefab(2);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(Targets().targetSpawnedList, std::vector<int>{0});
    Player().enviromentInUse = 0;
    Targets().SpawnTargetPrefab(2);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(Targets().targetSpawnedList, (std::vector<int>{0, 2}));
}

TEST_F(TargetManagerTest, EnviromentTwoIsPopulatedOnItsFirstVisitAndOnlySwitchedAfterwards)
{
    StartRange();
    Targets().SpawnTargetPrefab(2);
    game->engine.RunFrames(1);
    // A copy and not a reference, so that the comparisons after the changes show the very same
    // target objects in the list. The copy of the second range's list below serves the same end.
    const std::vector<game::Target*> one = Targets().spawnedEnviromentOneTargets;
    ASSERT_EQ(one.size(), 2u);

    Player().enviromentInUse = 2;
    Manager().RaiseChangeEnviromentEvent(2);
    game->engine.RunFrames(1);
    const std::vector<game::Target*> two = Targets().spawnedEnviromentTwoTargets;
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(AliveCount(one), 0);
    // The list of existing targets is exchanged with the range: the first range's targets are kept
    // in their own spawned list but no longer appear here.
    EXPECT_EQ(Targets().targetExistsList, two);
    EXPECT_EQ(AliveCount(Targets().targetAliveList), 2);

    Player().enviromentInUse = 0;
    Manager().RaiseChangeEnviromentEvent(0);
    game->Advance(0.6);                                    // the pop-up figure's board rises before it stands
    EXPECT_EQ(Targets().spawnedEnviromentOneTargets, one); // nothing new spawned
    EXPECT_EQ(AliveCount(one), 2);
    EXPECT_EQ(AliveCount(two), 0);
    EXPECT_EQ(Targets().targetExistsList, one);
    // The second range was filled from the same indices 0 and 2. Recording them again on that
    // visit would have doubled them in the save.
    EXPECT_EQ(Targets().targetSpawnedList, (std::vector<int>{0, 2}));

    Player().enviromentInUse = 2;
    Manager().RaiseChangeEnviromentEvent(2);
    game->Advance(0.6);
    EXPECT_EQ(Targets().spawnedEnviromentTwoTargets, two);
    EXPECT_EQ(AliveCount(two), 2);
}

TEST_F(TargetManagerTest, OneMemberOfASwapGroupStandsAndAFallenOneHandsOverHalfASecondLater)
{
    StartRange();
    Targets().SpawnTargetPrefab(1);
    game->engine.RunFrames(1);
    // Looked up under the range's parent node, because a swap group is not itself an entry in the
    // manager's target lists.
    auto* group = Targets().enviromentOneParent->GetComponentInChildren<game::TargetSwapper>();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->swappables.size(), 3u);
    EXPECT_EQ(AliveCount(group->swappables), 1);
    // Repeats the hand-over to show that it keeps working. targetActive is read anew in each
    // round, since another member may be standing by then.
    for (int round = 0; round < 6; ++round)
    {
        game::Target* standing = group->targetActive;
        ASSERT_TRUE(standing->isAlive) << round;
        standing->OnProjectileHit(1);
        EXPECT_EQ(AliveCount(group->swappables), 0);
        // 0.45 and then 0.1 seconds, 0.55 in total, enclose the half second of the hand-over.
        game->Advance(0.45);
        EXPECT_EQ(AliveCount(group->swappables), 0);
        game->Advance(0.1);
        EXPECT_EQ(AliveCount(group->swappables), 1) << round;
        EXPECT_TRUE(group->targetActive->isAlive);
    }

    // Calls the group's own handlers, so only the group reacts and the rest of the range stays as
    // it was.
    group->Instance_shootingTournamentEvent();
    EXPECT_EQ(AliveCount(group->swappables), 0);
    group->Instance_endShootingTournamentEvent();
    // The group returns between 1.4 and 1.6 seconds after the end, later than the plain targets,
    // which are back after about one second.
    game->Advance(1.4);
    EXPECT_EQ(AliveCount(group->swappables), 0);
    game->Advance(0.2);
    EXPECT_EQ(AliveCount(group->swappables), 1);
}

TEST_F(TargetManagerTest, ASwapGroupStandsOnlyInItsOwnEnviroment)
{
    StartRange();
    Targets().SpawnTargetPrefab(1);
    game->engine.RunFrames(1);
    auto* group = Targets().enviromentOneParent->GetComponentInChildren<game::TargetSwapper>();
    ASSERT_NE(group, nullptr);
    // The first change after the group appeared only marks it.
    Player().enviromentInUse = 2;
    Manager().RaiseChangeEnviromentEvent(2);
    Player().enviromentInUse = 0;
    Manager().RaiseChangeEnviromentEvent(0);
    EXPECT_EQ(AliveCount(group->swappables), 1);
    Player().enviromentInUse = 2;
    Manager().RaiseChangeEnviromentEvent(2);
    EXPECT_EQ(AliveCount(group->swappables), 0);
    Player().enviromentInUse = 1;
    // The group was spawned with the environment at 0 and comes back for 1 as well, since both
    // numbers mean the first range.
    Manager().RaiseChangeEnviromentEvent(1);
    EXPECT_EQ(AliveCount(group->swappables), 1);
    // Brought back with full health: the next hit still knocks it down.
    group->targetActive->OnProjectileHit(1);
    EXPECT_EQ(AliveCount(group->swappables), 0);
}

TEST_F(TargetManagerTest, LevelObjectsOnShowFollowThePlayerLevel)
{
    StartRange();
    auto* cans = Targets().enviromentOneParent->GetComponentInChildren<game::Level1Targets>();
    ASSERT_NE(cans, nullptr);
    // Captures the pointer by value, so this lambda is good only until the restart. After it the
    // component is looked up again and the count is written out with the new pointer.
    auto shown = [cans]
    {
        return std::count_if(cans->objectsToControl.begin(), cans->objectsToControl.end(),
                             [](eng::Node* n) { return n->ActiveSelf(); });
    };
    // One object is on show at the start, and each level gained adds another: 1, then 2, then 3
    // after the second level-up.
    EXPECT_EQ(shown(), 1);
    Player().LevelUpPlayer();
    EXPECT_EQ(shown(), 2);
    Player().LevelUpPlayer();
    // Saved explicitly before the restart, so the new game starts from the raised level and has to
    // show three objects from the save alone, without a level-up event.
    Data().SavePlayerData();
    Restart(true);
    game->engine.RunFrames(2);
    cans = Targets().enviromentOneParent->GetComponentInChildren<game::Level1Targets>();
    EXPECT_EQ(std::count_if(cans->objectsToControl.begin(), cans->objectsToControl.end(),
                            [](eng::Node* n) { return n->ActiveSelf(); }),
              3);
}

} // namespace
