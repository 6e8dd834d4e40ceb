// A soldier dropped on the trash asks first: yes deletes it and pays nothing, no sends it back.

#include "BarracksFixture.h"
#include "core/DeletePanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

using testsupport::BarracksFixture;

namespace
{
class BarracksTrashTest : public BarracksFixture
{
protected:
    // The centre is in screen coordinates, the ones Drag and Tap take.
    eng::Vec2 TrashPoint()
    {
        eng::Node* trash = game->engine.Root().Find("BarracksCanvas/UnitGarbage");
        return eng::RectTransform::Of(*trash)->ScreenCenter();
    }
    game::DeletePanel& Panel() { return *game->engine.Root().GetComponentInChildren<game::DeletePanel>(true); }
    eng::Vec2 Center(eng::Button* button) { return eng::RectTransform::Of(button->GetNode())->ScreenCenter(); }
};
} // namespace

TEST_F(BarracksTrashTest, YesDeletesTheSoldierAndNoSendsItBack)
{
    Start();
    Grid().AddSoldier(4, 1);
    Grid().AddSoldier(5, 2);
    // Read before the deletion, so any refund would show as a difference afterwards.
    const float gold = Player().PlayerCurrency();

    Drag(CellPoint(1), TrashPoint());
    // The drop only marks the soldier as pending; it still belongs to cell 1 until a button
    // answers.
    ASSERT_EQ(Panel().PendingSoldier(), SoldierIn(1));
    Tap(Center(Panel().yesButton));
    game->Advance(1.0);
    EXPECT_FALSE(Cell(1).isTaken);
    EXPECT_EQ(Grid().soldierList.size(), 1u);
    EXPECT_FLOAT_EQ(Player().PlayerCurrency(), gold);

    // The pointer is kept to show that the very same soldier returns, not a new one of its level.
    game::Soldier* kept = SoldierIn(2);
    Drag(CellPoint(2), TrashPoint());
    ASSERT_EQ(Panel().PendingSoldier(), kept);
    Tap(Center(Panel().noButton));
    game->Advance(1.0);
    EXPECT_EQ(SoldierIn(2), kept);
    // Full opacity and a collider that takes the pointer again mean the drag state was undone and
    // the soldier can be picked up once more.
    EXPECT_FLOAT_EQ(kept->visualImage->color.a, 1.0f);
    EXPECT_TRUE(kept->colliderImage->raycastTarget);
}
