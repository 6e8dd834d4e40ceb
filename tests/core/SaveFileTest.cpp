/*
 * Drives a built game scene against real files in a private folder: a test plants a save, backups
 * or something that is no file, starts the scene, and compares the loaded record, the files left
 * behind and the log. The usual path is WriteSave, Build(true), SavePlayerData, ReadSave, and
 * planting comes before the build because the first frame loads the save. The save stands at
 * SavePath(), with the newer backup at .1 and the older at .2, and a damaged save is moved beside
 * them under a .damaged- name. The fixture's manual clock supplies the time, so stamps and file
 * names can be compared as exact text.
 */
#include "core/GameLog.h"
#include "core/SaveFixture.h"
#include "economy/Player.h"
#include "platform/Json.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using SaveFileTest = testsupport::SaveFixture;

// A sound save with a grid, as a player who has played a while leaves it.
game::PlayerSaveData PlayedRecord()
{
    // The values must stay inside the ranges checked on load, as incomeMultiplyer 1.2 lies within
    // 0 to 1000. One value outside would turn this into a damaged save and break the tests that
    // expect it to load unchanged.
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
    // Earlier than the fixture clock's start of 03/14/2026 09:30:00, so this stamp tells the
    // record that was loaded from one saved during the run.
    d.lastActiveTime = "03/13/2026 20:00:00";
    return d;
}

// Plants a record in the form the game itself writes. An ASSERT inside a helper returns from the
// helper alone: a failed write marks the test as failed, but the calling test runs on.
void WriteSave(const std::string& path, const game::PlayerSaveData& d)
{
    ASSERT_TRUE(eng::AtomicWriteFile(path, game::SerializePlayerSaveData(d)));
}

// Gives nothing both for a file that cannot be read and for text that does not parse. It parses
// without the range check, which is the separate CheckPlayerSaveData, so a value out of range
// would still come back here.
std::optional<game::PlayerSaveData> ReadSave(const std::string& path)
{
    auto text = eng::ReadFile(path);
    return text ? game::ParsePlayerSaveData(*text, nullptr) : std::nullopt;
}

// Finds the copies by prefix because the name ends in a time, as in
// PlayerSave.damaged-20260314-093000. What is set aside from a backup is named
// PlayerSave.1.damaged-..., does not match and is not counted. The folder is walked in no set
// order, so check the size before using an index.
std::vector<std::string> DamagedCopies(const std::string& dir)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir))
    {
        // Searching backwards from position 0 can match at the start of the name alone, which
        // makes this a starts-with test.
        if (entry.path().filename().string().rfind("PlayerSave.damaged-", 0) == 0)
        {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

// No file is planted, so the scene starts without a record and the save has to be built from what
// the scene holds and from a new player's values.
TEST_F(SaveFileTest, SaveWritesTheRecordAtTheDataPathWithTheTimeAndNoIncomeBoost)
{
    Build(true);
    game::Player::Get().GainAdIncomeBoost(); // a running income boost is still never saved
    Data().SavePlayerData();
    auto saved = ReadSave(SavePath());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->lastActiveTime, "03/14/2026 09:30:00");
    EXPECT_EQ(saved->adBoostIncomeTimer, 0.0f);
    // The clock has not moved since the save, so the time kept in memory must equal Now() exactly.
    EXPECT_EQ(Data().lastSave, clock->Now());
    // With no save read, the record carries a new player's barracks, never zeros.
    EXPECT_EQ(saved->incomeMultiplyer, 1.0f);
    EXPECT_EQ(saved->newSoldierIndex, 1);
    EXPECT_EQ(saved->soldierPurchaseCountList.size(), 30u);
}

// Loads a record, moves the clock by a minute and saves. The file must equal the loaded record in
// every field but the stamp, which holds only if fields that no running system fills are carried
// over from the record read at start.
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
    // The clock starts at 09:30:00 and was advanced by 60 seconds.
    expected.lastActiveTime = "03/14/2026 09:31:00";
    EXPECT_EQ(*saved, expected);
    // The record read at start is never replaced by a save.
    EXPECT_EQ(Data().currentSaveData->lastActiveTime, "03/13/2026 20:00:00");
}

TEST_F(SaveFileTest, MissingFileIsAFirstLaunchAndStillRaisesTheLoadEvent)
{
    // Built without running a frame, so nothing has been loaded yet and the listener is in place
    // before the load is called by hand.
    Build();
    int raised = 0;
    auto loadEssentialEventListener = Manager().loadEssentialEvent.Subscribe([&] { ++raised; });
    Data().LoadPlayerData();
    EXPECT_FALSE(Data().currentSaveData);
    EXPECT_EQ(raised, 1);
}

// Covers three reasons for writing nothing, one after the other in the same test. The flags and
// the folder take effect when a scene is built, so each change is followed by a Restart.
TEST_F(SaveFileTest, NothingIsWrittenAfterAResetOrInDebugModeOrWithoutADataFolder)
{
    WriteSave(SavePath(), PlayedRecord());
    Build(true);
    // The first save moves the planted file to .1, and the second moves it on to .2, so the reset
    // has a save and both backups to remove.
    Data().SavePlayerData();
    Data().SavePlayerData();
    ASSERT_TRUE(eng::FileExists(SavePath() + ".1"));
    {
        game::LogCapture log;
        Data().ClearPlayerSave();
        EXPECT_TRUE(log.Contains("Game reseted please restart game"));
    }
    EXPECT_TRUE(Manager().isReset);
    // Taken after the reset and before the clock moves on by 5 seconds, so a save that did run
    // would show as a changed time.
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
    // A backup with no save beside it is normally loaded and written back at once. Planting one
    // here shows that debug mode holds back that write as well as the ordinary save.
    WriteSave(SavePath() + ".1", PlayedRecord());
    Restart(true);
    Data().SavePlayerData();
    EXPECT_FALSE(eng::FileExists(SavePath())) << "not even a backup is written back";
    // The restarted scene has a new data manager, and a save refused in debug mode leaves its time
    // at the minimum. The case without a folder below differs: there the time does move.
    EXPECT_EQ(Data().lastSave, eng::DateTime::MinValue());

    debug = false;
    dataDir.clear();
    Restart();
    // Asks the data manager for its path, not the fixture, whose SavePath() would still append a
    // file name to the empty folder.
    EXPECT_EQ(Data().SavePath(), "");
    Data().SavePlayerData();
    EXPECT_EQ(Data().lastSave, clock->Now()) << "the time of leaving is still kept for the away time";
}

// Three saves at minutes 1, 2 and 3 must end as 3 in the save, 2 in .1 and 1 in .2. No file exists
// at the start, so the first save has nothing to move.
TEST_F(SaveFileTest, EachSaveKeepsTheTwoPreviousOnes)
{
    Build(true);
    for (int minute = 1; minute <= 3; ++minute)
    {
        // A minute of its own for each save is what lets the stamps below tell which generation a
        // file holds.
        clock->Set(eng::DateTime::FromCivil(2026, 3, 14, 10, minute, 0));
        Data().SavePlayerData();
    }
    EXPECT_EQ(ReadSave(SavePath())->lastActiveTime, "03/14/2026 10:03:00");
    EXPECT_EQ(ReadSave(SavePath() + ".1")->lastActiveTime, "03/14/2026 10:02:00");
    EXPECT_EQ(ReadSave(SavePath() + ".2")->lastActiveTime, "03/14/2026 10:01:00");
}

TEST_F(SaveFileTest, DamagedSaveIsKeptAsideAndTheNewestSoundBackupLoads)
{
    // Valid JSON with a text where an integer belongs. The fault can therefore be named by its
    // key, unlike that of the backup below, which is no JSON at all.
    const std::string damaged = R"({"playerCurrency": 5000.0, "playerCurrentExp": "lots"})";
    ASSERT_TRUE(eng::AtomicWriteFile(SavePath(), damaged));
    // The newest backup is unreadable too, so the load has to go past it to .2.
    ASSERT_TRUE(eng::AtomicWriteFile(SavePath() + ".1", "{not json"));
    game::PlayerSaveData older = PlayedRecord();
    // The currency marks the source: 5000 stands in the damaged save and 4000 in this backup.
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
    // The stamp is the manual clock's time, 03/14/2026 09:30:00, written without separators inside
    // the date and the time.
    EXPECT_EQ(copies[0], SavePath() + ".damaged-20260314-093000");
    EXPECT_EQ(eng::ReadFile(copies[0]), damaged) << "the damaged bytes are kept as they were";
    // Compares the raw text of the two files, a stricter check than comparing parsed records.
    EXPECT_EQ(eng::ReadFile(SavePath()), eng::ReadFile(SavePath() + ".2")) << "the backup is the save again";

    // The next save writes a sound file again and leaves the damaged copy alone.
    Data().SavePlayerData();
    EXPECT_EQ(ReadSave(SavePath())->playerCurrency, 4000.0f);
    EXPECT_EQ(eng::ReadFile(copies[0]), damaged);
}

// A crash right after the recovery (before any save of the run) finds the recovered record as the
// save: the next start neither starts a new player nor overwrites the backups with one.
TEST_F(SaveFileTest, ARecoveredBackupIsWrittenBackAtOnceAndSurvivesACrash)
{
    ASSERT_TRUE(eng::AtomicWriteFile(SavePath(), "{damaged"));
    WriteSave(SavePath() + ".1", PlayedRecord());
    Build(true);
    ASSERT_TRUE(Data().currentSaveData);
    // Read before the run has saved anything, so the file can come from the recovery alone.
    EXPECT_EQ(ReadSave(SavePath()), PlayedRecord());

    // Starts capturing after the first build, so the recovery's own backup line cannot upset the
    // check on the second start.
    game::LogCapture log;
    Restart(true); // the crash: no save in between
    ASSERT_TRUE(Data().currentSaveData);
    EXPECT_EQ(*Data().currentSaveData, PlayedRecord());
    EXPECT_FALSE(log.Contains("backup")) << "the save itself loaded";
    Data().SavePlayerData();
    Data().SavePlayerData();
    // The first save moves the recovered record to .1 and the second moves it to .2. Had the
    // recovery not written it back, these two saves could have pushed the player out of the
    // backups.
    EXPECT_EQ(ReadSave(SavePath() + ".2")->playerCurrency, PlayedRecord().playerCurrency)
        << "two saves later the backups still hold the player";
}

// What stands where the save should be: nothing, a folder, a FIFO, a link to nowhere. With a
// sound backup the backup loads and is the save again at once; whatever stood there is kept aside.
class SaveInTheWayTest : public testsupport::SaveFixture, public ::testing::WithParamInterface<const char*>
{
};

// The parameter picks what occupies the save's path; "missing" matches no branch and leaves the
// path free. The outcome must be the same for each kind, except that a missing save leaves nothing
// to set aside.
TEST_P(SaveInTheWayTest, TheBackupLoadsAndIsWrittenBack)
{
    const std::string what = GetParam();
    if (what == "folder")
    {
        ASSERT_TRUE(eng::EnsureDirectory(SavePath()));
    }
    else if (what == "fifo")
    {
        // Opening a FIFO for reading blocks until a writer appears, so a load that simply opened
        // the path would hang here and not fail.
        ASSERT_EQ(::mkfifo(SavePath().c_str(), 0600), 0);
    }
    else if (what == "danglingLink")
    {
        // The target does not exist. A check that follows links would report nothing at this path
        // although the name is taken.
        fs::create_symlink(dataDir + "/gone", SavePath());
    }
    game::PlayerSaveData older = PlayedRecord();
    // The two backups differ in currency, 5000 in .1 and 4000 in .2, so the comparison below
    // proves that the newer one was chosen.
    older.playerCurrency = 4000.0f;
    WriteSave(SavePath() + ".1", PlayedRecord());
    WriteSave(SavePath() + ".2", older);
    game::LogCapture log;
    Build(true);

    ASSERT_TRUE(Data().currentSaveData);
    EXPECT_EQ(*Data().currentSaveData, PlayedRecord());
    EXPECT_TRUE(log.Contains("loaded the backup save " + SavePath() + ".1"));
    // symlink_status does not follow links, so a link left in place would fail this check even if
    // it now led to a real file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SavePath())));
    EXPECT_EQ(ReadSave(SavePath()), PlayedRecord());
    EXPECT_EQ(DamagedCopies(dataDir).size(), what == "missing" ? 0u : 1u);

    // Drops the lines of the recovery so that the next check looks at the save alone.
    log.lines.clear();
    Data().SavePlayerData();
    EXPECT_FALSE(log.Contains("not written"));
    // The written-back file was moved on unchanged: even its stamp is still the planted one, not
    // the time of this save.
    EXPECT_EQ(ReadSave(SavePath() + ".1"), PlayedRecord());
}

INSTANTIATE_TEST_SUITE_P(Kinds, SaveInTheWayTest, ::testing::Values("missing", "folder", "fifo", "danglingLink"));

TEST_F(SaveFileTest, ASaveMissingAKeyLoadsWithItsDefaultAndTheLogNamesIt)
{
    // Edits the serialized text as JSON, because the serializer writes every key and cannot
    // produce a record that lacks one.
    eng::Json j = eng::Json::parse(game::SerializePlayerSaveData(PlayedRecord()));
    j.erase("intersitialAdsWatchCount");
    j.erase("incomeMultiplyer");
    ASSERT_TRUE(eng::AtomicWriteFile(SavePath(), j.dump()));
    game::LogCapture log;
    Build(true);
    ASSERT_TRUE(Data().currentSaveData);
    // The first erased key needs no line here: PlayedRecord never sets intersitialAdsWatchCount,
    // so it already has its default.
    game::PlayerSaveData expected = PlayedRecord();
    expected.incomeMultiplyer = 1.0f; // a new player's
    EXPECT_EQ(*Data().currentSaveData, expected);
    EXPECT_TRUE(log.Contains("PlayerSaveData.intersitialAdsWatchCount is missing; it takes its default"));
    EXPECT_TRUE(log.Contains("PlayerSaveData.incomeMultiplyer is missing; it takes its default"));
    // A missing key is no damage: the save stays where it is and no copy is made.
    EXPECT_TRUE(DamagedCopies(dataDir).empty());
}

TEST_F(SaveFileTest, ASaveWithAnIntegerWrittenAsAFractionlessNumberLoads)
{
    eng::Json j = eng::Json::parse(game::SerializePlayerSaveData(PlayedRecord()));
    // Assigning a double makes the JSON value a floating one, so it is written as 4.0 and not as
    // 4.
    j["newSoldierIndex"] = 4.0;
    ASSERT_TRUE(eng::AtomicWriteFile(SavePath(), j.dump()));
    // Makes sure the planted text really holds the decimal point, without which the test would
    // prove nothing.
    ASSERT_NE(eng::ReadFile(SavePath())->find("\"newSoldierIndex\":4.0"), std::string::npos);
    Build(true);
    ASSERT_TRUE(Data().currentSaveData);
    EXPECT_EQ(*Data().currentSaveData, PlayedRecord());
    EXPECT_TRUE(DamagedCopies(dataDir).empty());
}

// Sound JSON that breaks the game (out of range, too deep, too large) is a damaged save: kept
// aside, the backup loads.
TEST_F(SaveFileTest, AValueOutOfRangeADeepNestingOrAHugeFileIsADamagedSave)
{
    eng::Json j = eng::Json::parse(game::SerializePlayerSaveData(PlayedRecord()));
    // Fits in a float, whose largest value is about 3.4e38, so it parses and is refused by the
    // range of 0 to 1000 alone.
    j["incomeMultiplyer"] = 3e38;
    std::string huge = game::SerializePlayerSaveData(PlayedRecord());
    // Adds 17 * 1048576 = 17825792 spaces after the opening brace. Spaces there are legal JSON, so
    // the size beyond 16777216 bytes is the sole thing wrong with the text.
    huge.insert(1, std::size_t{17} << 20, ' ');
    struct Case
    {
        std::string text;
        const char* expected;
    };
    for (const Case& c : {Case{j.dump(), "PlayerSaveData.incomeMultiplyer is 3e+38, outside 0 to 1000"},
                          Case{"{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + ",\"b\":1}",
                               "nested deeper than 32 levels"},
                          Case{huge, "larger than 16777216 bytes"}})
    {
        // Replaces the save that the previous pass recovered, so each case begins with a damaged
        // save of its own and a sound backup at .1.
        ASSERT_TRUE(eng::AtomicWriteFile(SavePath(), c.text));
        game::PlayerSaveData backup = PlayedRecord();
        backup.playerCurrency = 4000.0f;
        WriteSave(SavePath() + ".1", backup);
        game::LogCapture log;
        Restart(true);
        EXPECT_TRUE(log.Contains(c.expected)) << c.expected;
        ASSERT_TRUE(Data().currentSaveData);
        EXPECT_EQ(Data().currentSaveData->playerCurrency, 4000.0f);
    }
    // The clock stands still through the loop, so all three copies are made in the same second and
    // must still get names of their own.
    EXPECT_EQ(DamagedCopies(dataDir).size(), 3u);
}

// No backup is planted, so there is nothing to fall back on. The second pass shows that a damaged
// save is met in the same way when it happens again.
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

TEST_F(SaveFileTest, FailingWriteKeepsThePreviousSaveAndBothBackupsAndLogsOneLine)
{
    // Currencies of 5000, 1 and 2 in the save, .1 and .2 make any move visible: had the backups
    // moved before the write failed, .1 would hold 5000.
    game::PlayerSaveData one = PlayedRecord();
    one.playerCurrency = 1.0f;
    game::PlayerSaveData two = PlayedRecord();
    two.playerCurrency = 2.0f;
    WriteSave(SavePath(), PlayedRecord());
    WriteSave(SavePath() + ".1", one);
    WriteSave(SavePath() + ".2", two);
    Build(true);
    // A folder where the temporary file must go makes the write fail.
    ASSERT_TRUE(eng::EnsureDirectory(SavePath() + ".tmp"));
    // Begins after the build, so the count of exactly one line below covers the failed save and
    // nothing from the start.
    game::LogCapture log;
    Data().SavePlayerData();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.lines[0].isError);
    EXPECT_TRUE(log.Contains("save not written")) << log.lines[0].text;
    EXPECT_TRUE(log.Contains("the previous save is kept"));
    EXPECT_EQ(ReadSave(SavePath()), PlayedRecord());
    EXPECT_EQ(ReadSave(SavePath() + ".1"), one) << "no backup moves for a save that was not written";
    EXPECT_EQ(ReadSave(SavePath() + ".2"), two);
}

// Each step of the write failing in turn, through the file layer's seam: the run knows the save
// failed, nothing is left half-written, and the previous save is what the next start loads.
TEST_F(SaveFileTest, AFaultAtAnyStepOfTheWriteLeavesThePreviousSaveLoadable)
{
    struct Fault
    {
        const char* name;
        // Replaces one call in a set that begins as the real ones, so the other steps of the write
        // behave normally. A plain function pointer is enough because the lambdas capture nothing.
        void (*install)(eng::FileSystemCalls&);
    };
    const Fault faults[] = {
        {"create",
         [](eng::FileSystemCalls& c)
         {
             // Refuses just the opens that would create a file and passes the others on. The comma
             // expression sets errno first and then yields the -1 that reports the failure.
             c.open = [](const char* path, int flags, mode_t mode)
             { return (flags & O_CREAT) ? (errno = EACCES, -1) : ::open(path, flags, mode); };
         }},
        {"diskFull", [](eng::FileSystemCalls& c)
         { c.write = [](int, const void*, std::size_t) -> ssize_t { return errno = ENOSPC, -1; }; }},
        {"nothingWritten",
         [](eng::FileSystemCalls& c) { c.write = [](int, const void*, std::size_t) -> ssize_t { return 0; }; }},
        {"flush", [](eng::FileSystemCalls& c) { c.fsync = [](int) { return errno = EIO, -1; }; }},
        {"putInPlace",
         [](eng::FileSystemCalls& c)
         {
             // The backups move, then the new file cannot be put in place.
             c.rename = [](const char* from, const char* to)
             { return std::string(from).find(".tmp") != std::string::npos ? (errno = EIO, -1) : ::rename(from, to); };
         }},
    };
    WriteSave(SavePath(), PlayedRecord());
    for (const Fault& f : faults)
    {
        // Planted once before the loop, the save must outlive every fault: each restart loads what
        // the previous pass left, so these checks also judge the fault before.
        Restart(true);
        ASSERT_TRUE(Data().currentSaveData) << f.name;
        EXPECT_EQ(*Data().currentSaveData, PlayedRecord()) << f.name;
        eng::FileSystemCalls calls = eng::RealFileSystemCalls();
        f.install(calls);
        // Swapped in after the restart so that the load runs on real calls, and put back before
        // the checks. SetFileSystemCalls returns the set it replaced; leaving the faulty set in
        // place would spoil the next passes and tests.
        const eng::FileSystemCalls real = eng::SetFileSystemCalls(calls);
        // A value the planted save does not hold: if any of it reached the disk, the comparison
        // after the next restart would fail.
        game::Player::Get().playerCurrency = 99.0f;
        Data().SavePlayerData();
        eng::SetFileSystemCalls(real);
        EXPECT_EQ(Data().lastSaveResult, game::DataManager::SaveResult::Failed) << f.name;
        EXPECT_FALSE(eng::PathTaken(SavePath() + ".tmp")) << f.name;
    }
    // Inside the loop a fault is judged by the following pass; this last start does it for the
    // final one, in which the backups had already moved.
    Restart(true);
    ASSERT_TRUE(Data().currentSaveData);
    EXPECT_EQ(*Data().currentSaveData, PlayedRecord());
}

// With no backup to load, a folder at the save's path gives a first launch. It must be moved out
// of the way, or the new file could not be put in its place.
TEST_F(SaveFileTest, AFolderWhereTheSaveShouldBeIsKeptAsideAndSavingWorks)
{
    ASSERT_TRUE(eng::EnsureDirectory(SavePath()));
    Build(true);
    EXPECT_FALSE(Data().currentSaveData);
    game::LogCapture log;
    Data().SavePlayerData();
    EXPECT_FALSE(log.Contains("save not written"));
    EXPECT_TRUE(ReadSave(SavePath()));
    EXPECT_EQ(DamagedCopies(dataDir).size(), 1u);
}

// Anything but a file where a backup goes (a folder with something in it, a FIFO, a dangling link)
// is kept aside as a damaged save is: every save still goes through and both backups move on.
struct StrayBackupCase
{
    const char* name;
    int generation;   // where the stray stands: PlayerSave.1 or PlayerSave.2
    const char* kind; // folder, fifo, danglingLink
};

// GoogleTest finds this function by the type of its argument and prints the case's name. Without
// it, a failure would show the struct as raw bytes.
void PrintTo(const StrayBackupCase& c, std::ostream* os)
{
    *os << c.name;
}

class StrayBackupTest : public testsupport::SaveFixture, public ::testing::WithParamInterface<StrayBackupCase>
{
};

TEST_P(StrayBackupTest, IsKeptAsideAndTheSavesAndBackupsGoOn)
{
    const StrayBackupCase c = GetParam();
    const std::string stray = SavePath() + "." + std::to_string(c.generation);
    WriteSave(SavePath(), PlayedRecord());
    // 3 - generation is the other backup: 2 when the stray stands at 1, and 1 when it stands at 2.
    // The save and one backup are therefore sound in every case.
    WriteSave(SavePath() + "." + std::to_string(3 - c.generation), PlayedRecord());
    const std::string kind = c.kind;
    if (kind == "folder")
    {
        ASSERT_TRUE(eng::EnsureDirectory(stray));
        // With a file inside, the folder cannot be removed by a plain rmdir, and the content later
        // shows whether it was moved whole.
        ASSERT_TRUE(eng::AtomicWriteFile(stray + "/notes.txt", "kept"));
    }
    else if (kind == "fifo")
    {
        ASSERT_EQ(::mkfifo(stray.c_str(), 0600), 0);
    }
    else
    {
        fs::create_symlink(dataDir + "/gone", stray);
    }
    Build(true);
    ASSERT_EQ(*Data().currentSaveData, PlayedRecord());

    // Capturing starts after the build, so the line about the stray must come from one of the
    // saves below and not from the start.
    game::LogCapture log;
    // Two saves are needed to reach both backups. The first moves the planted save to .1; the
    // second moves that on to .2 and puts the 10:01 save into .1.
    for (int minute = 1; minute <= 2; ++minute)
    {
        clock->Set(eng::DateTime::FromCivil(2026, 3, 14, 10, minute, 0));
        Data().SavePlayerData();
        EXPECT_EQ(Data().lastSaveResult, game::DataManager::SaveResult::Written) << Data().saveError;
    }
    EXPECT_FALSE(log.Contains("not written"));
    EXPECT_FALSE(log.Contains("could not move on"));
    EXPECT_TRUE(log.Contains(stray + " was not a file; kept aside as " + stray + ".damaged-"));
    EXPECT_EQ(ReadSave(SavePath())->lastActiveTime, "03/14/2026 10:02:00");
    EXPECT_EQ(ReadSave(SavePath() + ".1")->lastActiveTime, "03/14/2026 10:01:00");
    EXPECT_TRUE(ReadSave(SavePath() + ".2"));

    std::vector<std::string> aside;
    for (const auto& entry : fs::directory_iterator(dataDir))
    {
        // Looks for copies of the stray by its full path, since DamagedCopies matches those of the
        // save itself.
        if (entry.path().string().rfind(stray + ".damaged-", 0) == 0)
        {
            aside.push_back(entry.path().string());
        }
    }
    // One copy after two saves: the second save found an ordinary file or a free place and had
    // nothing more to set aside.
    ASSERT_EQ(aside.size(), 1u);
    if (kind == "folder")
    {
        EXPECT_EQ(eng::ReadFile(aside[0] + "/notes.txt"), "kept") << "what stood there is kept whole";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, StrayBackupTest,
                         ::testing::Values(StrayBackupCase{"FolderAtTheNewest", 1, "folder"},
                                           StrayBackupCase{"FolderAtTheOlder", 2, "folder"},
                                           StrayBackupCase{"FifoAtTheNewest", 1, "fifo"},
                                           StrayBackupCase{"DanglingLinkAtTheOlder", 2, "danglingLink"}),
                         [](const ::testing::TestParamInfo<StrayBackupCase>& stray)
                         { return std::string(stray.param.name); });

TEST_F(SaveFileTest, RecordThatWouldNotLoadIsNeverWritten)
{
    WriteSave(SavePath(), PlayedRecord());
    Build(true);
    // Set directly on the field. JSON has no way to write NaN, so a file made from this record
    // could not be loaded again; the save must be refused before it replaces the good one.
    game::Player::Get().playerCurrency = std::numeric_limits<float>::quiet_NaN();
    game::LogCapture log;
    Data().SavePlayerData();
    EXPECT_TRUE(log.Contains("playerCurrency is not a number"));
    EXPECT_EQ(*ReadSave(SavePath()), PlayedRecord());
}

// The tables are there as soon as the scene is built, so no frame is run. Comparing sizes with the
// scene's own table shows where the data comes from.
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
