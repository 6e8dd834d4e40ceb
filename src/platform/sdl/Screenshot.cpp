/*
 * Copies the current render target into tightly packed RGBA bytes, looks single pixels up in them
 * and writes them out as a PNG.
 */
#include "platform/sdl/Screenshot.h"

#include <stb/stb_image_write.h>

namespace eng
{

std::uint32_t RgbaImage::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
    {
        return 0;
    }
    // Four bytes per pixel, row by row: in an image 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4
    // = 36.
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    // Red lands in the top byte and alpha in the lowest, so opaque red reads 0xFF0000FF on any
    // machine.
    return (static_cast<std::uint32_t>(pixels[i]) << 24) | (static_cast<std::uint32_t>(pixels[i + 1]) << 16) |
           (static_cast<std::uint32_t>(pixels[i + 2]) << 8) | pixels[i + 3];
}

bool ReadPixels(SDL_Renderer* renderer, RgbaImage& out, std::string* error)
{
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0)
    {
        if (error != nullptr)
        {
            *error = std::string("no picture to read: ") + SDL_GetError();
        }
        return false;
    }
    out.width = w;
    out.height = h;
    // The buffer must hold w * h * 4 bytes before SDL writes into it; a failed read leaves `out`
    // already resized.
    out.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), w * 4) != 0)
    {
        if (error != nullptr)
        {
            *error = std::string("cannot read the picture back: ") + SDL_GetError();
        }
        return false;
    }
    return true;
}

bool WritePng(const RgbaImage& image, const std::string& path, std::string* error)
{
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) == 0)
    {
        if (error != nullptr)
        {
            *error = "cannot write '" + path + "'";
        }
        return false;
    }
    return true;
}

} // namespace eng
