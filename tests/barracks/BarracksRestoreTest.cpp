// The grid comes back from the save: cells by level, soldiers, boxes, counts and prices; and what
// the grid writes into the next save.

#include "BarracksFixture.h"
#include "barracks/FreeBox.h"
#include "core/DataManager.h"

#include <gtest/gtest.h>

using testsupport::BarracksFixture;

namespace
{
class BarracksRestoreTest : public BarracksFixture
{
protected:
    // A plain, valid save that each test changes only where it matters. It places no soldiers or
    // boxes, so whatever a test finds on the grid comes from its own lists.
    game::PlayerSaveData Record(int level)
    {
        game::PlayerSaveData d;
        d.playerCurrency = 500.0f;
        d.playerCurrentStats = {level, 100};
        d.incomeMultiplyer = 1.0f;
        d.newSoldierIndex = 4;
        // One purchase count per level, 30 in all; zero keeps a level at its base price.
        d.soldierPurchaseCountList.assign(30, 0);
        d.lastActiveTime = "03/14/2026 09:29:00"; // a minute ago: no offline gift box
        d.tutorialData.isTutorialOn = false;
        return d;
    }
};
} // namespace

TEST_F(BarracksRestoreTest, ThePlayerLevelAddsCellsUpToFifteen)
{
    struct Case
    {
        int level;
        std::size_t cells;
    };
    // The grid holds level + 3 cells until the cap: level 1 gives 4, level 3 gives 6, and level 20
    // would give 23 but stops at 15.
    for (const Case& c : {Case{1, 4}, Case{3, 6}, Case{20, 15}})
    {
        // The save has to be written before Start, because the game started there restores its
        // grid from it.
        WriteSave(Record(c.level));
        Start(0.0f);
        EXPECT_EQ(Grid().barracksTiles.size(), c.cells) << c.level;
    }
}

TEST_F(BarracksRestoreTest, SoldiersBoxesAndPricesComeBackAndAreSavedAgain)
{
    // Level 3 gives six cells, so index 5 is the last one. The lists below fill all but cell 4 and
    // never name a cell twice.
    game::PlayerSaveData d = Record(3);
    // The two soldier lists run in parallel: entry i of the levels belongs to entry i of the cell
    // indices, so cells 2 and 5 both get level 4.
    d.soldierLevelList = {0, 4, 4};
    d.soldierTileIndexList = {0, 2, 5};
    d.giftTileIndexList = {1};
    d.freeBoxTileIndexList = {game::FreeBoxData{3, 6}};
    d.soldierPurchaseCountList[0] = 3;
    d.soldierPurchaseCountList[2] = 2;
    WriteSave(d);
    Start(0.0f);

    ASSERT_NE(SoldierIn(0), nullptr);
    EXPECT_EQ(SoldierIn(0)->soldierLevel, 0);
    EXPECT_EQ(SoldierIn(2)->soldierLevel, 4);
    EXPECT_EQ(SoldierIn(5)->soldierLevel, 4);
    // Soldiers are also grouped by level, and both of level 4 must be registered there, not just
    // placed in their cells.
    EXPECT_EQ(Grid().barracksMap[4].second.size(), 2u);
    EXPECT_NE(dynamic_cast<game::GiftBox*>(Cell(1).itemInPlace), nullptr);
    auto* freeBox = dynamic_cast<game::FreeBox*>(Cell(3).itemInPlace);
    ASSERT_NE(freeBox, nullptr);
    EXPECT_EQ(freeBox->freeBoxLevel, 6);
    EXPECT_EQ(Grid().newSoldierIndex, 4);
    // Only the purchase counts are in the record, so prices are worked out again from base and
    // count. Level 1 has count 0 and stays at its base.
    EXPECT_EQ(Grid().CurrentPrice(0), game::Barracks::PriceFor(Grid().BasePrice(0), 0, 3));
    EXPECT_EQ(Grid().CurrentPrice(1), Grid().BasePrice(1));
    EXPECT_EQ(Grid().CurrentPrice(2), game::Barracks::PriceFor(Grid().BasePrice(2), 2, 2));
    // The badge shows the level to the player.
    EXPECT_TRUE(Cell(2).soldierLevelBadge->ActiveSelf());

    // The new record is built from the live grid and must match the lists that were loaded, order
    // included.
    game::PlayerSaveData again = Data().BuildSaveRecord(clock->Now());
    EXPECT_EQ(again.soldierLevelList, d.soldierLevelList);
    EXPECT_EQ(again.soldierTileIndexList, d.soldierTileIndexList);
    EXPECT_EQ(again.giftTileIndexList, d.giftTileIndexList);
    EXPECT_EQ(again.freeBoxTileIndexList, d.freeBoxTileIndexList);
    EXPECT_EQ(again.soldierPurchaseCountList, d.soldierPurchaseCountList);
    EXPECT_EQ(again.newSoldierIndex, 4);
}

TEST_F(BarracksRestoreTest, ADamagedGridNeverStacksTwoItemsInACell)
{
    game::PlayerSaveData d = Record(1);
    // Level 1 gives cells 0 to 3. Only the first entry fits: the second wants the same cell 0, the
    // third names cell 40, and the fourth has level 99, beyond the 30 levels. The gift box also
    // aims at the taken cell 0.
    d.soldierLevelList = {1, 2, 3, 99};
    d.soldierTileIndexList = {0, 0, 40, 1};
    d.giftTileIndexList = {0};
    WriteSave(d);
    Start(0.0f);
    ASSERT_NE(SoldierIn(0), nullptr);
    EXPECT_EQ(SoldierIn(0)->soldierLevel, 1);
    EXPECT_EQ(Cell(1).itemInPlace, nullptr);
    EXPECT_EQ(Grid().soldierList.size(), 1u);
}

TEST_F(BarracksRestoreTest, ALongAbsenceBringsGiftBoxesUntilTheGridIsFull)
{
    game::PlayerSaveData d = Record(1);
    d.soldierLevelList = {0};
    d.soldierTileIndexList = {2};
    // A day before the time the fixture starts at, enough for more boxes than there is room for.
    // Of four cells one holds the soldier, so three boxes fit.
    d.lastActiveTime = "03/13/2026 09:30:00";
    WriteSave(d);
    Start(0.0f);
    int boxes = 0;
    for (game::Tiles* tile : Grid().barracksTiles)
    {
        // The cast gives null for an empty cell as well as for a soldier, so neither is counted.
        boxes += dynamic_cast<game::GiftBox*>(tile->itemInPlace) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(boxes, 3);
    EXPECT_EQ(SoldierIn(2)->soldierLevel, 0);
}
