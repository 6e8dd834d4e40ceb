// The advertisement waiting screen on the picture: the game under it dimmed, "Loading..." on top.

#include "WindowFixture.h"
#include "core/GameManager.h"

namespace
{

struct WaitingScreenDrawTest : sdltest::WindowFixture
{
};

std::uint32_t Brightness(std::uint32_t rgba)
{
    return ((rgba >> 24) & 0xFF) + ((rgba >> 16) & 0xFF) + ((rgba >> 8) & 0xFF);
}

TEST_F(WaitingScreenDrawTest, TheGameIsDimmedUnderALoadingText)
{
    Open("waiting-screen");
    Frames(120);
    eng::Node& buy = *Engine().Root().Find("BarracksCanvas/BuySoldierButton");
    const SDL_Point button = PixelOf(buy, 0.5f, 0.9f);
    const eng::RgbaImage before = Picture();
    game::GameManager::Get().ShowAdsLoadScreen();
    Frames(1);
    const eng::RgbaImage after = Picture();
    EXPECT_LT(Brightness(after.At(button.x, button.y)) * 10, Brightness(before.At(button.x, button.y)) * 6)
        << "the buy button is not dimmed";
    // The text: near-white pixels in a band across the middle of the screen.
    int white = 0;
    const int middle = after.height / 2;
    for (int y = middle - after.height / 20; y < middle + after.height / 20; ++y)
    {
        for (int x = 0; x < after.width; ++x)
        {
            white += Brightness(after.At(x, y)) > 3 * 200 ? 1 : 0;
        }
    }
    EXPECT_GT(white, 100);
}

} // namespace
