// The buy button: enabled while the gold covers the offered price, showing the price, and moving
// its offer up once the fifteenth level is reached.

#include "BarracksFixture.h"
#include "core/Util.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

using testsupport::BarracksFixture;

namespace
{
class BuySoldierButtonTest : public BarracksFixture
{
protected:
    game::BuySoldierButton& Button() { return *Grid().purchaseButton; }
};
} // namespace

TEST_F(BuySoldierButtonTest, EnabledOnlyWhileTheGoldCoversThePrice)
{
    Start(0.0f);
    const float price = Grid().CurrentPrice(0);
    Player().SetPlayerCurrency(price - 1.0f);
    EXPECT_FALSE(Button().Interactable());
    const int before = Grid().soldierPurchaseCountList[0];
    Tap(ButtonPoint());
    EXPECT_EQ(Grid().soldierPurchaseCountList[0], before);

    // Enough for this purchase and almost the next: what is left is short of the risen price
    // though it would cover the old one.
    const float next = game::Barracks::PriceFor(Grid().BasePrice(0), 0, before + 1);
    ASSERT_GT(next - 1.0f, price);
    Player().SetPlayerCurrency(price + next - 1.0f);
    EXPECT_TRUE(Button().Interactable());
    EXPECT_EQ(Button().goldText->text, "<sprite=0> " + game::Util::ChangeBigNumberToString(price));
    Tap(ButtonPoint());
    EXPECT_EQ(Grid().soldierPurchaseCountList[0], before + 1);
    EXPECT_EQ(Grid().CurrentPrice(0), next);
    EXPECT_EQ(Button().goldText->text, "<sprite=0> " + game::Util::ChangeBigNumberToString(next));
    EXPECT_FALSE(Button().Interactable());
    Player().SetPlayerCurrency(next); // the gold reaches the new price
    EXPECT_TRUE(Button().Interactable());
}

TEST_F(BuySoldierButtonTest, TheFifteenthLevelMovesTheOfferToTheSecond)
{
    Start();
    Grid().newSoldierIndex = 13;
    Grid().AddSoldier(13, 0);
    Grid().AddSoldier(13, 1);
    Drag(CellPoint(1), CellPoint(0));
    CollectPopUps();
    EXPECT_EQ(Grid().newSoldierIndex, 14);
    EXPECT_EQ(Button().SoldierLevel(), 0);
    Grid().AddSoldier(14, 1);
    Grid().AddSoldier(14, 2);
    Drag(CellPoint(2), CellPoint(1));
    CollectPopUps();
    EXPECT_EQ(Grid().newSoldierIndex, 15);
    EXPECT_EQ(Button().SoldierLevel(), 1);
    Tap(ButtonPoint());
    ASSERT_NE(SoldierIn(2), nullptr);
    EXPECT_EQ(SoldierIn(2)->soldierLevel, 1);
}
