// The grid played through the pointer: buying, merging, swapping, moving and refused drops.

#include "BarracksFixture.h"
#include "barracks/FreeBox.h"
#include "barracks/ObjectPoolManager.h"
#include "core/Const.h"
#include "core/GameManager.h"
#include "events/SpecialEventManager.h"
#include "platform/Animator.h"
#include "platform/ModelRenderer.h"
#include "platform/kits/DesktopAnalytics.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"

#include <gtest/gtest.h>

using testsupport::BarracksFixture;

namespace
{
// Plays the soldier grid inside a running game scene and checks what each move does to cells,
// soldiers, gold and experience. A test calls Start first, since the Grid and Player accessors
// reach objects of the built scene, then sets up the board directly or acts through Tap and Drag.
// Pointer input is only queued, so frames must run before its effect can be read. Results are read
// back from the tiles, soldierList and barracksMap, which have to agree with one another. Cells
// and soldier levels count from 0, and a new grid has four cells.
class BarracksGridTest : public BarracksFixture
{
};
} // namespace

TEST_F(BarracksGridTest, TwoBoughtSoldiersMergeIntoANewLevelWithItsEventAndExperience)
{
    Start();
    const float base = Grid().BasePrice(0);
    // The last argument is the number already bought: the first soldier costs the base price and
    // the second the price after one purchase, so the gold left must be 1000 less both.
    const float second = game::Barracks::PriceFor(base, 0, 1);
    Tap(ButtonPoint());
    Tap(ButtonPoint());
    ASSERT_NE(SoldierIn(0), nullptr);
    ASSERT_NE(SoldierIn(1), nullptr);
    EXPECT_FLOAT_EQ(Player().PlayerCurrency(), 1000.0f - base - second);
    EXPECT_EQ(Grid().soldierPurchaseCountList[0], 2);

    std::vector<int> unlocked;
    // The listener writes into unlocked by reference, so the vector has to outlive the
    // subscription.
    auto newSoldierTypeUnlockedListener =
        Grid().onNewSoldierTypeUnlocked.Subscribe([&](game::Soldier* s) { unlocked.push_back(s->soldierLevel); });
    const int exp = Player().PlayerCurrentExp();
    // A settle time of 0.05 s leaves the merged soldier still sliding, so the check that follows
    // sees whether the event waits for the slide. The longer advance after it lets the cells reach
    // their final state.
    Drag(CellPoint(1), CellPoint(0), 0.05);
    // Raised before the 0.2 s slide ends.
    EXPECT_EQ(unlocked, std::vector<int>{1});
    game->Advance(0.3);
    ASSERT_NE(SoldierIn(0), nullptr);
    EXPECT_EQ(SoldierIn(0)->soldierLevel, 1);
    EXPECT_EQ(SoldierIn(1), nullptr);
    EXPECT_FALSE(Cell(1).isTaken);
    EXPECT_EQ(Player().PlayerCurrentExp(), exp + 1);
    EXPECT_EQ(Grid().newSoldierIndex, 2);
    EXPECT_EQ(Grid().soldierList.size(), 1u);
    // barracksMap is indexed by level. Two level 0 soldiers became one of level 1, so list 1 holds
    // one entry, list 0 none, and soldierList agrees with a total of one.
    EXPECT_EQ(Grid().barracksMap[1].second.size(), 1u);
    EXPECT_TRUE(Grid().barracksMap[0].second.empty());
    // The analytics event names the level shown to the player.
    const std::string events = eng::ReadFile(dataDir + "/" + eng::DesktopAppAnalytics::FILE_NAME).value_or("");
    // Stored levels start at 0 and shown levels at 1, so reaching level 1 is logged with the
    // suffix 2.
    EXPECT_NE(events.find("NEW_SOLDIER_UNLOCKED2"), std::string::npos) << events;

    // Reaching the same level again raises nothing.
    Grid().AddSoldier(0, 1);
    Grid().AddSoldier(0, 2);
    // Cells 1 and 2 both hold level 0, so this merge makes a second level 1 soldier. The listener
    // is still subscribed, and its count staying at one shows that only the first arrival at a
    // level is announced.
    Drag(CellPoint(2), CellPoint(1));
    EXPECT_EQ(unlocked.size(), 1u);
}

TEST_F(BarracksGridTest, SoldiersOfDifferentLevelsSwapAtTheReturnSpeed)
{
    Start();
    Grid().AddSoldier(0, 0);
    Grid().AddSoldier(1, 3);
    game::Soldier* a = SoldierIn(0);
    game::Soldier* b = SoldierIn(3);
    const float distance = (CellPoint(3) - CellPoint(0)).Length();
    // With no settle time only the two frames inside Drag pass, which catches the swap before
    // either soldier has arrived.
    Drag(CellPoint(0), CellPoint(3), 0.0);
    // Still flying back: the cells change on arrival.
    EXPECT_EQ(SoldierIn(3), b);
    // Flight time is distance over speed, with 0.05 s added so that the arrival itself has been
    // handled. A slower return would leave the old occupants in place and fail here.
    game->Advance(distance / game::Soldier::RETURN_SPEED + 0.05);
    EXPECT_EQ(SoldierIn(3), a);
    EXPECT_EQ(SoldierIn(0), b);
    EXPECT_EQ(a->ownTile, &Cell(3));
    EXPECT_TRUE(a->colliderImage->raycastTarget);
    // Both soldiers must accept the pointer again after the swap, or the player could no longer
    // pick them up.
    EXPECT_TRUE(b->colliderImage->raycastTarget);
}

TEST_F(BarracksGridTest, MovesToAnEmptyCellAndRefusedDropsChangeNothing)
{
    Start();
    Grid().AddSoldier(2, 0);
    game::Soldier* s = SoldierIn(0);
    Drag(CellPoint(0), CellPoint(2));
    EXPECT_EQ(SoldierIn(2), s);
    EXPECT_FALSE(Cell(0).isTaken);

    struct Case
    {
        const char* what;
        eng::Vec2 to;
    };
    Grid().SpawnGiftBox(&Cell(1));
    const eng::Vec2 lowGap{40.0f, 40.0f}; // low on the screen, over nothing
    // Every case drags from cell 2, because a refused drop leaves the soldier there. If one case
    // moved it, the later ones would start from the wrong cell.
    for (const Case& c : {Case{"own cell", CellPoint(2)}, Case{"gift box", CellPoint(1)}, Case{"low gap", lowGap}})
    {
        Drag(CellPoint(2), c.to);
        EXPECT_EQ(SoldierIn(2), s) << c.what;
        EXPECT_NE(dynamic_cast<game::GiftBox*>(Cell(1).itemInPlace), nullptr) << c.what;
        // Dragging dims the soldier, so full opacity shows that a refused drop also undoes the
        // drag's visual state.
        EXPECT_FLOAT_EQ(s->visualImage->color.a, 1.0f) << c.what;
        EXPECT_TRUE(s->colliderImage->raycastTarget) << c.what;
    }
}

TEST_F(BarracksGridTest, TwoSoldiersOfTheHighestLevelDoNotMerge)
{
    Start();
    // Levels start at 0, so the highest is one less than the template count. Merging two of these
    // would need a level that has no template.
    const int top = Grid().SoldierTemplateCount() - 1;
    Grid().AddSoldier(top, 0);
    Grid().AddSoldier(top, 1);
    Drag(CellPoint(1), CellPoint(0));
    ASSERT_NE(SoldierIn(0), nullptr);
    ASSERT_NE(SoldierIn(1), nullptr);
    EXPECT_EQ(SoldierIn(0)->soldierLevel, top);
    EXPECT_EQ(SoldierIn(1)->soldierLevel, top);
}

TEST_F(BarracksGridTest, AFullGridRefusesThePurchaseAndChargesNothing)
{
    Start();
    for (int i = 0; i < 4; ++i)
    {
        Grid().AddSoldier(i, i);
    }
    const float gold = Player().PlayerCurrency();
    // The three-argument form is a purchase and takes no cell: it finds a place itself. The
    // two-argument form used in the loop puts a given level in a given cell and does not raise the
    // purchase count, which is why that count is still 0 below.
    Grid().AddSoldier(0, 0, 0);
    EXPECT_FLOAT_EQ(Player().PlayerCurrency(), gold);
    EXPECT_EQ(Grid().soldierPurchaseCountList[0], 0);
    EXPECT_EQ(Grid().soldierList.size(), 4u);
}

TEST_F(BarracksGridTest, ADiscountedPurchaseChargesEightyPercentAndCountsAsOne)
{
    Start();
    const float price = Grid().CurrentPrice(1);
    // The second argument asks for the discount and the third for the free upgrade. The soldier
    // lands in cell 0, the first empty one.
    Grid().AddSoldier(1, 1, 0);
    EXPECT_FLOAT_EQ(Player().PlayerCurrency(), 1000.0f - price * 0.8f);
    EXPECT_EQ(Grid().soldierPurchaseCountList[1], 1);
    // The discount applies to that one purchase: the next price is the full price after one sale,
    // not 80 percent of it.
    EXPECT_FLOAT_EQ(Grid().CurrentPrice(1), game::Barracks::PriceFor(Grid().BasePrice(1), 1, 1));
    // The free upgrade puts the next level in the cell instead.
    Grid().AddSoldier(1, 0, 1);
    ASSERT_NE(SoldierIn(1), nullptr);
    EXPECT_EQ(SoldierIn(1)->soldierLevel, 2);
    // The upgraded soldier is filed under level 2, the level it has, and not under level 1, the
    // level asked for.
    EXPECT_EQ(Grid().barracksMap[1].second.size(), 1u);
    EXPECT_EQ(Grid().barracksMap[2].second.size(), 1u);
}

TEST_F(BarracksGridTest, GiftBoxesOpenIntoTheOfferedLevelOrOneMoreDuringTheTutorial)
{
    Start();
    Grid().SpawnGiftBox(&Cell(0));
    Tap(CellPoint(0));
    ASSERT_NE(SoldierIn(0), nullptr);
    EXPECT_EQ(SoldierIn(0)->soldierLevel, 0); // newSoldierIndex 1: never the higher level
    // Replacing this hook is enough to put the grid in tutorial mode. The second box then gives
    // level 1, where the first gave level 0.
    Grid().tutorial.isTutorialOn = [] { return true; };
    Grid().SpawnGiftBox(&Cell(1));
    Tap(CellPoint(1));
    ASSERT_NE(SoldierIn(1), nullptr);
    EXPECT_EQ(SoldierIn(1)->soldierLevel, 1);
    EXPECT_TRUE(Grid().tutorialGiftClick);
    // A free box carries its own level and ignores how far the player has got: 7 comes out as 7,
    // with the tutorial hook still on.
    Grid().SpawnFreeBox(7, &Cell(2));
    Tap(CellPoint(2));
    ASSERT_NE(SoldierIn(2), nullptr);
    EXPECT_EQ(SoldierIn(2)->soldierLevel, 7);
    EXPECT_EQ(Grid().soldierList.size(), 3u);
}

TEST_F(BarracksGridTest, DeletingASoldierEmptiesItsCellAndPaysNothing)
{
    Start();
    Grid().AddSoldier(3, 1);
    const float gold = Player().PlayerCurrency();
    // Despite its name, this call removes the soldier without paying for it, as the unchanged gold
    // confirms.
    SoldierIn(1)->SellThisUnit();
    EXPECT_FALSE(Cell(1).isTaken);
    EXPECT_FALSE(Cell(1).soldierLevelBadge->ActiveSelf());
    EXPECT_TRUE(Grid().soldierList.empty());
    EXPECT_TRUE(Grid().barracksMap[3].second.empty());
    EXPECT_FLOAT_EQ(Player().PlayerCurrency(), gold);
    // The pooled soldier comes back whole for the next purchase.
    Grid().AddSoldier(3, 2);
    ASSERT_NE(SoldierIn(2), nullptr);
    EXPECT_TRUE(SoldierIn(2)->colliderImage->raycastTarget);
    EXPECT_FLOAT_EQ(SoldierIn(2)->visualImage->color.a, 1.0f);
}

TEST_F(BarracksGridTest, DraggingLightsTheCellsOfSameLevelSoldiersAndHoverMarksTheOneUnderTheFinger)
{
    Start();
    // Raw pointer events skip the wait that Tap and Drag do, so the loading screen has to be
    // passed here first.
    PastLoadingScreen();
    Grid().AddSoldier(2, 0);
    Grid().AddSoldier(2, 1);
    Grid().AddSoldier(4, 2);
    auto& input = game->engine.pointer;
    input.QueueDown(0, CellPoint(0));
    // A 60 unit move with the pointer held starts the drag. Cell 1 holds the same level 2 and
    // lights up, while cell 2 holds level 4 and stays normal.
    input.QueueMove(0, CellPoint(0) + eng::Vec2{0.0f, 60.0f});
    game->engine.RunFrames(2);
    EXPECT_EQ(Cell(1).tileImage->sprite, Grid().highLightTileImg);
    EXPECT_EQ(Cell(2).tileImage->sprite, Grid().normalTileImg);
    EXPECT_FLOAT_EQ(SoldierIn(0)->visualImage->color.a, game::Soldier::DIMMED_ALPHA);
    input.QueueMove(0, CellPoint(1));
    game->engine.RunFrames(1);
    EXPECT_EQ(Cell(1).tileImage->sprite, Grid().howerTileImg);
    input.QueueMove(0, CellPoint(2));
    game->engine.RunFrames(1);
    // Leaving a matching cell returns it to the highlight and not to normal, because the drag is
    // still going on.
    EXPECT_EQ(Cell(1).tileImage->sprite, Grid().highLightTileImg);
    // Released over a different level. One frame later the highlights must be gone, without
    // waiting for the soldiers to finish moving.
    input.QueueUp(0, CellPoint(2));
    game->engine.RunFrames(1);
    EXPECT_EQ(Cell(1).tileImage->sprite, Grid().normalTileImg);
    EXPECT_EQ(Cell(0).tileImage->sprite, Grid().normalTileImg);
}

TEST_F(BarracksGridTest, LevelUpsGrowTheGridToFifteenCellsSizedByTheTable)
{
    // Cells and items by count and screen; 0 for the cell size means the cells keep theirs.
    struct Case
    {
        int cells;
        float ratio;
        float cell;
        float item;
        eng::Vec2 spacing;
        eng::GridAxis axis;
    };
    const eng::Vec2 initial{40.0f, 40.0f};
    const Case cases[] = {
        {5, 0.45f, 300.0f, 300.0f, initial, eng::GridAxis::Horizontal},
        {5, 0.5625f, 0.0f, 280.0f, initial, eng::GridAxis::Horizontal},
        {7, 0.45f, 235.0f, 235.0f, {30.0f, 30.0f}, eng::GridAxis::Horizontal},
        {9, 0.45f, 200.0f, 200.0f, {60.0f, 27.0f}, eng::GridAxis::Horizontal},
        {9, 0.5625f, 180.0f, 180.0f, {60.0f, 27.0f}, eng::GridAxis::Horizontal},
        {13, 0.45f, 190.0f, 190.0f, {24.0f, 30.0f}, eng::GridAxis::Vertical},
        {15, 0.5625f, 180.0f, 180.0f, {24.0f, 10.0f}, eng::GridAxis::Vertical},
    };
    for (const Case& c : cases)
    {
        Start();
        // The ratio must be set before the level-ups, because they apply the sizes as the grid
        // grows. No frame runs between the last level-up and the checks.
        game::GameManager::Get().currentAspectRatio = c.ratio;
        Grid().AddSoldier(0, 0);
        const float before = Cell(0).layoutElement->preferredWidth;
        while (static_cast<int>(Grid().barracksTiles.size()) < c.cells)
        {
            Player().LevelUpPlayer();
        }
        const std::string what = std::to_string(c.cells) + " cells at " + std::to_string(c.ratio);
        // Looks at the newest cell, so cells added later must get the size too. For 5 cells at
        // 0.5625 the table holds 0, and the width must equal the one cell 0 had before growing.
        EXPECT_FLOAT_EQ(Cell(c.cells - 1).layoutElement->preferredWidth, c.cell > 0.0f ? c.cell : before) << what;
        EXPECT_FLOAT_EQ(SoldierIn(0)->colliderRectTransform->sizeDelta.x, c.item) << what;
        EXPECT_EQ(Grid().flowLayout->spacing, c.spacing) << what;
        EXPECT_EQ(Grid().flowLayout->startAxis, c.axis) << what;
    }
    // The last case ended at 15 cells, and three more level-ups must add none.
    for (int i = 0; i < 3; ++i)
    {
        Player().LevelUpPlayer();
    }
    EXPECT_EQ(Grid().barracksTiles.size(), 15u);
}

TEST_F(BarracksGridTest, TheTutorialsPurchasesGoToTheFirstCellThenTheLast)
{
    Start();
    bool normal = false;
    // The hook reads normal by reference, so setting the variable later switches the board out of
    // its tutorial state without a new hook.
    Grid().tutorial.isNormalBoardState = [&] { return normal; };
    Grid().AddSoldier(0, 0, 0);
    Grid().AddSoldier(0, 0, 0);
    EXPECT_NE(SoldierIn(0), nullptr);
    EXPECT_NE(SoldierIn(3), nullptr);
    EXPECT_EQ(SoldierIn(1), nullptr);
    // The tutorial's board takes no moves onto empty cells.
    Drag(CellPoint(0), CellPoint(1));
    EXPECT_EQ(SoldierIn(1), nullptr);
    EXPECT_NE(SoldierIn(0), nullptr);
    normal = true;
    // The same purchase call now fills cell 1, the first empty cell, instead of following the
    // tutorial's placement.
    Grid().AddSoldier(0, 0, 0);
    EXPECT_NE(SoldierIn(1), nullptr);
}

TEST_F(BarracksGridTest, TheGridSlidesAsideForATournamentAndBack)
{
    Start();
    auto* panel = eng::RectTransform::Of(Grid().GetNode());
    // Starts at -1 so that a hook that was never called cannot pass for one called with rank 2.
    int startedRank = -1;
    Grid().startTournamentMerge = [&](int rank) { startedRank = rank; };
    Player().maxRankCleared = 2;
    Grid().Instance_startShootingTournamentEvent();
    game->Advance(0.3);
    EXPECT_FLOAT_EQ(panel->anchoredPosition.x, panel->GetRect().x);
    EXPECT_EQ(startedRank, 2);
    Grid().Instance_endShootingTournamentEvent();
    game->Advance(0.3);
    EXPECT_FLOAT_EQ(panel->anchoredPosition.x, 0.0f);
}

TEST_F(BarracksGridTest, TheSoldiersModelTakesTriggersAndPlaysAtTheGameSpeed)
{
    Start();
    Grid().AddSoldier(3, 0);
    game::Soldier* s = SoldierIn(0);
    eng::Node* model = game::ObjectPoolManager::Get().Spawn3DSoldier(3);
    ASSERT_NE(model, nullptr);
    s->SetSpawned3DPrefab(model);
    ASSERT_NE(s->soldierAnimator, nullptr);
    EXPECT_FLOAT_EQ(s->soldierAnimator->speed, 1.0f);
    s->TriggerAnimation(game::Const::SOLDIER_TRIGGER_ANIMATION_CELEBRATION_PARAMTER);
    EXPECT_TRUE(s->dancing);
    // The dancing flag is set at once, but the pose is read only after the animator has had frames
    // to act on the trigger.
    game->engine.RunFrames(2);
    EXPECT_EQ(model->GetComponent<eng::ModelRenderer>()->pose, "Celebration");
    Grid().IncreaseTimeMultiplyer();
    EXPECT_FLOAT_EQ(s->soldierAnimator->speed, 2.0f);
    // Passing null detaches the model, and the soldier must drop its animator pointer with it.
    s->SetSpawned3DPrefab(nullptr);
    EXPECT_EQ(s->soldierAnimator, nullptr);
}

TEST_F(BarracksGridTest, TheGiftBoxEventFillsTheFirstEmptyCellAndIsDroppedOnAFullGrid)
{
    Start();
    Grid().AddSoldier(0, 0);
    Grid().Instance_giftBoxEvent();
    EXPECT_NE(dynamic_cast<game::GiftBox*>(Cell(1).itemInPlace), nullptr);
    Grid().AddSoldier(1, 2);
    Grid().AddSoldier(2, 3);
    // Three soldiers and the unopened box fill all four cells, so this second event has nowhere to
    // put a box.
    Grid().Instance_giftBoxEvent();
    int boxes = 0;
    for (game::Tiles* tile : Grid().barracksTiles)
    {
        boxes += dynamic_cast<game::GiftBox*>(tile->itemInPlace) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(Grid().soldierList.size(), 3u);
}

namespace
{

// A torn-down barracks leaves nothing behind that the events and hooks it listened to could call.
TEST_F(BarracksGridTest, ADestroyedBarracksIsCalledByNoEventOrHookOfTheGameOrThePlayer)
{
    Start();
    game::GameManager& gm = game::GameManager::Get();
    // Counts are compared before and after instead of with zero, because other objects may listen
    // to the same events. Each must fall by exactly one.
    const std::size_t gameStart = gm.onGameStart.SubscriberCount();
    const std::size_t loadEssential = gm.loadEssentialEvent.SubscriberCount();
    const std::size_t levelUp = Player().onPlayerLevelUpEvent.SubscriberCount();
    game::SpecialEventManager& events = game::SpecialEventManager::Get();
    const std::size_t giftBox = events.giftBoxEvent.SubscriberCount();
    // Confirms that the hook was set beforehand, otherwise finding it empty later would prove
    // nothing.
    ASSERT_TRUE(Player().hooks.stepIncomeMultiplyer);

    Grid().GetNode().DestroyComponent(Grid());
    game->engine.RunFrames(1); // the component is freed at the end of the frame

    EXPECT_EQ(gm.onGameStart.SubscriberCount(), gameStart - 1);
    EXPECT_EQ(gm.loadEssentialEvent.SubscriberCount(), loadEssential - 1);
    EXPECT_EQ(Player().onPlayerLevelUpEvent.SubscriberCount(), levelUp - 1);
    EXPECT_EQ(events.giftBoxEvent.SubscriberCount(), giftBox - 1);
    EXPECT_FALSE(Player().hooks.stepIncomeMultiplyer);
    EXPECT_FALSE(Player().hooks.stepTimeMultiplyer);
    // Raising the events after the component is freed would call into dead memory if a
    // subscription were left.
    gm.onGameStart.Raise();
    gm.loadEssentialEvent.Raise();
    events.RaiseGiftEvent();
}

} // namespace
