// The trash can's confirmation, played through the pointer.

#include "core/DeletePanel.h"

#include "../panels/PanelsFixture.h"
#include "core/GameManager.h"
#include "panels/NotificationPanelScript.h"

#include <gtest/gtest.h>

namespace
{

class DeletePanelTest : public testsupport::PanelsFixture
{
protected:
    bool Asking() { return Named("DeletePanelCanvas").ActiveSelf(); }
    void DropOnTrash(int cell)
    {
        Drag(CellPoint(cell), PointOf("UnitGarbage"), 0.6); // the question pops open in 0.5 s
    }
};

TEST_F(DeletePanelTest, NoSendsTheSoldierBackYesDeletesItAndEachQuestionIsAboutItsOwnSoldier)
{
    Start();
    Tap(ButtonPoint());
    Tap(ButtonPoint());
    game::Soldier* first = SoldierIn(0);
    game::Soldier* second = SoldierIn(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(Asking());

    DropOnTrash(0);
    ASSERT_TRUE(Asking());
    EXPECT_EQ(Manager().notification->deletePanel->PendingSoldier(), first);
    const float gold = Player().PlayerCurrency();
    Press("NoButton");
    game->Advance(0.6);
    EXPECT_FALSE(Asking());
    EXPECT_EQ(SoldierIn(0), first);

    // The listeners of the first question are gone: yes now deletes only the second soldier.
    DropOnTrash(1);
    ASSERT_TRUE(Asking());
    Press("YesButton");
    game->Advance(0.6);
    EXPECT_FALSE(Asking());
    EXPECT_EQ(SoldierIn(0), first);
    EXPECT_EQ(SoldierIn(1), nullptr);
    EXPECT_FALSE(Cell(1).isTaken);
    EXPECT_EQ(Grid().soldierList.size(), 1u);
    EXPECT_FLOAT_EQ(Player().PlayerCurrency(), gold); // deleting pays nothing

    // A closed panel's buttons do nothing.
    Manager().notification->deletePanel->GetNode().SetActive(true);
    Named("DeletePanelCanvas").SetActive(true);
    Press("YesButton");
    EXPECT_EQ(SoldierIn(0), first);
}

} // namespace
