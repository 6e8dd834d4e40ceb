#include "WindowFixture.h"
#include "barracks/ObjectPoolManager.h"
#include "barracks/Soldier.h"
#include "barracks/SoldierSpot.h"
#include "barracks/SoldierStand.h"
#include "core/GameManager.h"
#include "economy/TopPanel.h"
#include "panels/UnitTopPanel.h"
#include "platform/Camera.h"
#include "platform/sdl/SpriteArt.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

#include <vector>

namespace
{

using sdltest::Distance;

struct RenderTest : sdltest::WindowFixture
{
    eng::Node& Find(const std::string& path)
    {
        eng::Node* node = Engine().Root().Find(path);
        EXPECT_NE(node, nullptr) << path;
        return *node;
    }

    std::vector<eng::Node*> Tiles()
    {
        std::vector<eng::Node*> tiles;
        for (const auto& child : Find("BarracksCanvas/BarracksPanel").Children())
        {
            if (child->name == "Tile" && child->ActiveInHierarchy())
            {
                tiles.push_back(child.get());
            }
        }
        return tiles;
    }

    void Buy(int times)
    {
        eng::Node& buy = Find("BarracksCanvas/BuySoldierButton");
        for (int i = 0; i < times; ++i)
        {
            Engine().pointer.QueueTap(eng::RectTransform::Of(buy)->ScreenCenter());
            Frames(10);
        }
    }

    // Pixels in a part of a node's rectangle within `tolerance` of `colour`.
    int CountNear(const eng::RgbaImage& image, const eng::Node& node, eng::Color colour, int tolerance)
    {
        SDL_Point a = PixelOf(node, 0.0f, 1.0f);
        SDL_Point b = PixelOf(node, 1.0f, 0.0f);
        int count = 0;
        for (int y = a.y; y < b.y; ++y)
        {
            for (int x = a.x; x < b.x; ++x)
            {
                count += Distance(image.At(x, y), colour) <= tolerance ? 1 : 0;
            }
        }
        return count;
    }
};

// The cells sit where the grid layout puts them: their fill inside, the background in the gaps.
TEST_F(RenderTest, CellsAreDrawnWhereTheLayoutPutsThem)
{
    Open("render-cells");
    Frames(5);
    auto tiles = Tiles();
    ASSERT_GE(tiles.size(), 4u);
    eng::RgbaImage image = Picture();
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    for (eng::Node* tile : tiles)
    {
        SDL_Point inside = PixelOf(*tile, 0.08f, 0.5f);
        EXPECT_LE(Distance(image.At(inside.x, inside.y), eng::palette::TILE), 3) << tile->SiblingIndex();
        SDL_Point outside = PixelOf(*tile, -0.04f, 0.5f);
        EXPECT_GT(Distance(image.At(outside.x, outside.y), eng::palette::TILE), 20) << tile->SiblingIndex();
    }
}

// A resized window draws at its new size, and the canvas scaler keeps the cells where the layout
// puts them on it.
TEST_F(RenderTest, AResizedWindowLaysTheScreenOutAgain)
{
    Open("render-resize");
    Frames(2);
    SDL_SetWindowSize(session->Window().Window(), 720, 1280);
    Frames(2);
    eng::RgbaImage image = Picture();
    ASSERT_EQ(image.width, 720);
    ASSERT_EQ(image.height, 1280);
    EXPECT_EQ(Engine().ScreenSize(), (eng::Vec2{720.0f, 1280.0f}));
    for (eng::Node* tile : Tiles())
    {
        SDL_Point inside = PixelOf(*tile, 0.08f, 0.5f);
        EXPECT_LE(Distance(image.At(inside.x, inside.y), eng::palette::TILE), 3) << tile->SiblingIndex();
    }
}

// A bought soldier shows in its cell with its level badge; the badge's number is drawn in it, and
// the price on the buy button has its coin and its digits.
TEST_F(RenderTest, SoldiersBadgesAndThePriceAreDrawn)
{
    Open("render-soldiers");
    Frames(5);
    Buy(1);
    std::vector<game::Soldier*> soldiers;
    Find("BarracksCanvas/BarracksPanel").GetComponentsInChildren(soldiers);
    ASSERT_EQ(soldiers.size(), 1u);
    eng::Node* tile = soldiers[0]->GetNode().Parent();
    ASSERT_NE(tile, nullptr);
    eng::Node* badge = tile->Find("LevelBadge");
    ASSERT_TRUE(badge != nullptr && badge->ActiveInHierarchy());
    auto* badgeText = badge->Find("LevelText")->GetComponent<eng::Text>();
    EXPECT_EQ(badgeText->PlainText(), "1");

    eng::RgbaImage image = Picture();
    // The portrait's face, in skin colour, at the middle of the cell.
    SDL_Point face = PixelOf(soldiers[0]->GetNode(), 0.5f, 0.6f);
    EXPECT_LE(Distance(image.At(face.x, face.y), eng::palette::SKIN), 8);
    // The badge: its own colour plus glyph pixels in the text colour.
    EXPECT_GT(CountNear(image, *badge, badgeText->color, 40), 10);
    // Without the number the badge has no text-coloured pixels inside its rim.
    badgeText->text.clear();
    eng::RgbaImage blank = Picture();
    EXPECT_LT(CountNear(blank, *badge->Find("LevelText"), badgeText->color, 40),
              CountNear(image, *badge->Find("LevelText"), badgeText->color, 40));

    eng::Node& price = Find("BarracksCanvas/BuySoldierButton/Price");
    EXPECT_GT(CountNear(image, price, eng::palette::GOLD, 10), 20);                     // the coin
    EXPECT_GT(CountNear(image, price, price.GetComponent<eng::Text>()->color, 40), 20); // the digits
}

// A panel on a canvas sorted above the grid covers it; the grid shows again once it closes.
TEST_F(RenderTest, APanelOnTopCoversWhatIsUnderIt)
{
    Open("render-panel");
    Frames(5);
    eng::Node& tile = *Tiles().front();
    eng::Node& canvasNode = Engine().Root().CreateChild("PanelCanvas");
    canvasNode.AddComponent<eng::Canvas>().sortingOrder = 50;
    eng::Node& panel = canvasNode.CreateChild("Panel");
    auto& rect = panel.AddComponent<eng::RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    panel.AddComponent<eng::Image>().sprite = "panel";
    Frames(1);
    SDL_Point inside = PixelOf(tile, 0.08f, 0.5f);
    eng::RgbaImage covered = Picture();
    EXPECT_LE(Distance(covered.At(inside.x, inside.y), eng::palette::PANEL), 3);
    panel.SetActive(false);
    Frames(1);
    eng::RgbaImage open = Picture();
    EXPECT_LE(Distance(open.At(inside.x, inside.y), eng::palette::TILE), 3);
}

// A payout's floating income text is drawn over the range, in the label's gold, and leaves with its
// flight.
TEST_F(RenderTest, AnIncomeTextFloatsOverTheRange)
{
    Open("render-income");
    Frames(5);
    ASSERT_NE(game::SoldierStand::TryGet(), nullptr);
    ASSERT_FALSE(game::SoldierStand::Get().soldierSpots.empty());
    const eng::Vec3 spot = game::SoldierStand::Get().soldierSpots.front()->GetNode().Position();
    const SDL_Rect range = session->Window().RangeViewport();
    auto goldInRange = [&](const eng::RgbaImage& image, eng::Color gold)
    {
        int count = 0;
        for (int y = range.y; y < range.y + range.h; ++y)
        {
            for (int x = range.x; x < range.x + range.w; ++x)
            {
                count += Distance(image.At(x, y), gold) <= 24 ? 1 : 0;
            }
        }
        return count;
    };
    // The gold counter over the top of the range and the lit stand icons under it share the
    // label's colour.
    game::GameManager::Get().topPanel->GetNode().SetActive(false);
    game::UnitTopPanel::Get().GetNode().SetActive(false);
    eng::Node* label = game::ObjectPoolManager::Get().SpawnIncomeText("888", spot, 1.0f);
    ASSERT_NE(label, nullptr);
    const eng::Color gold = label->Find("Label")->GetComponent<eng::Text>()->color;
    Frames(1);
    EXPECT_GT(goldInRange(Picture(), gold), 40) << "the digits in the label's colour";
    Frames(90);
    EXPECT_FALSE(label->ActiveSelf());
    EXPECT_EQ(goldInRange(Picture(), gold), 0);
}

// A camera drawing into a named texture shows on a raw image naming it, as the pop-ups' 3D views do.
TEST_F(RenderTest, ARawImageShowsWhatItsTextureCameraSees)
{
    Open("render-texture");
    Frames(5);
    eng::Node& eye = Engine().Root().CreateChild("ShowcaseCamera");
    auto& camera = eye.AddComponent<eng::Camera>();
    camera.targetTexture = "showcase";
    camera.targetTextureSize = {64.0f, 64.0f};
    camera.cullingMask = 0; // nothing but its background
    camera.backgroundColor = {0.9f, 0.1f, 0.8f, 1.0f};
    eng::Node& canvasNode = Engine().Root().CreateChild("ShowcaseCanvas");
    canvasNode.AddComponent<eng::Canvas>().sortingOrder = 50;
    eng::Node& view = canvasNode.CreateChild("View");
    view.AddComponent<eng::RectTransform>().sizeDelta = {200.0f, 200.0f};
    view.AddComponent<eng::RawImage>().texture = "showcase";
    Frames(1);
    Picture(); // the first frame makes the texture
    eng::RgbaImage image = Picture();
    SDL_Point middle = PixelOf(view);
    EXPECT_LE(Distance(image.At(middle.x, middle.y), camera.backgroundColor), 3);
}

} // namespace
