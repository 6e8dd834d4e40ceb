/*
 * Plays a whole game without a window and reports how it went. RunHeadless prepares the input,
 * builds the game from the options and tables, steps it frame by frame until the input is over or
 * the game asks to quit, then quits it and hands over to FinishRun. FinishRun prints the summary,
 * writes the recording and the report, and settles the exit code. An empty data folder in the
 * options stands for an unsaved run throughout.
 */
#include "app/Runner.h"

#include "app/InputRecorder.h"
#include "app/RunInput.h"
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
    options.marketing = cl.marketing;
    options.dataDir = cl.dataDir.empty() ? eng::DefaultDataDirectory() : cl.dataDir;
    std::string why;
    if (cl.marketing)
    {
        // The staging scene keeps nothing: no save, no service files.
        options.dataDir.clear();
    }
    else if (!eng::EnsureDirectory(options.dataDir, &why))
    {
        std::fprintf(err, "rangemerge: cannot use the data folder (%s); this run will not be saved\n", why.c_str());
        options.dataDir.clear();
    }
    options.resourceDir = cl.resourceDir;
    options.debug = cl.debug;
    options.developmentKeys = cl.devKeys;
    options.offline = cl.offline;
    options.skipSplash = !cl.splash.value_or(false);
    // A given seed is used as it is, zero included, since the optional tells "none" apart from 0.
    // Otherwise the clock's tick count serves, which differs between runs.
    options.seed =
        cl.seed ? *cl.seed : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return options;
}

bool PrintSummary(const game::Game& game, std::FILE* out)
{
    const eng::Time& t = game.engine.time;
    std::fprintf(out, "rangemerge: ran %llu frames, %.2f s of game time\n",
                 static_cast<unsigned long long>(t.frameCount), t.time);
    if (const auto* player = game::Player::TryGet())
    {
        std::fprintf(out, "  gold:  %.0f\n", static_cast<double>(player->PlayerCurrency()));
        std::fprintf(out, "  level: %d (experience %d of %d)\n", player->PlayerCurrentStats().playerlevel,
                     player->PlayerCurrentExp(), player->PlayerCurrentStats().exp);
    }
    const std::string& dir = game.context.options.dataDir;
    const game::DataManager* data = game::DataManager::TryGet();
    // Only a save that was tried and failed returns false. A run without a data folder prints
    // "(not saved)" below and still counts as a success.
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
    RunInput input;
    // Done before the tables are loaded, so bad arguments end the run before any game exists.
    if (!PrepareRunInput(cl, eng::EngineConfig{}.frameStep, DEFAULT_HEADLESS_SECONDS, input, err))
    {
        return EXIT_BAD_ARGUMENTS;
    }
    // Must use the same step as the game's frames: config below leaves frameStep at this default,
    // so the frame count matches the time asked for.
    input.CountWholeFrames(eng::EngineConfig{}.frameStep);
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
    // Options and tables are moved into the game and must not be read afterwards; PrintSummary
    // takes the data folder from the game's context instead.
    game::Game game(std::move(options), std::move(*tables), config);
    game.audio->SetHeard(false);
    eng::Engine& engine = game.engine;
    std::unique_ptr<InputRecorder> recorder;
    if (!cl.record.empty())
    {
        recorder = std::make_unique<InputRecorder>(engine, cl.record);
    }
    game.Start();
    int exitCode = EXIT_OK;
    // The end is tested before each frame, so a run whose end has already come plays none. Input
    // is queued before the frame that is to see it, and the report looks once that frame is
    // complete.
    while (!engine.QuitRequested() && !input.Over(engine))
    {
        if (!input.BeforeFrame(engine, err))
        {
            // Leaves the loop only: the game still quits normally and the summary, recording and
            // report are still written, with this code kept.
            exitCode = EXIT_BAD_ARGUMENTS;
            break;
        }
        engine.Frame(engine.FrameStep());
        input.AfterFrame(engine);
    }
    // Has to come before FinishRun, because quitting writes the save whose result the summary
    // prints.
    game.Quit();
    return FinishRun(game, recorder.get(), input, cl, out, err, exitCode);
}

int FinishRun(const game::Game& game, InputRecorder* recorder, const RunInput& input, const CommandLine& cl,
              std::FILE* out, std::FILE* err, int exitCode)
{
    bool written = PrintSummary(game, out);
    std::string error;
    if (recorder != nullptr && !recorder->Write(&error))
    {
        std::fprintf(err, "rangemerge: %s\n", error.c_str());
        written = false;
    }
    // Finish stands on the left of && so that the report is written even when the save or the
    // recording failed before it.
    written = input.Finish(cl, err) && written;
    // An earlier error outranks a failed write: EXIT_BAD_ARGUMENTS stays as it is, and only
    // EXIT_OK turns into EXIT_CANNOT_WRITE.
    return exitCode == EXIT_OK && !written ? EXIT_CANNOT_WRITE : exitCode;
}

} // namespace app
