/*
 * Sets up what plays a run, decides when the run ends and gathers its report. PrepareRunInput
 * picks a script, a bot or no source and sets an end time or an end frame; CountWholeFrames can
 * then turn the time into a frame count. BeforeFrame and AfterFrame go around each frame, Over
 * tells whether to stop, and Finish writes the report.
 */
#include "app/RunInput.h"

#include "app/Bot.h"
#include "app/InputScript.h"
#include "platform/Engine.h"

#include <cmath>

namespace app
{

bool PrepareRunInput(const CommandLine& cl, float frameStep, std::optional<double> defaultSeconds, RunInput& input,
                     std::FILE* err)
{
    const double step = frameStep;
    if (!cl.script.empty())
    {
        std::string error;
        auto lines = LoadScript(cl.script, &error);
        if (!lines)
        {
            std::fprintf(err, "rangemerge: bad script: %s\n", error.c_str());
            return false;
        }
        // After a script, --seconds or --frames is extra time, with seconds taking precedence: 120
        // frames of 1/60 s add 2 s.
        const double extra = cl.seconds ? *cl.seconds : cl.frames ? static_cast<double>(*cl.frames) * step : 0.0;
        input.endTime = ScriptEnd(*lines) + extra;
        input.source = std::make_unique<ScriptPlayer>(std::move(*lines));
        // Over then waits for the player to finish, even if the end time has passed.
        input.waitForSource = true;
    }
    else
    {
        if (!cl.bot.empty())
        {
            input.source = Bot::Named(cl.bot);
        }
        // Here frames win over seconds, the reverse of the script case.
        if (cl.frames)
        {
            input.endFrame = *cl.frames;
        }
        else if (cl.seconds)
        {
            input.endTime = *cl.seconds;
        }
        else
        {
            input.endTime = defaultSeconds;
        }
    }
    if (!cl.report.empty())
    {
        input.report = std::make_unique<RunReport>();
    }
    return true;
}

void RunInput::CountWholeFrames(float frameStep)
{
    // An end that waits for a source cannot be fixed as a frame count beforehand, and a zero step
    // would divide by zero.
    if (endFrame || !endTime || waitForSource || frameStep <= 0.0f)
    {
        return;
    }
    // The step is 1/60 s to single precision; the frame rate it stands for is the whole 60.
    double rate = 1.0 / static_cast<double>(frameStep);
    if (std::fabs(rate - std::round(rate)) < 1e-4 * rate)
    {
        rate = std::round(rate);
    }
    // Rounds to the nearest frame, with halves going down, as Over does with its half frame: at 60
    // a second, 60.6 frames become 61 and 60.5 become 60.
    const double frames = std::ceil(*endTime * rate - 0.5);
    endFrame = frames > 0.0 ? static_cast<std::uint64_t>(frames) : 0;
    endTime.reset();
}

// With neither an end frame nor an end time, the answer stays false and the run must be stopped
// some other way.
bool RunInput::Over(const eng::Engine& engine) const
{
    if (waitForSource && source != nullptr && !source->Finished())
    {
        return false;
    }
    if (endFrame)
    {
        return engine.time.frameCount >= *endFrame;
    }
    // Half a frame of slack: a run of S seconds is the whole frames that fit in S.
    return endTime && engine.time.unscaledTime >= *endTime - 0.5 * engine.FrameStep();
}

bool RunInput::BeforeFrame(eng::Engine& engine, std::FILE* err)
{
    if (source == nullptr)
    {
        return true;
    }
    source->BeforeFrame(engine);
    if (!source->Error().empty())
    {
        std::fprintf(err, "rangemerge: script stopped: %s\n", source->Error().c_str());
        return false;
    }
    return true;
}

void RunInput::AfterFrame(eng::Engine& engine)
{
    if (report != nullptr)
    {
        // The cast gives null for a script player or no source, and the report then has no bot
        // counts. For a bot the running totals are copied anew each frame.
        if (const auto* bot = dynamic_cast<const Bot*>(source.get()))
        {
            report->hasBot = true;
            report->bot = {bot->taps,           bot->drags,          bot->specialTaps, bot->tournamentsPlayed,
                           bot->rewardsDoubled, bot->fruitlessPoints};
        }
        report->AfterFrame(engine);
    }
}

bool RunInput::Finish(const CommandLine& cl, std::FILE* err) const
{
    if (report == nullptr)
    {
        return true;
    }
    std::string error;
    // The report is labelled "script" when a script played, else with the bot's name, which is
    // empty if there was none.
    if (!report->Write(cl.report, cl.script.empty() ? cl.bot : "script", &error))
    {
        std::fprintf(err, "rangemerge: %s\n", error.c_str());
        return false;
    }
    return true;
}

} // namespace app
