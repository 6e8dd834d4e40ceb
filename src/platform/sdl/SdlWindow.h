#pragma once
// The game's window: an SDL window and renderer (the GL renderer where there is one, the software
// one otherwise; SDL_RENDER_DRIVER picks another), drawing by the renderer's output size so
// high-DPI screens are sharp. Each frame it hands the pending events to the engine, then draws
// the 3D range, the interface and the developer overlay. The game's canvas is portrait: in an
// output wider than 3:4 it keeps that shape, centred between two bars that show and take nothing.
// Works under SDL's offscreen and dummy video drivers, which the tests use.

#include "platform/sdl/DevOverlay.h"
#include "platform/sdl/Font.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/UiRenderer.h"

#include <SDL.h>
#include <functional>
#include <memory>
#include <string>

namespace eng
{

class Engine;

struct WindowConfig
{
    int width = 540;
    int height = 960;
    std::string title = "rangemerge";
    bool vsync = true;
    bool hidden = false;
    std::string fontPath; // empty: Font::FindDefault()
};

class SdlWindow
{
public:
    // None, with `error` saying why, when there is no display or no renderer.
    static std::unique_ptr<SdlWindow> Open(const WindowConfig& config, std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Widest shape of the game's canvas, width over height; a wider output is letterboxed.
    static constexpr float WIDEST_CANVAS = 3.0f / 4.0f;
    // The part of an output of `output` pixels the game's canvas takes: all of it up to 3:4, a
    // centred 3:4 column of its full height when wider.
    static SDL_Rect CanvasRectFor(Vec2 output);

    // Hands every pending SDL event to the engine (F1 toggles the overlay) and sets the engine's
    // screen size to the canvas size.
    void PumpEvents(Engine& engine);
    bool CloseRequested() const { return input.QuitRequested(); }
    bool Minimized() const { return input.Minimized(); }
    Vec2 OutputSize() const;
    // Where the game's canvas is on the output (pixels, origin top-left) and its size: the engine's
    // screen.
    SDL_Rect CanvasRect() const { return CanvasRectFor(OutputSize()); }
    Vec2 CanvasSize() const;
    // Draws one frame into the back buffer; Present shows it.
    void Draw(Engine& engine);
    void Present() { SDL_RenderPresent(renderer); }
    bool SaveScreenshot(const std::string& path, std::string* error);

    // Draws the 3D range into its viewport (output pixels); unset: a plain backdrop. While it runs
    // the renderer's viewport is the canvas: on-screen cameras place their rectangles in it.
    std::function<void(SDL_Renderer*, Engine&, SDL_Rect)> drawRange;
    // The part of the output the range shows when the scene has no camera of its own.
    SDL_Rect RangeViewport() const;

    SDL_Window* Window() const { return window; }
    SDL_Renderer* Renderer() const { return renderer; }
    std::string RendererName() const;
    UiRenderer& Ui() { return *ui; }
    DevOverlay& Overlay() { return overlay; }
    Font& GetFont() { return font; }
    const SdlInput& GetInput() const { return input; }

private:
    SdlWindow() = default;
    void DrawBackdrop(SDL_Rect viewport);

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    Font font;
    std::unique_ptr<UiRenderer> ui;
    SdlInput input;
    DevOverlay overlay;
};

} // namespace eng
