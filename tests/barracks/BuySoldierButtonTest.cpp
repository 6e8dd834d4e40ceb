// The buy button: enabled while the gold covers the offered price, showing the price, and moving
// its offer up once the fifteenth level is reached.

#include "BarracksFixture.h"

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

    Player().SetPlayerCurrency(price);
    EXPECT_TRUE(Button().Interactable());
    Tap(ButtonPoint());
    EXPECT_EQ(Grid().soldierPurchaseCountList[0], before + 1);
    // The label follows the new price.
    EXPECT_NE(Button().goldText->text.find("<sprite=0> "), std::string::npos);
    EXPECT_FALSE(Button().Interactable()); // the gold is gone
}

TEST_F(BuySoldierButtonTest, TheFifteenthLevelMovesTheOfferToTheSecond)
{
    Start();
    Grid().newSoldierIndex = 13;
    Grid().AddSoldier(13, 0);
    Grid().AddSoldier(13, 1);
    Drag(CellPoint(1), CellPoint(0));
    EXPECT_EQ(Grid().newSoldierIndex, 14);
    EXPECT_EQ(Button().soldierLevel, 0);
    Grid().AddSoldier(14, 1);
    Grid().AddSoldier(14, 2);
    Drag(CellPoint(2), CellPoint(1));
    EXPECT_EQ(Grid().newSoldierIndex, 15);
    EXPECT_EQ(Button().soldierLevel, 1);
    Tap(ButtonPoint());
    ASSERT_NE(SoldierIn(2), nullptr);
    EXPECT_EQ(SoldierIn(2)->soldierLevel, 1);
}
