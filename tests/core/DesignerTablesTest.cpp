/*
 * Loads the designer's tables with Game::LoadTables and checks that the embedded set is accepted
 * and that damaged sets are refused with a useful error. The refusal tests work alike: they write
 * embedded tables to a folder of their own, spoil one, point GameOptions::resourceDir at the
 * folder and search the error text for the file and the fault. The faults go from a missing or
 * unreadable file, through values that break a rule, to a file that is too large. The expected
 * texts are parts of the loader's messages, so rewording a message means changing them here too.
 */
#include "TestFolders.h"
#include "content/EmbeddedData.h"
#include "core/Const.h"
#include "core/Game.h"
#include "platform/Json.h"
#include "platform/Storage.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace
{

TEST(DesignerTablesTest, EmbeddedTablesParseAndCoverEverySoldierLevel)
{
    // Default options name no resource folder, so this reads the embedded tables. The error text
    // is printed if they are refused.
    std::string error;
    auto tables = game::Game::LoadTables(game::GameOptions{}, &error);
    ASSERT_TRUE(tables) << error;
    EXPECT_GE(tables->soldierBaseData.soldierBaseDataArray.size(), std::size_t{game::Const::MAX_SOLDIER_LEVEL});
    EXPECT_FALSE(tables->playerData.playerDataArray.empty());
    EXPECT_FALSE(tables->gameData.soldierIncomeData.soldierIncomeDataArray.empty());
}

// One way to spoil a table file. `name` becomes part of the folder name and of the test's name, so
// it must be unique and made of letters, digits and underscores only, as GoogleTest requires.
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
    ASSERT_TRUE(eng::EnsureDirectory(dir + "/GameSettings") && eng::EnsureDirectory(dir + "/Designer"));
    // Only a precondition: the embedded tables load, so a refusal further down comes from the
    // spoiled file and not from the source of the copy.
    auto good = game::Game::LoadTables(game::GameOptions{}, nullptr);
    ASSERT_TRUE(good);
    // Start from a sound copy, then break one file.
    for (const char* name : {"GameSettings/PlayerData", "GameSettings/SoldierBaseData", "GameData", "Designer/Currency",
                             "Designer/GameManager"})
    {
        eng::Resources embedded(content::EmbeddedResources());
        // Resource names have no extension while the files in the folder do, so it is added here.
        // BrokenCase::file already includes it.
        ASSERT_TRUE(eng::AtomicWriteFile(dir + "/" + name + ".json", *embedded.Load(name)));
    }
    std::string path = dir + "/" + c.file;
    // A null text removes the file; any other text replaces the whole of it, not a part.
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
    // Both parts must be found: the right fault reported for the wrong file would send whoever
    // repairs the installation to the wrong table.
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
}

// Each case goes one step further into loading: no file, text that does not parse, a value of the
// wrong type, a required key left out. The lambda at the end names the tests after their cases, so
// a failure shows "missing" and not an index.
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

// Tables that parse but that the game cannot run on: each is refused at start (a broken
// installation, exit 3) naming the table, the row and the rule.
TEST(DesignerTablesTest, TablesOutsideTheirRulesAreRefusedNamingTableRowAndRule)
{
    using eng::Json;
    struct Case
    {
        const char* name;
        const char* file; // resource name
        // Changes the parsed table in place, so the file written afterwards is still valid JSON
        // and only the rule is broken. A plain function pointer is enough because the lambdas
        // capture nothing.
        void (*edit)(Json&);
        const char* expected;
    };
    // Rows in the messages count from 0 but player levels from 1, so row 2 must be level 3. The
    // price 1e39 is a valid JSON number but lies above the largest float, about 3.4e38, and is
    // therefore reported as inf.
    const Case cases[] = {
        {"shortPriceTable", "GameSettings/SoldierBaseData",
         [](Json& j)
         {
             Json& rows = j["soldierBaseDataArray"];
             // Keeps rows 0 to 4, which gives the 5 rows the message speaks of.
             rows.erase(rows.begin() + 5, rows.end());
         },
         "soldierBaseDataArray has 5 rows; the game needs at least 30"},
        {"negativePrice", "GameSettings/SoldierBaseData",
         [](Json& j) { j["soldierBaseDataArray"][3]["basePrice"] = -5; },
         "soldierBaseDataArray[3].basePrice is -5; it must be a number above 0"},
        {"priceBeyondFloat", "GameSettings/SoldierBaseData",
         [](Json& j) { j["soldierBaseDataArray"][7]["basePrice"] = 1e39; }, "soldierBaseDataArray[7].basePrice is inf"},
        {"noLevels", "GameSettings/PlayerData", [](Json& j) { j["playerDataArray"] = Json::array(); },
         "playerDataArray has 0 rows; the game needs at least 1"},
        {"levelsOutOfStep", "GameSettings/PlayerData", [](Json& j) { j["playerDataArray"][2]["playerlevel"] = 7; },
         "playerDataArray[2].playerlevel is 7; row 2 must be level 3"},
        {"noIncomeRows", "GameData", [](Json& j) { j["soldierIncomeData"]["soldierIncomeDataArray"] = Json::array(); },
         "soldierIncomeDataArray has 0 rows; the game needs at least 30"},
        {"zeroInterval", "GameData",
         [](Json& j) { j["soldierIncomeData"]["soldierIncomeDataArray"][0]["interval"] = 0; },
         "soldierIncomeDataArray[0].interval is 0"},
        {"colourOutOfRange", "GameData", [](Json& j) { j["soldierColor"][4]["g"] = 2; }, "soldierColor[4].g is 2"},
        {"vip99", "Designer/GameManager", [](Json& j) { j["maxVIPLevel"] = 99; }, "maxVIPLevel is 99"},
        {"deepNesting", "GameData",
         [](Json& j)
         {
             // Starting from one empty array, 40 wrappings give 41 arrays inside each other, past
             // the limit of 32 even without counting the object around them.
             Json deep = Json::array();
             for (int i = 0; i < 40; ++i)
             {
                 deep = Json::array({deep});
             }
             // Stored under a key of its own, so the real tables in the file stay as they were and
             // the depth is the only fault.
             j["addedKey"] = deep;
         },
         "nested deeper than 32 levels"},
    };
    eng::Resources embedded(content::EmbeddedResources());
    for (const Case& c : cases)
    {
        std::string dir = testing_support::FreshTestFolder(std::string("tables-rule-") + c.name);
        ASSERT_TRUE(eng::EnsureDirectory(dir + "/GameSettings") && eng::EnsureDirectory(dir + "/Designer"));
        for (const char* name : {"GameSettings/PlayerData", "GameSettings/SoldierBaseData", "GameData",
                                 "Designer/Currency", "Designer/GameManager"})
        {
            std::string text = *embedded.Load(name);
            // Compared as a string: both sides are char pointers, and a bare == would compare
            // addresses.
            if (std::string(name) == c.file)
            {
                // Parsed afresh from the embedded text for each case, so one case's edit never
                // carries over to the next.
                Json j = Json::parse(text);
                c.edit(j);
                text = j.dump();
            }
            ASSERT_TRUE(eng::AtomicWriteFile(dir + "/" + name + ".json", text));
        }
        game::GameOptions options;
        options.resourceDir = dir;
        std::string error;
        EXPECT_FALSE(game::Game::LoadTables(options, &error)) << c.name;
        // The full path is expected here, which also proves that the table was read from the
        // test's folder and not from the embedded copy.
        EXPECT_NE(error.find(dir + "/" + c.file + ".json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(DesignerTablesTest, ATableLargerThanTheSizeLimitIsRefused)
{
    std::string dir = testing_support::FreshTestFolder("tables-huge");
    // PlayerData is the only table written to this folder, so the checks below also require that
    // its size is what gets reported and not the absence of the others.
    ASSERT_TRUE(eng::EnsureDirectory(dir + "/GameSettings"));
    eng::Resources embedded(content::EmbeddedResources());
    std::string text = *embedded.Load("GameSettings/PlayerData");
    // 16 << 20 is 16777216, the limit in the message, and the padding alone is one byte more. The
    // spaces go in after the first character, where JSON allows whitespace, so the table still
    // parses and only its size is at fault.
    text.insert(1, (std::size_t{16} << 20) + 1, ' ');
    ASSERT_TRUE(eng::AtomicWriteFile(dir + "/GameSettings/PlayerData.json", text));
    game::GameOptions options;
    options.resourceDir = dir;
    std::string error;
    EXPECT_FALSE(game::Game::LoadTables(options, &error));
    EXPECT_NE(error.find("GameSettings/PlayerData.json"), std::string::npos) << error;
    EXPECT_NE(error.find("larger than 16777216 bytes"), std::string::npos) << error;
}

} // namespace
