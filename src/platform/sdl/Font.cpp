/*
 * Loads TrueType faces, measures text with them and rasterises glyphs on demand into one atlas.
 * Glyph packs a new character into the coverage buffer in memory and marks the changed area;
 * Texture later sends that area to the renderer, so it must be called after the glyphs of a frame
 * have been requested. Load has to succeed before any metric or glyph call, since those
 * dereference the regular face. A reset of the atlas drops every cached glyph and raises the
 * generation.
 */
#include "platform/sdl/Font.h"

#include "platform/Storage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stb/stb_truetype.h>

namespace eng
{

Font::Font() : coverage(static_cast<std::size_t>(ATLAS_SIZE) * ATLAS_SIZE), pack(std::make_unique<stbtt_pack_context>())
{
    // Stride 0 means tightly packed rows, and the padding of 1 keeps a pixel between glyphs so
    // that filtered sampling does not pick up a neighbour. The packer writes straight into
    // coverage, which must therefore never be resized.
    stbtt_PackBegin(pack.get(), coverage.data(), ATLAS_SIZE, ATLAS_SIZE, 0, 1, nullptr);
}

// Must run while the renderer that owns the texture still exists, because SDL frees a renderer's
// textures along with it.
Font::~Font()
{
    stbtt_PackEnd(pack.get());
    if (texture != nullptr)
    {
        SDL_DestroyTexture(texture);
    }
}

// A non-empty environment variable wins and is returned without checking that the file exists; a
// bad path shows up only when Load fails.
std::string Font::FindDefault()
{
    if (const char* fromEnv = std::getenv("RANGEMERGE_FONT"); fromEnv != nullptr && *fromEnv != '\0')
    {
        return fromEnv;
    }
    for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
                             "/usr/share/fonts/dejavu/DejaVuSans.ttf"})
    {
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec))
        {
            return path;
        }
    }
    return {};
}

std::unique_ptr<Font::Face> Font::LoadFace(const std::string& path, std::string* error)
{
    auto bytes = ReadFile(path);
    if (!bytes || bytes->empty())
    {
        if (error != nullptr)
        {
            *error = "cannot read the font file '" + path + "'";
        }
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    face->data.assign(bytes->begin(), bytes->end());
    // stbtt_fontinfo keeps a pointer into the font bytes instead of a copy, so data is filled
    // first and both live in the same Face.
    face->info = std::make_unique<stbtt_fontinfo>();
    int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (offset < 0 || stbtt_InitFont(face->info.get(), face->data.data(), offset) == 0)
    {
        if (error != nullptr)
        {
            *error = "'" + path + "' is not a TrueType font";
        }
        return nullptr;
    }
    return face;
}

// A failed load returns before anything is replaced, so the previous faces and atlas stay in use.
bool Font::Load(const std::string& path, std::string* error)
{
    auto face = LoadFace(path, error);
    if (!face)
    {
        return false;
    }
    regular = std::move(face);
    boldFace.reset();
    std::string boldPath = path;
    if (auto dot = boldPath.rfind(".ttf"); dot != std::string::npos)
    {
        // Turns "DejaVuSans.ttf" into "DejaVuSans-Bold.ttf". Errors from the bold file are dropped
        // because FaceFor falls back to the regular face.
        boldPath.insert(dot, "-Bold");
        std::error_code ec;
        if (std::filesystem::is_regular_file(boldPath, ec))
        {
            boldFace = LoadFace(boldPath, nullptr);
        }
    }
    // Glyph keys do not say which font they came from, so images of the old font would otherwise
    // still be found.
    ResetAtlas();
    return true;
}

float Font::Advance(std::uint32_t codepoint, float size, bool bold) const
{
    const Face& face = FaceFor(bold);
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(face.info.get(), static_cast<int>(codepoint), &advance, &bearing);
    // The scale is size divided by the font's ascent minus descent. With 2400 font units between
    // them and size 24 it is 0.01, so an advance of 1200 units becomes 12.
    return static_cast<float>(advance) * stbtt_ScaleForPixelHeight(face.info.get(), size);
}

float Font::Kerning(std::uint32_t left, std::uint32_t right, float size, bool bold) const
{
    const Face& face = FaceFor(bold);
    int kern = stbtt_GetCodepointKernAdvance(face.info.get(), static_cast<int>(left), static_cast<int>(right));
    return static_cast<float>(kern) * stbtt_ScaleForPixelHeight(face.info.get(), size);
}

float Font::Ascent(float size) const
{
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(regular->info.get(), &ascent, &descent, &gap);
    return static_cast<float>(ascent) * stbtt_ScaleForPixelHeight(regular->info.get(), size);
}

float Font::Descent(float size) const
{
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(regular->info.get(), &ascent, &descent, &gap);
    return static_cast<float>(descent) * stbtt_ScaleForPixelHeight(regular->info.get(), size);
}

// Invalidates every pointer Glyph has returned. The whole atlas is marked dirty so the texture
// loses the old pixels too.
void Font::ResetAtlas()
{
    stbtt_PackEnd(pack.get());
    std::memset(coverage.data(), 0, coverage.size());
    stbtt_PackBegin(pack.get(), coverage.data(), ATLAS_SIZE, ATLAS_SIZE, 0, 1, nullptr);
    glyphs.clear();
    MarkDirty(0, 0, ATLAS_SIZE, ATLAS_SIZE);
    ++generation;
}

// Grows one rectangle around all changes, with exclusive upper edges: 10 to 20 joined with 100 to
// 110 uploads 10 to 110.
void Font::MarkDirty(int x0, int y0, int x1, int y1)
{
    if (!dirty)
    {
        dirtyX0 = x0;
        dirtyY0 = y0;
        dirtyX1 = x1;
        dirtyY1 = y1;
    }
    else
    {
        dirtyX0 = std::min(dirtyX0, x0);
        dirtyY0 = std::min(dirtyY0, y0);
        dirtyX1 = std::max(dirtyX1, x1);
        dirtyY1 = std::max(dirtyY1, y1);
    }
    dirty = true;
}

const GlyphImage* Font::Glyph(std::uint32_t codepoint, int pixelSize, bool bold)
{
    // Without a bold face both weights share one key, so the same image is not packed twice.
    bold = bold && boldFace != nullptr;
    // Bit 0 is the weight, bits 1 to 19 the size and the rest the codepoint, so pixelSize must
    // stay below 524288 to keep keys distinct.
    std::uint64_t key =
        (static_cast<std::uint64_t>(codepoint) << 20) | (static_cast<std::uint64_t>(pixelSize) << 1) | (bold ? 1u : 0u);
    if (auto it = glyphs.find(key); it != glyphs.end())
    {
        return it->second.get();
    }
    const Face& face = FaceFor(bold);
    stbtt_packedchar packed{};
    if (stbtt_PackFontRange(pack.get(), face.data.data(), 0, static_cast<float>(pixelSize), static_cast<int>(codepoint),
                            1, &packed) == 0)
    {
        // Full: start over. Layouts built on the old atlas see the new generation and rebuild.
        ResetAtlas();
        if (stbtt_PackFontRange(pack.get(), face.data.data(), 0, static_cast<float>(pixelSize),
                                static_cast<int>(codepoint), 1, &packed) == 0)
        {
            glyphs[key] = nullptr; // larger than the whole atlas
            return nullptr;
        }
    }
    MarkDirty(packed.x0, packed.y0, packed.x1, packed.y1);
    std::unique_ptr<GlyphImage> image;
    if (packed.x1 > packed.x0 && packed.y1 > packed.y0)
    {
        constexpr float inv = 1.0f / static_cast<float>(ATLAS_SIZE);
        image = std::make_unique<GlyphImage>(GlyphImage{packed.xoff, packed.yoff, packed.xoff2, packed.yoff2,
                                                        packed.x0 * inv, packed.y0 * inv, packed.x1 * inv,
                                                        packed.y1 * inv});
    }
    // Read before the move empties image. The map owns the glyph, and the pointer holds until the
    // next atlas reset.
    const GlyphImage* result = image.get();
    glyphs[key] = std::move(image);
    return result;
}

SDL_Texture* Font::Texture(SDL_Renderer* renderer)
{
    if (texture != nullptr && textureOwner != renderer)
    {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    if (texture == nullptr)
    {
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, ATLAS_SIZE, ATLAS_SIZE);
        // Returning here leaves dirty set, so a later call tries again and still uploads
        // everything.
        if (texture == nullptr)
        {
            return nullptr;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        textureOwner = renderer;
        MarkDirty(0, 0, ATLAS_SIZE, ATLAS_SIZE);
    }
    // Blank glyphs can leave an empty rectangle, which has nothing to upload.
    if (dirty && dirtyX1 > dirtyX0 && dirtyY1 > dirtyY0)
    {
        // White everywhere, coverage in alpha: vertex colours tint it.
        SDL_Rect area{dirtyX0, dirtyY0, dirtyX1 - dirtyX0, dirtyY1 - dirtyY0};
        std::vector<Uint32> pixels(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h));
        for (int y = 0; y < area.h; ++y)
        {
            const unsigned char* row =
                &coverage[static_cast<std::size_t>(area.y + y) * ATLAS_SIZE + static_cast<std::size_t>(area.x)];
            for (int x = 0; x < area.w; ++x)
            {
                Uint8 rgba[4] = {255, 255, 255, row[x]};
                std::memcpy(&pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(area.w) +
                                    static_cast<std::size_t>(x)],
                            rgba, 4);
            }
        }
        SDL_UpdateTexture(texture, &area, pixels.data(), area.w * 4);
    }
    dirty = false;
    return texture;
}

} // namespace eng
