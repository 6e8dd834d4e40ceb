#pragma once
// The game at full load, as after a long game: fifteen cells full of soldiers of the first
// `levelCount` levels, every target unlocked and standing on the range, and a soldier on each of
// the nine spots. Used by the frame-cost benchmarks.

#include "barracks/Barracks.h"
#include "barracks/Soldier.h"
#include "barracks/SoldierStand.h"
#include "barracks/Tiles.h"
#include "core/Const.h"
#include "core/Game.h"
#include "economy/Player.h"
#include "targets/TargetUnlocker.h"

#include <memory>
#include <string>
#include <vector>

namespace benchscene
{

inline std::unique_ptr<game::Game> FullRange(const std::string& dataDir, int levelCount, double settleSeconds)
{
    game::GameOptions options;
    options.dataDir = dataDir;
    std::string error;
    auto tables = game::Game::LoadTables(options, &error);
    tables->gameManager.tutorialMode = false; // a full range, not a new player's guided start
    auto scene = std::make_unique<game::Game>(options, *tables, eng::EngineConfig{});
    // As a headless run: nobody hears it, so no sound is rendered.
    scene->audio->SetHeard(false);
    scene->Start();
    scene->engine.RunFrames(3);
    game::Player& player = game::Player::Get();
    player.SetPlayerCurrency(1e9f);
    while (game::Barracks::Get().barracksTiles.size() < game::Const::MAX_TILES)
    {
        player.LevelUpPlayer();
    }
    game::Barracks& barracks = game::Barracks::Get();
    for (int tile = 0; tile < game::Const::MAX_TILES; ++tile)
    {
        barracks.AddSoldier(tile % levelCount, tile);
    }
    barracks.newSoldierIndex = game::Const::MAX_SOLDIER_LEVEL;
    std::vector<game::TargetUnlocker*> unlockers;
    scene->engine.Root().GetComponentsInChildren(unlockers, true);
    for (game::TargetUnlocker* unlocker : unlockers)
    {
        unlocker->SetAvailable(true);
        // Straight onto the range, without the new-target pop-up waiting for a tap.
        unlocker->showNewTargetPopUp = nullptr;
        unlocker->UnlockTarget();
    }
    game::SoldierStand& stand = game::SoldierStand::Get();
    for (game::Tiles* tile : barracks.barracksTiles)
    {
        if (auto* soldier = dynamic_cast<game::Soldier*>(tile->itemInPlace))
        {
            soldier->SendToTrainingGround(stand.SetSoldierToEmptyStand());
        }
    }
    scene->Advance(settleSeconds);
    return scene;
}

} // namespace benchscene
