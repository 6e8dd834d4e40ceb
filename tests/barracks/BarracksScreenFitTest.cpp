// The grid on the screens it meets: at every size it grows to and every phone shape from 9:21 to
// 3:4, each cell stays inside the grid panel, above the buy button, clear of the trash can and of
// the other cells, and on the screen.

#include "BarracksFixture.h"
#include "platform/ui/Canvas.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

using testsupport::BarracksFixture;

namespace
{

// Corners 0 and 2 are opposite ends of the diagonal, lowest and highest. The result is in canvas
// units, so it can be compared with the canvas size but not with screen pixels.
eng::Rect CanvasRect(const eng::Node& node)
{
    const auto corners = eng::RectTransform::Of(node)->WorldCorners();
    return eng::Rect::MinMax(corners[0], corners[2]);
}

// Shared borders do not count: neighbouring elements may touch.
bool Overlap(const eng::Rect& a, const eng::Rect& b)
{
    // Two elements overlap only if they share more than 0.01 on both axes. A cell ending at x =
    // 100 beside one starting at 100 fails 100.01 < 100 and so does not count.
    constexpr float EPS = 0.01f;
    return a.x + EPS < b.Max().x && b.x + EPS < a.Max().x && a.y + EPS < b.Max().y && b.y + EPS < a.Max().y;
}

bool Inside(const eng::Rect& inner, const eng::Rect& outer)
{
    // Here the tolerance works the other way: an edge may stick out by up to 0.01, which absorbs
    // float rounding in the layout.
    constexpr float EPS = 0.01f;
    return inner.x >= outer.x - EPS && inner.y >= outer.y - EPS && inner.Max().x <= outer.Max().x + EPS &&
           inner.Max().y <= outer.Max().y + EPS;
}

std::string Describe(const eng::Rect& r)
{
    // snprintf cuts the text to the buffer and still ends it with a zero. Numbers are rounded to
    // whole units, so a failure by a fraction can look like a fit in the message.
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f, %.0f) %.0f x %.0f", static_cast<double>(r.x), static_cast<double>(r.y),
                  static_cast<double>(r.width), static_cast<double>(r.height));
    return text;
}

class BarracksScreenFitTest : public BarracksFixture
{
};

} // namespace

TEST_F(BarracksScreenFitTest, EveryCellFitsItsPanelAtEveryGridSizeAndScreenShape)
{
    // Width by height: 9:21, 9:19.5, just either side of the narrow-screen line, 9:18, 9:16,
    // the two lines where the canvas changes the side it matches, 2:3 and 3:4.
    const eng::Vec2 screens[] = {{900.0f, 2100.0f},  {1080.0f, 2340.0f}, {1078.0f, 2200.0f}, {1080.0f, 2200.0f},
                                 {1080.0f, 2160.0f}, {540.0f, 960.0f},   {1080.0f, 1920.0f}, {1200.0f, 2000.0f},
                                 {1020.0f, 2000.0f}, {1280.0f, 1920.0f}, {1440.0f, 1920.0f}, {525.0f, 700.0f}};
    for (const eng::Vec2 screen : screens)
    {
        // The size must be set before Start, since the game lays out its canvas for the screen it
        // starts with. Each shape gets a fresh game with the smallest grid.
        screenSize = screen;
        Start();
        eng::Node& panel = Grid().GetNode();
        const eng::Rect grid = CanvasRect(panel);
        const eng::Rect buy = CanvasRect(Grid().purchaseButton->GetNode());
        // The trash can is a sibling of the grid panel, hence the search from the parent.
        const eng::Node* trashNode = panel.Parent()->Find("UnitGarbage");
        ASSERT_NE(trashNode, nullptr);
        const eng::Rect trash = CanvasRect(*trashNode);
        // The canvas is scaled to the screen, so its own size, not the pixel size, bounds the
        // cells.
        const eng::Vec2 canvasSize = eng::RectTransform::Of(panel)->GetCanvas()->Size();
        const eng::Rect screenRect{0.0f, 0.0f, canvasSize.x, canvasSize.y};
        // One game grows through all the sizes, so each arrangement is reached from the one before
        // it, as in play.
        for (int cells = 4; cells <= 15; ++cells)
        {
            // Nothing happens for four cells, which the grid has from the start. The loop relies
            // on level-ups adding cells, which they do up to fifteen.
            while (static_cast<int>(Grid().barracksTiles.size()) < cells)
            {
                Player().LevelUpPlayer();
            }
            // The new cell is arranged during the following frames; measuring at once would read
            // the old layout.
            game->engine.RunFrames(3);
            ASSERT_EQ(static_cast<int>(Grid().barracksTiles.size()), cells);
            for (int i = 0; i < cells; ++i)
            {
                const eng::Rect cell = CanvasRect(Cell(i).GetNode());
                const std::string what = std::to_string(cells) + " cells on " + std::to_string(int(screen.x)) + " x " +
                                         std::to_string(int(screen.y)) + ", cell " + std::to_string(i) + " at " +
                                         Describe(cell);
                EXPECT_TRUE(Inside(cell, grid)) << what << " outside the grid " << Describe(grid);
                EXPECT_TRUE(Inside(cell, screenRect)) << what << " off the screen " << Describe(screenRect);
                // y grows upwards, so the cell's lower edge is compared with the button's upper
                // edge.
                EXPECT_GE(cell.y, buy.Max().y) << what << " not above the buy button " << Describe(buy);
                EXPECT_FALSE(Overlap(cell, trash)) << what << " over the trash " << Describe(trash);
                // Comparing only with earlier cells tests each pair once: 105 pairs for fifteen
                // cells.
                for (int j = 0; j < i; ++j)
                {
                    EXPECT_FALSE(Overlap(cell, CanvasRect(Cell(j).GetNode()))) << what << " over cell " << j;
                }
            }
        }
    }
}

TEST_F(BarracksScreenFitTest, ASoldierFillsItsCellWhateverBroughtItThere)
{
    struct Case
    {
        eng::Vec2 screen;
        int playerLevel; // the grid holds playerLevel + 3 cells
    };
    // Grids of 4 to 15 cells on a common, a narrow and a wide screen, since the cell size depends
    // on both the count and the shape.
    const Case cases[] = {{{1080.0f, 1920.0f}, 1}, {{1080.0f, 1920.0f}, 2}, {{1080.0f, 1920.0f}, 6},
                          {{900.0f, 2100.0f}, 1},  {{900.0f, 2100.0f}, 3},  {{900.0f, 2100.0f}, 10},
                          {{1440.0f, 1920.0f}, 2}, {{1440.0f, 1920.0f}, 12}};
    for (const Case& c : cases)
    {
        screenSize = c.screen;
        game::PlayerSaveData save;
        save.playerCurrency = 0.0f;
        save.playerCurrentStats = {c.playerLevel, 1000};
        save.incomeMultiplyer = 1.0f;
        save.newSoldierIndex = 3;
        save.soldierPurchaseCountList.assign(30, 0);
        save.lastActiveTime = "03/14/2026 09:29:00";
        save.tutorialData.isTutorialOn = false;
        save.soldierLevelList = {0, 2, 1}; // cell 0 waits, cell 1 trains on the range, cell 2 waits
        save.soldierTileIndexList = {0, 1, 2};
        save.soldierTrainingIndex = {1};
        save.soldierTrainingSpot = {0};
        WriteSave(save);
        Start(1000.0f);
        const std::string what = std::to_string(int(c.screen.x)) + " x " + std::to_string(int(c.screen.y)) + " with " +
                                 std::to_string(Grid().barracksTiles.size()) + " cells";
        // Measured from the corners of the visual, so the scale of its parents counts too; a wrong
        // scale would not show in the item's own size.
        auto drawnSize = [](game::Placeable& item)
        {
            const auto corners = item.visualRectTransform->WorldCorners();
            return corners[2] - corners[0];
        };
        // A failed ASSERT in a lambda leaves only the lambda, so the later steps of the case still
        // run.
        auto expectFilled = [&](int cell, const std::string& how)
        {
            game::Placeable* item = Cell(cell).itemInPlace;
            ASSERT_NE(item, nullptr) << what << ": " << how;
            const eng::Vec2 size = eng::RectTransform::Of(Cell(cell).GetNode())->Size();
            const eng::Vec2 drawn = drawnSize(*item);
            EXPECT_NEAR(drawn.x, size.x, 0.01f) << what << ": " << how << " in cell " << cell;
            EXPECT_NEAR(drawn.y, size.y, 0.01f) << what << ": " << how << " in cell " << cell;
        };
        expectFilled(0, "a restored soldier");
        expectFilled(1, "a restored soldier on the range");

        Tap(CellPoint(1)); // called back from the range
        game->Advance(1.0);
        ASSERT_FALSE(SoldierIn(1)->isTraining) << what;
        expectFilled(1, "a soldier back from the range");

        // Cells 0 to 2 are taken, so the purchase lands in cell 3, the last one when the player
        // level is 1.
        Tap(ButtonPoint());
        game->Advance(0.5);
        expectFilled(3, "a bought soldier");

        // Given as shares of the screen, the point stays near the top, over the range, for each
        // shape.
        const eng::Vec2 range{c.screen.x * 0.5f, c.screen.y * 0.98f};
        Drag(CellPoint(3), range);
        ASSERT_TRUE(SoldierIn(3)->isTraining) << what;
        Tap(CellPoint(3));
        game->Advance(1.0);
        expectFilled(3, "a bought soldier back from the range");

        // The merge also empties cell 3, which the gift box needs further down.
        Drag(CellPoint(3), CellPoint(0)); // two of the first level merge
        game->Advance(0.5);
        ASSERT_EQ(SoldierIn(0)->soldierLevel, 1) << what;
        expectFilled(0, "a merged soldier");

        // Cell 0 now holds level index 1 and cell 1 holds 2. Different levels do not merge, so the
        // two change places.
        Drag(CellPoint(0), CellPoint(1)); // levels 2 and 3 swap
        expectFilled(0, "a swapped soldier");
        expectFilled(1, "a swapped soldier");

        Grid().SpawnGiftBox(&Cell(3));
        game->Advance(0.6);
        expectFilled(3, "a gift box");
        // The tap opens the box, and the soldier from it takes over the same cell.
        Tap(CellPoint(3));
        game->Advance(0.5);
        expectFilled(3, "a soldier from a gift box");

        // The grid grows: everything in it takes the new size together.
        Player().LevelUpPlayer();
        game->engine.RunFrames(3);
        // All four cells are full by now. Cell 2 still has its restored soldier, never moved, so
        // growth is checked on an untouched one too.
        for (int i = 0; i < 4; ++i)
        {
            expectFilled(i, "after the grid grew");
        }
    }
}
