// Prices grow per purchase in single precision and round halves to the even neighbour.

#include "barracks/Barracks.h"

#include <gtest/gtest.h>

namespace
{
// Each row holds the arguments of PriceFor and the exact price expected from them. The rows imply
// a growth factor of 1.07 per purchase at level 0 and 1.175 at levels 1, 2 and 5: 100 at level 2
// bought twice is 100 x 1.175 x 1.175 = 138.0625, so 138.
struct PriceCase
{
    float base;
    int level;
    int count;
    float price;
};

class BarracksPriceTest : public ::testing::TestWithParam<PriceCase>
{
};

TEST_P(BarracksPriceTest, MatchesTheGrowthRule)
{
    const PriceCase& c = GetParam();
    // Exact equality is intended: expected prices are whole numbers that a float holds exactly, so
    // a tolerance would hide a wrong rounding.
    EXPECT_EQ(game::Barracks::PriceFor(c.base, c.level, c.count), c.price);
}

INSTANTIATE_TEST_SUITE_P(Cases, BarracksPriceTest,
                         ::testing::Values(PriceCase{10.0f, 0, 0, 10.0f},   // no purchase yet: the base
                                           PriceCase{10.0f, 0, 1, 11.0f},   // 10.7
                                           PriceCase{100.0f, 1, 1, 117.0f}, // 1.175 is 1.17499995 as a float
                                           PriceCase{100.0f, 0, 3, 123.0f}, // 122.5043
                                           PriceCase{100.0f, 2, 2, 138.0f}, // 138.0625
                                           PriceCase{2.5f, 0, 0, 2.0f},     // an exact half goes to even
                                           PriceCase{3.5f, 0, 0, 4.0f}, PriceCase{1000000.0f, 5, 40, 633160704.0f}),
                         [](const auto& caseInfo)
                         {
                             const PriceCase& c = caseInfo.param;
                             // Test names may hold no dot, so the base is written in tenths: 2.5
                             // becomes base25tenths. Names must also differ between rows.
                             return "base" + std::to_string(static_cast<int>(c.base * 10.0f)) + "tenths_level" +
                                    std::to_string(c.level) + "_bought" + std::to_string(c.count);
                         });

TEST(BarracksOfferTest, TheOfferMovesUpAfterTheFourteenthLevel)
{
    struct Case
    {
        int n;
        int offer;
    };
    // The offer is 0 up to n = 14 and n - 14 after that. With 30 levels the last index is 29,
    // reached at 43; 44 would give 30, so the answer is -1.
    for (const Case& c : {Case{1, 0}, Case{14, 0}, Case{15, 1}, Case{16, 2}, Case{43, 29}, Case{44, -1}})
    {
        EXPECT_EQ(game::Barracks::OfferedLevelFor(c.n, 30), c.offer) << c.n;
    }
}
} // namespace
