// The designer tables the game ships must satisfy the rules the economy is built on. A table edit
// that breaks one of them fails here, naming the row.

#include "barracks/Barracks.h"
#include "content/EmbeddedData.h"
#include "core/Const.h"
#include "core/Game.h"
#include "platform/Json.h"

#include <climits>
#include <cstdio>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <tuple>

namespace
{

struct ShippedTablesTest : ::testing::Test
{
    void SetUp() override
    {
        std::string error;
        auto loaded = game::Game::LoadTables(game::GameOptions{}, &error);
        ASSERT_TRUE(loaded) << error;
        tables = std::move(*loaded);
    }
    game::DesignerTables tables;
};

TEST_F(ShippedTablesTest, PlayerLevelTableHasSixtyRisingRows)
{
    const auto& rows = tables.playerData.playerDataArray;
    ASSERT_GE(rows.size(), 60u);
    for (std::size_t k = 0; k < rows.size(); ++k)
    {
        EXPECT_EQ(rows[k].playerlevel, static_cast<int>(k) + 1) << "row " << k;
        EXPECT_GT(rows[k].exp, 0) << "row " << k;
        if (k > 0)
        {
            EXPECT_GE(rows[k].exp, rows[k - 1].exp) << "row " << k << " needs less experience than the one before";
        }
    }
}

TEST_F(ShippedTablesTest, EveryLevelPaysMoreThanTwoOfTheLevelBelowAndCostsMore)
{
    const auto& prices = tables.soldierBaseData.soldierBaseDataArray;
    const auto& income = tables.gameData.soldierIncomeData.soldierIncomeDataArray;
    ASSERT_GE(prices.size(), std::size_t{game::Const::MAX_SOLDIER_LEVEL});
    ASSERT_EQ(income.size(), std::size_t{game::Const::MAX_SOLDIER_LEVEL});
    for (std::size_t i = 0; i < income.size(); ++i)
    {
        EXPECT_EQ(prices[i].soldierLvl, static_cast<int>(i) + 1) << "price row " << i;
        EXPECT_GT(prices[i].basePrice, 0.0f) << "price row " << i;
        EXPECT_GE(income[i].income, 1.0f) << "income row " << i;
        EXPECT_GT(income[i].interval, 0.0f) << "income row " << i;
        if (i > 0)
        {
            // A merge must beat the two soldiers it replaces, or merging would lose gold.
            float rate = income[i].income / income[i].interval;
            float below = income[i - 1].income / income[i - 1].interval;
            EXPECT_GT(rate, 2.0f * below) << "income row " << i;
            EXPECT_GT(prices[i].basePrice, prices[i - 1].basePrice) << "price row " << i;
        }
    }
}

// The first minute is quick: the start gold buys the tutorial's two soldiers and a third at once, and
// a level-1 soldier pays for itself within a minute on the range, so the next purchases follow
// every few seconds once three of them are earning.
TEST_F(ShippedTablesTest, TheStartGoldBuysThreeSoldiersAndALevelOnePaysForItselfWithinAMinute)
{
    const float basePrice = tables.soldierBaseData.soldierBaseDataArray.at(0).basePrice;
    float firstThree = 0.0f;
    for (int count = 0; count < 3; ++count)
    {
        firstThree += game::Barracks::PriceFor(basePrice, 0, count);
    }
    const float start = tables.gameManager.playerStartingCurrency;
    EXPECT_GE(start, firstThree);
    // Not much more: the fourth purchase is earned on the range.
    EXPECT_LT(start, firstThree + game::Barracks::PriceFor(basePrice, 0, 3));
    const auto& first = tables.gameData.soldierIncomeData.soldierIncomeDataArray.at(0);
    EXPECT_LE(basePrice / (first.income / first.interval), 60.0f);
}

TEST_F(ShippedTablesTest, PrizesCoverEveryRewardedLevelWithoutOverflowingTheReward)
{
    const auto& prizes = tables.gameData.prizeData;
    std::size_t levels = tables.gameData.soldierIncomeData.soldierIncomeDataArray.size();
    ASSERT_GE(prizes.size(), levels);
    for (std::size_t level = 0; level < levels; ++level)
    {
        EXPECT_GT(prizes[level], 0) << "prize " << level;
        // The level-up reward is 10 × the prize up to level 13 and 5 × beyond: keep it a 32-bit int.
        long long multiplier = level <= 13 ? 10 : 5;
        EXPECT_LE(multiplier * prizes[level], INT_MAX) << "prize " << level;
        if (level > 0)
        {
            EXPECT_GE(prizes[level], prizes[level - 1]) << "prize " << level;
        }
    }
}

TEST_F(ShippedTablesTest, ThirtyDistinctLevelColours)
{
    const auto& colours = tables.gameData.soldierColor;
    ASSERT_EQ(colours.size(), std::size_t{game::Const::MAX_SOLDIER_LEVEL});
    std::set<std::tuple<float, float, float>> seen;
    for (std::size_t i = 0; i < colours.size(); ++i)
    {
        const eng::Color& c = colours[i];
        for (float v : {c.r, c.g, c.b, c.a})
        {
            EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << "colour " << i;
        }
        EXPECT_EQ(c.a, 1.0f) << "colour " << i << " should be opaque";
        EXPECT_TRUE(seen.insert({c.r, c.g, c.b}).second) << "colour " << i << " repeats an earlier one";
    }
}

// Every number of the float columns must read back the same after a trip through a float, or
// the game would play with other values than the file shows.
void ExpectSurvivesFloat(const eng::Json& node, const std::string& where)
{
    if (node.is_object() || node.is_array())
    {
        for (auto it = node.begin(); it != node.end(); ++it)
        {
            ExpectSurvivesFloat(*it, where + "/" + (node.is_object() ? it.key() : std::string("#")));
        }
        return;
    }
    if (node.is_number_float())
    {
        double written = node.get<double>();
        char text[32];
        std::snprintf(text, sizeof text, "%.6g", static_cast<double>(static_cast<float>(written)));
        EXPECT_EQ(std::stod(text), written) << where << " = " << written;
    }
}

TEST_F(ShippedTablesTest, NumbersSurviveSinglePrecision)
{
    eng::Resources resources(content::EmbeddedResources());
    for (const char* name : {"GameSettings/SoldierBaseData", "GameData"})
    {
        auto text = resources.Load(name);
        ASSERT_TRUE(text) << name;
        ExpectSurvivesFloat(eng::Json::parse(*text), name);
    }
}

TEST_F(ShippedTablesTest, SuffixesAreDistinctFromTheMillionOn)
{
    const auto& suffixes = tables.stringCurrencyValues;
    ASSERT_GE(suffixes.size(), 3u);
    std::set<std::string> shown(suffixes.begin() + 2, suffixes.end());
    EXPECT_EQ(shown.size(), suffixes.size() - 2);
    EXPECT_EQ(shown.count(""), 0u);
}

} // namespace
