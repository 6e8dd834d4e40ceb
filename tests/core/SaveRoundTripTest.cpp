// Any sound record reads back as it was written: random records over the whole range the checks
// allow (every float bit pattern inside its bounds, lists up to their largest), from fixed seeds.

#include "core/Const.h"
#include "core/PlayerSaveData.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>

namespace
{

// Builds one valid save record per seed, and the test at the end sends each through check, write,
// read and write again. Make fills the record field by field through the private draw helpers,
// which share one random engine. The order of the draws therefore decides what a seed yields, and
// a new draw in the middle changes the fields drawn after it.
class RandomRecord
{
public:
    explicit RandomRecord(std::uint32_t seed) : random(seed) {}

    game::PlayerSaveData Make()
    {
        game::PlayerSaveData d;
        d.playerCurrency = Float(0.0f, std::numeric_limits<float>::max());
        d.playerCurrentExp = Int(0, 1000000000);
        d.playerCurrentStats = {Int(0, 30), Int(0, 1000000000)};
        d.incomeMultiplyer = Float(0.0f, 1000.0f);
        d.newSoldierIndex = Int(0, game::Const::MAX_SOLDIER_LEVEL);
        // The lists are drawn independently of each other, so their lengths may differ and one
        // list may name a tile twice.
        d.soldierTileIndexList = Ints(game::Const::MAX_TILES, 0, game::Const::MAX_TILES - 1);
        d.giftTileIndexList = Ints(game::Const::MAX_TILES, 0, game::Const::MAX_TILES - 1);
        for (int i = Int(0, game::Const::MAX_TILES); i > 0; --i)
        {
            d.freeBoxTileIndexList.push_back(
                {Int(0, game::Const::MAX_TILES - 1), Int(0, game::Const::MAX_SOLDIER_LEVEL - 1)});
        }
        d.soldierLevelList = Ints(game::Const::MAX_TILES, 0, game::Const::MAX_SOLDIER_LEVEL - 1);
        d.soldierTrainingIndex = Ints(game::Const::MAX_TILES, 0, game::Const::MAX_TILES - 1);
        d.soldierTrainingSpot = Ints(game::Const::MAX_TILES, 0, game::Const::MAX_TILES - 1);
        d.soldierPurchaseCountList = Ints(game::Const::MAX_SOLDIER_LEVEL, 0, 10000);
        d.targetIndexSpawnedList = Ints(256, 0, INT32_MAX);
        d.topCodexAvailableList = Ints(256, 0, game::Const::MAX_SOLDIER_LEVEL);
        d.topCodexUnlockedList = Ints(256, 0, game::Const::MAX_SOLDIER_LEVEL);
        char date[32];
        // Stopping at day 28 keeps the date valid in each month without leap-year rules. The text
        // is 19 characters, so it fits the buffer with its terminator.
        std::snprintf(date, sizeof date, "%02d/%02d/%04d %02d:%02d:%02d", Int(1, 12), Int(1, 28), Int(1970, 2100),
                      Int(0, 23), Int(0, 59), Int(0, 59));
        d.lastActiveTime = Int(0, 9) == 0 ? std::string() : std::string(date);
        d.adBoostIncomeTimer = 0.0f; // never written
        d.adBoostTimeScaleTimer = Float(-60.0f, 30.0f * 86400.0f);
        d.discountedSoldierList = Ints(256, 0, game::Const::MAX_SOLDIER_LEVEL - 1);
        d.tournamentTimer = Float(-60.0f, 86400.0f);
        d.playerVIPLevel = Int(0, 3);
        d.maxRankCleared = Int(0, 1000000000);
        d.firstEverLaunch = Bool();
        d.firstEverTournament = Bool();
        d.tutorialData.deleteTuteShown = Bool();
        d.tutorialData.isTutorialOn = Bool();
        d.tutorialData.galleryTute = Bool();
        d.tutorialData.tournamentTute = Bool();
        for (bool& step : d.tutorialData.steps)
        {
            step = Bool();
        }
        d.bgmMuted = Bool();
        d.sfxMuted = Bool();
        d.enviromentInUse = Int(0, 2);
        d.intersitialAdsWatchCount = Int(0, 1000000000);
        return d;
    }

private:
    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    bool Bool() { return Int(0, 1) == 1; }
    // Any float within the bounds, its bits drawn at random half the time, so that values of every
    // magnitude (and the bounds themselves) meet the text's number format.
    float Float(float low, float high)
    {
        // Cases 0 to 2 take one sixth of the draws each, and 3 to 5 fall to the default, which
        // makes the random-bits half.
        switch (Int(0, 5))
        {
        case 0:
            return low;
        case 1:
            return high;
        case 2:
            return std::uniform_real_distribution<float>(low, high)(random);
        default:
            for (;;)
            {
                // Patterns outside the bounds are thrown away and redrawn. NaN fails both
                // comparisons and infinity exceeds any finite high, so neither gets out. The loop
                // is short only for wide bounds near zero: 0 to 1000 accepts about a quarter of
                // all patterns, but a narrow range such as 1 to 1.001 would spin for thousands of
                // draws.
                const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
                if (f >= low && f <= high)
                {
                    return f;
                }
            }
        }
    }
    std::vector<int> Ints(int most, int low, int high)
    {
        // Half the time the length is capped at 4 instead of most, so that short and empty lists
        // turn up often beside the long ones.
        std::vector<int> list(static_cast<std::size_t>(Int(0, Int(0, 1) == 0 ? 4 : most)));
        for (int& v : list)
        {
            v = Int(low, high);
        }
        return list;
    }

    std::mt19937 random;
};

TEST(SaveRoundTripTest, AnySoundRecordReadsBackAsWritten)
{
    for (std::uint32_t seed = 1; seed <= 2000; ++seed)
    {
        const game::PlayerSaveData record = RandomRecord(seed).Make();
        std::string why;
        // Checked first, so that a draw outside the allowed ranges is reported as such and not as
        // a reading error.
        ASSERT_TRUE(game::CheckPlayerSaveData(record, game::SaveLimits{30}, &why)) << "seed " << seed << ": " << why;
        const std::string text = game::SerializePlayerSaveData(record);
        auto back = game::ParsePlayerSaveData(text, &why);
        ASSERT_TRUE(back) << "seed " << seed << ": " << why << "\n" << text;
        ASSERT_EQ(*back, record) << "seed " << seed << "\n" << text;
        // The text comparison is stricter than the record's: -0.0 passes the bound f >= 0.0f and
        // equals 0.0, so a lost sign would show only here.
        EXPECT_EQ(game::SerializePlayerSaveData(*back), text) << "seed " << seed;
    }
}

} // namespace
