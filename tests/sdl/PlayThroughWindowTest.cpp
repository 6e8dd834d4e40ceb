#include "WindowFixture.h"
#include "barracks/Soldier.h"
#include "barracks/SoldierSpot.h"
#include "barracks/SoldierStand.h"
#include "core/GameManager.h"
#include "core/PlayerSaveData.h"
#include "platform/Camera.h"
#include "platform/Storage.h"
#include "platform/sdl/SpriteArt.h"

#include <algorithm>
#include <vector>

namespace
{

// Drives the game the way a player does, through SDL's own event queue: the window turns the
// synthetic mouse events into the engine's pointer events.
struct PlayThroughWindowTest : sdltest::WindowFixture
{
    void Mouse(Uint32 type, SDL_Point at)
    {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION)
        {
            event.motion.windowID = SDL_GetWindowID(session->Window().Window());
            event.motion.which = 0;
            event.motion.state = SDL_BUTTON_LMASK;
            event.motion.x = at.x;
            event.motion.y = at.y;
        }
        else
        {
            event.button.windowID = SDL_GetWindowID(session->Window().Window());
            event.button.which = 0;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = at.x;
            event.button.y = at.y;
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    void Click(SDL_Point at)
    {
        Mouse(SDL_MOUSEBUTTONDOWN, at);
        Frames(2);
        Mouse(SDL_MOUSEBUTTONUP, at);
        Frames(10);
    }

    void Drag(SDL_Point from, SDL_Point to)
    {
        Mouse(SDL_MOUSEBUTTONDOWN, from);
        Frames(2);
        for (int step = 1; step <= 8; ++step)
        {
            Mouse(SDL_MOUSEMOTION, SDL_Point{from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8});
            Frames(1);
        }
        Mouse(SDL_MOUSEBUTTONUP, to);
        Frames(30);
    }

    std::vector<game::Soldier*> GridSoldiers()
    {
        std::vector<game::Soldier*> soldiers;
        Engine().Root().Find("BarracksCanvas/BarracksPanel")->GetComponentsInChildren(soldiers);
        return soldiers;
    }
};

TEST_F(PlayThroughWindowTest, BuyTwoDragOneOntoTheOtherAndTheSaveHoldsTheMergedSoldier)
{
    Open("window-play-through");
    Frames(10);
    SDL_Point buy = PixelOf(*Engine().Root().Find("BarracksCanvas/BuySoldierButton"));
    Click(buy);
    Click(buy);
    auto soldiers = GridSoldiers();
    ASSERT_EQ(soldiers.size(), 2u);
    EXPECT_EQ(soldiers[0]->SoldierLevel(), 0);
    EXPECT_EQ(soldiers[1]->SoldierLevel(), 0);

    Drag(PixelOf(soldiers[0]->GetNode()), PixelOf(soldiers[1]->GetNode()));
    soldiers = GridSoldiers();
    ASSERT_EQ(soldiers.size(), 1u);
    EXPECT_EQ(soldiers[0]->SoldierLevel(), 1);

    // Closing the window is the game's quit, which writes the save.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Frames(1);
    ASSERT_TRUE(session->Closed());
    session->Quit();
    auto text = eng::ReadFile(dataDir + "/PlayerSave");
    ASSERT_TRUE(text);
    std::string error;
    auto save = game::ParsePlayerSaveData(*text, &error);
    ASSERT_TRUE(save) << error;
    ASSERT_EQ(save->soldierLevelList.size(), 1u);
    EXPECT_EQ(save->soldierLevelList[0], 1);
}

// A window wider than 3:4 keeps the portrait canvas whole between two bars: the range and the grid
// are drawn in the canvas and nothing on the bars; the pointer plays on the canvas, not on the bars.
TEST_F(PlayThroughWindowTest, AWideWindowLetterboxesTheCanvasForTheEyeAndThePointer)
{
    struct Case
    {
        int width;
        int height;
        SDL_Rect canvas;
    };
    // Up to 3:4 the canvas is the whole output.
    for (const Case& c : {Case{540, 960, {0, 0, 540, 960}}, Case{600, 800, {0, 0, 600, 800}},
                          Case{800, 700, {137, 0, 525, 700}}, Case{1920, 1080, {555, 0, 810, 1080}}})
    {
        const SDL_Rect r = eng::SdlWindow::CanvasRectFor({float(c.width), float(c.height)});
        EXPECT_TRUE(r.x == c.canvas.x && r.y == c.canvas.y && r.w == c.canvas.w && r.h == c.canvas.h)
            << c.width << " x " << c.height << " gives " << r.x << ", " << r.y << ", " << r.w << " x " << r.h;
    }

    Open("window-letterbox", true); // the first purchase and drops on an open board
    Frames(10);
    SDL_SetWindowSize(session->Window().Window(), 800, 700);
    Frames(10);
    const SDL_Rect canvas = session->Window().CanvasRect();
    ASSERT_EQ(canvas.w, 525);
    EXPECT_EQ(Engine().ScreenSize(), (eng::Vec2{525.0f, 700.0f}));

    eng::RgbaImage image = Picture();
    ASSERT_EQ(image.width, 800);
    auto black = [&](int x, int y) { return (image.At(x, y) & 0xFFFFFF00u) == 0u; };
    int litOnBars = 0;
    int litAtTheTop = 0;
    for (int y = 0; y < image.height; y += 7)
    {
        for (int x : {0, canvas.x / 2, canvas.x - 1, canvas.x + canvas.w, 799})
        {
            litOnBars += black(x, y) ? 0 : 1;
        }
    }
    for (int x = canvas.x; x < canvas.x + canvas.w; x += 5)
    {
        litAtTheTop += black(x, 10) ? 0 : 1;
    }
    EXPECT_EQ(litOnBars, 0) << "the bars are drawn on";
    EXPECT_EQ(litAtTheTop, (canvas.w + 4) / 5) << "the range does not fill the top of the canvas";
    // The window opened portrait and was widened: the grid stays below the range's view.
    const auto* camera = game::GameManager::Get().mainCamera->GetComponent<eng::Camera>();
    const int rangeBottom = canvas.y + static_cast<int>(static_cast<float>(canvas.h) * (1.0f - camera->rect.y));
    const int gridTop = PixelOf(*Engine().Root().Find("BarracksCanvas/BarracksPanel"), 0.5f, 1.0f).y;
    EXPECT_GE(gridTop, rangeBottom) << "the grid covers the range";
    eng::Node* firstCell = Engine().Root().Find("BarracksCanvas/BarracksPanel/Tile");
    ASSERT_NE(firstCell, nullptr);
    const SDL_Point cell = PixelOf(*firstCell, 0.08f, 0.5f);
    EXPECT_GT(cell.x, canvas.x);
    EXPECT_LE(sdltest::Distance(image.At(cell.x, cell.y), eng::palette::TILE), 3)
        << "the cell is not where the game has it";

    // A click on the bar beside the buy button buys nothing; on the button it buys.
    const SDL_Point buy = PixelOf(*Engine().Root().Find("BarracksCanvas/BuySoldierButton"));
    Click(SDL_Point{canvas.x / 2, buy.y});
    EXPECT_TRUE(GridSoldiers().empty());
    Click(buy);
    auto soldiers = GridSoldiers();
    ASSERT_EQ(soldiers.size(), 1u);

    // Dropped on a bar the soldier goes back to its cell (the drop lands on the canvas's edge).
    Drag(PixelOf(soldiers[0]->GetNode()), SDL_Point{canvas.x / 2, PixelOf(soldiers[0]->GetNode()).y});
    Frames(60);
    soldiers = GridSoldiers();
    ASSERT_EQ(soldiers.size(), 1u);
    EXPECT_FALSE(soldiers[0]->IsTraining());
    EXPECT_EQ(soldiers[0]->GetNode().Parent(), firstCell);

    // Released over the third spot as the range camera shows it, the soldier goes to that spot.
    const game::SoldierSpot& spot = *game::SoldierStand::Get().soldierSpots.at(2);
    const eng::Vec3 onScreen = camera->WorldToScreenPoint(spot.GetNode().Position() + eng::Vec3{0.0f, 1.0f, 0.0f});
    const SDL_Point spotPixel{canvas.x + static_cast<int>(onScreen.x),
                              canvas.y + static_cast<int>(static_cast<float>(canvas.h) - onScreen.y)};
    Drag(PixelOf(soldiers[0]->GetNode()), spotPixel);
    EXPECT_EQ(soldiers[0]->TrainingSpot(), &spot);
}

} // namespace
