#include "TestFolders.h"
#include "content/EmbeddedData.h"
#include "core/Const.h"
#include "core/Game.h"
#include "platform/Storage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

TEST(DesignerTablesTest, EmbeddedTablesParseAndCoverEverySoldierLevel)
{
    std::string error;
    auto tables = game::Game::LoadTables(game::GameOptions{}, &error);
    ASSERT_TRUE(tables) << error;
    EXPECT_GE(tables->soldierBaseData.soldierBaseDataArray.size(), std::size_t{game::Const::MAX_SOLDIER_LEVEL});
    EXPECT_FALSE(tables->playerData.playerDataArray.empty());
    EXPECT_FALSE(tables->gameData.soldierIncomeData.soldierIncomeDataArray.empty());
}

struct BrokenCase
{
    const char* name;
    const char* file; // below the resource folder
    const char* text; // null: the file is missing
    const char* expected;
};

class BrokenInstallationTest : public ::testing::TestWithParam<BrokenCase>
{
};

TEST_P(BrokenInstallationTest, NamesTheTableAndTheFault)
{
    const BrokenCase& c = GetParam();
    std::string dir = testing_support::FreshTestFolder(std::string("tables-") + c.name);
    ASSERT_TRUE(eng::EnsureDirectory(dir + "/GameSettings"));
    auto good = game::Game::LoadTables(game::GameOptions{}, nullptr);
    ASSERT_TRUE(good);
    // Start from a sound copy, then break one file.
    for (const char* name : {"GameSettings/PlayerData", "GameSettings/SoldierBaseData", "GameData"})
    {
        eng::Resources embedded(content::EmbeddedResources());
        ASSERT_TRUE(eng::AtomicWriteFile(dir + "/" + name + ".json", *embedded.Load(name)));
    }
    std::string path = dir + "/" + c.file;
    if (c.text == nullptr)
    {
        eng::RemoveFile(path);
    }
    else
    {
        ASSERT_TRUE(eng::AtomicWriteFile(path, c.text));
    }
    game::GameOptions options;
    options.resourceDir = dir;
    std::string error;
    EXPECT_FALSE(game::Game::LoadTables(options, &error));
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, BrokenInstallationTest,
    ::testing::Values(BrokenCase{"missing", "GameSettings/PlayerData.json", nullptr, "missing table"},
                      BrokenCase{"notjson", "GameSettings/SoldierBaseData.json", "{oops", "not valid JSON"},
                      BrokenCase{"wrongtype", "GameSettings/PlayerData.json",
                                 R"({"playerDataArray":[{"playerlevel":1,"exp":"ten"}]})", "exp has the wrong type"},
                      BrokenCase{"nocolors", "GameData.json",
                                 R"({"soldierIncomeData":{"soldierIncomeDataArray":[]},"prizeData":[]})",
                                 "soldierColor is missing"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

} // namespace
