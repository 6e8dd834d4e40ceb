#pragma once
// Runs the game from a parsed command line: headless for now (a window comes with the frontend).

#include "app/CommandLine.h"

#include <cstdio>

namespace app
{

enum ExitCode
{
    EXIT_OK = 0,
    EXIT_BAD_ARGUMENTS = 2,
    EXIT_BROKEN_INSTALLATION = 3,
};

// Default length of a run that was given neither --seconds nor --frames.
constexpr double DEFAULT_HEADLESS_SECONDS = 10.0;

// Starts the game, runs it in simulated time, quits through the normal quit path (which writes the
// save) and prints a short summary to `out`. Errors go to `err`.
int RunHeadless(const CommandLine& cl, std::FILE* out, std::FILE* err);

} // namespace app
