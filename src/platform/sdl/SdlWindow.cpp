#include "platform/sdl/SdlWindow.h"

#include "platform/Engine.h"
#include "platform/sdl/Screenshot.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng
{

namespace
{
// Share of the output height, from the top, that the range takes; the interface draws over it.
constexpr float RANGE_SHARE = 0.45f;
constexpr SDL_Color BACKGROUND{34, 40, 52, 255};
constexpr SDL_Color BARS{0, 0, 0, 255}; // either side of a letterboxed canvas

bool IsInvisibleDriver(const char* driver)
{
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}
} // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowConfig& config, std::string* error)
{
    auto fail = [&](const std::string& why)
    {
        if (error != nullptr)
        {
            *error = why;
        }
        return nullptr;
    };
    // Touches arrive as touches; SDL's copies of them as mouse events are dropped in SdlInput.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        return fail(std::string("no display found (") + SDL_GetError() + ")");
    }
    // With no display to reach (over SSH, say) SDL falls back to a driver that shows nothing: the
    // game would play unseen. Those drivers are for tests and are used only when asked for by name.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver != nullptr && IsInvisibleDriver(driver))
    {
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if (asked == nullptr || SDL_strcasecmp(asked, driver) != 0)
        {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return fail("no display found (neither DISPLAY nor WAYLAND_DISPLAY leads to one)");
        }
    }
    // The software renderer shows its frames through the window's framebuffer. On X11 SDL would
    // upload it through GL by default, which under a software GL costs more than drawing the frame;
    // the X server's shared memory is direct. SDL_FRAMEBUFFER_ACCELERATION in the environment wins.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver != nullptr && std::strcmp(driver, "x11") == 0)
    {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    std::unique_ptr<SdlWindow> self(new SdlWindow());
    Uint32 flags =
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    self->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                    config.height, flags);
    if (self->window == nullptr)
    {
        return fail(std::string("cannot open a window (") + SDL_GetError() + ")");
    }
    Uint32 vsync = config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    self->renderer = SDL_CreateRenderer(self->window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (self->renderer == nullptr)
    {
        self->renderer = SDL_CreateRenderer(self->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (self->renderer == nullptr)
    {
        return fail(std::string("cannot draw in the window (") + SDL_GetError() + ")");
    }
    SDL_SetRenderDrawBlendMode(self->renderer, SDL_BLENDMODE_BLEND);
    std::string fontPath = config.fontPath.empty() ? Font::FindDefault() : config.fontPath;
    std::string fontError = "no font found (install fonts-dejavu-core or pass --font FILE)";
    if (fontPath.empty() || !self->font.Load(fontPath, &fontError))
    {
        return fail(fontError);
    }
    self->ui = std::make_unique<UiRenderer>(self->renderer, self->font);
    return self;
}

SdlWindow::~SdlWindow()
{
    ui.reset();
    if (renderer != nullptr)
    {
        SDL_DestroyRenderer(renderer);
    }
    if (window != nullptr)
    {
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vec2 SdlWindow::OutputSize() const
{
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

SDL_Rect SdlWindow::CanvasRectFor(Vec2 output)
{
    const int w = static_cast<int>(output.x);
    const int h = static_cast<int>(output.y);
    if (w <= 0 || h <= 0 || output.x <= output.y * WIDEST_CANVAS)
    {
        return SDL_Rect{0, 0, w, h};
    }
    const int width = std::max(1, static_cast<int>(std::lround(output.y * WIDEST_CANVAS)));
    return SDL_Rect{(w - width) / 2, 0, width, h};
}

Vec2 SdlWindow::CanvasSize() const
{
    const SDL_Rect canvas = CanvasRect();
    return {static_cast<float>(canvas.w), static_cast<float>(canvas.h)};
}

std::string SdlWindow::RendererName() const
{
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr ? info.name : "unknown";
}

void SdlWindow::PumpEvents(Engine& engine)
{
    Vec2 output = OutputSize();
    int pointsW = 0;
    int pointsH = 0;
    SDL_GetWindowSize(window, &pointsW, &pointsH);
    Vec2 perPoint{pointsW > 0 ? output.x / static_cast<float>(pointsW) : 1.0f,
                  pointsH > 0 ? output.y / static_cast<float>(pointsH) : 1.0f};
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
    {
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && event.key.repeat == 0)
        {
            overlay.Toggle();
        }
        input.Handle(event, engine, perPoint, output, CanvasRectFor(output));
    }
    const SDL_Rect canvas = CanvasRectFor(output);
    if (canvas.w > 0 && canvas.h > 0)
    {
        engine.SetScreenSize({static_cast<float>(canvas.w), static_cast<float>(canvas.h)});
    }
}

SDL_Rect SdlWindow::RangeViewport() const
{
    const SDL_Rect canvas = CanvasRect();
    return SDL_Rect{canvas.x, canvas.y, canvas.w, static_cast<int>(static_cast<float>(canvas.h) * RANGE_SHARE)};
}

void SdlWindow::DrawBackdrop(SDL_Rect viewport)
{
    // Sky above a ground band, until the range draws itself.
    SDL_Rect sky{viewport.x, viewport.y, viewport.w, viewport.h * 3 / 5};
    SDL_Rect ground{viewport.x, viewport.y + sky.h, viewport.w, viewport.h - sky.h};
    SDL_SetRenderDrawColor(renderer, 120, 170, 215, 255);
    SDL_RenderFillRect(renderer, &sky);
    SDL_SetRenderDrawColor(renderer, 150, 130, 90, 255);
    SDL_RenderFillRect(renderer, &ground);
}

void SdlWindow::Draw(Engine& engine)
{
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, BARS.r, BARS.g, BARS.b, BARS.a);
    SDL_RenderClear(renderer);
    const SDL_Rect canvas = CanvasRect();
    SDL_SetRenderDrawColor(renderer, BACKGROUND.r, BACKGROUND.g, BACKGROUND.b, BACKGROUND.a);
    SDL_RenderFillRect(renderer, &canvas);
    SDL_Rect viewport = RangeViewport();
    if (drawRange)
    {
        SDL_RenderSetViewport(renderer, &canvas);
        drawRange(renderer, engine, viewport);
        SDL_RenderSetViewport(renderer, nullptr);
        SDL_RenderSetClipRect(renderer, nullptr);
    }
    else
    {
        DrawBackdrop(viewport);
    }
    ui->DrawInto(engine, canvas);
    overlay.Draw(ui->GetPainter(), font, renderer, OutputSize().y);
}

bool SdlWindow::SaveScreenshot(const std::string& path, std::string* error)
{
    RgbaImage image;
    return ReadPixels(renderer, image, error) && WritePng(image, path, error);
}

} // namespace eng
