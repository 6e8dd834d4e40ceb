#include "app/Runner.h"

#include "core/Const.h"
#include "core/DataManager.h"
#include "core/Game.h"
#include "economy/Player.h"
#include "platform/Storage.h"

#include <chrono>
#include <memory>

namespace app
{

game::GameOptions OptionsFrom(const CommandLine& cl, std::FILE* err)
{
    game::GameOptions options;
    options.dataDir = cl.dataDir.empty() ? eng::DefaultDataDirectory() : cl.dataDir;
    std::string why;
    if (!eng::EnsureDirectory(options.dataDir, &why))
    {
        std::fprintf(err, "rangemerge: cannot use the data folder (%s); this run will not be saved\n", why.c_str());
        options.dataDir.clear();
    }
    options.resourceDir = cl.resourceDir;
    options.debug = cl.debug;
    options.developmentKeys = cl.devKeys;
    options.offline = cl.offline;
    options.seed = cl.seed ? *cl.seed
                           : static_cast<std::uint64_t>(
                                 std::chrono::steady_clock::now().time_since_epoch().count());
    return options;
}

bool PrintSummary(const game::Game& game, std::FILE* out)
{
    const eng::Time& t = game.engine.time;
    std::fprintf(out, "rangemerge: ran %llu frames, %.2f s of game time\n",
                 static_cast<unsigned long long>(t.frameCount), t.time);
    if (const auto* player = game::Player::instance)
    {
        std::fprintf(out, "  gold:  %.0f\n", static_cast<double>(player->PlayerCurrency()));
        std::fprintf(out, "  level: %d (experience %d of %d)\n", player->PlayerCurrentStats().playerlevel,
                     player->PlayerCurrentExp(), player->PlayerCurrentStats().exp);
    }
    const std::string& dir = game.context.options.dataDir;
    const game::DataManager* data = game::DataManager::instance;
    if (data != nullptr && data->lastSaveResult == game::DataManager::SaveResult::Failed)
    {
        std::fprintf(out, "  save:  not saved (%s)\n", data->saveError.c_str());
        return false;
    }
    std::fprintf(out, "  save:  %s\n", dir.empty() ? "(not saved)" : (dir + game::Const::PLAYER_SAVE_PATH).c_str());
    return true;
}

int RunHeadless(const CommandLine& cl, std::FILE* out, std::FILE* err)
{
    game::GameOptions options = OptionsFrom(cl, err);
    std::string error;
    auto tables = game::Game::LoadTables(options, &error);
    if (!tables)
    {
        std::fprintf(err, "rangemerge: broken installation: %s\n", error.c_str());
        return EXIT_BROKEN_INSTALLATION;
    }
    eng::EngineConfig config;
    if (cl.now)
    {
        config.clock = std::make_shared<eng::ManualClock>(*cl.now, true);
    }
    game::Game game(std::move(options), std::move(*tables), config);
    game.Start();
    if (cl.frames)
    {
        game.engine.RunFrames(*cl.frames);
    }
    else
    {
        game.Advance(cl.seconds.value_or(DEFAULT_HEADLESS_SECONDS));
    }
    game.Quit();
    return PrintSummary(game, out) ? EXIT_OK : EXIT_NOT_SAVED;
}

} // namespace app
