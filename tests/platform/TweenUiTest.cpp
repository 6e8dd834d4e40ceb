/*
 * Runs the tween shortcuts for rects, images, texts and canvas groups on a hand-driven clock and
 * compares the fields they change. The fixture builds a panel node with a rect and an image, and
 * under it a node with a text. Each test starts tweens on these, advances the fixture's own engine
 * by a chosen time and reads the fields back. End values are compared exactly, so a tween must
 * land on its target and not just near it. The text tests also stop partway through a reveal to
 * look at the mixed string.
 */
#include "platform/Engine.h"
#include "platform/NodeTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace
{

using eng::Ease;

// The characters of a UTF-8 text, one string each.
std::vector<std::string> Characters(const std::string& s)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        // A byte of the form 10xxxxxx continues a character and any other byte starts one. "É" is
        // 0xC3 0x89: the first opens a new string, the second joins it.
        if ((static_cast<unsigned char>(s[i]) & 0xC0u) != 0x80u)
        {
            out.emplace_back();
        }
        // The text must start with a whole character, because a leading continuation byte would
        // find out still empty.
        out.back().push_back(s[i]);
    }
    return out;
}

struct TweenUiTest : ::testing::Test
{
    // The order of these members matters: each reference is made from one declared above it.
    eng::Engine engine;
    eng::Node& node = engine.Root().CreateChild("panel");
    eng::RectTransform& rect = node.AddComponent<eng::RectTransform>();
    eng::Image& image = node.AddComponent<eng::Image>();
    eng::Node& labelNode = node.CreateChild("label");
    eng::Text& label = labelNode.AddComponent<eng::Text>();
};

TEST_F(TweenUiTest, RectImageAndGroupShortcutsReachTheirEnds)
{
    auto& group = node.AddComponent<eng::CanvasGroup>();
    eng::DOAnchorPos(rect, {339.0f, -196.0f}, 0.75f).SetEase(Ease::OutExpo);
    // 0.75 s of delay plus 0.25 s of tween ends exactly at the 1.0 s the test advances.
    eng::DOAnchorPosY(rect, 50.0f, 0.25f).SetDelay(0.75f); // after the first: y only
    eng::DOSizeDelta(rect, {300.0f, 0.0f}, 0.1f);
    eng::DOScale(rect, 0.0f, 0.5f).SetEase(Ease::InBack);
    eng::DOColor(image, {1.0f, 0.0f, 0.0f, 1.0f}, 0.5f);
    eng::DOFade(label, 0.0f, 0.5f);
    eng::DOFade(group, 0.25f, 0.5f);
    eng::DOFillAmount(image, 3.0f, 0.2f); // held to 1
    image.fillAmount = 0.0f;
    engine.Advance(1.0);
    EXPECT_EQ(rect.anchoredPosition, (eng::Vec2{339.0f, 50.0f}));
    EXPECT_EQ(rect.sizeDelta, (eng::Vec2{300.0f, 0.0f}));
    EXPECT_EQ(node.localScale, (eng::Vec3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(image.color, (eng::Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(label.color.a, 0.0f);
    EXPECT_EQ(label.color.r, 1.0f);
    EXPECT_EQ(group.alpha, 0.25f);
    EXPECT_EQ(image.fillAmount, 1.0f);
}

TEST_F(TweenUiTest, TargetsAreTheNodeForRectsAndTheComponentForGraphics)
{
    eng::DOAnchorPosX(rect, 10.0f, 1.0f);
    eng::DOFade(image, 0.5f, 1.0f);
    // The count is 1 because only the position tween has the node as its target.
    EXPECT_EQ(eng::DOKill(node), 1);
    EXPECT_TRUE(engine.tweens.IsTweening(&image));
    // Both die with the node.
    eng::DOSizeDelta(rect, {1.0f, 1.0f}, 1.0f);
    engine.Advance(0.1);
    node.Destroy();
    engine.Advance(0.1);
    EXPECT_EQ(engine.tweens.AliveCount(), 0);
}

TEST_F(TweenUiTest, TextRevealScramblesTheRestWithCustomCharacters)
{
    const std::string name = "Sniper Élite";
    const std::string scramble = "⊠▯◩";
    label.text = "";
    eng::DOText(label, name, 0.5f, true, scramble).SetEase(Ease::Linear);
    engine.Advance(0.25);
    std::vector<std::string> shown = Characters(label.text);
    std::vector<std::string> wanted = Characters(name);
    ASSERT_EQ(shown.size(), wanted.size()); // one character per character, whatever its bytes
    // Half of a linear reveal shows 6 of the 12 characters. The name has 13 bytes, so counting
    // bytes would go wrong.
    for (std::size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(shown[i], wanted[i]);
    }
    const std::set<std::string> allowed = {"⊠", "▯", "◩"};
    for (std::size_t i = 6; i < shown.size(); ++i)
    {
        EXPECT_TRUE(allowed.count(shown[i]) == 1) << "not a scramble character: " << shown[i];
    }
    engine.Advance(0.25);
    EXPECT_EQ(label.text, name);
}

TEST_F(TweenUiTest, TextRevealReplacesTheOldTextAndKeepsMarkupWhole)
{
    label.text = "abcdefgh";
    eng::DOText(label, "<b>XY</b>", 1.0f).SetEase(Ease::Linear);
    engine.Advance(0.5);
    EXPECT_EQ(label.text, "<b>Xbcdefgh"); // one of two letters revealed, the old text after it
    engine.Advance(0.5);
    EXPECT_EQ(label.text, "<b>XY</b>");

    eng::DOText(label, "<sprite=0> 12", 1.0f, true).SetEase(Ease::Linear);
    // Four characters in 1 s take 0.25 s each. The extra 1/120 s steps just past the first
    // boundary, so rounding cannot hide the picture.
    engine.Advance(0.25 + 1.0 / 120.0); // the picture is the first of four characters
    // With position 0, rfind can match only at the very start of the text.
    EXPECT_EQ(label.text.rfind("<sprite=0>", 0), 0u);
}

} // namespace
