#pragma once
// Loads the designer tables and reads and writes the save file.

#include "core/DataTables.h"
#include "core/Manager.h"
#include "core/PlayerSaveData.h"
#include "platform/LocalClock.h"

#include <optional>
#include <string>

namespace game
{

class DataManager : public Manager<DataManager>
{
public:
    std::string playerJsonDataFile; // not read by the game
    std::string jsonPath;           // not read by the game
    eng::DateTime lastSave;         // time of the last save written in this run (earliest date at first)
    std::optional<PlayerSaveData> currentSaveData; // the record read at start; never replaced by saves
    const GameData* gameData = nullptr;             // the designer data object

    // Tables; none when the table's array is empty, so the caller keeps what it had.
    std::optional<PlayerDataPack> LoadPlayerBaseData() const;
    std::optional<SoldierDataPack> LoadSoldierBaseData() const;
    std::optional<SoldierIncomeDataPack> LoadSoldierIncomeData() const;

    // Reads the save into currentSaveData (none on first launch), then raises loadEssentialEvent.
    void LoadPlayerData();
    // Builds the record from the live game and replaces the file, unless saving is off.
    void SavePlayerData();
    // Deletes the save and turns saving off for the rest of the run.
    void ClearPlayerSave();

    std::string SavePath() const;
};

} // namespace game
