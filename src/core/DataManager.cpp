#include "core/DataManager.h"

#include "audio/AudioManager.h"
#include "barracks/Barracks.h"
#include "core/Const.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/SaveFiles.h"
#include "economy/Player.h"
#include "economy/TopPanel.h"
#include "platform/Engine.h"
#include "platform/Storage.h"
#include "shop/GalleryPanel.h"
#include "targets/TargetManager.h"
#include "tutorial/TutorialManager.h"

#include <algorithm>
#include <cstdio>

namespace game
{

namespace
{
const DesignerTables* Tables()
{
    const GameManager* gm = GameManager::TryGet();
    return gm != nullptr ? &gm->context.tables : nullptr;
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
    if (GameManager::Get().context.options.dataDir.empty())
    {
        return {};
    }
    return GameManager::Get().context.options.dataDir + Const::PLAYER_SAVE_PATH;
}

std::string DataManager::BackupPath(int generation) const
{
    std::string path = SavePath();
    return path.empty() ? path : SaveBackupPath(path, generation);
}

std::string DataManager::TransferPath() const
{
    const std::string& dataDir = GameManager::Get().context.options.dataDir;
    return dataDir.empty() ? dataDir : dataDir + Const::PLAYER_SAVE_TRANSFER_PATH;
}

TransferResult DataManager::ExportToTransferFile(std::string* error)
{
    const std::string file = TransferPath();
    if (file.empty())
    {
        *error = "the game has no data folder";
        return TransferResult::NotWritten;
    }
    // This session first, so that what is exported is the game as it stands.
    SavePlayerData();
    std::string from;
    return ExportSave(GameManager::Get().context.options.dataDir, Limits(), file, &from, error);
}

TransferResult DataManager::ImportTransferFile(std::string* error, std::string* backupError)
{
    const std::string file = TransferPath();
    if (file.empty())
    {
        *error = "the game has no data folder";
        return TransferResult::BadInput;
    }
    if (GameManager::Get().debugMode)
    {
        *error = "development mode writes no save";
        return TransferResult::BadInput;
    }
    if (saveReplaced)
    {
        *error = "a save was imported already; the game is loading it";
        return TransferResult::BadInput;
    }
    auto text = ReadImport(file, Limits(), error);
    if (!text)
    {
        return TransferResult::BadInput;
    }
    // This session is saved first, so that the save the import replaces (kept as PlayerSave.1)
    // holds the play up to now. A session that cannot be saved is not replaced.
    SavePlayerData();
    if (lastSaveResult == SaveResult::Failed)
    {
        *error = "this game could not be saved first (" + saveError + ")";
        return TransferResult::NotWritten;
    }
    const TransferResult result = InstallImport(GameManager::Get().context.options.dataDir, *text, error, backupError);
    if (result == TransferResult::Done)
    {
        saveReplaced = true;
        Log("imported " + file + " as " + SavePath());
    }
    return result;
}

void DataManager::LoadPlayerData()
{
    currentSaveData = ReadSaveOrBackup();
    saveRead = true;
    GameManager::Get().loadEssentialEvent.Raise();
}

SaveLimits DataManager::Limits() const
{
    SaveLimits limits;
    if (const DesignerTables* tables = Tables())
    {
        limits.playerLevels = static_cast<int>(tables->playerData.playerDataArray.size());
    }
    return limits;
}

std::optional<PlayerSaveData> DataManager::ReadRecord(const std::string& path, std::string* text,
                                                      std::string* why) const
{
    std::string readError;
    auto bytes = eng::ReadFile(path, eng::MAX_DATA_FILE_BYTES, &readError);
    if (!bytes)
    {
        *why = "cannot be read: " + readError;
        return std::nullopt;
    }
    std::vector<std::string> defaulted;
    std::vector<std::string> mended;
    auto record = ParsePlayerSaveData(*bytes, why, NewPlayerRecord(), &defaulted, &mended);
    if (!record || !CheckPlayerSaveData(*record, Limits(), why))
    {
        return std::nullopt;
    }
    for (const std::string& field : defaulted)
    {
        Log("save " + path + ": " + field + " is missing; it takes its default");
    }
    for (const std::string& line : mended)
    {
        Log("save " + path + ": " + line);
    }
    *text = std::move(*bytes);
    return record;
}

std::optional<PlayerSaveData> DataManager::ReadSaveOrBackup()
{
    std::string path = SavePath();
    if (path.empty())
    {
        return std::nullopt;
    }
    std::string text;
    std::string why;
    if (eng::PathTaken(path))
    {
        if (auto record = ReadRecord(path, &text, &why))
        {
            return record;
        }
        if (!KeepDamagedAside(path, why))
        {
            savingBlocked = true;
        }
    }
    else if (!eng::PathTaken(BackupPath(1)) && !eng::PathTaken(BackupPath(2)))
    {
        return std::nullopt; // first launch
    }
    else
    {
        LogError("save " + path + " is missing; looking for a backup");
    }
    for (int generation = 1; generation <= 2; ++generation)
    {
        std::string backup = BackupPath(generation);
        if (!eng::PathTaken(backup))
        {
            continue;
        }
        std::string backupWhy;
        if (auto record = ReadRecord(backup, &text, &backupWhy))
        {
            Log("loaded the backup save " + backup);
            // Written back at once: until then a crash would leave no save, and the next start
            // would have to find the backup again.
            std::string writeError;
            const GameManager* gm = GameManager::TryGet();
            if (gm != nullptr && gm->debugMode)
            {
                // Development mode writes no file.
            }
            else if (savingBlocked)
            {
                LogError("the backup is not written back: " + path + " could not be moved aside");
            }
            else if (!eng::AtomicWriteFile(path, text, &writeError))
            {
                LogError("the backup could not be written back as " + path + " (" + writeError +
                         "); it stays the newest sound save");
            }
            return record;
        }
        LogError("backup save " + backup + " is damaged too: " + backupWhy);
    }
    Log("no sound backup save; starting as a new player");
    return std::nullopt;
}

bool DataManager::KeepDamagedAside(const std::string& path, const std::string& why)
{
    const std::string aside = DamagedAsidePath(path, GetEngine().Clock().Now());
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
    GameManager* gm = GameManager::TryGet();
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
    if (saveReplaced)
    {
        Log("save not written: an imported save has replaced this session's; the game reloads it");
        return;
    }
    if (savingBlocked)
    {
        lastSaveResult = SaveResult::Failed;
        saveError = "the damaged save " + path + " could not be moved aside";
        LogError("save not written: " + saveError);
        return;
    }
    const bool written = WriteSave(path, SerializePlayerSaveData(BuildSaveRecord(now)));
    lastSaveResult = written ? SaveResult::Written : SaveResult::Failed;
    if (written)
    {
        saveError.clear();
    }
}

bool DataManager::WriteSave(const std::string& path, const std::string& text)
{
    auto fail = [this](const std::string& why)
    {
        saveError = why;
        LogError("save not written (" + why + "); the previous save is kept");
        return false;
    };
    std::string why;
    // Never write a file that the next start would refuse (a balance gone NaN, for example).
    if (!CheckedRecord(text, Limits(), &why))
    {
        saveError = "the record is not sound: " + why;
        LogError("save not written, the record is not sound (" + why + "); the previous save is kept");
        return false;
    }
    // The new file is whole and on the disk before any older one moves: a failure here leaves the
    // save and both backups as they were; a failure after leaves the previous save as
    // PlayerSave.1, which the next start loads.
    std::string backupError;
    std::string asideNote;
    const bool written = eng::EnsureDirectory(GameManager::Get().context.options.dataDir, &why) &&
                         ReplaceSaveKeepingBackups(path, text, &why, &backupError, &asideNote);
    if (!asideNote.empty())
    {
        LogError("save backups: " + asideNote);
    }
    if (!written)
    {
        return fail(why);
    }
    if (!backupError.empty())
    {
        LogError("saved, but the older backup could not move on and is gone (" + backupError + ")");
    }
    return true;
}

void DataManager::OweAwayTime(const eng::DateTime& since, float boostAtSince)
{
    awayUnpaidSince = since;
    boostAtAwayStart = boostAtSince;
}

void DataManager::AwayTimePaid()
{
    awayUnpaidSince.reset();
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
    GameManager::Get().isReset = true;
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
    if (awayUnpaidSince)
    {
        // The absence is not paid yet: the file keeps its start, so the next start pays it. The boost
        // is saved as it stood then, or as what is left plus the seconds since then when an
        // advertisement renewed it, so that the next start's count-down comes out where it is now.
        record.lastActiveTime = awayUnpaidSince->ToInvariantString();
        const double sinceThen = std::max(now - *awayUnpaidSince, 0.0);
        const double left = record.adBoostTimeScaleTimer;
        const double renewed = left > 0.0 ? std::min(left + sinceThen, MAX_SAVED_BOOST_SECONDS) : 0.0;
        record.adBoostTimeScaleTimer = std::max(boostAtAwayStart, static_cast<float>(renewed));
    }
    return record;
}

PlayerSaveData DataManager::StartRecord() const
{
    return currentSaveData ? *currentSaveData : NewPlayerRecord();
}

PlayerSaveData DataManager::NewPlayerRecord() const
{
    PlayerSaveData record;
    record.incomeMultiplyer = 1.0f;
    record.newSoldierIndex = 1;
    record.soldierPurchaseCountList.assign(Const::MAX_SOLDIER_LEVEL, 0);
    record.playerCurrency = GameManager::Get().playerStartingCurrency;
    if (const DesignerTables* tables = Tables(); tables != nullptr && !tables->playerData.playerDataArray.empty())
    {
        record.playerCurrentStats = tables->playerData.playerDataArray.front(); // level 1
    }
    return record;
}

void DataManager::FillFromPlayer(PlayerSaveData& record) const
{
    const Player* player = Player::TryGet();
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
    if (const Barracks* barracks = Barracks::TryGet(); barracks != nullptr && barracks->HasRestored())
    {
        barracks->FillSaveRecord(record);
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
    const TargetManager* targets = TargetManager::TryGet();
    record.targetIndexSpawnedList = targets != nullptr && targets->HasRestored() ? targets->targetSpawnedList
                                                                                 : StartRecord().targetIndexSpawnedList;
}

// The target-unlocker lists, kept by the target manager until the unit panel owns them; as read
// until the codex rows were filled in this run.
void DataManager::FillFromUnitPanel(PlayerSaveData& record) const
{
    const TargetManager* targets = TargetManager::TryGet();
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
    const GameManager* gm = GameManager::TryGet();
    if (gm != nullptr && gm->galleryPanel != nullptr && !gm->galleryPanel->isNeverOpen)
    {
        record.discountedSoldierList = gm->galleryPanel->DiscountedSoldierList();
        return;
    }
    record.discountedSoldierList = StartRecord().discountedSoldierList;
}

// The running tournament wait; before the top panel has restored it, the wait as read.
void DataManager::FillFromTopPanel(PlayerSaveData& record) const
{
    const GameManager* gm = GameManager::TryGet();
    const TopPanel* top = gm != nullptr ? gm->topPanel : nullptr;
    record.tournamentTimer =
        top != nullptr && top->HasRestored() ? std::max(top->tournamentTimer, 0.0f) : StartRecord().tournamentTimer;
}

// The tutorial's record once it has taken this run's; before that, the record as read.
void DataManager::FillFromTutorial(PlayerSaveData& record) const
{
    const TutorialManager* tutorial = TutorialManager::TryGet();
    record.tutorialData =
        tutorial != nullptr && tutorial->HasRestored() ? tutorial->tutorialData : StartRecord().tutorialData;
}

// The audio manager's mute switches; without one, the switches as read.
void DataManager::FillFromAudio(PlayerSaveData& record) const
{
    if (const AudioManager* audio = AudioManager::TryGet())
    {
        record.bgmMuted = audio->BgmMute();
        record.sfxMuted = audio->SfxMute();
        return;
    }
    const PlayerSaveData start = StartRecord();
    record.bgmMuted = start.bgmMuted;
    record.sfxMuted = start.sfxMuted;
}

} // namespace game
