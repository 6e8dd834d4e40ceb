#pragma once
// The game's window: an SDL window and renderer (the GL renderer where there is one, the software
// one otherwise; SDL_RENDER_DRIVER picks another), drawing by the renderer's output size so
// high-DPI screens are sharp. Each frame it hands the pending events to the engine, then draws
// the 3D range, the interface and the developer overlay. Works under SDL's offscreen and dummy
// video drivers, which the tests use.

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

    // Hands every pending SDL event to the engine (F1 toggles the overlay) and sets the engine's
    // screen size to the output size.
    void PumpEvents(Engine& engine);
    bool CloseRequested() const { return input.QuitRequested(); }
    bool Minimized() const { return input.Minimized(); }
    Vec2 OutputSize() const;
    // Draws one frame into the back buffer; Present shows it.
    void Draw(Engine& engine);
    void Present() { SDL_RenderPresent(renderer); }
    bool SaveScreenshot(const std::string& path, std::string* error);

    // Draws the 3D range into its viewport (output pixels); unset: a plain backdrop.
    std::function<void(SDL_Renderer*, Engine&, SDL_Rect)> drawRange;
    // The part of the output the range camera shows.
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
