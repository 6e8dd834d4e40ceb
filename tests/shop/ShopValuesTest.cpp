// The shop's designer table: the shipped one is sound, and a damaged one is refused with the key
// and the rule it breaks named.

#include "shop/ShopValues.h"

#include "content/EmbeddedData.h"
#include "platform/Resources.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{

// A missing resource is recorded with EXPECT, since ASSERT cannot be used in a function that
// returns a value; the empty text returned then goes on to the parser.
std::string Shipped()
{
    const eng::Resources resources(content::EmbeddedResources(), "");
    auto text = resources.Load("Designer/Shop");
    EXPECT_TRUE(text.has_value());
    return text.value_or("");
}

TEST(ShopValuesTest, TheShippedTableIsSound)
{
    std::string error;
    auto values = game::ParseShopValues(Shipped(), &error);
    ASSERT_TRUE(values) << error;
    EXPECT_TRUE(game::CheckShopValues(*values, &error)) << error;
    EXPECT_EQ(values->codexSoldierTexts.size(), 30u);
    EXPECT_FALSE(values->TargetText("tank").empty());
    // An unknown kind gets an empty text back, so a caller can look up a kind without checking
    // first that it exists.
    EXPECT_TRUE(values->TargetText("no such kind").empty());
}

TEST(ShopValuesTest, ADamagedTableIsRefusedNamingWhatIsWrong)
{
    struct Case
    {
        const char* what;
        std::function<void(game::ShopValues&)> damage;
        const char* message;
    };
    // Each message is a fragment searched for in the error, and its count is the one left after
    // the damage: dropping one of four tier details gives "has 3".
    const Case cases[] = {
        {"a tier short", [](game::ShopValues& v) { v.vipTierDetails.pop_back(); }, "Shop.vipTierDetails has 3"},
        {"an empty caption", [](game::ShopValues& v) { v.vipOfferCaptions[1].clear(); },
         "Shop.vipOfferCaptions[1] is empty"},
        {"a soldier text short", [](game::ShopValues& v) { v.codexSoldierTexts.resize(29); },
         "Shop.codexSoldierTexts has 29"},
        {"a kind without a name", [](game::ShopValues& v) { v.codexTargetNames.erase("tank"); }, "\"tank\""},
        {"rows unlike", [](game::ShopValues& v) { v.codexEnviromentTwoTargets.pop_back(); },
         "Shop.codexEnviromentTwoTargets has 7 rows for 8"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        // Parsed afresh for each case, so that one case's damage cannot carry over and hide the
        // rule the next one breaks.
        auto values = game::ParseShopValues(Shipped(), &error);
        ASSERT_TRUE(values) << error;
        c.damage(*values);
        EXPECT_FALSE(game::CheckShopValues(*values, &error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    // An absent key is refused while parsing, before CheckShopValues has a table to look at.
    EXPECT_FALSE(game::ParseShopValues(R"({"vipTierNames": ["a"]})", &error));
    EXPECT_NE(error.find("Shop.vipTierDetails is missing"), std::string::npos) << error;
    EXPECT_FALSE(game::ParseShopValues("not json", &error));
}

} // namespace
