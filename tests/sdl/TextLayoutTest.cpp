/*
 * Lays out strings with LayoutText and checks the resulting lines, glyph corners and inline
 * sprites, then checks how Font reports a failed load. SetUp loads the default font, so the layout
 * tests need one installed. Tests change the shared text settings or rect and then call Lay; a
 * change stays in force for later calls in the same test. Many positions are checked with a
 * tolerance, because the exact glyph shapes come from the font.
 */
#include "platform/sdl/TextLayout.h"

#include "TestFolders.h"
#include "platform/sdl/Font.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace
{

struct TextLayoutTest : ::testing::Test
{
    eng::Font font;
    eng::Text text;
    eng::Rect rect{0.0f, 0.0f, 400.0f, 200.0f};

    void SetUp() override
    {
        std::string error;
        std::string path = eng::Font::FindDefault();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no layout runs with an
        // unloaded font.
        ASSERT_FALSE(path.empty()) << "DejaVu Sans is not installed (fonts-dejavu-core)";
        ASSERT_TRUE(font.Load(path, &error)) << error;
        text.fontSize = 40.0f;
    }

    eng::TextLayoutResult Lay(const std::string& source)
    {
        text.text = source;
        return eng::LayoutText(font, text, rect, 1.0f);
    }

    // Corner 3 is on a glyph's left side. A layout without glyphs returns the starting value, 1e9.
    static float MinX(const eng::TextLayoutResult& r)
    {
        float x = 1e9f;
        for (const auto& g : r.glyphs)
        {
            x = std::min(x, g.corners[3].x);
        }
        return x;
    }

    // Corner 1 is on a glyph's right side; without glyphs the result is -1e9.
    static float MaxX(const eng::TextLayoutResult& r)
    {
        float x = -1e9f;
        for (const auto& g : r.glyphs)
        {
            x = std::max(x, g.corners[1].x);
        }
        return x;
    }
};

TEST_F(TextLayoutTest, WrapsAtWordsAndBreaksWhereTheTextSays)
{
    rect.width = 120.0f; // two of the words would need about 137
    auto wrapped = Lay("aaa bbb ccc");
    EXPECT_EQ(wrapped.lines, 3);
    EXPECT_EQ(wrapped.glyphs.size(), 9u); // spaces draw nothing
    EXPECT_LE(MaxX(wrapped), rect.width + 1.0f);
    // Wrapping stays off for the next call too, so its three lines come from the br tag and the
    // newline alone.
    text.wordWrapping = false;
    EXPECT_EQ(Lay("aaa bbb ccc").lines, 1);
    EXPECT_EQ(Lay("one<br>two\nthree").lines, 3);
    EXPECT_EQ(Lay("").lines, 1);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheLinesInTheRectangle)
{
    text.alignment = eng::TextAlignment::Left;
    EXPECT_NEAR(MinX(Lay("Merge")), rect.x, 4.0f);
    text.alignment = eng::TextAlignment::Right;
    EXPECT_NEAR(MaxX(Lay("Merge")), rect.x + rect.width, 4.0f);
    text.alignment = eng::TextAlignment::Center;
    auto centred = Lay("Merge");
    // The space right of the text must match the space left of it; MinX is that left space because
    // rect.x is 0.
    EXPECT_NEAR(rect.width - MaxX(centred), MinX(centred), 4.0f);
    text.alignment = eng::TextAlignment::TopLeft;
    float top = -1e9f;
    for (const auto& g : Lay("Merge").glyphs)
    {
        top = std::max(top, g.corners[0].y);
    }
    EXPECT_LE(top, rect.y + rect.height + 0.5f);
    // With y up, the top of the tallest glyph must lie above 200 - 40 = 160, within one font size
    // of the rectangle's top.
    EXPECT_GT(top, rect.y + rect.height - text.fontSize);
}

TEST_F(TextLayoutTest, AutoSizingPicksTheLargestSizeThatFits)
{
    text.enableAutoSizing = true;
    text.fontSizeMin = 10.0f;
    text.fontSizeMax = 60.0f;
    auto shortText = Lay("OK");
    EXPECT_EQ(shortText.fontSize, 60.0f);
    auto longText = Lay("a long sentence that cannot be shown at the largest size in this box");
    EXPECT_TRUE(longText.fits);
    EXPECT_LT(longText.fontSize, 60.0f);
    EXPECT_GE(longText.fontSize, 10.0f);
    rect.height = 5.0f; // nothing fits: the smallest size, reported as overflowing
    auto overflow = Lay("a long sentence");
    EXPECT_EQ(overflow.fontSize, 10.0f);
    EXPECT_FALSE(overflow.fits);
}

// The coin tag draws an inline sprite in the flow of the text, before the digits that follow it.
TEST_F(TextLayoutTest, TheCoinTagIsAnInlineSpriteInTheLine)
{
    text.alignment = eng::TextAlignment::Left;
    auto r = Lay("<sprite=0> 150");
    ASSERT_EQ(r.sprites.size(), 1u);
    EXPECT_EQ(r.sprites[0].spriteIndex, 0);
    // Only the digits 1, 5 and 0 become glyphs: the tag goes to sprites and the space draws
    // nothing.
    EXPECT_EQ(r.glyphs.size(), 3u);
    EXPECT_LT(r.sprites[0].rect.x + r.sprites[0].rect.width, MinX(r));
    // At font size 40 the sprite may be 32 to 48 wide.
    EXPECT_NEAR(r.sprites[0].rect.width, text.fontSize, text.fontSize * 0.2f);
}

TEST_F(TextLayoutTest, BrokenUtf8StillLaysOut)
{
    // Three kinds of bad input: a lead byte without its continuation, a byte that UTF-8 never
    // uses, and a three-byte sequence cut after two. The letters before them must still be drawn.
    auto r = Lay(std::string("ab\xC3") + "\xFF" + "\xE2\x82");
    EXPECT_EQ(r.lines, 1);
    EXPECT_GE(r.glyphs.size(), 2u);
}

TEST(FontTest, AMissingOrBrokenFontIsAClearError)
{
    eng::Font font;
    std::string error;
    EXPECT_FALSE(font.Load("/no/such/font.ttf", &error));
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);
    std::string dir = testing_support::FreshTestFolder("broken-font");
    // This file exists, so the load fails on its content and not on opening it.
    ASSERT_TRUE(eng::AtomicWriteFile(dir + "/fake.ttf", "this is not a font"));
    EXPECT_FALSE(font.Load(dir + "/fake.ttf", &error));
    EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << error;
    EXPECT_FALSE(font.Loaded());
}

} // namespace
