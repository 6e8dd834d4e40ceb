#include "core/SaveFixture.h"

#include "core/GameLog.h"
#include "economy/Player.h"
#include "platform/Json.h"

#include <filesystem>

namespace
{

namespace fs = std::filesystem;
using SaveFileTest = testsupport::SaveFixture;

// A sound save with a grid, as a player who has played a while leaves it.
game::PlayerSaveData PlayedRecord()
{
    game::PlayerSaveData d;
    d.playerCurrency = 5000.0f;
    d.playerCurrentStats = {3, 60};
    d.incomeMultiplyer = 1.2f;
    d.newSoldierIndex = 4;
    d.soldierTileIndexList = {0, 3, 7};
    d.soldierLevelList = {2, 3, 1};
    d.freeBoxTileIndexList = {{5, 2}};
    d.giftTileIndexList = {6};
    d.soldierTrainingIndex = {3};
    d.soldierTrainingSpot = {0};
    d.soldierPurchaseCountList = std::vector<int>(30, 0);
    d.targetIndexSpawnedList = {0, 1};
    d.topCodexAvailableList = {8}; // codex rows stand at every fourth level
    d.topCodexUnlockedList = {0, 4};
    d.discountedSoldierList = {1};
    d.tournamentTimer = 321.5f;
    d.tutorialData.isTutorialOn = false;
    d.bgmMuted = true;
    d.lastActiveTime = "03/13/2026 20:00:00";
    return d;
}

void WriteSave(const std::string& path, const game::PlayerSaveData& d)
{
    ASSERT_TRUE(eng::AtomicWriteFile(path, game::SerializePlayerSaveData(d)));
}

std::optional<game::PlayerSaveData> ReadSave(const std::string& path)
{
    auto text = eng::ReadFile(path);
    return text ? game::ParsePlayerSaveData(*text, nullptr) : std::nullopt;
}

std::vector<std::string> DamagedCopies(const std::string& dir)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir))
    {
        if (entry.path().filename().string().rfind("PlayerSave.damaged-", 0) == 0)
        {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

TEST_F(SaveFileTest, SaveWritesTheRecordAtTheDataPathWithTheTimeAndNoIncomeBoost)
{
    Build(true);
    game::Player::instance->GainAdIncomeBoost(); // a running income boost is still never saved
    Data().SavePlayerData();
    auto saved = ReadSave(SavePath());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->lastActiveTime, "03/14/2026 09:30:00");
    EXPECT_EQ(saved->adBoostIncomeTimer, 0.0f);
    EXPECT_EQ(Data().lastSave, clock->Now());
    // With no save read, the record carries a new player's barracks, never zeros.
    EXPECT_EQ(saved->incomeMultiplyer, 1.0f);
    EXPECT_EQ(saved->newSoldierIndex, 1);
    EXPECT_EQ(saved->soldierPurchaseCountList.size(), 30u);
}

TEST_F(SaveFileTest, WhatNoSystemInTheSceneWritesSurvivesALoadAndASave)
{
    WriteSave(SavePath(), PlayedRecord());
    Build(true);
    ASSERT_TRUE(Data().currentSaveData);
    clock->Advance(60.0);
    Data().SavePlayerData();
    auto saved = ReadSave(SavePath());
    ASSERT_TRUE(saved);
    game::PlayerSaveData expected = PlayedRecord();
    expected.lastActiveTime = "03/14/2026 09:31:00";
    EXPECT_EQ(*saved, expected);
    // The record read at start is never replaced by a save.
    EXPECT_EQ(Data().currentSaveData->lastActiveTime, "03/13/2026 20:00:00");
}

TEST_F(SaveFileTest, MissingFileIsAFirstLaunchAndStillRaisesTheLoadEvent)
{
    Build();
    int raised = 0;
    auto loadEssentialEventListener = Manager().loadEssentialEvent.Subscribe([&] { ++raised; });
    Data().LoadPlayerData();
    EXPECT_FALSE(Data().currentSaveData);
    EXPECT_EQ(raised, 1);
}

TEST_F(SaveFileTest, NothingIsWrittenAfterAResetOrInDebugModeOrWithoutADataFolder)
{
    WriteSave(SavePath(), PlayedRecord());
    Build(true);
    Data().SavePlayerData();
    Data().SavePlayerData();
    ASSERT_TRUE(eng::FileExists(SavePath() + ".1"));
    {
        game::LogCapture log;
        Data().ClearPlayerSave();
        EXPECT_TRUE(log.Contains("Game reseted please restart game"));
    }
    EXPECT_TRUE(Manager().isReset);
    eng::DateTime before = Data().lastSave;
    clock->Advance(5.0);
    Data().SavePlayerData();
    EXPECT_FALSE(eng::FileExists(SavePath()));
    EXPECT_FALSE(eng::FileExists(SavePath() + ".1"));
    EXPECT_FALSE(eng::FileExists(SavePath() + ".2"));
    EXPECT_EQ(Data().lastSave, before);
    Restart(true);
    EXPECT_FALSE(Data().currentSaveData) << "the start after a reset is a first launch";

    debug = true;
    Restart();
    Data().SavePlayerData();
    EXPECT_FALSE(eng::FileExists(SavePath()));
    EXPECT_EQ(Data().lastSave, eng::DateTime::MinValue());

    debug = false;
    dataDir.clear();
    Restart();
    EXPECT_EQ(Data().SavePath(), "");
    Data().SavePlayerData();
    EXPECT_EQ(Data().lastSave, clock->Now()) << "the time of leaving is still kept for the away time";
}

TEST_F(SaveFileTest, EachSaveKeepsTheTwoPreviousOnes)
{
    Build(true);
    for (int minute = 1; minute <= 3; ++minute)
    {
        clock->Set(eng::DateTime::FromCivil(2026, 3, 14, 10, minute, 0));
        Data().SavePlayerData();
    }
    EXPECT_EQ(ReadSave(SavePath())->lastActiveTime, "03/14/2026 10:03:00");
    EXPECT_EQ(ReadSave(SavePath() + ".1")->lastActiveTime, "03/14/2026 10:02:00");
    EXPECT_EQ(ReadSave(SavePath() + ".2")->lastActiveTime, "03/14/2026 10:01:00");
}

TEST_F(SaveFileTest, DamagedSaveIsKeptAsideAndTheNewestSoundBackupLoads)
{
    const std::string damaged = R"({"playerCurrency": 5000.0, "playerCurrentExp": "lots"})";
    ASSERT_TRUE(eng::AtomicWriteFile(SavePath(), damaged));
    ASSERT_TRUE(eng::AtomicWriteFile(SavePath() + ".1", "{not json"));
    game::PlayerSaveData older = PlayedRecord();
    older.playerCurrency = 4000.0f;
    WriteSave(SavePath() + ".2", older);
    game::LogCapture log;
    Build(true);

    ASSERT_TRUE(Data().currentSaveData);
    EXPECT_EQ(Data().currentSaveData->playerCurrency, 4000.0f);
    EXPECT_TRUE(log.Contains("playerCurrentExp is not a 32-bit integer")) << "the fault is named";
    EXPECT_TRUE(log.Contains("loaded the backup save " + SavePath() + ".2"));
    auto copies = DamagedCopies(dataDir);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0], SavePath() + ".damaged-20260314-093000");
    EXPECT_EQ(eng::ReadFile(copies[0]), damaged) << "the damaged bytes are kept as they were";
    EXPECT_FALSE(eng::FileExists(SavePath())) << "never overwritten in place";

    // The next save writes a sound file again and leaves the damaged copy alone.
    Data().SavePlayerData();
    EXPECT_EQ(ReadSave(SavePath())->playerCurrency, 4000.0f);
    EXPECT_EQ(eng::ReadFile(copies[0]), damaged);
}

TEST_F(SaveFileTest, DamagedSaveWithoutBackupsStartsAsAFirstLaunchEveryTimeItHappens)
{
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_TRUE(eng::AtomicWriteFile(SavePath(), "garbage"));
        game::LogCapture log;
        Restart(true);
        EXPECT_FALSE(Data().currentSaveData);
        EXPECT_TRUE(log.Contains("starting as a new player"));
    }
    // The same second twice still keeps both damaged files.
    EXPECT_EQ(DamagedCopies(dataDir).size(), 2u);
}

TEST_F(SaveFileTest, FailingWriteKeepsThePreviousSaveAndLogsOneLine)
{
    WriteSave(SavePath(), PlayedRecord());
    Build(true);
    // A folder where the temporary file must go makes the write fail after the backups.
    ASSERT_TRUE(eng::EnsureDirectory(SavePath() + ".tmp"));
    game::LogCapture log;
    Data().SavePlayerData();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.lines[0].isError);
    EXPECT_TRUE(log.Contains("save not written")) << log.lines[0].text;
    EXPECT_TRUE(log.Contains("the previous save is kept"));
    auto kept = ReadSave(SavePath());
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, PlayedRecord());
}

TEST_F(SaveFileTest, AFolderWhereTheSaveShouldBeIsReportedAndNothingCrashes)
{
    ASSERT_TRUE(eng::EnsureDirectory(SavePath()));
    Build(true);
    EXPECT_FALSE(Data().currentSaveData);
    game::LogCapture log;
    Data().SavePlayerData();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("save not written"));
    EXPECT_TRUE(fs::is_directory(SavePath()));
}

TEST_F(SaveFileTest, RecordThatWouldNotLoadIsNeverWritten)
{
    WriteSave(SavePath(), PlayedRecord());
    Build(true);
    game::Player::instance->playerCurrency = std::numeric_limits<float>::quiet_NaN();
    game::LogCapture log;
    Data().SavePlayerData();
    EXPECT_TRUE(log.Contains("playerCurrency is not a number"));
    EXPECT_EQ(*ReadSave(SavePath()), PlayedRecord());
}

TEST_F(SaveFileTest, TablesComeFromTheParsedDesignerData)
{
    Build();
    auto players = Data().LoadPlayerBaseData();
    ASSERT_TRUE(players);
    EXPECT_EQ(players->playerDataArray.size(), Manager().context.tables.playerData.playerDataArray.size());
    EXPECT_TRUE(Data().LoadSoldierBaseData());
    EXPECT_TRUE(Data().LoadSoldierIncomeData());
    Manager().context.tables.playerData.playerDataArray.clear();
    EXPECT_FALSE(Data().LoadPlayerBaseData()) << "an empty table leaves the caller's own";
}

} // namespace
