#pragma once
// A game in a hidden window on SDL's dummy video driver (software renderer, no display) with no
// sound device, stepped in fixed frames; helpers to find where an element is on the picture and
// to read the picture back.

#include "PastTutorialSave.h"
#include "TestFolders.h"
#include "app/WindowSession.h"
#include "core/GameManager.h"
#include "platform/sdl/Screenshot.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace sdltest
{

struct WindowFixture : ::testing::Test
{
    std::unique_ptr<app::WindowSession> session;
    std::string dataDir;

    // With `pastTutorial` the game starts from a new player's save with the tutorial behind it.
    void Open(const std::string& name, bool pastTutorial = false)
    {
        // Before SDL starts: no display and no sound card needed.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dataDir = testing_support::FreshTestFolder(name);
        if (pastTutorial)
        {
            testing_support::WritePastTutorialSave(dataDir, eng::SystemClock{}.Now());
        }
        app::CommandLine cl;
        cl.dataDir = dataDir;
        cl.seed = 7;
        cl.mute = true;
        cl.splash = false; // straight into the game scene
        int exitCode = -1;
        session = app::WindowSession::Start(cl, stderr, exitCode, true);
        ASSERT_TRUE(session) << "exit code " << exitCode;
        // The game opens under its loading screen: the pictures are of the game behind it.
        Frames(2);
        const game::GameManager* gm = game::GameManager::TryGet();
        for (int i = 0; i < 120 && gm != nullptr && gm->loadingStartScreenPanel != nullptr &&
                        gm->loadingStartScreenPanel->ActiveInHierarchy();
             ++i)
        {
            Frames(1);
        }
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            session->Frame(1.0f / 60.0f);
        }
    }

    eng::Engine& Engine() { return session->GetGame().engine; }
    float OutputHeight() { return session->Window().OutputSize().y; }

    // Output pixel (y down) of the point at fractions (fx, fy) of a node's rectangle.
    SDL_Point PixelOf(const eng::Node& node, float fx = 0.5f, float fy = 0.5f)
    {
        auto* rt = eng::RectTransform::Of(node);
        auto corners = rt->WorldCorners();
        eng::Vec2 p{corners[0].x + (corners[2].x - corners[0].x) * fx,
                    corners[0].y + (corners[2].y - corners[0].y) * fy};
        eng::Vec2 screen = rt->GetCanvas()->RootCanvas().CanvasToScreen(p);
        // The engine's screen is the window's canvas, letterboxed in a wide window.
        const SDL_Rect canvas = session->Window().CanvasRect();
        return SDL_Point{canvas.x + static_cast<int>(screen.x),
                         canvas.y + static_cast<int>(static_cast<float>(canvas.h) - screen.y)};
    }

    eng::RgbaImage Picture()
    {
        session->Window().Draw(Engine());
        eng::RgbaImage image;
        std::string error;
        EXPECT_TRUE(eng::ReadPixels(session->Window().Renderer(), image, &error)) << error;
        session->Window().Present();
        return image;
    }
};

// Colour distance of an RGBA pixel from a colour, in 0..255 per channel (largest channel error).
inline int Distance(std::uint32_t rgba, eng::Color c)
{
    auto channel = [&](int shift, float v)
    { return std::abs(static_cast<int>((rgba >> shift) & 0xFF) - static_cast<int>(v * 255.0f + 0.5f)); };
    return std::max({channel(24, c.r), channel(16, c.g), channel(8, c.b)});
}

} // namespace sdltest
