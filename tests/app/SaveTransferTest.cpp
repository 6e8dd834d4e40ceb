// --export-save and --import-save: a save copied out loads elsewhere as it was; an import is checked
// in full before anything changes, and the save it replaces is kept as the newest backup.

#include "TestFolders.h"
#include "app/Runner.h"
#include "core/PlayerSaveData.h"
#include "platform/Storage.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace
{

// Builds a save in which only gold and level vary, so two records compare equal exactly when both
// match. The tile and level lists run in parallel, two entries each. With ordinary arguments the
// result passes the import check, as the successful import below shows; the refusal cases start
// from it and spoil one value.
game::PlayerSaveData Record(float gold, int level)
{
    game::PlayerSaveData d;
    d.playerCurrency = gold;
    d.playerCurrentStats = {level, 60};
    d.incomeMultiplyer = 1.0f;
    d.newSoldierIndex = 3;
    d.soldierTileIndexList = {0, 4};
    d.soldierLevelList = {2, 1};
    d.soldierPurchaseCountList = std::vector<int>(30, 0);
    d.tutorialData.isTutorialOn = false;
    d.lastActiveTime = "03/13/2026 20:00:00";
    return d;
}

class SaveTransferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The running test's name goes into both folder names, so tests of this fixture don't work
        // in each other's folders.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir = testing_support::FreshTestFolder("transfer-" + name);
        other = testing_support::FreshTestFolder("transfer-other-" + name);
        out = std::tmpfile();
    }
    void TearDown() override { std::fclose(out); }

    // Each call in these tests fills one of the two paths and leaves the other empty, which
    // selects export or import. Both message streams go to the shared temporary file, so output
    // from successive runs accumulates there.
    int Run(const std::string& exportTo, const std::string& importFrom, const std::string& dataDir)
    {
        app::CommandLine cl;
        cl.dataDir = dataDir;
        cl.exportSave = exportTo;
        cl.importSave = importFrom;
        return app::RunSaveTransfer(cl, out, out);
    }
    std::string Output()
    {
        // Switching a stream from writing to reading needs a repositioning call. Reading from the
        // start returns the messages of every run so far, and ends at the end of the file, where
        // the next run continues writing.
        std::rewind(out);
        std::string text;
        char buffer[512];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
        {
            text.append(buffer, n);
        }
        return text;
    }
    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, not
    // the calling test.
    static void Write(const std::string& path, const game::PlayerSaveData& d)
    {
        ASSERT_TRUE(eng::AtomicWriteFile(path, game::SerializePlayerSaveData(d)));
    }
    // A missing file and an unparsable one both give an empty optional, which never equals a
    // record, so the comparisons below fail in either case.
    static std::optional<game::PlayerSaveData> Read(const std::string& path)
    {
        auto text = eng::ReadFile(path);
        return text ? game::ParsePlayerSaveData(*text, nullptr) : std::nullopt;
    }

    std::string dir;
    std::string other;
    std::FILE* out = nullptr;
};

TEST_F(SaveTransferTest, AnExportedSaveImportsElsewhereAndKeepsTheSaveItReplaces)
{
    Write(dir + "/PlayerSave", Record(19494.0f, 9));
    const std::string file = other + "/exported.json";
    ASSERT_EQ(Run(file, "", dir), app::EXIT_OK) << Output();
    EXPECT_EQ(Read(file), Record(19494.0f, 9));

    const std::string target = testing_support::FreshTestFolder("transfer-target");
    Write(target + "/PlayerSave", Record(350.0f, 1));
    // With a backup already present the import has to shift two files: 350 gold moves from
    // PlayerSave to .1, and 300 gold from .1 to .2.
    Write(target + "/PlayerSave.1", Record(300.0f, 1));
    ASSERT_EQ(Run("", file, target), app::EXIT_OK) << Output();
    EXPECT_EQ(Read(target + "/PlayerSave"), Record(19494.0f, 9));
    EXPECT_EQ(Read(target + "/PlayerSave.1"), Record(350.0f, 1)) << "the replaced save is the newest backup";
    EXPECT_EQ(Read(target + "/PlayerSave.2"), Record(300.0f, 1));
    EXPECT_NE(Output().find("kept as " + target + "/PlayerSave.1"), std::string::npos) << Output();
}

TEST_F(SaveTransferTest, ExportTakesTheBackupTheStartWouldLoadAndRefusesWhenNoneIsSound)
{
    // The text breaks off inside a value, so the current save cannot be parsed and the export has
    // to come from .1, with 800 gold.
    ASSERT_TRUE(eng::AtomicWriteFile(dir + "/PlayerSave", "{\"playerCurrency\": tru"));
    Write(dir + "/PlayerSave.1", Record(800.0f, 4));
    ASSERT_EQ(Run(other + "/a.json", "", dir), app::EXIT_OK) << Output();
    EXPECT_EQ(Read(other + "/a.json"), Record(800.0f, 4));

    const std::string empty = testing_support::FreshTestFolder("transfer-empty");
    EXPECT_EQ(Run(other + "/b.json", "", empty), app::EXIT_NO_SAVE);
    EXPECT_FALSE(eng::PathTaken(other + "/b.json"));
}

// Each file is refused before anything moves: the save and its backups stay byte for byte.
TEST_F(SaveTransferTest, AnImportThatIsNotASoundSaveChangesNothing)
{
    game::PlayerSaveData tooHigh = Record(100.0f, 9);
    tooHigh.playerCurrentStats.playerlevel = 5000; // beyond the level table
    // The last case opens 100000 arrays inside each other, a depth at which a parser recursing
    // without a limit could exhaust the stack.
    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        {"not JSON", "PlayerSave"},
        {"cut short", game::SerializePlayerSaveData(Record(5.0f, 2)).substr(0, 40)},
        {"a level beyond the table", game::SerializePlayerSaveData(tooHigh)},
        {"negative gold", game::SerializePlayerSaveData(Record(-5.0f, 2))},
        {"nested too deep", std::string(100000, '[') + std::string(100000, ']')},
    };
    Write(dir + "/PlayerSave", Record(350.0f, 3));
    Write(dir + "/PlayerSave.1", Record(300.0f, 2));
    // Raw text is kept rather than parsed records, so even a rewrite with equal values but
    // different formatting would show.
    const std::string before = *eng::ReadFile(dir + "/PlayerSave");
    const std::string before1 = *eng::ReadFile(dir + "/PlayerSave.1");
    for (const auto& c : cases)
    {
        const std::string file = other + "/bad.json";
        ASSERT_TRUE(eng::AtomicWriteFile(file, c.text));
        EXPECT_EQ(Run("", file, dir), app::EXIT_BAD_ARGUMENTS) << c.name;
        EXPECT_EQ(eng::ReadFile(dir + "/PlayerSave"), before) << c.name;
        EXPECT_EQ(eng::ReadFile(dir + "/PlayerSave.1"), before1) << c.name;
        // Shifting the backups would have moved .1 to .2, so its absence shows that no rotation
        // began.
        EXPECT_FALSE(eng::PathTaken(dir + "/PlayerSave.2")) << c.name;
    }
    EXPECT_EQ(Run("", other + "/missing.json", dir), app::EXIT_BAD_ARGUMENTS);
    EXPECT_NE(Output().find("nothing changed"), std::string::npos) << Output();
}

} // namespace
