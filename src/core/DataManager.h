#pragma once
// Loads the designer tables and reads and writes the save file.

#include "core/DataTables.h"
#include "core/Manager.h"
#include "core/PlayerSaveData.h"
#include "core/SaveFiles.h"
#include "platform/LocalClock.h"

#include <optional>
#include <string>

namespace game
{

class DataManager : public Manager<DataManager>
{
public:
    std::string playerJsonDataFile;                // not read by the game
    std::string jsonPath;                          // not read by the game
    eng::DateTime lastSave;                        // time of the last save written in this run (earliest date at first)
    std::optional<PlayerSaveData> currentSaveData; // the record read at start; never replaced by saves
    const GameData* gameData = nullptr;            // the designer data object

    // Tables; none when the table's array is empty, so the caller keeps what it had.
    std::optional<PlayerDataPack> LoadPlayerBaseData() const;
    std::optional<SoldierDataPack> LoadSoldierBaseData() const;
    std::optional<SoldierIncomeDataPack> LoadSoldierIncomeData() const;

    // Reads the save into currentSaveData (none on first launch), then raises loadEssentialEvent.
    // A damaged save, or anything but a file where the save should be, is kept aside and the newest
    // sound backup loads and is written back as the save at once; with no save at all but a sound
    // backup, the backup loads the same way.
    void LoadPlayerData();
    // Builds the record from the live game and replaces the file, unless saving is off.
    void SavePlayerData();

    // How the last save of this run went.
    enum class SaveResult
    {
        None,    // none tried, or saving is off (debug mode, a reset, no data folder)
        Written, // the file holds the record
        Failed,  // the record is not on disk; saveError says why
    };
    SaveResult lastSaveResult = SaveResult::None;
    std::string saveError;

    // Away time counted at start whose gold has not reached the balance yet. Until it is paid, a
    // save keeps the time away in the file (its lastActiveTime stays at `since`), so the next start
    // pays it; the fire-rate boost is saved as it stood at `since` for the same reason.
    void OweAwayTime(const eng::DateTime& since, float boostAtSince);
    void AwayTimePaid();
    // Deletes the save and turns saving off for the rest of the run.
    void ClearPlayerSave();

    // <dataDir>/PlayerSave; empty when the game has no data directory (nothing is written then).
    std::string SavePath() const;
    // The two previous saves, newest first: PlayerSave.1 and PlayerSave.2.
    std::string BackupPath(int generation) const;
    // The record SavePlayerData would write now.
    PlayerSaveData BuildSaveRecord(const eng::DateTime& now) const;

    // <dataDir>/PlayerSave.export: the file a player moves the save out and in through (the
    // settings panel); empty without a data folder.
    std::string TransferPath() const;
    // Saves this session, then copies the save the next start would load to TransferPath, as
    // --export-save does. Otherwise `error` says why.
    TransferResult ExportToTransferFile(std::string* error);
    // Checks TransferPath in full as --import-save does; only then saves this session and makes
    // the file the save, this session's save kept as PlayerSave.1. After that nothing of this
    // session is saved any more (SaveReplaced): the scene must be built again to play the import.
    // Otherwise `error` says why and the save is as it was. `backupError` as for --import-save.
    TransferResult ImportTransferFile(std::string* error, std::string* backupError);
    bool SaveReplaced() const { return saveReplaced; }

private:
    std::optional<PlayerSaveData> ReadSaveOrBackup();
    // The record at `path` with its text, or none with `why`: not readable as a file, larger than
    // the size limit, not a record, or a value outside what play can reach.
    std::optional<PlayerSaveData> ReadRecord(const std::string& path, std::string* text, std::string* why) const;
    bool KeepDamagedAside(const std::string& path, const std::string& why);
    // Checks the text, writes it synced beside the file, then keeps the two previous saves and puts
    // the new file in place; a failure logs one line and leaves every file as it was.
    bool WriteSave(const std::string& path, const std::string& text);
    SaveLimits Limits() const;
    // A new player's record: the values the restoring parts set on a first launch.
    PlayerSaveData NewPlayerRecord() const;

    // Where each part of the record comes from. A source that is not in the scene keeps the
    // values read at start (or a new player's), so a save never drops what it cannot see.
    void FillFromPlayer(PlayerSaveData& record) const;
    void FillFromBarracks(PlayerSaveData& record) const;
    void FillFromTargetManager(PlayerSaveData& record) const;
    void FillFromUnitPanel(PlayerSaveData& record) const;
    void FillFromGallery(PlayerSaveData& record) const;
    void FillFromTopPanel(PlayerSaveData& record) const;
    void FillFromTutorial(PlayerSaveData& record) const;
    void FillFromAudio(PlayerSaveData& record) const;
    // The record read at start, or a new player's record on a first launch.
    PlayerSaveData StartRecord() const;

    // Set once the save has been read; a save before that would write defaults over it.
    bool saveRead = false;
    // Set when a damaged save could not be moved aside: writing would destroy it.
    bool savingBlocked = false;
    // Set once an import replaced the save: this session must not write over it.
    bool saveReplaced = false;
    // The unpaid away time (see OweAwayTime).
    std::optional<eng::DateTime> awayUnpaidSince;
    float boostAtAwayStart = 0.0f;
};

} // namespace game
