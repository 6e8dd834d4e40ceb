// The developer overlay's figures in a window: the gold, the level and the range's income rate.

#include "WindowFixture.h"
#include "barracks/Barracks.h"
#include "barracks/BuySoldierButton.h"
#include "economy/Player.h"

namespace
{

using sdltest::WindowFixture;

// A purchase takes gold off the balance; the income rate stays what the range earns (nothing
// yet, with nobody on it), never a negative figure.
TEST_F(WindowFixture, TheOverlaysGoldPerSecondIsTheIncomeRateNotTheChangeOfTheBalance)
{
    Open("overlay-lines");
    Frames(120);
    game::Player& player = game::Player::Get();
    player.SetPlayerCurrency(5000.0f);
    // The overlay is up: it asks for its lines every frame.
    auto shownFrames = [this](int n)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < n; ++i)
        {
            Frames(1);
            lines = session->Window().Overlay().lines();
        }
        return lines;
    };
    shownFrames(30);
    const float before = player.PlayerCurrency();
    auto* buy = eng::RectTransform::Of(game::Barracks::Get().purchaseButton->GetNode());
    Engine().pointer.QueueTap(buy->ScreenCenter());
    const std::vector<std::string> lines = shownFrames(30);
    ASSERT_LT(player.PlayerCurrency(), before); // bought
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "gold per second 0.0");
}

} // namespace
