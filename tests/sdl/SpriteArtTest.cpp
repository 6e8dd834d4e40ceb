/*
 * Draws sprites by id into a small memory surface and compares the raw pixels, then checks how
 * Painter mixes opaque and translucent shapes. SceneSpriteIds starts a game and gathers the sprite
 * ids held by its components and managers; the first test passes each of them to Draw and compares
 * the picture with the placeholder and with the other pictures. The comparison is byte for byte,
 * so Draw has to begin from the same background and transform on each call. The painter test
 * builds its own 8 by 8 surface and reads single pixels from it.
 */
#include "platform/sdl/SpriteArt.h"

#include "barracks/BuySoldierButton.h"
#include "barracks/ObjectPoolManager.h"
#include "core/Game.h"
#include "core/GameManager.h"
#include "core/SettingsPanel.h"
#include "economy/TopPanel.h"
#include "economy/VIPAwayPanel.h"
#include "platform/sdl/Painter.h"
#include "platform/ui/Image.h"
#include "targets/TargetManager.h"
#include "targets/TargetUnlocker.h"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace
{

// Sprites drawn on a software renderer over a plain surface: no video subsystem needed.
struct SpriteArtTest : ::testing::Test
{
    static constexpr int SIZE = 64;
    // Must stay declared before renderer, whose initialiser uses it: members are initialised in
    // declaration order.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, SIZE, SIZE, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);

    ~SpriteArtTest() override
    {
        // The renderer draws into the surface, so it has to go first.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    std::vector<Uint8> Draw(const std::string& id, eng::Color tint = eng::Color::White())
    {
        // All calls share one surface. Clearing it to opaque black keeps an earlier sprite from
        // showing in this picture.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        eng::Painter painter(renderer);
        // Maps y to 64 - y, because sprites are drawn with y up and the surface has y down: y 0
        // lands on the bottom edge and y 64 on the top.
        painter.SetTransform(eng::Affine2{1.0f, 0.0f, 0.0f, -1.0f, 0.0f, static_cast<float>(SIZE)});
        eng::DrawSprite(painter, id, eng::Rect{0.0f, 0.0f, SIZE, SIZE}, tint);
        // The order of the two flushes matters: the painter first hands its collected shapes to
        // the renderer, then SDL carries out its queued commands. Pixels read before both are done
        // could lack part of the sprite.
        painter.Flush();
        SDL_RenderFlush(renderer);
        const auto* bytes = static_cast<const Uint8*>(surface->pixels);
        // Returns a copy, since the next call overwrites the surface. The length is pitch times
        // height, so padding at the end of a row would be included.
        return std::vector<Uint8>(bytes, bytes + static_cast<std::size_t>(surface->pitch) * SIZE);
    }
};

// Every sprite id the game's scene names: on its images and buttons, and in the designer lists the
// code shows later (soldier portraits per level, unlock rows, VIP banners, switch states).
std::set<std::string> SceneSpriteIds()
{
    auto tables = game::Game::LoadTables(game::GameOptions{}, nullptr);
    EXPECT_TRUE(tables);
    game::Game scene(game::GameOptions{}, std::move(*tables));
    scene.Start();
    scene.engine.RunFrames(3);
    std::set<std::string> ids;
    // A component may leave a sprite unset, so empty ids are skipped. The set keeps one entry for
    // an id that several components share.
    auto add = [&ids](const std::string& id)
    {
        if (!id.empty())
        {
            ids.insert(id);
        }
    };
    std::vector<eng::Image*> images;
    scene.engine.Root().GetComponentsInChildren(images, true);
    for (const eng::Image* image : images)
    {
        add(image->sprite);
        add(image->overrideSprite);
    }
    std::vector<eng::Button*> buttons;
    scene.engine.Root().GetComponentsInChildren(buttons, true);
    for (const eng::Button* button : buttons)
    {
        add(button->spriteState.highlightedSprite);
        add(button->spriteState.pressedSprite);
        add(button->spriteState.disabledSprite);
        // Buy buttons turn up in this list because they derive from Button; the cast picks them
        // out for the one extra sprite they carry.
        if (const auto* buy = dynamic_cast<const game::BuySoldierButton*>(button))
        {
            add(buy->litGunSprite);
        }
    }
    std::vector<game::SettingsPanel*> settings;
    scene.engine.Root().GetComponentsInChildren(settings, true);
    for (const game::SettingsPanel* panel : settings)
    {
        for (const std::string* id :
             {&panel->onMusicSprite, &panel->offMusicSprite, &panel->onAudioSprite, &panel->offAudioSprite})
        {
            add(*id);
        }
    }
    std::vector<game::TargetUnlocker*> unlockers;
    scene.engine.Root().GetComponentsInChildren(unlockers, true);
    for (const game::TargetUnlocker* row : unlockers)
    {
        add(row->litPanelSprite);
        add(row->unlitPanelSprite);
    }
    std::vector<game::VIPAwayPanel*> vip;
    scene.engine.Root().GetComponentsInChildren(vip, true);
    for (const game::VIPAwayPanel* panel : vip)
    {
        for (const std::string& id : panel->vipSpriteList)
        {
            add(id);
        }
    }
    // The managers are reached through their own accessors instead of the node tree, and a missing
    // one adds no ids.
    if (const auto* pools = game::ObjectPoolManager::TryGet())
    {
        for (const std::string& id : pools->soldierSprites)
        {
            add(id);
        }
    }
    if (const auto* top = game::GameManager::Get().topPanel)
    {
        for (const std::string& id : top->playerRankSprite)
        {
            add(id);
        }
    }
    if (const auto* targets = game::TargetManager::TryGet())
    {
        for (const std::string& id : targets->unlockerSprites)
        {
            add(id);
        }
    }
    return ids;
}

// Every picture the scene names has art of its own, not the placeholder, and no two look alike.
TEST_F(SpriteArtTest, EverySpriteTheSceneNamesHasItsOwnPicture)
{
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    const std::set<std::string> ids = SceneSpriteIds();
    // Without this check an empty set would pass, as the loop below would have nothing to compare.
    ASSERT_GT(ids.size(), 20u);
    std::vector<std::pair<std::string, std::vector<Uint8>>> pictures;
    const eng::Color tint{0.3f, 0.6f, 0.9f, 1.0f};
    // The placeholder gets the same tint as the sprites, so a difference in the bytes comes from
    // the art and not from the colour.
    const auto placeholder = Draw("no/such/sprite", tint);
    for (const std::string& id : ids)
    {
        auto picture = Draw(id, tint);
        EXPECT_NE(picture, placeholder) << id << " draws as the placeholder";
        // Comparing with the earlier pictures only covers each pair once: 21 ids make 210
        // comparisons. The cost grows with the square of the number of ids.
        for (const auto& [other, seen] : pictures)
        {
            EXPECT_NE(seen, picture) << other << " and " << id << " look alike";
        }
        // The move has to come after the last comparison, as the picture's bytes are gone from the
        // local variable afterwards.
        pictures.emplace_back(id, std::move(picture));
    }
}

// The tint multiplies the art: a transparent tint draws nothing, a dark one darkens.
TEST_F(SpriteArtTest, TheTintMultipliesThePicture)
{
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    // With zero alpha in the tint nothing shows, so this is the cleared background that the
    // transparent coin must equal.
    const auto black = Draw("", eng::Color{0.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(Draw("coin", eng::Color{1.0f, 1.0f, 1.0f, 0.0f}), black);
    const auto full = Draw("coin");
    const auto dim = Draw("coin", eng::Color{0.5f, 0.5f, 0.5f, 1.0f});
    long sumFull = 0;
    long sumDim = 0;
    for (std::size_t i = 0; i < full.size(); ++i)
    {
        // Sums over the whole picture are compared because single bytes may stay equal: background
        // and black parts cannot get any darker.
        sumFull += full[i];
        sumDim += dim[i];
    }
    EXPECT_LT(sumDim, sumFull);
}

} // namespace

namespace
{

// Opaque shapes are drawn without blending (cheaper in software) and translucent ones still blend,
// whatever the order they come in within one frame.
TEST(PainterTest, TranslucentShapesBlendOverOpaqueOnes)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    eng::Painter painter(renderer);
    // The result by column: 0 to 3 are half white over blue, 4 and 5 are red, 6 and 7 are half
    // green over red. Opaque and translucent calls alternate, and each translucent shape must find
    // the opaque one below it already drawn.
    painter.FilledRect({0, 0, 8, 8}, {0.0f, 0.0f, 1.0f, 1.0f});
    painter.FilledRect({0, 0, 4, 8}, {1.0f, 1.0f, 1.0f, 0.5f});
    painter.FilledRect({4, 0, 4, 8}, {1.0f, 0.0f, 0.0f, 1.0f});
    painter.FilledRect({6, 0, 2, 8}, {0.0f, 1.0f, 0.0f, 0.5f});
    painter.Flush();
    SDL_RenderFlush(renderer);
    auto pixel = [&](int x)
    {
        // Reads from row 4, at 8 pixels of 4 bytes to the row: x = 1 starts at byte 4 * (32 + 1) =
        // 132. RGBA32 stores red, green, blue and alpha in that byte order on any machine.
        const auto* p = static_cast<const Uint8*>(surface->pixels) + 4 * static_cast<std::size_t>(4 * 8 + x);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    auto near = [](const std::vector<int>& got, std::vector<int> want)
    {
        for (std::size_t i = 0; i < 3; ++i)
        {
            // Half of 255 is 127.5 and blending rounds, so a channel may be off by up to 3.
            if (std::abs(got[i] - want[i]) > 3)
            {
                return false;
            }
        }
        return true;
    };
    // Red and green are 0.5 * 255 + 0.5 * 0, about 128; blue is 0.5 * 255 + 0.5 * 255 = 255.
    EXPECT_TRUE(near(pixel(1), {128, 128, 255})) << "half white over blue";
    EXPECT_TRUE(near(pixel(5), {255, 0, 0})) << "opaque red replaces what was under it";
    EXPECT_TRUE(near(pixel(7), {128, 128, 0})) << "half green over red";
    SDL_BlendMode mode;
    SDL_GetRenderDrawBlendMode(renderer, &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_BLEND) << "the renderer is left blending for the rest of the frame";
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

} // namespace
