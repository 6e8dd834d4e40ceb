#include "WindowFixture.h"
#include "barracks/Soldier.h"
#include "core/PlayerSaveData.h"
#include "platform/Storage.h"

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

} // namespace
