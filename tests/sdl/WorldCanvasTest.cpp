// Interface placed in the world (world-space canvases, such as the floating income texts) drawn by
// the interface renderer into a plain surface, through a stand-in for the 3D view: the canvas shows
// where its node projects, at the depth's scale, inside the 3D view only, nearer over farther.

#include "SoftwareCanvas.h"
#include "platform/Engine.h"
#include "platform/sdl/Font.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/sdl/WorldProjection.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>

namespace
{

constexpr int SURFACE_W = 400;
constexpr int SURFACE_H = 300;

// World x, y map to pixels 50 to the unit around (100, 200), shrinking with z as a lens would.
struct FlatProjection : eng::WorldProjection
{
    SDL_Rect viewport{0, 0, SURFACE_W, SURFACE_H};
    bool WorldToOutput(eng::Vec3 world, eng::Vec2& pixel, float& pixelsPerUnit) const override
    {
        pixelsPerUnit = 50.0f / (1.0f + world.z);
        pixel = {100.0f + world.x * pixelsPerUnit, 200.0f - world.y * pixelsPerUnit};
        return true;
    }
    SDL_Rect WorldViewport() const override { return viewport; }
};

struct WorldCanvasTest : ::testing::Test
{
    eng::Engine engine;
    eng::Font font;
    FlatProjection projection;
    sdltest::SoftwareCanvas canvas{SURFACE_W, SURFACE_H};
    SDL_Renderer* renderer = canvas.renderer;

    void SetUp() override
    {
        std::string error;
        std::string path = eng::Font::FindDefault();
        ASSERT_FALSE(path.empty()) << "DejaVu Sans is not installed (fonts-dejavu-core)";
        ASSERT_TRUE(font.Load(path, &error)) << error;
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        engine.SetScreenSize({SURFACE_W, SURFACE_H});
    }

    // A world canvas two units wide and one high, standing on its node's place (pivot at the
    // bottom centre), filled with `color`.
    eng::Node& Board(eng::Vec3 at, eng::Color color)
    {
        eng::Node& node = engine.Root().CreateChild("Board");
        auto& rect = node.AddComponent<eng::RectTransform>();
        rect.sizeDelta = {2.0f, 1.0f};
        rect.pivot = {0.5f, 0.0f};
        node.AddComponent<eng::Canvas>().renderMode = eng::RenderMode::WorldSpace;
        node.localPosition = at;
        eng::Node& fill = node.CreateChild("Fill");
        auto& fillRect = fill.AddComponent<eng::RectTransform>();
        fillRect.anchorMin = {0.0f, 0.0f};
        fillRect.anchorMax = {1.0f, 1.0f};
        fillRect.sizeDelta = {0.0f, 0.0f};
        fill.AddComponent<eng::Image>().color = color;
        return node;
    }

    void Render(bool withWorld = true)
    {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        eng::UiRenderer ui(renderer, font);
        ui.SetWorld(withWorld ? &projection : nullptr);
        ui.Draw(engine, {SURFACE_W, SURFACE_H});
        SDL_RenderFlush(renderer);
    }

    std::uint32_t At(int x, int y) const { return canvas.At(x, y) & 0xFFFFFFu; }
};

constexpr eng::Color RED{1.0f, 0.0f, 0.0f, 1.0f};
constexpr eng::Color BLUE{0.0f, 0.0f, 1.0f, 1.0f};

TEST_F(WorldCanvasTest, ACanvasShowsWhereItsNodeProjectsAtTheDepthsScale)
{
    Board({1.0f, 1.0f, 0.0f}, RED);
    Render();
    // Pivot at pixel (150, 150); two units wide and one high at 50 pixels to the unit.
    EXPECT_EQ(At(150, 125), 0xFF0000u);
    EXPECT_EQ(At(102, 103), 0xFF0000u);
    EXPECT_EQ(At(198, 148), 0xFF0000u);
    EXPECT_EQ(At(150, 155), 0u) << "nothing below the pivot";
    EXPECT_EQ(At(95, 125), 0u);
    EXPECT_EQ(At(150, 95), 0u);

    Render(false);
    EXPECT_EQ(At(150, 125), 0u) << "no 3D view, no world canvases";
}

TEST_F(WorldCanvasTest, TheNearerCanvasCoversTheFartherAndTheViewClipsBoth)
{
    // Made first but nearer (z 0: rows 150 to 200); the farther one (z 1: rows 135 to 160) is
    // drawn first whatever the order.
    Board({0.0f, 0.0f, 0.0f}, BLUE);
    Board({0.0f, 1.6f, 1.0f}, RED);
    Render();
    EXPECT_EQ(At(100, 155), 0x0000FFu) << "where both are, the nearer shows";
    EXPECT_EQ(At(100, 140), 0xFF0000u) << "above the nearer one the farther shows";

    projection.viewport = {0, 0, SURFACE_W, 145};
    Render();
    EXPECT_EQ(At(100, 140), 0xFF0000u);
    EXPECT_EQ(At(100, 150), 0u) << "nothing outside the 3D view";
    EXPECT_EQ(At(100, 190), 0u);
}

TEST_F(WorldCanvasTest, AnOutlinedTextHasARimOfItsOutlineColour)
{
    eng::Node& board = Board({1.0f, 1.0f, 0.0f}, eng::Color{0, 0, 0, 0});
    board.localScale = {0.01f, 0.01f, 1.0f}; // a hundred canvas units to the world unit
    auto& rect = *eng::RectTransform::Of(board);
    rect.sizeDelta = {200.0f, 100.0f};
    auto& text = board.CreateChild("Label").AddComponent<eng::Text>();
    text.GetNode().AddComponent<eng::RectTransform>().sizeDelta = {200.0f, 100.0f};
    text.text = "888";
    text.fontSize = 60.0f;
    text.color = eng::Color::White();
    auto countGreen = [this]
    {
        int green = 0;
        for (int y = 100; y < 150; ++y)
        {
            for (int x = 100; x < 200; ++x)
            {
                green += (At(x, y) & 0x00FF00u) == 0x00FF00u && (At(x, y) & 0xFF0000u) < 0x400000u ? 1 : 0;
            }
        }
        return green;
    };
    text.outlineColor = {0.0f, 1.0f, 0.0f, 1.0f};
    Render();
    EXPECT_EQ(countGreen(), 0) << "no outline width, no rim";
    text.outlineWidth = 4.0f;
    Render();
    EXPECT_GT(countGreen(), 30);
}

} // namespace
