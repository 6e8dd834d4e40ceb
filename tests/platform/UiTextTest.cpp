/*
 * Checks how marked-up text becomes a list of styled runs, first through the parser alone and then
 * through a Text component. The parser cases compare each run field by field with a table. The
 * component test changes the label's public fields and reads its runs again without running a
 * frame, so they must follow the fields as they stand at the call.
 */
#include "platform/Engine.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using eng::Color;
using eng::TextRun;
using Kind = eng::TextRun::Kind;

// The defaults equal the base style handed to Parse below, so a table entry spells out just what
// its tags change.
TextRun Run(Kind kind, std::string text, Color color = Color::White(), float size = 36.0f, bool bold = false)
{
    TextRun run;
    run.kind = kind;
    run.text = std::move(text);
    run.color = color;
    run.size = size;
    run.bold = bold;
    return run;
}

TextRun Sprite(int index)
{
    // Sprite runs keep an empty text and the base colour and size, and those fields are compared
    // too.
    TextRun run = Run(Kind::Sprite, "");
    run.spriteIndex = index;
    return run;
}

struct RichCase
{
    const char* name;
    std::string source;
    std::vector<TextRun> expected;
};

const Color RED{1, 0, 0, 1};
const Color TEAL_HALF{0, 0x80 / 255.0f, 0x80 / 255.0f, 0x80 / 255.0f};

std::vector<RichCase> RichCases()
{
    // Tags nest and closing one restores the style before it: in BoldAndSizeNest the S is bold at
    // 50, and n is back to plain 36. A percentage is taken of the base size, so 50% of 36 is 18.
    // Unknown or malformed tags stay in the text, while stray closing tags are dropped.
    return {
        {"CoinPrefixedGold", "<sprite=0> 1,234", {Sprite(0), Run(Kind::Text, " 1,234")}},
        {"SpriteIndexForm", "x<sprite index=3>", {Run(Kind::Text, "x"), Sprite(3)}},
        {"ColourPushPop",
         "a<color=#ff0000>b</color>c",
         {Run(Kind::Text, "a"), Run(Kind::Text, "b", RED), Run(Kind::Text, "c")}},
        {"ColourWithAlphaQuoted", "<color=\"#008080\x38\x30\">t", {Run(Kind::Text, "t", TEAL_HALF)}},
        {"BoldAndSizeNest",
         "<b>B<size=50>S</size></b>n",
         {Run(Kind::Text, "B", Color::White(), 36, true), Run(Kind::Text, "S", Color::White(), 50, true),
          Run(Kind::Text, "n")}},
        {"PercentSize", "<size=50%>h", {Run(Kind::Text, "h", Color::White(), 18)}},
        {"LineBreak", "a<br>b", {Run(Kind::Text, "a"), Run(Kind::LineBreak, ""), Run(Kind::Text, "b")}},
        {"UnknownTagStaysLiteral", "<wave>hi", {Run(Kind::Text, "<wave>hi")}},
        {"BadColourStaysLiteral", "<color=#zz0000>x", {Run(Kind::Text, "<color=#zz0000>x")}},
        {"UnclosedBracketStaysLiteral", "5 < 7 <b", {Run(Kind::Text, "5 < 7 <b")}},
        {"StrayClosingTagsAreHarmless", "</color></b>ok", {Run(Kind::Text, "ok")}},
        {"Utf8PassesThrough", "<b>€ 5</b>", {Run(Kind::Text, "€ 5", Color::White(), 36, true)}},
        {"Empty", "", {}},
    };
}

class UiRichTextTest : public ::testing::TestWithParam<RichCase>
{
};

TEST_P(UiRichTextTest, ParsesIntoStyledRuns)
{
    const RichCase& c = GetParam();
    std::vector<TextRun> runs = eng::RichText::Parse(c.source, Color::White(), 36.0f);
    // Fatal, since the loop uses one index for both lists.
    ASSERT_EQ(runs.size(), c.expected.size()) << c.source;
    for (std::size_t i = 0; i < runs.size(); ++i)
    {
        const TextRun& a = runs[i];
        const TextRun& e = c.expected[i];
        EXPECT_EQ(a.kind, e.kind) << "run " << i;
        EXPECT_EQ(a.text, e.text) << "run " << i;
        EXPECT_EQ(a.spriteIndex, e.spriteIndex) << "run " << i;
        EXPECT_NEAR(a.color.r, e.color.r, 1e-4f) << "run " << i;
        EXPECT_NEAR(a.color.g, e.color.g, 1e-4f) << "run " << i;
        EXPECT_NEAR(a.color.b, e.color.b, 1e-4f) << "run " << i;
        EXPECT_NEAR(a.color.a, e.color.a, 1e-4f) << "run " << i;
        EXPECT_FLOAT_EQ(a.size, e.size) << "run " << i;
        EXPECT_EQ(a.bold, e.bold) << "run " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UiRichTextTest, ::testing::ValuesIn(RichCases()),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(UiTextTest, RunsFollowTheRawTextAndStyleChanges)
{
    eng::Engine engine;
    eng::Text& label = engine.Root().CreateChild("Gold").AddComponent<eng::Text>();
    label.text = "<sprite=0> 1,234";
    ASSERT_EQ(label.Runs().size(), 2u);
    // The sprite contributes nothing to the plain text, but the space after its tag stays.
    EXPECT_EQ(label.PlainText(), " 1,234");

    label.text = "<sprite=0> 2K";
    // Text and base colour both change before the next read, which has to reflect the two
    // together.
    label.color = {0, 0, 0, 1};
    ASSERT_EQ(label.Runs().size(), 2u);
    EXPECT_EQ(label.Runs()[1].text, " 2K");
    EXPECT_EQ(label.Runs()[1].color, Color::Black());

    // With markup off, the tag is ordinary text, so the sprite run disappears and the whole string
    // forms one run.
    label.richText = false;
    ASSERT_EQ(label.Runs().size(), 1u);
    EXPECT_EQ(label.Runs()[0].text, "<sprite=0> 2K");
    // The component's own style reaches the run without any tag.
    label.fontStyle = eng::FontStyle::Bold;
    EXPECT_TRUE(label.Runs()[0].bold);
}

} // namespace
