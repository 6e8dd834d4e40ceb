#pragma once
// Reads back what the renderer drew and writes it as a PNG (stb_image_write).

#include <SDL.h>
#include <cstdint>
#include <string>
#include <vector>

namespace eng
{

struct RgbaImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // RGBA, rows top to bottom

    // The pixel at (x, y), y down from the top; transparent black outside the image.
    std::uint32_t At(int x, int y) const;
};

// The current render target's pixels; false with `error` when the renderer cannot read them back.
bool ReadPixels(SDL_Renderer* renderer, RgbaImage& out, std::string* error);
bool WritePng(const RgbaImage& image, const std::string& path, std::string* error);

} // namespace eng
