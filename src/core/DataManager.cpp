#include "core/DataManager.h"

#include "barracks/Barracks.h"

#include "audio/AudioManager.h"
#include "core/Const.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "economy/Player.h"
#include "economy/TopPanel.h"
#include "platform/Engine.h"
#include "platform/Storage.h"
#include "targets/TargetManager.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace game
{

namespace
{
const DesignerTables* Tables()
{
    return GameManager::instance != nullptr ? &GameManager::instance->context.tables : nullptr;
}

std::string CompactStamp(const eng::DateTime& t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(),
                  t.Second());
    return text;
}

std::optional<PlayerSaveData> ReadRecord(const std::string& path, std::string* why)
{
    auto text = eng::ReadFile(path);
    if (!text)
    {
        *why = "cannot be read";
        return std::nullopt;
    }
    return ParsePlayerSaveData(*text, why);
}
} // namespace

std::optional<PlayerDataPack> DataManager::LoadPlayerBaseData() const
{
    const DesignerTables* tables = Tables();
    if (tables == nullptr || tables->playerData.playerDataArray.empty())
    {
        return std::nullopt;
    }
    return tables->playerData;
}

std::optional<SoldierDataPack> DataManager::LoadSoldierBaseData() const
{
    const DesignerTables* tables = Tables();
    if (tables == nullptr || tables->soldierBaseData.soldierBaseDataArray.empty())
    {
        return std::nullopt;
    }
    return tables->soldierBaseData;
}

std::optional<SoldierIncomeDataPack> DataManager::LoadSoldierIncomeData() const
{
    const DesignerTables* tables = Tables();
    if (tables == nullptr || tables->gameData.soldierIncomeData.soldierIncomeDataArray.empty())
    {
        return std::nullopt;
    }
    return tables->gameData.soldierIncomeData;
}

std::string DataManager::SavePath() const
{
    if (GameManager::instance == nullptr || GameManager::instance->context.options.dataDir.empty())
    {
        return {};
    }
    return GameManager::instance->context.options.dataDir + Const::PLAYER_SAVE_PATH;
}

std::string DataManager::BackupPath(int generation) const
{
    std::string path = SavePath();
    return path.empty() ? path : path + "." + std::to_string(generation);
}

void DataManager::LoadPlayerData()
{
    currentSaveData = ReadSaveOrBackup();
    saveRead = true;
    if (GameManager::instance != nullptr)
    {
        GameManager::instance->loadEssentialEvent.Raise();
    }
}

std::optional<PlayerSaveData> DataManager::ReadSaveOrBackup()
{
    std::string path = SavePath();
    if (path.empty() || !eng::FileExists(path))
    {
        return std::nullopt; // first launch
    }
    std::string why;
    if (auto record = ReadRecord(path, &why))
    {
        return record;
    }
    if (!KeepDamagedAside(path, why))
    {
        savingBlocked = true;
    }
    for (int generation = 1; generation <= 2; ++generation)
    {
        std::string backup = BackupPath(generation);
        std::string backupWhy;
        if (!eng::FileExists(backup))
        {
            continue;
        }
        if (auto record = ReadRecord(backup, &backupWhy))
        {
            Log("loaded the backup save " + backup);
            return record;
        }
        LogError("backup save " + backup + " is damaged too: " + backupWhy);
    }
    Log("no sound backup save; starting as a new player");
    return std::nullopt;
}

bool DataManager::KeepDamagedAside(const std::string& path, const std::string& why)
{
    std::string base = path + ".damaged-" + CompactStamp(GetEngine().Clock().Now());
    std::string aside = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(aside, ec); ++n)
    {
        aside = base + "-" + std::to_string(n);
    }
    if (!eng::RenameFile(path, aside))
    {
        LogError("save " + path + " is damaged (" + why +
                 ") and cannot be moved aside; saving is off for this run so that it is not overwritten");
        return false;
    }
    LogError("save " + path + " is damaged (" + why + "); kept as " + aside);
    return true;
}

void DataManager::SavePlayerData()
{
    GameManager* gm = GameManager::instance;
    if (gm == nullptr || gm->isReset || gm->debugMode)
    {
        return;
    }
    eng::DateTime now = GetEngine().Clock().Now();
    lastSave = now;
    std::string path = SavePath();
    if (path.empty())
    {
        return;
    }
    if (!saveRead)
    {
        // Leaving before the game has started: the live state is not the player's yet.
        Log("save not written: the game has not read its save yet");
        return;
    }
    if (savingBlocked)
    {
        LogError("save not written: the damaged save " + path + " could not be moved aside");
        return;
    }
    WriteSave(path, SerializePlayerSaveData(BuildSaveRecord(now)));
}

void DataManager::WriteSave(const std::string& path, const std::string& text) const
{
    std::string why;
    // Never write a file that the next start would refuse (a balance gone NaN, for example).
    if (!ParsePlayerSaveData(text, &why))
    {
        LogError("save not written, the record is not sound (" + why + "); the previous save is kept");
        return;
    }
    std::string backupError = KeepBackups(path);
    if (!eng::EnsureDirectory(GameManager::instance->context.options.dataDir, &why) ||
        !eng::AtomicWriteFile(path, text, &why))
    {
        LogError("save not written (" + why + "); the previous save is kept");
        return;
    }
    if (!backupError.empty())
    {
        LogError("saved, but the previous save could not be kept as a backup (" + backupError + ")");
    }
}

std::string DataManager::KeepBackups(const std::string& path) const
{
    if (!eng::FileExists(path))
    {
        return {};
    }
    std::string newest = BackupPath(1);
    if (eng::FileExists(newest) && !eng::RenameFile(newest, BackupPath(2)))
    {
        return "cannot move " + newest + " to " + BackupPath(2);
    }
    auto text = eng::ReadFile(path);
    std::string why;
    if (!text)
    {
        return "cannot read " + path;
    }
    if (!eng::AtomicWriteFile(newest, *text, &why))
    {
        return why;
    }
    return {};
}

void DataManager::ClearPlayerSave()
{
    std::string path = SavePath();
    if (!path.empty())
    {
        // The backups go too: the next start must be a first launch, not a restored backup.
        for (const std::string& file : {path, BackupPath(1), BackupPath(2)})
        {
            if (eng::FileExists(file))
            {
                eng::RemoveFile(file);
            }
        }
    }
    if (GameManager::instance != nullptr)
    {
        GameManager::instance->isReset = true;
    }
    Log("Game reseted please restart game");
}

PlayerSaveData DataManager::BuildSaveRecord(const eng::DateTime& now) const
{
    PlayerSaveData record;
    FillFromPlayer(record);
    FillFromBarracks(record);
    FillFromTargetManager(record);
    FillFromUnitPanel(record);
    FillFromGallery(record);
    FillFromTopPanel(record);
    FillFromTutorial(record);
    FillFromAudio(record);
    record.lastActiveTime = now.ToInvariantString();
    record.adBoostIncomeTimer = 0.0f; // the income boost is never saved
    return record;
}

PlayerSaveData DataManager::StartRecord() const
{
    if (currentSaveData)
    {
        return *currentSaveData;
    }
    // A new player's values, as the restoring parts set them on a first launch.
    PlayerSaveData record;
    record.incomeMultiplyer = 1.0f;
    record.newSoldierIndex = 1;
    record.soldierPurchaseCountList.assign(Const::MAX_SOLDIER_LEVEL, 0);
    if (GameManager::instance != nullptr)
    {
        record.playerCurrency = GameManager::instance->playerStartingCurrency;
    }
    return record;
}

void DataManager::FillFromPlayer(PlayerSaveData& record) const
{
    const Player* player = Player::instance;
    if (player == nullptr)
    {
        const PlayerSaveData start = StartRecord();
        record.playerCurrency = start.playerCurrency;
        record.playerCurrentExp = start.playerCurrentExp;
        record.playerCurrentStats = start.playerCurrentStats;
        record.adBoostTimeScaleTimer = start.adBoostTimeScaleTimer;
        record.playerVIPLevel = start.playerVIPLevel;
        record.maxRankCleared = start.maxRankCleared;
        record.firstEverLaunch = start.firstEverLaunch;
        record.firstEverTournament = start.firstEverTournament;
        record.enviromentInUse = start.enviromentInUse;
        record.intersitialAdsWatchCount = start.intersitialAdsWatchCount;
        return;
    }
    record.playerCurrency = player->PlayerCurrency();
    record.playerCurrentExp = player->PlayerCurrentExp();
    record.playerCurrentStats = player->PlayerCurrentStats();
    record.adBoostTimeScaleTimer = player->totalAdBoostTimeScaleTimer;
    record.playerVIPLevel = player->PlayerVIP();
    record.maxRankCleared = player->maxRankCleared;
    record.firstEverLaunch = player->firstEverLaunch;
    record.firstEverTournament = player->firstEverTournament;
    record.enviromentInUse = player->enviromentInUse;
    record.intersitialAdsWatchCount = player->IntersitialAdsWatchCount();
}

// Until the barracks exists in the scene and has restored the grid, its grid and counts stay as they
// were read.
void DataManager::FillFromBarracks(PlayerSaveData& record) const
{
    if (Barracks::instance != nullptr && Barracks::instance->HasRestored())
    {
        Barracks::instance->FillSaveRecord(record);
        return;
    }
    const PlayerSaveData start = StartRecord();
    record.incomeMultiplyer = start.incomeMultiplyer;
    record.newSoldierIndex = start.newSoldierIndex;
    record.soldierTileIndexList = start.soldierTileIndexList;
    record.giftTileIndexList = start.giftTileIndexList;
    record.freeBoxTileIndexList = start.freeBoxTileIndexList;
    record.soldierLevelList = start.soldierLevelList;
    record.soldierTrainingIndex = start.soldierTrainingIndex;
    record.soldierTrainingSpot = start.soldierTrainingSpot;
    record.soldierPurchaseCountList = start.soldierPurchaseCountList;
}

// Until the target manager has restored the range targets: its spawned list as read.
void DataManager::FillFromTargetManager(PlayerSaveData& record) const
{
    const TargetManager* targets = TargetManager::instance;
    record.targetIndexSpawnedList =
        targets != nullptr && targets->HasRestored() ? targets->targetSpawnedList : StartRecord().targetIndexSpawnedList;
}

// The target-unlocker lists, kept by the target manager until the unit panel owns them; as read
// until the codex rows were filled in this run.
void DataManager::FillFromUnitPanel(PlayerSaveData& record) const
{
    const TargetManager* targets = TargetManager::instance;
    if (targets != nullptr && targets->CodexRowsPopulated())
    {
        record.topCodexAvailableList = targets->codexTopPanelAvailableList;
        record.topCodexUnlockedList = targets->codexTopPanelUnlockedList;
        return;
    }
    const PlayerSaveData start = StartRecord();
    record.topCodexAvailableList = start.topCodexAvailableList;
    record.topCodexUnlockedList = start.topCodexUnlockedList;
}

// Before the gallery is built in this run its discounts are the ones read at start.
void DataManager::FillFromGallery(PlayerSaveData& record) const
{
    record.discountedSoldierList = StartRecord().discountedSoldierList;
}

// The running tournament wait; before the top panel has restored it, the wait as read.
void DataManager::FillFromTopPanel(PlayerSaveData& record) const
{
    const TopPanel* top = GameManager::instance != nullptr ? GameManager::instance->topPanel : nullptr;
    record.tournamentTimer =
        top != nullptr && top->HasRestored() ? std::max(top->tournamentTimer, 0.0f) : StartRecord().tournamentTimer;
}

// Until the tutorial manager exists: its record as read.
void DataManager::FillFromTutorial(PlayerSaveData& record) const
{
    record.tutorialData = StartRecord().tutorialData;
    // Until the tutorial manager keeps its own record, the grid's "delete tutorial shown" is kept
    // here, so the tutorial is not shown again after a restart.
    if (Barracks::instance != nullptr && Barracks::instance->HasRestored() && Barracks::instance->deleteTuteShown)
    {
        record.tutorialData.deleteTuteShown = true;
    }
}

// The audio manager's mute switches; without one, the switches as read.
void DataManager::FillFromAudio(PlayerSaveData& record) const
{
    if (AudioManager::instance != nullptr)
    {
        record.bgmMuted = AudioManager::instance->BgmMute();
        record.sfxMuted = AudioManager::instance->SfxMute();
        return;
    }
    const PlayerSaveData start = StartRecord();
    record.bgmMuted = start.bgmMuted;
    record.sfxMuted = start.sfxMuted;
}

} // namespace game
