// Hand-placed cells arranged as they arrive, each count building on the one before.

#include "barracks/CustomGridLayout.h"

#include "platform/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace
{
struct CustomGridLayoutTest : ::testing::Test
{
    // Members are initialised in this order, and each node is created from the one above it, so
    // the order must stay.
    eng::Engine engine;
    eng::Node& canvas = engine.Root().CreateChild("Canvas");
    eng::Node& panel = canvas.CreateChild("Panel");
    game::CustomGridLayout* layout = nullptr;

    CustomGridLayoutTest()
    {
        canvas.AddComponent<eng::Canvas>();
        panel.AddComponent<eng::RectTransform>().sizeDelta = {1000.0f, 600.0f};
        // Four cells centred on the panel, 260 apart; at 210 wide they leave gaps of 50.
        const float xs[] = {-390.0f, -130.0f, 130.0f, 390.0f};
        for (float x : xs)
        {
            AddCell().anchoredPosition = {x, 0.0f};
        }
        // Added after the four cells, so the layout starts from a count of four and treats only
        // later ones as arrivals.
        layout = &panel.AddComponent<game::CustomGridLayout>();
        engine.RunFrames(1);
    }

    eng::RectTransform& AddCell()
    {
        auto& rect = panel.CreateChild("Cell").AddComponent<eng::RectTransform>();
        rect.sizeDelta = {210.0f, 210.0f};
        return rect;
    }
    eng::RectTransform& Cell(std::size_t i) { return *eng::RectTransform::Of(panel.Child(i)); }
};
} // namespace

TEST_F(CustomGridLayoutTest, CellsArrivingOneByOneFollowTheArrangementOfEachCount)
{
    AddCell();
    engine.RunFrames(1);
    // The row moves left by 150, from -390 to -540, to make room for the fifth cell at its right
    // end.
    EXPECT_FLOAT_EQ(Cell(0).anchoredPosition.x, -390.0f - 150.0f); // 210 ÷ 1.4
    EXPECT_FLOAT_EQ(Cell(4).anchoredPosition.x, Cell(3).anchoredPosition.x + 260.0f);

    AddCell();
    engine.RunFrames(1);
    // The sixth cell goes under the fifth, so the two stand 240 apart in height.
    EXPECT_FLOAT_EQ(Cell(4).anchoredPosition.y, 95.0f);
    EXPECT_FLOAT_EQ(Cell(5).anchoredPosition.y, -145.0f);

    // Three at once land as if they came one at a time.
    AddCell();
    AddCell();
    AddCell();
    engine.RunFrames(1);
    // Nine cells shrink to 150 and stand in rows at 165, -35 and -235, a step of 200 that leaves
    // gaps of 50.
    EXPECT_EQ(Cell(8).sizeDelta, (eng::Vec2{150.0f, 150.0f}));
    EXPECT_EQ(Cell(8).anchoredPosition, (eng::Vec2{0.0f, -235.0f}));
    EXPECT_FLOAT_EQ(Cell(0).anchoredPosition.y, 165.0f);
    EXPECT_FLOAT_EQ(Cell(1).anchoredPosition.y, -35.0f);
}

TEST_F(CustomGridLayoutTest, TheFifteenthCellIsTheLastArranged)
{
    // Eleven more on top of the first four make fifteen.
    for (int i = 0; i < 11; ++i)
    {
        AddCell();
    }
    engine.RunFrames(1);
    // The layout switches itself off at fifteen, so the sixteenth cell added below moves nothing.
    EXPECT_FALSE(layout->Enabled());
    const float g = Cell(13).anchoredPosition.y - Cell(14).anchoredPosition.y;
    EXPECT_GT(g, 0.0f);
    const eng::Vec2 before = Cell(0).anchoredPosition;
    AddCell();
    engine.RunFrames(1);
    EXPECT_EQ(Cell(0).anchoredPosition, before);
}
