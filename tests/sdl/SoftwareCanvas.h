#pragma once
// SDL's software renderer drawing into a plain ARGB surface: no video driver needed. Tests draw
// into it and read the picture back.

#include <SDL.h>
#include <cstdint>
#include <vector>

namespace sdltest
{

struct SoftwareCanvas
{
    const int width;
    const int height;
    SDL_Surface* const surface;
    SDL_Renderer* const renderer;

    SoftwareCanvas(int w, int h)
        : width(w), height(h), surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr)
    {
    }
    ~SoftwareCanvas()
    {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    // ARGB of a pixel; flush the renderer first.
    std::uint32_t At(int x, int y) const
    {
        return static_cast<const std::uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x];
    }
    // Every pixel, row by row from the top, after flushing what was drawn.
    std::vector<std::uint32_t> Picture() const
    {
        SDL_RenderFlush(renderer);
        std::vector<std::uint32_t> out;
        out.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                out.push_back(At(x, y));
            }
        }
        return out;
    }
};

} // namespace sdltest
