// Cost of the save file: building the text of a full record and reading it back, and a whole save
// to disk as the game does it on leaving (record, check, two backups, atomic replace with fsync).
#include "core/DataManager.h"
#include "core/Game.h"
#include "core/PlayerSaveData.h"
#include "platform/Engine.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

namespace
{

// A late-game record: a full grid, every purchase count, long target lists.
game::PlayerSaveData LateGameRecord()
{
    game::PlayerSaveData d;
    d.playerCurrency = 8.5e12f;
    d.playerCurrentStats = {42, 420};
    d.incomeMultiplyer = 3.7f;
    d.newSoldierIndex = 25;
    for (int tile = 0; tile < 15; ++tile)
    {
        d.soldierTileIndexList.push_back(tile);
        d.soldierLevelList.push_back(tile + 5);
    }
    for (int spot = 0; spot < 9; ++spot)
    {
        d.soldierTrainingIndex.push_back(spot);
        d.soldierTrainingSpot.push_back(spot);
    }
    d.soldierPurchaseCountList.assign(30, 123);
    for (int t = 0; t < 25; ++t)
    {
        d.targetIndexSpawnedList.push_back(t);
        d.topCodexUnlockedList.push_back(t);
    }
    d.lastActiveTime = "03/14/2026 09:30:00";
    d.tutorialData.steps.fill(true);
    return d;
}

void BM_SaveRecordTextRoundTrip(benchmark::State& state)
{
    game::PlayerSaveData record = LateGameRecord();
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        std::string text = game::SerializePlayerSaveData(record);
        auto back = game::ParsePlayerSaveData(text, nullptr);
        benchmark::DoNotOptimize(back);
        bytes = text.size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveRecordTextRoundTrip);

void BM_SavePlayerDataToDisk(benchmark::State& state)
{
    std::string dir = std::filesystem::temp_directory_path().string() + "/rm-save-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string error;
    auto tables = game::Game::LoadTables(game::GameOptions{}, &error);
    if (!tables)
    {
        state.SkipWithError(error.c_str());
        return;
    }
    game::GameOptions options;
    options.dataDir = dir;
    game::Game game(options, *tables);
    game.Start();
    game.engine.RunFrames(1);
    for (auto _ : state)
    {
        game::DataManager::Get().SavePlayerData();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SavePlayerDataToDisk)->Unit(benchmark::kMillisecond);

} // namespace
