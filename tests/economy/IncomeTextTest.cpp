// The floating income label in simulated time: what it says, how it rises and fades, and that it
// goes back to the pool to be used again from wherever it is spawned next.

#include "economy/IncomeText.h"

#include "barracks/ObjectPoolFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace
{

struct IncomeTextTest : pooltest::ObjectPoolFixture
{
    IncomeTextTest()
    {
        // Builds one label under the parent it is given. The component sits on the outer node and
        // the text on its child, so incomeText has to be linked before the node is returned.
        pools.incomeTextPrefab = [](eng::Node& parent) -> eng::Node&
        {
            eng::Node& node = parent.CreateChild("IncomeText");
            node.AddComponent<eng::RectTransform>();
            node.AddComponent<eng::Canvas>().renderMode = eng::RenderMode::WorldSpace;
            eng::Node& label = node.CreateChild("Label");
            label.AddComponent<eng::RectTransform>();
            node.AddComponent<game::IncomeText>().incomeText = &label.AddComponent<eng::Text>();
            return node;
        };
    }

    // The node must carry an IncomeText with its text linked, as the prefab above builds it.
    static eng::Text& TextOf(eng::Node& label) { return *label.GetComponent<game::IncomeText>()->incomeText; }
};

TEST_F(IncomeTextTest, RisesFadesAndGoesBackToThePool)
{
    eng::Node* label = pools.SpawnIncomeText("1.50K", {1.0f, 0.5f, 2.0f}, 1.0f);
    ASSERT_NE(label, nullptr);
    eng::Text& text = TextOf(*label);
    EXPECT_EQ(text.text, "<sprite=0> 1.50K");

    // Halfway through the 0.2 s rise: 0.5 + 0.1 puts the label near 0.6, between the two bounds.
    engine.Advance(0.1);
    EXPECT_GT(label->Position().y, 0.55f) << "on its way up (0.2 s at one unit a second)";
    EXPECT_LT(label->Position().y, 0.69f);
    engine.Advance(0.15);
    EXPECT_NEAR(label->Position().y, 0.7f, 1e-4f) << "up by 0.2 and no more";
    EXPECT_FLOAT_EQ(text.color.a, 1.0f);
    // 0.55 s in all, which is 0.2 s of rise plus the 0.35 s wait, so the fade is only about to
    // begin.
    engine.Advance(0.3);
    EXPECT_FLOAT_EQ(text.color.a, 1.0f) << "the fade waits 0.35 s after the rise";
    // 0.8 s in all: partway through the fade, with the label still active.
    engine.Advance(0.25);
    EXPECT_GT(text.color.a, 0.2f);
    EXPECT_LT(text.color.a, 0.8f);
    EXPECT_TRUE(label->ActiveSelf());

    engine.Advance(0.3);
    EXPECT_FALSE(label->ActiveSelf());
    EXPECT_EQ(label->Parent(), pools.parentIncomePoolTransform);
    EXPECT_FLOAT_EQ(text.color.a, 1.0f) << "opaque again for its next flight";
    EXPECT_EQ(pools.incomeTextPool.Size(), 1u);
}

TEST_F(IncomeTextTest, AReusedLabelStartsItsFlightFromItsNewPlace)
{
    eng::Node* first = pools.SpawnIncomeText("5", {0.0f, 0.0f, 0.0f}, 1.0f);
    ASSERT_NE(first, nullptr);
    engine.Advance(1.5);
    ASSERT_FALSE(first->ActiveSelf());

    eng::Node* again = pools.SpawnIncomeText("7", {3.0f, 1.0f, 4.0f}, 1.0f);
    // The same address shows that the label was reused, which the place checks below depend on.
    ASSERT_EQ(again, first);
    EXPECT_EQ(TextOf(*again).text, "<sprite=0> 7");
    // Longer than the 0.2 s rise, so the label has stopped at 1.0 + 0.2 = 1.2; a height kept from
    // the first flight would give 0.2.
    engine.Advance(0.3);
    EXPECT_NEAR(again->Position().y, 1.2f, 1e-4f);
    EXPECT_NEAR(again->Position().x, 3.0f, 1e-4f);
}

} // namespace
