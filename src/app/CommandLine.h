#pragma once
// The command line of `rangemerge`.

#include "platform/LocalClock.h"

#include <cstdint>
#include <optional>
#include <string>

namespace app
{

// The longest run --seconds takes: 6e10 frames of 1/60 s, more than any run plays.
constexpr double MAX_RUN_SECONDS = 1e9;
// The longest pause between captured frames, seconds of game time.
constexpr double MAX_CAPTURE_SECONDS = 3600.0;

struct CommandLine
{
    bool headless = false;
    std::optional<double> seconds;       // run this long in simulated time, then quit
    std::optional<std::uint64_t> frames; // or this many frames
    std::string dataDir;                 // empty: the per-user default
    std::string resourceDir;             // an edited copy of the designer data
    bool debug = false;
    bool devKeys = false;              // the desktop development keys (gold, levels, events, deleting the save)
    std::optional<std::uint64_t> seed; // none: picked from the clock
    bool offline = false;
    // Open on the splash scene (--splash) or not (--no-splash); none: a window run does unless it
    // plays a script, a bot or a recording, and a headless run does not.
    std::optional<bool> splash;
    std::optional<eng::DateTime> now; // the local clock starts here and advances with the frames
    bool help = false;
    bool version = false;
    // Window runs only.
    std::string screenshot; // PNG written at the end of the run
    bool mute = false;      // no sound device is opened
    std::string fontPath;   // instead of DejaVu Sans
    int windowWidth = 540;
    int windowHeight = 960;
    // Playing from outside.
    std::string script; // JSON lines of timed inputs to play (InputScript.h)
    std::string record; // window runs: the play is written here in the script format
    std::string bot;    // a bot plays: "greedy", "casual" or "idle"
    std::string report; // a JSON summary of the run is written here
    // Moving the save, instead of a run: written to a file, or a file's save put in its place.
    std::string exportSave;
    std::string importSave;
    // The marketing staging scene instead of the game (keys Q, W, E play its shots, R stops them);
    // it writes no save.
    bool marketing = false;
    // Window runs of the marketing scene: a numbered PNG of the screen every this many seconds of
    // game time into `captureDir` (F9 pauses and resumes). 0: no capture.
    double screenshotEvery = 0.0;
    std::string captureDir;
};

struct ParseResult
{
    std::optional<CommandLine> options; // none: `error` says what is wrong
    std::string error;
};

ParseResult ParseCommandLine(int argc, const char* const* argv);
std::string Usage();

} // namespace app
