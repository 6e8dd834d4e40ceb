#pragma once
// The game in a window: the game scene, the SDL window drawing it, the sound device, and the
// developer overlay's figures. One Frame() is one turn of the loop; RunWindowed (WindowRunner.h)
// turns it with real frame times, tests turn it with fixed ones.

#include "app/CommandLine.h"
#include "app/RunInput.h"
#include "core/Game.h"
#include "platform/sdl/SdlWindow.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace app
{

class WindowSession
{
public:
    // None when the game or the window cannot start; `exitCode` and `err` then say why. `clock`,
    // when given, is the game's clock (else --now's, else the system's).
    static std::unique_ptr<WindowSession> Start(const CommandLine& cl, std::FILE* err, int& exitCode,
                                                bool hiddenWindow = false,
                                                std::shared_ptr<eng::LocalClock> clock = nullptr);
    ~WindowSession();

    game::Game& GetGame() { return *gamePtr; }
    eng::SdlWindow& Window() { return *window; }
    bool Audible() const;

    // Events, one engine frame of `seconds` real time, and the picture (not while minimised, nor
    // with `draw` false). With `input`, its source queues its input before the frame and its
    // report watches the frame; false when the source failed (the message went to `err`).
    bool Frame(float seconds, RunInput* input = nullptr, std::FILE* err = stderr, bool draw = true);
    // True once the window was closed or the game asked to quit.
    bool Closed() const;
    // Draws the current frame again and writes it as a PNG.
    bool Screenshot(const std::string& path, std::string* error);
    // The game's quit path (writes the save); once.
    void Quit();

private:
    WindowSession() = default;
    std::vector<std::string> OverlayLines();

    std::unique_ptr<game::Game> gamePtr;
    std::unique_ptr<eng::SdlWindow> window;
    bool quit = false;
};

} // namespace app
