#pragma once
// What plays a run besides the window's own input (a script or a bot), when the run ends, and its
// report: shared by the headless and the window runners.

#include "app/CommandLine.h"
#include "app/RunReport.h"
#include "platform/ui/InputSource.h"

#include <cstdio>
#include <memory>
#include <optional>

namespace eng
{
class Engine;
}

namespace app
{

struct RunInput
{
    std::unique_ptr<eng::InputSource> source; // none: only the window's input
    std::optional<double> endTime;            // run time at which the run ends; none: until closed
    std::optional<std::uint64_t> endFrame;    // or the frame count (a plain --frames run)
    std::unique_ptr<RunReport> report;        // with --report
    bool waitForSource = false;               // a script: the run lasts at least until it has played

    // Frames of one fixed length (a headless run): an end set in seconds becomes the whole number
    // of frames that fit in it at the step's frame rate (half a frame of slack), counted as frames
    // rather than summed up from a single-precision step, which drifts over a long run. A
    // script's end stays in time.
    void CountWholeFrames(float frameStep);
    // True once the run should end: the source has sent everything and the end has come.
    bool Over(const eng::Engine& engine) const;
    // Before the engine's frame: the source queues its input. False when it has failed (the
    // message went to `err`).
    bool BeforeFrame(eng::Engine& engine, std::FILE* err);
    void AfterFrame(eng::Engine& engine);
    // Writes the report, if asked for; false (message to `err`) when it cannot.
    bool Finish(const CommandLine& cl, std::FILE* err) const;
};

// Reads the script (a bad one is refused before the run: false, message to `err`) or makes the
// bot, and sets the end: after the script's last input plus --seconds or --frames; otherwise
// after --seconds or --frames, or `defaultSeconds` when given.
bool PrepareRunInput(const CommandLine& cl, float frameStep, std::optional<double> defaultSeconds, RunInput& input,
                     std::FILE* err);

} // namespace app
