#pragma once
// TrueType text through stb_truetype. Layout works in any unit (metrics scale with the size
// asked for); drawing uses glyphs rasterised at whole pixel sizes into one shared atlas texture,
// added as they are first needed. When the atlas is full it starts over and its generation moves
// on, which tells cached layouts to rebuild.

#include <SDL.h>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct stbtt_fontinfo;
struct stbtt_pack_context;

namespace eng
{

struct GlyphImage
{
    // Offsets from the pen on the baseline in pixels of the baked size, y down.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Atlas texture coordinates, 0..1.
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

class Font
{
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // DejaVu Sans where Debian installs it (or $RANGEMERGE_FONT); empty when none is found.
    static std::string FindDefault();
    // Loads the regular face from `path`; a bold face beside it (…-Bold.ttf) is used when there.
    bool Load(const std::string& path, std::string* error);
    bool Loaded() const { return regular != nullptr; }

    // Metrics in the units of `size` (the height from descent to ascent).
    float Advance(std::uint32_t codepoint, float size, bool bold) const;
    float Kerning(std::uint32_t left, std::uint32_t right, float size, bool bold) const;
    float Ascent(float size) const;
    float Descent(float size) const; // negative: below the baseline
    // The glyph rasterised at `pixelSize` (added to the atlas if new); null for blank glyphs.
    const GlyphImage* Glyph(std::uint32_t codepoint, int pixelSize, bool bold);

    // The atlas as a texture of `renderer`, re-uploaded when glyphs were added.
    SDL_Texture* Texture(SDL_Renderer* renderer);
    int Generation() const { return generation; }

private:
    struct Face
    {
        std::vector<unsigned char> data;
        std::unique_ptr<stbtt_fontinfo> info;
    };
    static std::unique_ptr<Face> LoadFace(const std::string& path, std::string* error);
    const Face& FaceFor(bool bold) const { return bold && boldFace ? *boldFace : *regular; }
    void ResetAtlas();

    static constexpr int ATLAS_SIZE = 1024;
    std::unique_ptr<Face> regular;
    std::unique_ptr<Face> boldFace;
    std::vector<unsigned char> coverage;
    std::unique_ptr<stbtt_pack_context> pack;
    std::map<std::uint64_t, std::unique_ptr<GlyphImage>> glyphs; // null entry: a blank glyph
    SDL_Renderer* textureOwner = nullptr;
    SDL_Texture* texture = nullptr;
    bool dirty = true;
    // The part of the atlas changed since the last upload; only that is sent to the texture.
    int dirtyX0 = 0, dirtyY0 = 0, dirtyX1 = ATLAS_SIZE, dirtyY1 = ATLAS_SIZE;
    void MarkDirty(int x0, int y0, int x1, int y1);
    int generation = 0;
};

} // namespace eng
