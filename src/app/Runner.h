#pragma once
// Runs the game from a parsed command line, headless (see WindowRunner.h for the window).

#include "app/CommandLine.h"
#include "core/GameContext.h"

#include <cstdio>

namespace game
{
class Game;
}

namespace app
{

enum ExitCode
{
    EXIT_OK = 0,
    EXIT_BAD_ARGUMENTS = 2,
    EXIT_BROKEN_INSTALLATION = 3,
    EXIT_NO_SCREENSHOT = 4,
    EXIT_CANNOT_WRITE = 5, // the final save, the report or the recording could not be written
    EXIT_NO_SAVE = 6,      // --export-save found no sound save to copy
};

// Default length of a run that was given neither --seconds nor --frames.
constexpr double DEFAULT_HEADLESS_SECONDS = 10.0;

// Starts the game, runs it in simulated time, quits through the normal quit path (which writes the
// save) and prints a short summary to `out`. Errors go to `err`.
int RunHeadless(const CommandLine& cl, std::FILE* out, std::FILE* err);

// --export-save or --import-save: the save copied out, or a checked file made the save, with one
// line to `out` saying what was done, or to `err` saying why not (nothing changed then).
int RunSaveTransfer(const CommandLine& cl, std::FILE* out, std::FILE* err);

// Shared by the runners: the game's options from the command line (an unusable data folder is
// reported to `err` and the run goes on unsaved), and the end-of-run summary. PrintSummary says
// "not saved" when the final save failed and returns false then.
game::GameOptions OptionsFrom(const CommandLine& cl, std::FILE* err);
bool PrintSummary(const game::Game& game, std::FILE* out);

class InputRecorder;
struct RunInput;
// The end of a run after the game quit: the summary, then the recording and the report. Returns
// `exitCode`, or EXIT_CANNOT_WRITE where it was success but the final save, the recording or the
// report could not be written.
int FinishRun(const game::Game& game, InputRecorder* recorder, const RunInput& input, const CommandLine& cl,
              std::FILE* out, std::FILE* err, int exitCode);

} // namespace app
