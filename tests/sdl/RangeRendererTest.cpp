// The 3D range drawn by the software renderer into a plain surface (no video driver needed), and
// checked the way a person would look at it: things appear where the camera puts them, the nearer
// thing covers the farther one, poses change the picture, and nothing spills out of the viewport.

#include "platform/sdl/RangeRenderer.h"

#include "SoftwareCanvas.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/ModelRenderer.h"
#include "platform/sdl/Models.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace
{

// The surface is larger than the fixture's viewport and the margins differ (20 left, 40 right, 30
// top, 50 bottom), so a picture drawn at a wrong offset or size shows up against the untouched
// border.
constexpr int SURFACE_W = 300;
constexpr int SURFACE_H = 260;
constexpr std::uint32_t OUTSIDE = 0xFFFF00FF; // magenta: never a colour of the range

// Bounding box of pixels with both ends inclusive. It starts inside out (min at the surface size,
// max at -1), so the first Add sets both ends: after Add(5, 7) it runs from 5,7 to 5,7 and maxX -
// minX is 0 for that single column. Until then maxX < minX, which is what Empty tests. Points are
// expected to lie on the surface.
struct Box2
{
    int minX = SURFACE_W;
    int minY = SURFACE_H;
    int maxX = -1;
    int maxY = -1;
    bool Empty() const { return maxX < minX; }
    void Add(int x, int y)
    {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
};

// Shared scene for the range tests. Most of them render twice, change one thing in between and
// compare the two pictures, so the assertions need no stored reference images.
struct RangeRendererTest : ::testing::Test
{
    eng::Engine engine;
    eng::RangeRenderer range;
    sdltest::SoftwareCanvas canvas{SURFACE_W, SURFACE_H};
    // Borrowed from canvas, which has to be declared first: members are initialised in declaration
    // order.
    SDL_Renderer* renderer = canvas.renderer;
    SDL_Rect viewport{20, 30, 240, 180};

    void SetUp() override
    {
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        // The eye sits at z = -6 and looks towards +z, so of two models in front of it the one
        // with the smaller z is usually the nearer. Tests that need another angle overwrite this
        // view before rendering.
        range.view = eng::RangeView::LookAt({0.0f, 2.5f, -6.0f}, {0.0f, 0.5f, 4.0f}, 50.0f);
    }
    // Uses the id both as node name and as model id. The returned renderer lets a test set pose,
    // tint or, through GetNode, the layer and active state after the model is in the scene.
    eng::ModelRenderer& Add(const std::string& id, eng::Vec3 position)
    {
        eng::Node& node = engine.Root().CreateChild(id);
        node.localPosition = position;
        return node.AddComponent<eng::ModelRenderer>(id);
    }

    // Draws one frame and returns the picture by value, so a test can keep several and compare
    // them after later frames.
    std::vector<std::uint32_t> Render()
    {
        // The whole surface is repainted first. Otherwise pixels of the previous frame would
        // remain outside the drawn area and hide a spill or a gap.
        SDL_FillRect(canvas.surface, nullptr, OUTSIDE);
        range.Draw(renderer, engine, viewport);
        return canvas.Picture();
    }

    // Box of the pixels that differ between two pictures, compared exactly. It gives the extent of
    // a change, not the number of changed pixels: two far corners alone yield a box as large as
    // the surface. Both pictures must be SURFACE_W * SURFACE_H long, stored row by row.
    static Box2 Changed(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
    {
        Box2 box;
        for (int y = 0; y < SURFACE_H; ++y)
        {
            for (int x = 0; x < SURFACE_W; ++x)
            {
                if (a[y * SURFACE_W + x] != b[y * SURFACE_W + x])
                {
                    box.Add(x, y);
                }
            }
        }
        return box;
    }

    // Where the camera puts a world point on the surface.
    SDL_Point Projected(eng::Vec3 world) const
    {
        // The view answers relative to the viewport, so the viewport's origin is added. With the
        // default viewport, 120.7, 90.2 becomes pixel 140, 120, the fraction being cut off.
        // Callers index pictures with the result, so the point must project onto the surface.
        eng::Vec3 p = range.view.WorldToPixel(world, static_cast<float>(viewport.w), static_cast<float>(viewport.h));
        return {viewport.x + static_cast<int>(p.x), viewport.y + static_cast<int>(p.y)};
    }

    // The projected box of an upright figure of `height` and half-width `half` standing at `feet`.
    Box2 ProjectedBox(eng::Vec3 feet, float height, float half) const
    {
        Box2 box;
        // The bits of i pick the corner: bit 0 the side in x, bit 1 feet or head, bit 2 the side
        // in z. For example i = 5 is +half, 0, +half. In front of the eye, the projected corners
        // of a box enclose the projection of everything inside it.
        for (int i = 0; i < 8; ++i)
        {
            eng::Vec3 corner =
                feet + eng::Vec3{(i & 1) ? half : -half, (i & 2) ? height : 0.0f, (i & 4) ? half : -half};
            SDL_Point p = Projected(corner);
            box.Add(p.x, p.y);
        }
        return box;
    }
};

TEST_F(RangeRendererTest, ASoldierIsDrawnWhereTheCameraPutsIt)
{
    Add("floor/env1", {0.0f, 0.0f, 0.0f});
    // The spot under the soldier is already in the first picture, so the difference between the
    // two is the soldier alone.
    Add("spot", {1.4f, 0.0f, -1.5f});
    Add("target/stand", {0.0f, 0.0f, 9.0f});
    const auto without = Render();
    Add("soldier/3", {1.4f, 0.0f, -1.5f});
    const auto with = Render();

    Box2 changed = Changed(without, with);
    ASSERT_FALSE(changed.Empty());
    Box2 expected = ProjectedBox({1.4f, 0.0f, -1.5f}, 1.05f, 0.55f); // gun and arms reach a little out
    // One pixel of slack absorbs the truncation in Projected. These four checks only keep the
    // soldier inside the box; the chest check below shows that it is really there.
    EXPECT_GE(changed.minX, expected.minX - 1);
    EXPECT_LE(changed.maxX, expected.maxX + 1);
    EXPECT_GE(changed.minY, expected.minY - 1);
    EXPECT_LE(changed.maxY, expected.maxY + 1);
    // And it is the soldier's body at the middle of its chest, not a speck at the edge.
    SDL_Point chest = Projected({1.4f, 0.6f, -1.5f});
    EXPECT_NE(with[chest.y * SURFACE_W + chest.x], without[chest.y * SURFACE_W + chest.x]);
    // Three models stood in the scene before the soldier, so the count has to exceed that.
    EXPECT_GT(range.ModelsDrawn(), 3u);
}

TEST_F(RangeRendererTest, TheNearerModelCoversTheFartherWhateverTheSceneOrder)
{
    // A stand right behind the soldier on the line of sight through its chest.
    const eng::Vec3 soldier{0.0f, 0.0f, -1.5f};
    const eng::Vec3 chestWorld{0.0f, 0.6f, -1.5f};
    // Going 2 units on from the chest along the eye's ray gives about 0, -0.18, 0.34. That point
    // projects onto the same pixel as the chest, so stand and soldier compete for it.
    const eng::Vec3 behind = chestWorld + (chestWorld - range.view.Position()).Normalized() * 2.0f;
    const eng::Vec3 standAt{behind.x, behind.y - 0.95f, behind.z}; // the stand's board centre sits 0.95 up

    Add("soldier/1", soldier);
    const auto soldierAlone = Render();
    Add("target/stand", standAt);
    const auto soldierFirst = Render();
    // Child 0 is the soldier, added first. Moving it last swaps the scene order without moving
    // anything, so only depth can keep the chest pixel the same.
    engine.Root().Child(0).SetAsLastSibling();
    const auto standFirst = Render();

    SDL_Point chest = Projected(chestWorld);
    const std::size_t at = static_cast<std::size_t>(chest.y * SURFACE_W + chest.x);
    EXPECT_EQ(soldierFirst[at], soldierAlone[at]);
    EXPECT_EQ(standFirst[at], soldierAlone[at]);
    // Without this, the two checks above would also pass if the stand were not drawn at all.
    EXPECT_FALSE(Changed(soldierAlone, soldierFirst).Empty()) << "the stand shows round the soldier";
}

TEST_F(RangeRendererTest, NothingIsDrawnOutsideTheViewport)
{
    // A camera inside the floor: the floor passes behind the eye and must be cut, not folded over.
    range.view = eng::RangeView::LookAt({0.0f, 1.0f, 2.0f}, {0.0f, 0.6f, 10.0f}, 70.0f);
    Add("floor/env2", {0.0f, 0.0f, 0.0f});
    Add("soldier/29", {-0.8f, 0.0f, 4.5f}).pose = "run";
    Add("target/tank", {0.6f, 0.0f, 6.0f});
    const auto picture = Render();
    for (int y = 0; y < SURFACE_H; ++y)
    {
        for (int x = 0; x < SURFACE_W; ++x)
        {
            // The viewport's right and bottom edges are exclusive: x runs from 20 to 259 and y
            // from 30 to 209. Outside, the fill colour must survive; inside, it must be gone from
            // each pixel, even where no model stands.
            const bool inside =
                x >= viewport.x && x < viewport.x + viewport.w && y >= viewport.y && y < viewport.y + viewport.h;
            if (!inside)
            {
                ASSERT_EQ(picture[y * SURFACE_W + x], OUTSIDE) << x << "," << y;
            }
            else
            {
                ASSERT_NE(picture[y * SURFACE_W + x], OUTSIDE) << x << "," << y;
            }
        }
    }
    // The grey concrete right under the eye still fills the bottom corners of the view.
    for (int x : {viewport.x + 2, viewport.x + viewport.w - 3})
    {
        const std::uint32_t bottom = picture[(viewport.y + viewport.h - 2) * SURFACE_W + x];
        const int r = (bottom >> 16) & 0xFF;
        const int g = (bottom >> 8) & 0xFF;
        const int b = bottom & 0xFF;
        // Pixels are 0xAARRGGBB. Grey here means a middling red with green and blue each less than
        // 12 away from their neighbour in the comparison.
        EXPECT_TRUE(r > 90 && r < 140 && std::abs(r - g) < 12 && std::abs(b - g) < 12) << std::hex << bottom;
    }
    // And the part of it behind the eye does not fold over into the sky.
    for (int x = viewport.x; x < viewport.x + viewport.w; ++x)
    {
        const std::uint32_t sky = picture[(viewport.y + 1) * SURFACE_W + x];
        ASSERT_GT(sky & 0xFF, (sky >> 16) & 0xFF) << "blue above, at " << x;
    }
}

TEST_F(RangeRendererTest, HiddenModelsDrawNothing)
{
    // The four models below are each hidden in a different way: inactive node, disabled renderer,
    // zero alpha, and a place behind the eye. They stay in the scene together, so one comparison
    // covers them all.
    Add("floor/env1", {0.0f, 0.0f, 0.0f});
    const auto empty = Render();
    Add("target/bottle", {0.0f, 0.0f, 6.0f}).GetNode().SetActive(false);
    Add("target/round", {1.0f, 0.0f, 6.0f}).SetEnabled(false);
    Add("target/gas", {-1.0f, 0.0f, 6.0f}).tint.a = 0.0f;
    Add("soldier/5", {0.0f, 0.0f, -20.0f}); // behind the eye
    EXPECT_TRUE(Changed(empty, Render()).Empty());
}

TEST_F(RangeRendererTest, AShotKicksTheGunAndFlashesOnlyAtFirst)
{
    eng::ModelRenderer& soldier = Add("soldier/12", {0.0f, 0.0f, -1.5f});
    soldier.pose = "aim";
    const auto aiming = Render();
    soldier.pose = "shoot";
    soldier.poseTime = 0.0f;
    const auto fired = Render();
    // Same pose, later time: the picture must come back to the aiming one pixel for pixel.
    soldier.poseTime = 1.0f;
    const auto settled = Render();
    EXPECT_FALSE(Changed(aiming, fired).Empty());
    EXPECT_TRUE(Changed(aiming, settled).Empty()) << "the recoil and the flash are over";
    soldier.pose = "idle";
    EXPECT_FALSE(Changed(aiming, Render()).Empty()) << "at rest the gun is lowered";
}

TEST_F(RangeRendererTest, TargetsRiseFallAndLieHidden)
{
    eng::ModelRenderer& target = Add("target/man", {0.0f, 0.0f, 5.0f});
    const auto standing = Render();
    // A time well past the end of the movement gives the lying picture, which the later poses are
    // compared with.
    target.pose = "Hide";
    target.poseTime = 5.0f;
    const auto hidden = Render();
    target.pose = "Spawn";
    target.poseTime = 0.0f;
    EXPECT_TRUE(Changed(hidden, Render()).Empty()) << "a spawn starts lying down";
    target.poseTime = 5.0f;
    EXPECT_TRUE(Changed(standing, Render()).Empty()) << "and ends standing";
    target.pose = "Destroy";
    target.poseTime = 5.0f;
    EXPECT_TRUE(Changed(hidden, Render()).Empty()) << "a destroyed target ends down";
    target.pose = "PostDestroy";
    target.poseTime = 0.0f;
    EXPECT_TRUE(Changed(hidden, Render()).Empty()) << "and stays down, not rising to fall again";
    // The equalities above would mean nothing if standing and lying looked the same.
    EXPECT_FALSE(Changed(standing, hidden).Empty());
}

TEST_F(RangeRendererTest, AScreenCameraDrawsItsLayersInItsOwnRect)
{
    // The camera turns its rect and its projections into pixels through the engine's screen size,
    // so this has to match the surface.
    engine.SetScreenSize({static_cast<float>(SURFACE_W), static_cast<float>(SURFACE_H)});
    eng::Node& eye = engine.Root().CreateChild("RangeCamera");
    eye.localPosition = {0.0f, 3.0f, -7.0f};
    eye.LookAt({0.0f, 0.5f, 4.0f});
    auto& camera = eye.AddComponent<eng::Camera>();
    // Camera rects count y from the bottom, so this covers pixel rows 0 to 129. The viewport
    // passed to Draw reaches down to row 209, yet the camera's rect decides where the picture
    // ends.
    camera.rect = {0.0f, 0.5f, 1.0f, 0.5f}; // the upper half
    // All layers except 5, the one the drone is put on.
    camera.cullingMask = ~(1 << 5);
    Add("floor/env1", {0.0f, 0.0f, 0.0f});
    const auto without = Render();
    Add("soldier/8", {-1.0f, 0.0f, -1.5f});
    Add("target/drone", {2.0f, 1.0f, -3.0f}).GetNode().layer = 5; // a layer this camera leaves out
    const auto with = Render();

    for (int y = SURFACE_H / 2; y < SURFACE_H; ++y)
    {
        for (int x = 0; x < SURFACE_W; ++x)
        {
            ASSERT_EQ(with[y * SURFACE_W + x], OUTSIDE) << "the camera's rect ends half way down: " << x << "," << y;
        }
    }
    // The camera's own projection (y up from the bottom) and the picture agree on the soldier.
    const eng::Vec3 chest = camera.WorldToScreenPoint({-1.0f, 0.6f, -1.5f});
    const int cx = static_cast<int>(chest.x);
    // Turns a height above the bottom into a row from the top: 200.4 gives 260 - 1 - 200 = 59. The
    // comparison with WorldToOutput below works on unrounded positions and so leaves out the -1.
    const int cy = SURFACE_H - 1 - static_cast<int>(chest.y);
    EXPECT_NE(with[cy * SURFACE_W + cx], without[cy * SURFACE_W + cx]);
    // Interface placed in the world finds the same point.
    eng::Vec2 pixel;
    float pixelsPerUnit = 0.0f;
    ASSERT_TRUE(range.WorldToOutput({-1.0f, 0.6f, -1.5f}, pixel, pixelsPerUnit));
    EXPECT_NEAR(pixel.x, chest.x, 1.0f);
    EXPECT_NEAR(pixel.y, static_cast<float>(SURFACE_H) - chest.y, 1.0f);
    EXPECT_FALSE(range.WorldToOutput({0.0f, 3.0f, -9.0f}, pixel, pixelsPerUnit)) << "behind the eye";
    Box2 changed = Changed(without, with);
    // The limit is 75 pixels. The drone stands on the other side of the view, so drawing it would
    // stretch the box across.
    EXPECT_LT(changed.maxX - changed.minX, SURFACE_W / 4) << "only the soldier changed, not the drone";
}

TEST_F(RangeRendererTest, ATextureCameraDrawsIntoItsNamedTexture)
{
    eng::Node& eye = engine.Root().CreateChild("ShowcaseCamera");
    eye.localPosition = {0.0f, 0.7f, -3.0f};
    eye.LookAt({0.0f, 0.7f, 0.0f});
    auto& camera = eye.AddComponent<eng::Camera>();
    camera.targetTexture = "showcase";
    camera.targetTextureSize = {64.0f, 48.0f};
    camera.backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    Add("target/gas", {0.0f, 0.0f, 0.0f});
    int made = 0;
    // Counts how often a texture is made. By the time the callback runs, the texture must already
    // be found under its name.
    range.onTexture = [&](const std::string& name, SDL_Texture* texture)
    {
        EXPECT_EQ(name, "showcase");
        EXPECT_EQ(texture, range.Texture("showcase"));
        ++made;
    };
    Render();
    Render();
    EXPECT_EQ(made, 1) << "made once, drawn into every frame";
    SDL_Texture* texture = range.Texture("showcase");
    ASSERT_NE(texture, nullptr);
    int w = 0;
    int h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * h));
    // SDL reads pixels from the current render target, so the texture is bound for the read and
    // the surface restored afterwards, or the next Render would draw into the texture.
    SDL_SetRenderTarget(renderer, texture);
    ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4), 0);
    SDL_SetRenderTarget(renderer, nullptr);
    // The first pixel is the top left corner, clear of the model, and reads as opaque blue.
    EXPECT_EQ(pixels[0], 0xFF0000FFu) << "the camera's background";
    // Row 24, column 32 of the 64 x 48 texture, index 1568. The background has no red, so a strong
    // red here must come from the model.
    const std::uint32_t middle = pixels[static_cast<std::size_t>(h / 2 * w + w / 2)];
    EXPECT_GT((middle >> 16) & 0xFF, 120u) << "the red cylinder in the middle";

    camera.targetTextureSize = {32.0f, 32.0f};
    Render();
    EXPECT_EQ(made, 2) << "a new size makes a new texture";
}

// Wraps the id in a type of its own so that PrintTo below can be found for it.
struct ModelCase
{
    const char* id;
};

// GoogleTest finds this by argument type and shows the id in its messages instead of the struct's
// bytes or a pointer.
void PrintTo(const ModelCase& c, std::ostream* os)
{
    *os << c.id;
}

// True when both models have equally many triangles with the same colours and the same `a` values
// in the same order. The count is compared first, which keeps the index valid for both lists.
bool SameShape(const eng::Model& a, const eng::Model& b)
{
    if (a.triangles.size() != b.triangles.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < a.triangles.size(); ++i)
    {
        if (!(a.triangles[i].color == b.triangles[i].color && a.triangles[i].a == b.triangles[i].a))
        {
            return false;
        }
    }
    return true;
}

class ModelsTest : public ::testing::TestWithParam<ModelCase>
{
};

TEST_P(ModelsTest, EveryNamedModelHasItsOwnShape)
{
    eng::Models models;
    // This reference is used after further Get calls, so adding another model to the cache must
    // not move the ones already there.
    const eng::Model& model = models.Get(GetParam().id);
    const eng::Model& unknown = models.Get("no-such-model");
    EXPECT_EQ(model.id, GetParam().id);
    EXPECT_FALSE(SameShape(model, unknown)) << "not the stand-in block";
    EXPECT_EQ(&models.Get(GetParam().id), &model) << "built once and cached";
}

INSTANTIATE_TEST_SUITE_P(
    Range, ModelsTest,
    ::testing::Values(ModelCase{"soldier/1"}, ModelCase{"soldier/30"}, ModelCase{"target/round"},
                      ModelCase{"target/bottle"}, ModelCase{"target/stand"}, ModelCase{"target/man"},
                      ModelCase{"target/standingman"}, ModelCase{"target/animal"}, ModelCase{"target/drone"},
                      ModelCase{"target/tank"}, ModelCase{"target/gas"}, ModelCase{"target/explosive"},
                      ModelCase{"target/moving"}, ModelCase{"target/tournament"}, ModelCase{"target/can"},
                      ModelCase{"floor/env1"}, ModelCase{"floor/env2"}, ModelCase{"platform/env1"},
                      ModelCase{"platform/env2"}, ModelCase{"spot"}, ModelCase{"box/gift"}, ModelCase{"box/free"},
                      ModelCase{"projectile/bullet"}, ModelCase{"projectile/grenade"}, ModelCase{"fx/muzzle"},
                      ModelCase{"fx/impact"}),
    [](const ::testing::TestParamInfo<ModelCase>& caseInfo)
    {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must be
        // unique. "soldier/1" becomes soldier_1.
        std::string name = caseInfo.param.id;
        std::replace(name.begin(), name.end(), '/', '_');
        return name;
    });

TEST(ModelsSoldiers, EveryLevelLooksDifferentAndBadIdsFallBack)
{
    eng::Models models;
    // Compares neighbours only, 1 with 2, then 2 with 3 and so on; levels further apart are not
    // compared.
    for (int level = 2; level <= eng::Models::SOLDIER_LEVELS; ++level)
    {
        EXPECT_FALSE(SameShape(models.Get("soldier/" + std::to_string(level - 1)),
                               models.Get("soldier/" + std::to_string(level))))
            << "level " << level;
    }
    const eng::Model& fallback = models.Get("no-such-model");
    // A missing number, a number with a letter before it and an unknown target name all give the
    // same model as an unknown id.
    EXPECT_TRUE(SameShape(models.Get("soldier/"), fallback));
    EXPECT_TRUE(SameShape(models.Get("soldier/x1"), fallback));
    EXPECT_TRUE(SameShape(models.Get("target/nothing"), fallback));
    // Ids count from 1; a level past the last shows the last soldier rather than nothing.
    EXPECT_TRUE(SameShape(models.Get("soldier/45"), models.Get("soldier/30")));
    // The lower end is held too: 0 shows the first soldier, not the fallback block.
    EXPECT_TRUE(SameShape(models.Get("soldier/0"), models.Get("soldier/1")));
    // If the top levels looked alike, the match of 45 with 30 would not show which level it was
    // held to.
    EXPECT_FALSE(SameShape(models.Get("soldier/29"), models.Get("soldier/30")));
}

} // namespace
