/*
 * Checks the lending rules of the object pools: which parked object may be handed out again, what
 * state it is in when it comes back, and what happens to returned, destroyed or unavailable
 * objects. The usual path is spawn, disturb the object, return it, spawn again, then compare node
 * addresses and the build counter. Two tables of small functions put pools with different
 * signatures behind one shape, so a single test body covers them. Bullets return through a delayed
 * call, so a frame has to run before their parked state can be checked.
 */
#include "barracks/ObjectPoolFixture.h"
#include "platform/NodeTweens.h"
#include "platform/ui/UiTweens.h"

#include <vector>

namespace pooltest
{
namespace
{

using ObjectPoolManagerTest = ObjectPoolFixture;

// Bullets, muzzle flashes and impacts each have a template per soldier level, so the pools must
// never hand one level's object to another level, and must build a new one when the level has none.
struct LevelledKind
{
    const char* name;
    // Spawns an object of `level`; returns its node (null on failure).
    std::function<eng::Node*(ObjectPoolFixture&, int level)> spawn;
    // Returns the object and leaves it parked by the time the call ends, including any frame the
    // pool needs for that.
    std::function<void(ObjectPoolFixture&, eng::Node&)> give;
    std::function<int(eng::Node&)> levelOf;
};

// Adapts the three pools to one shape. Each entry passes its template along with the level, so
// levels beyond the fixture's four soldier levels work here too.
std::vector<LevelledKind> LevelledKinds()
{
    return {
        {"bullet",
         [](ObjectPoolFixture& f, int level) -> eng::Node*
         {
             auto* p = f.pools.SpawnSoldierBullet(level, 1, f.bulletPrefab, f.impactPrefab, 3.0f);
             return p ? &p->GetNode() : nullptr;
         },
         [](ObjectPoolFixture& f, eng::Node& n)
         {
             // The second argument is a delay. Even with zero the return is left to the engine, so
             // a frame runs before the caller looks at the object.
             f.pools.PoolSoldierBullet(*n.GetComponent<game::PooledProjectile>(), 0.0f);
             f.Frame();
         },
         [](eng::Node& n) { return n.GetComponent<game::PooledProjectile>()->level; }},
        {"muzzle flash",
         [](ObjectPoolFixture& f, int level) -> eng::Node*
         {
             auto* e = f.pools.SpawnMuzzleFX(level, f.root, f.muzzlePrefab);
             return e ? &e->GetNode() : nullptr;
         },
         [](ObjectPoolFixture& f, eng::Node& n) { f.pools.PoolMuzzleFX(*n.GetComponent<game::PooledEffect>()); },
         [](eng::Node& n) { return n.GetComponent<game::PooledEffect>()->level; }},
        {"impact",
         [](ObjectPoolFixture& f, int level) -> eng::Node*
         {
             auto* e = f.pools.SpawnImpactFX(level, {1, 2, 3}, f.impactPrefab, eng::Quat::Identity());
             return e ? &e->GetNode() : nullptr;
         },
         [](ObjectPoolFixture& f, eng::Node& n) { f.pools.PoolImpactFX(*n.GetComponent<game::PooledEffect>()); },
         [](eng::Node& n) { return n.GetComponent<game::PooledEffect>()->level; }},
    };
}

// For each kind, a level 5 object is parked and level 6 is asked for, which must build exactly one
// new object. Asking for level 5 again must then give back the first object with the counter
// unchanged, so a mismatch in level neither steals nor discards what is parked.
TEST_F(ObjectPoolManagerTest, LevelledObjectsAreReusedOnlyForTheLevelThatMadeThem)
{
    for (const LevelledKind& kind : LevelledKinds())
    {
        SCOPED_TRACE(kind.name);
        eng::Node* five = kind.spawn(*this, 5);
        ASSERT_NE(five, nullptr);
        kind.give(*this, *five);
        ASSERT_FALSE(five->ActiveSelf());

        // Read after the level 5 object was built, so the one build expected below is the level 6
        // object alone.
        int before = created;
        eng::Node* six = kind.spawn(*this, 6);
        ASSERT_NE(six, nullptr);
        EXPECT_NE(six, five);
        EXPECT_EQ(created, before + 1);
        EXPECT_EQ(kind.levelOf(*six), 6);
        EXPECT_FALSE(five->ActiveSelf()) << "the level-5 object stays parked";

        EXPECT_EQ(kind.spawn(*this, 5), five);
        EXPECT_TRUE(five->ActiveSelf());
        EXPECT_EQ(created, before + 1);
    }
}

TEST_F(ObjectPoolManagerTest, ReusedBulletStartsFromZeroWithTheNewShotsDamageAndImpact)
{
    // A copy has its own address. The bullet keeps a pointer to the template it was given, so
    // comparing addresses shows which shot's template it holds, and a template has to outlive the
    // bullets that point to it.
    game::Prefab otherImpact = impactPrefab;
    auto* bullet = pools.SpawnSoldierBullet(2, 3, bulletPrefab, impactPrefab, 0.0f);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->DamageValue(), 3);
    EXPECT_EQ(bullet->impactPrefab, &impactPrefab);
    // Position and rotation are moved away from their defaults first, otherwise the zero checks
    // after reuse would pass even if nothing were reset.
    bullet->GetNode().SetPosition({4, 5, 6});
    bullet->GetNode().localRotation = eng::Quat::Euler({0, 90, 0});
    pools.PoolSoldierBullet(*bullet, 0.0f);
    Frame();
    EXPECT_EQ(bullet->GetNode().Parent(), pools.bulletParentTransform);

    // Same level as before, so the parked bullet is reused, but the damage goes from 3 to 9 and
    // the impact template changes: neither may carry over from the earlier shot.
    auto* again = pools.SpawnSoldierBullet(2, 9, bulletPrefab, otherImpact, 0.0f);
    ASSERT_EQ(again, bullet);
    EXPECT_EQ(again->DamageValue(), 9);
    EXPECT_EQ(again->impactPrefab, &otherImpact);
    EXPECT_EQ(again->GetNode().Parent(), &root);
    EXPECT_EQ(again->GetNode().Position(), eng::Vec3::Zero());
    EXPECT_EQ(again->GetNode().Rotation(), eng::Quat::Identity());
}

TEST_F(ObjectPoolManagerTest, ReturnedModelIsHandedOutAgainOnlyForItsLevel)
{
    // Start-up leaves one parked model per level.
    ASSERT_EQ(pools.soldier3DPoolList.size(), static_cast<std::size_t>(LEVELS));
    for (const auto& list : pools.soldier3DPoolList)
    {
        ASSERT_EQ(list.objects.Size(), 1u);
        EXPECT_FALSE(list.objects.Members()[0].node->ActiveSelf());
        EXPECT_EQ(list.objects.Members()[0].node->Parent(), pools.parent3DPoolTransform);
    }
    eng::Node* premade = pools.soldier3DPoolList[2].objects.Members()[0].node;
    // The counter must stay at this value when level 2 is first asked for, since the model made at
    // start-up serves that request.
    int before = created;

    eng::Node* model = pools.Spawn3DSoldier(2);
    ASSERT_EQ(model, premade);
    EXPECT_EQ(created, before);
    EXPECT_TRUE(model->ActiveSelf());
    EXPECT_EQ(model->Parent(), &root);
    EXPECT_TRUE(pools.soldier3DPoolList[2].objects.Empty()) << "a lent model leaves its list";

    // Turned by hand so that the identity check after the return proves the reset.
    model->localRotation = eng::Quat::Euler({0, 45, 0});
    pools.Pool3DSoldier(2, *model);
    EXPECT_EQ(model->localRotation, eng::Quat::Identity());
    EXPECT_FALSE(model->ActiveSelf());

    // Levels 3 and 1 have their own lists, so the level 2 model stays parked through both requests
    // and is still there for the next one.
    EXPECT_NE(pools.Spawn3DSoldier(3), model);
    EXPECT_NE(pools.Spawn3DSoldier(1), model);
    EXPECT_EQ(pools.Spawn3DSoldier(2), model);
    // The level 2 list is empty by now because its one model is out on loan, so this request has
    // to build.
    EXPECT_NE(pools.Spawn3DSoldier(2), model) << "a second borrower of level 2 gets a new model";
}

// Every return hook, called twice on the same object: the object is listed once, parked and hidden.
struct ReturnCase
{
    const char* name;
    std::function<eng::Node*(ObjectPoolFixture&)> spawn;
    // Must be callable twice in a row on the same node, since the test repeats the return without
    // spawning in between.
    std::function<void(ObjectPoolFixture&, eng::Node&)> give;
    // Reads the list the spawn function draws from; for pools with a list per level that is the
    // list of level 1.
    std::function<std::size_t(ObjectPoolFixture&)> listSize;
    std::function<eng::Node*(ObjectPoolFixture&)> parkedUnder;
};

// The functions capture nothing and reach the pools through the fixture they are given, so the
// table can be built afresh for any test.
std::vector<ReturnCase> ReturnCases()
{
    using F = ObjectPoolFixture;
    return {
        {"grid soldier", [](F& f) { return f.pools.SpawnSoldierUI(1, nullptr); },
         [](F& f, eng::Node& n) { f.pools.PoolSoldierUI(1, n); },
         [](F& f) { return f.pools.soldierUIPoolList[1].objects.Size(); },
         [](F& f) { return f.pools.parentUIPoolTransform; }},
        {"3D soldier", [](F& f) { return f.pools.Spawn3DSoldier(1); },
         [](F& f, eng::Node& n) { f.pools.Pool3DSoldier(1, n); },
         [](F& f) { return f.pools.soldier3DPoolList[1].objects.Size(); },
         [](F& f) { return f.pools.parent3DPoolTransform; }},
        {"gift box", [](F& f) { return f.pools.SpawnGiftBox(nullptr); },
         [](F& f, eng::Node& n) { f.pools.PoolGiftBox(n); }, [](F& f) { return f.pools.giftBoxPoolList.Size(); },
         [](F& f) { return f.pools.parentUIPoolTransform; }},
        {"free box", [](F& f) { return f.pools.SpawnFreeBox(2, nullptr); },
         [](F& f, eng::Node& n) { f.pools.PoolFreeBox(n); }, [](F& f) { return f.pools.freeBoxPoolList.Size(); },
         [](F& f) { return f.pools.parentUIPoolTransform; }},
        {"special target",
         [](F& f) {
             return f.pools.SpawnSpecialTarget({0, 0, 5}, false);
         },
         [](F& f, eng::Node& n) { f.pools.PoolSpecialTarget(n); },
         [](F& f) { return f.pools.specialTargetList.Size(); }, [](F& f) { return f.pools.parent3DPoolTransform; }},
        {"bullet",
         [](F& f) -> eng::Node*
         { return &f.pools.SpawnSoldierBullet(0, 1, f.bulletPrefab, f.impactPrefab, 0.0f)->GetNode(); },
         [](F& f, eng::Node& n)
         {
             // As with the levelled kinds, the frame completes the delayed return. On the second
             // round this runs the return for a bullet that is already parked.
             f.pools.PoolSoldierBullet(*n.GetComponent<game::PooledProjectile>(), 0.0f);
             f.Frame();
         },
         [](F& f) { return f.pools.bulletExplosionPool.Size(); }, [](F& f) { return f.pools.bulletParentTransform; }},
        {"muzzle flash", [](F& f) { return &f.pools.SpawnMuzzleFX(0, f.root, f.muzzlePrefab)->GetNode(); },
         [](F& f, eng::Node& n) { f.pools.PoolMuzzleFX(*n.GetComponent<game::PooledEffect>()); },
         [](F& f) { return f.pools.muzzlePool.Size(); }, [](F& f) { return f.pools.bulletParentMuzzlePool; }},
        {"impact", [](F& f) { return &f.pools.SpawnImpactFX(0, {}, f.impactPrefab, eng::Quat::Identity())->GetNode(); },
         [](F& f, eng::Node& n) { f.pools.PoolImpactFX(*n.GetComponent<game::PooledEffect>()); },
         [](F& f) { return f.pools.bulletImpactPool.Size(); }, [](F& f) { return f.pools.bulletParentImpactPool; }},
        {"income text", [](F& f) { return f.pools.SpawnIncomeText("5", {}, 1.0f); },
         [](F& f, eng::Node& n) { f.pools.PoolIncomeText(n); }, [](F& f) { return f.pools.incomeTextPool.Size(); },
         [](F& f) { return f.pools.parentIncomePoolTransform; }},
        {"special coin tap effect", [](F& f) { return f.pools.SpawnTapSpecialTargetVFX(f.root); },
         [](F& f, eng::Node& n) { f.pools.PoolTapSpecialTargetVFX(n); },
         [](F& f) { return f.pools.specialCoinVFXPool.Size(); }, [](F& f) { return f.pools.parent3DPoolTransform; }},
    };
}

TEST_F(ObjectPoolManagerTest, ReturningAnObjectTwiceLeavesItOnceInItsList)
{
    for (const ReturnCase& c : ReturnCases())
    {
        SCOPED_TRACE(c.name);
        // Read before the spawn, because lending a 3D model shortens its list and would shift the
        // baseline.
        std::size_t listed = c.listSize(*this);
        eng::Node* object = c.spawn(*this);
        ASSERT_NE(object, nullptr);
        // A reused 3D model left its list; anything else stays or joins on its first return.
        c.give(*this, *object);
        // The second return finds the object already parked. If it were listed again, two later
        // borrowers could be given the same node.
        c.give(*this, *object);
        EXPECT_FALSE(object->ActiveSelf());
        EXPECT_EQ(object->Parent(), c.parkedUnder(*this));
        // The level 1 model list starts at 1, drops to 0 on loan and is back at 1 after the
        // return, so it ends where it began. A gift box is built new, so its list goes from 0 to
        // 1. A double entry would show as 2 in both cases.
        std::size_t expected = std::string(c.name) == "3D soldier" ? listed : listed + 1;
        EXPECT_EQ(c.listSize(*this), expected);
        EXPECT_EQ(c.spawn(*this), object) << "the returned object is the next one handed out";
    }
}

TEST_F(ObjectPoolManagerTest, IncomeTextShowsNothingWhileATournamentRuns)
{
    // Leaves one text parked, so the refusal below is tested with a reusable object at hand and
    // not just with an empty pool.
    eng::Node* earlier = pools.SpawnIncomeText("1", {}, 1.0f);
    ASSERT_NE(earlier, nullptr);
    pools.PoolIncomeText(*earlier);
    bool tournament = true;
    // Captures the local by reference, so changing it later changes the answer the pools get
    // without setting the query again.
    pools.tournamentQuery = [&tournament] { return tournament; };
    int before = created;

    EXPECT_EQ(pools.SpawnIncomeText("250", {0, 1, 0}, 0.5f), nullptr);
    EXPECT_EQ(created, before);
    EXPECT_FALSE(earlier->ActiveSelf());
    // Still 1 from the first spawn: a refused request must not even fill in the parked text.
    EXPECT_EQ(earlier->GetComponent<TestIncomeText>()->populateCalls, 1);

    tournament = false;
    eng::Node* shown = pools.SpawnIncomeText("250", {0, 1, 0}, 0.5f);
    ASSERT_EQ(shown, earlier);
    EXPECT_TRUE(shown->ActiveSelf());
    EXPECT_EQ(shown->GetComponent<TestIncomeText>()->shown, "250");
    EXPECT_EQ(shown->Position(), (eng::Vec3{0, 1, 0}));
    // The single size argument is applied to all three axes.
    EXPECT_EQ(shown->localScale, (eng::Vec3{0.5f, 0.5f, 0.5f}));
    pools.PoolIncomeText(*shown);
    // The return restores full size, so the 0.5 of this loan does not stay on the parked text.
    EXPECT_EQ(shown->localScale, eng::Vec3::One());
}

// Follows a free box, a special target and a grid soldier through a loan, a return and, for the
// first two, a second loan, checking that preparation happens on reuse as well as on building.
TEST_F(ObjectPoolManagerTest, HandedOutObjectsArePreparedThroughTheirHooks)
{
    // Free boxes carry the level they are handed out for, new or reused.
    eng::Node* box = pools.SpawnFreeBox(2, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetComponent<TestFreeBox>()->freeBoxLevel, 2);
    pools.PoolFreeBox(*box);
    // A box returned from level 2 serves a request for level 3, so free boxes share one list
    // across levels and rely on the hook to carry the new level.
    ASSERT_EQ(pools.SpawnFreeBox(3, nullptr), box);
    EXPECT_EQ(box->GetComponent<TestFreeBox>()->freeBoxLevel, 3);

    // Special targets are initialised each time; a reused one shows its model again.
    eng::Node* target = pools.SpawnSpecialTarget({1, 0, 2}, false);
    ASSERT_NE(target, nullptr);
    auto* special = target->GetComponent<TestSpecialTarget>();
    EXPECT_EQ(special->initializeCalls, 1);
    // Hidden by hand, so finding it active after the next spawn shows that the pools switched it
    // back on.
    special->visuals->SetActive(false);
    pools.PoolSpecialTarget(*target);
    ASSERT_EQ(pools.SpawnSpecialTarget({3, 0, 4}, true), target);
    EXPECT_EQ(special->initializeCalls, 2);
    // The first spawn passed false and this one true, so the flag has to follow the current
    // request.
    EXPECT_TRUE(special->isUI);
    EXPECT_TRUE(special->visuals->ActiveSelf());
    EXPECT_EQ(target->Position(), (eng::Vec3{3, 0, 4}));

    // A grid soldier comes back with its picture opaque white, even in the middle of a fade.
    eng::Node* soldier = pools.SpawnSoldierUI(0, nullptr);
    ASSERT_NE(soldier, nullptr);
    eng::Image* visual = soldier->GetComponent<TestSoldier>()->visual;
    // Red, so that both the colour and the opacity have something to be reset from.
    visual->color = {1, 0, 0, 1};
    eng::DOFade(*visual, 0.0f, 1.0f);
    engine.Advance(0.25);
    pools.PoolSoldierUI(0, *soldier);
    // The fade lasts 1 second and was 0.25 in when the soldier was returned. Half a second more
    // would still fall inside it, so a tween left running would pull the picture away from opaque
    // white.
    engine.Advance(0.5);
    EXPECT_EQ(visual->color, eng::Color::White());
}

TEST_F(ObjectPoolManagerTest, ReturningStopsTheTweensOfModelsTargetsAndSoldierPictures)
{
    // A parked object must not keep moving: a later borrower would find it somewhere else.
    struct Case
    {
        const char* name;
        // The node the tween acts on. For the soldier this is the picture's child node, while the
        // node given back is the soldier itself.
        eng::Node* moved;
        // Calls the matching return; the functions refer to locals of this test and are used only
        // inside it.
        std::function<void()> give;
    };
    // All three are borrowed before the table is built, because the table stores their node
    // pointers by value.
    eng::Node* model = pools.Spawn3DSoldier(0);
    eng::Node* target = pools.SpawnSpecialTarget({}, false);
    eng::Node* soldier = pools.SpawnSoldierUI(0, nullptr);
    ASSERT_TRUE(model && target && soldier);
    // Taken from the image component, since a tween on the soldier's own node would not show
    // whether the pool also stops those on the picture.
    eng::Node* picture = &soldier->GetComponent<TestSoldier>()->visual->GetNode();
    std::vector<Case> cases = {
        {"3D soldier", model, [&] { pools.Pool3DSoldier(0, *model); }},
        {"special target", target, [&] { pools.PoolSpecialTarget(*target); }},
        {"soldier picture", picture, [&] { pools.PoolSoldierUI(0, *soldier); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        eng::DOLocalMove(*c.moved, {0, 10, 0}, 1.0f);
        // A tenth of a second into a one second move, so the tween is surely still alive when the
        // object is returned.
        engine.Advance(0.1);
        c.give();
        // Read after the return, because parking may itself change the local position. What
        // matters is that it stays put from here on.
        eng::Vec3 parked = c.moved->localPosition;
        engine.Advance(0.5);
        // Checks the engine's own record too, as a tween could be alive without having changed the
        // position.
        EXPECT_FALSE(engine.tweens.IsTweening(c.moved));
        EXPECT_EQ(c.moved->localPosition, parked);
    }
}

// The two rotations turn about different axes, so a reused impact that kept its earlier facing
// could not pass for one that faces the second hit.
TEST_F(ObjectPoolManagerTest, ReusedImpactFacesItsNewHit)
{
    eng::Quat first = eng::Quat::Euler({90, 0, 0});
    eng::Quat second = eng::Quat::Euler({0, 0, 90});
    auto* impact = pools.SpawnImpactFX(1, {1, 0, 0}, impactPrefab, first);
    ASSERT_NE(impact, nullptr);
    EXPECT_EQ(impact->GetNode().Rotation(), first);
    pools.PoolImpactFX(*impact);
    ASSERT_EQ(pools.SpawnImpactFX(1, {2, 0, 0}, impactPrefab, second), impact);
    EXPECT_EQ(impact->GetNode().Position(), (eng::Vec3{2, 0, 0}));
    EXPECT_EQ(impact->GetNode().Rotation(), second);
}

// A lent soldier can be active itself and yet count as inactive in the scene because its cell is
// hidden. The pool must go by whether the soldier was returned, not by whether it can be seen, or
// one node would end up in two cells.
TEST_F(ObjectPoolManagerTest, SoldierInUseInsideAHiddenPanelIsNotHandedOutAgain)
{
    eng::Node& hiddenCell = root.CreateChild("Cell");
    eng::Node* soldier = pools.SpawnSoldierUI(0, &hiddenCell);
    ASSERT_NE(soldier, nullptr);
    // This round trip puts the soldier in the list, so the later request would find it there if
    // the pool misjudged it as free.
    pools.PoolSoldierUI(0, *soldier);
    eng::Node* inUse = pools.SpawnSoldierUI(0, nullptr);
    ASSERT_EQ(inUse, soldier);
    inUse->SetParent(hiddenCell);
    // Hides the parent only; the soldier's own active flag is left alone, which is what makes the
    // two states differ.
    hiddenCell.SetActive(false);
    ASSERT_FALSE(inUse->ActiveInHierarchy());

    EXPECT_NE(pools.SpawnSoldierUI(0, nullptr), inUse);
}

TEST_F(ObjectPoolManagerTest, DestroyedMembersLeaveTheirLists)
{
    // A bullet that blows itself up on a timer is gone for good; the pools must not lend it again.
    auto* bullet = pools.SpawnSoldierBullet(0, 1, bulletPrefab, impactPrefab, 0.0f);
    ASSERT_NE(bullet, nullptr);
    pools.PoolSoldierBullet(*bullet, 0.0f);
    Frame();
    ASSERT_EQ(pools.bulletExplosionPool.Size(), 1u);
    auto* inFlight = pools.SpawnSoldierBullet(0, 1, bulletPrefab, impactPrefab, 0.0f);
    ASSERT_EQ(inFlight, bullet);
    // Schedules the return one second ahead, so it is still pending when the bullet is destroyed
    // on the next line.
    pools.PoolSoldierBullet(*inFlight, 1.0f);
    inFlight->GetNode().Destroy();
    // Lets the engine carry out the destruction. The list drops from 1 to 0 without any call to
    // the pools.
    Frame();
    EXPECT_EQ(pools.bulletExplosionPool.Size(), 0u);
    engine.Advance(1.5); // the pending return must not touch the destroyed bullet

    // Destroying a parking parent takes its parked objects out of the lists as well.
    eng::Node* box = pools.SpawnGiftBox(nullptr);
    pools.PoolGiftBox(*box);
    // The box hangs under this parent, so it is destroyed along with it.
    pools.parentUIPoolTransform->Destroy();
    Frame();
    EXPECT_EQ(pools.giftBoxPoolList.Size(), 0u);
    // The manager's field reads as null after the destruction, which lets the pools notice the
    // loss instead of using a dead node.
    EXPECT_EQ(pools.parentUIPoolTransform, nullptr);
    eng::Node* next = pools.SpawnGiftBox(nullptr);
    ASSERT_NE(next, nullptr);
    pools.PoolGiftBox(*next);
    EXPECT_EQ(next->Parent(), &root) << "with its parent gone a box parks under the scene root";
}

// Every request here must return null and leave the scene as it was. Levels 4 and -1 lie just
// outside the valid range of 0 to 3.
TEST_F(ObjectPoolManagerTest, UnknownLevelsAndMissingTemplatesBuildNothing)
{
    pools.giftPrefab = nullptr;
    int before = created;
    // The counter notices only nodes made by the templates. Counting the whole tree also catches a
    // node the manager might create itself before finding out that it cannot go on.
    std::size_t nodes = CountNodes(root);
    EXPECT_EQ(pools.SpawnSoldierUI(LEVELS, nullptr), nullptr);
    EXPECT_EQ(pools.SpawnSoldierUI(-1, nullptr), nullptr);
    EXPECT_EQ(pools.Spawn3DSoldier(LEVELS), nullptr);
    EXPECT_EQ(pools.SpawnGiftBox(nullptr), nullptr);
    // No bullet was parked beforehand, so the pool has nothing to reuse and would need the empty
    // template to build one.
    EXPECT_EQ(pools.SpawnSoldierBullet(0, 1, game::Prefab{}, impactPrefab, 0.0f), nullptr);
    EXPECT_EQ(created, before);
    EXPECT_EQ(CountNodes(root), nodes);
}

} // namespace
} // namespace pooltest
