#include "core/PlayerSaveData.h"
#include "platform/Json.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace
{

using game::PlayerSaveData;

// Every field away from its default, floats that are awkward in decimal.
PlayerSaveData FullRecord()
{
    PlayerSaveData d;
    d.playerCurrency = 123456.7f;
    d.playerCurrentExp = 42;
    d.playerCurrentStats = {7, 900};
    d.incomeMultiplyer = 1.1f;
    d.newSoldierIndex = 9;
    d.soldierTileIndexList = {0, 2, 5};
    d.giftTileIndexList = {4};
    d.freeBoxTileIndexList = {{3, 5}, {6, 1}};
    d.soldierLevelList = {8, 3, 0};
    d.soldierTrainingIndex = {2, 5};
    d.soldierTrainingSpot = {1, 0};
    d.soldierPurchaseCountList = std::vector<int>(30, 0);
    d.soldierPurchaseCountList[0] = 17;
    d.targetIndexSpawnedList = {0, 1, 2};
    d.topCodexAvailableList = {3};
    d.topCodexUnlockedList = {1, 2};
    d.lastActiveTime = "03/14/2026 09:30:00";
    d.adBoostTimeScaleTimer = 97.35f;
    d.discountedSoldierList = {1, 4};
    d.tournamentTimer = 0.1f;
    d.playerVIPLevel = 2;
    d.maxRankCleared = 3;
    d.firstEverLaunch = false;
    d.firstEverTournament = false;
    d.tutorialData.deleteTuteShown = true;
    d.tutorialData.isTutorialOn = false;
    d.tutorialData.galleryTute = true;
    d.tutorialData.steps[0] = true;
    d.tutorialData.steps[13] = true;
    d.bgmMuted = true;
    d.sfxMuted = true;
    d.enviromentInUse = 2;
    d.intersitialAdsWatchCount = 11;
    return d;
}

TEST(SaveRecordTest, FullRecordKeepsKeyOrderTypesAndValues)
{
    std::string text = game::SerializePlayerSaveData(FullRecord());
    eng::Json j = eng::Json::parse(text);

    const std::vector<std::string> keys = {
        "playerCurrency", "playerCurrentExp", "playerCurrentStats", "incomeMultiplyer", "newSoldierIndex",
        "soldierTileIndexList", "giftTileIndexList", "freeBoxTileIndexList", "soldierLevelList",
        "soldierTrainingIndex", "soldierTrainingSpot", "soldierPurchaseCountList", "targetIndexSpawnedList",
        "topCodexAvailableList", "topCodexUnlockedList", "lastActiveTime", "adBoostIncomeTimer",
        "adBoostTimeScaleTimer", "discountedSoldierList", "tournamentTimer", "playerVIPLevel", "maxRankCleared",
        "firstEverLaunch", "firstEverTournament", "tutorialData", "bgmMuted", "sfxMuted", "enviromentInUse",
        "intersitialAdsWatchCount"};
    std::vector<std::string> written;
    for (auto it = j.begin(); it != j.end(); ++it)
    {
        written.push_back(it.key());
    }
    EXPECT_EQ(written, keys);

    for (const char* key : {"playerCurrency", "incomeMultiplyer", "adBoostTimeScaleTimer", "tournamentTimer"})
    {
        EXPECT_TRUE(j[key].is_number_float()) << key;
    }
    for (const char* key : {"playerCurrentExp", "newSoldierIndex", "playerVIPLevel", "maxRankCleared",
                            "enviromentInUse", "intersitialAdsWatchCount"})
    {
        EXPECT_TRUE(j[key].is_number_integer()) << key;
    }
    EXPECT_EQ(j["playerCurrentStats"].dump(), R"({"playerlevel":7,"exp":900})");
    EXPECT_EQ(j["freeBoxTileIndexList"][0].dump(), R"({"index":3,"boxLevel":5})");
    EXPECT_EQ(j["tutorialData"].dump(), R"({"deleteTuteShown":true,"isTutorialOn":false,"galleryTute":true,)"
                                        R"("tournamentTute":false,"steps":[true,false,false,false,false,false,)"
                                        R"(false,false,false,false,false,false,false,true]})");
    // Floats are written as their shortest decimal.
    EXPECT_EQ(j["tournamentTimer"].dump(), "0.1");

    std::string error;
    auto back = game::ParsePlayerSaveData(text, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, FullRecord());
}

TEST(SaveRecordTest, FloatsReadBackBitForBit)
{
    for (float value : {0.1f, 1.0f / 3.0f, 16777217.0f, 1e10f, 3.4028235e38f, 1e-40f, -0.0f, 123456.789f})
    {
        PlayerSaveData d;
        d.playerCurrency = value;
        auto back = game::ParsePlayerSaveData(game::SerializePlayerSaveData(d), nullptr);
        ASSERT_TRUE(back) << value;
        EXPECT_EQ(back->playerCurrency, value);
    }
}

struct BadField
{
    const char* name;
    const char* key;       // key of the record to replace (a nested key is written a.b)
    const char* value;     // JSON text; null removes the key
    const char* expected;  // part of the error
};

class SaveRecordBadFieldTest : public ::testing::TestWithParam<BadField>
{
};

TEST_P(SaveRecordBadFieldTest, IsRefusedNamingTheKey)
{
    const BadField& c = GetParam();
    eng::Json j = eng::Json::parse(game::SerializePlayerSaveData(FullRecord()));
    std::string key = c.key;
    eng::Json* owner = &j;
    if (auto dot = key.find('.'); dot != std::string::npos)
    {
        owner = &j[key.substr(0, dot)];
        key = key.substr(dot + 1);
    }
    if (c.value == nullptr)
    {
        owner->erase(key);
    }
    else
    {
        (*owner)[key] = eng::Json::parse(c.value);
    }
    std::string error;
    EXPECT_FALSE(game::ParsePlayerSaveData(j.dump(), &error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Record, SaveRecordBadFieldTest,
    ::testing::Values(
        BadField{"missing", "sfxMuted", nullptr, "sfxMuted is missing"},
        BadField{"textForFloat", "playerCurrency", R"("100")", "playerCurrency is not a number"},
        BadField{"nullForFloat", "tournamentTimer", "null", "tournamentTimer is not a number"},
        BadField{"floatBeyondRange", "playerCurrency", "1e39", "playerCurrency is beyond the float range"},
        BadField{"fractionForInt", "playerVIPLevel", "1.5", "playerVIPLevel is not a 32-bit integer"},
        BadField{"intBeyondRange", "playerCurrentExp", "2147483648", "playerCurrentExp is not a 32-bit integer"},
        BadField{"intBelowRange", "maxRankCleared", "-2147483649", "maxRankCleared is not a 32-bit integer"},
        BadField{"numberForBool", "bgmMuted", "1", "bgmMuted is not true or false"},
        BadField{"numberForText", "lastActiveTime", "5", "lastActiveTime is not a text"},
        BadField{"objectForList", "soldierTileIndexList", "{}", "soldierTileIndexList is not an array"},
        BadField{"floatInList", "soldierLevelList", "[1, 2.5]", "soldierLevelList[1] is not a 32-bit integer"},
        BadField{"freeBoxWithoutLevel", "freeBoxTileIndexList", R"([{"index":3}])",
                 "freeBoxTileIndexList[0].boxLevel is missing"},
        BadField{"nestedRowType", "playerCurrentStats.exp", R"("x")", "playerCurrentStats.exp is not a 32-bit"},
        BadField{"thirteenSteps", "tutorialData.steps", "[true,true,true,true,true,true,true,true,true,true,"
                                                        "true,true,true]",
                 "tutorialData.steps must hold 14 values"},
        BadField{"numberStep", "tutorialData.steps", "[0,0,0,0,0,0,0,0,0,0,0,0,0,0]",
                 "tutorialData.steps[0] is not true or false"},
        BadField{"tutorialNotObject", "tutorialData", "[]", "tutorialData is not an object"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(SaveRecordTest, TextThatIsNoRecordIsRefused)
{
    std::string error;
    EXPECT_FALSE(game::ParsePlayerSaveData("{\"playerCurrency\": 1", &error));
    EXPECT_EQ(error, "not valid JSON");
    EXPECT_FALSE(game::ParsePlayerSaveData("[1,2]", &error));
    EXPECT_EQ(error, "not a JSON object");
    EXPECT_FALSE(game::ParsePlayerSaveData("", &error));
}

TEST(SaveRecordTest, UnknownKeysAreIgnored)
{
    eng::Json j = eng::Json::parse(game::SerializePlayerSaveData(FullRecord()));
    j["addedByALaterVersion"] = {1, 2, 3};
    auto back = game::ParsePlayerSaveData(j.dump(), nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, FullRecord());
}

} // namespace
