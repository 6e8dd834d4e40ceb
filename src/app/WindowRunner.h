#pragma once
// Runs the game in a window until it is closed, or for --seconds of game time / --frames frames,
// then quits through the game's quit path (which writes the save) and prints the summary.

#include "app/CommandLine.h"

#include <cstdio>

namespace app
{

int RunWindowed(const CommandLine& cl, std::FILE* out, std::FILE* err);

} // namespace app
