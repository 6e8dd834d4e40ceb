#pragma once
// What the game is handed by whoever runs it (the app, a test, a benchmark): options from the
// command line, the designer tables already checked, and the outside services. Managers reach it
// through GameManager::Get().context.

#include "core/DataTables.h"
#include "core/DesignerValues.h"
#include "events/TournamentValues.h"
#include "platform/Resources.h"
#include "shop/ShopValues.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng
{
class AudioOutput;
class Kits;
} // namespace eng

namespace game
{

struct GameOptions
{
    std::string dataDir;               // where the save and service files live; empty: nothing is written
    std::string resourceDir;           // edited copy of data/ (`--data DIR`); empty: the embedded tables
    bool debug = false;                // development mode (test controls, much gold, no save, no tutorial)
    bool offline = false;              // the device reports no internet connection
    bool desktopNotifications = false; // due notifications go to the desktop (the window); else a log line
    bool developmentKeys = false;      // desktop development keys outside debug mode (one deletes the save)
    bool skipSplash = true;            // tests and headless runs start in the game scene at once
    bool marketing = false;            // the marketing staging scene instead of the game (no save)
    std::uint64_t seed = 1;
};

// The designer tables, parsed once at start. A missing or damaged table is a broken installation.
struct DesignerTables
{
    PlayerDataPack playerData;
    SoldierDataPack soldierBaseData;
    GameData gameData;
    std::vector<std::string> stringCurrencyValues; // magnitude suffixes of the number texts
    GameManagerValues gameManager;
    TournamentValues tournament; // the daily ladder's ranks and their tuning
    ShopValues shop;             // the VIP panel's, the gallery's and the codex's texts
};

struct GameContext
{
    GameOptions options;
    DesignerTables tables;
    eng::Kits* kits = nullptr;         // the outside services (advertising, analytics, notifications...), owned by Game
    eng::AudioOutput* audio = nullptr; // the sound output the players mix into, owned by Game
    // Replaces the scene with the named one ("Game" builds the game scene again, which reads the
    // save anew); set by Game. Call it from a dispatcher action, never from inside the scene.
    std::function<void(const std::string&)> loadScene = nullptr;
    // What the settings panel of the next game scene opens with (an import's outcome, told after
    // the game reloaded it); the panel clears it.
    std::string settingsNotice = {};
};

} // namespace game
