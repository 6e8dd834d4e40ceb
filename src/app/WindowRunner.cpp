#include "app/WindowRunner.h"

#include "app/FrameCapture.h"
#include "app/InputRecorder.h"
#include "app/RunInput.h"
#include "app/Runner.h"
#include "app/WindowSession.h"

#include <SDL.h>
#include <algorithm>
#include <vector>

namespace app
{

namespace
{
// While minimised nothing is drawn; the loop naps instead of spinning.
constexpr Uint32 MINIMIZED_NAP_MS = 50;
// Played, recorded or botted runs step the game in fixed frames, as headless runs do, so that a
// recording replays headless frame for frame; the wall clock only paces them, up to this many
// frames a turn of the loop.
constexpr int MAX_FIXED_FRAMES_A_TURN = 4;

// Median and 99th percentile of the frame times, for the summary (and the frame-rate benchmark).
void PrintFrameTimes(std::vector<float> seconds, std::FILE* out)
{
    if (seconds.size() < 2)
    {
        return;
    }
    seconds.erase(seconds.begin()); // the first frame carries the start-up
    std::sort(seconds.begin(), seconds.end());
    auto at = [&](double q) { return seconds[static_cast<std::size_t>(q * static_cast<double>(seconds.size() - 1))]; };
    float median = at(0.5);
    std::fprintf(out, "  frames: median %.2f ms (%.0f fps), p99 %.2f ms\n", median * 1000.0f,
                 median > 0.0f ? 1.0f / median : 0.0f, at(0.99) * 1000.0f);
}
} // namespace

int RunWindowed(const CommandLine& cl, std::FILE* out, std::FILE* err)
{
    int exitCode = EXIT_OK;
    RunInput input;
    if (!PrepareRunInput(cl, eng::EngineConfig{}.frameStep, std::nullopt, input, err))
    {
        return EXIT_BAD_ARGUMENTS;
    }
    std::unique_ptr<FrameCapture> capture;
    if (cl.screenshotEvery > 0.0)
    {
        capture = std::make_unique<FrameCapture>(cl.captureDir, cl.screenshotEvery);
        std::string error;
        if (!capture->Open(&error))
        {
            std::fprintf(err, "rangemerge: %s\n", error.c_str());
            return EXIT_CANNOT_WRITE;
        }
    }
    auto session = WindowSession::Start(cl, err, exitCode);
    if (!session)
    {
        return exitCode;
    }
    std::unique_ptr<InputRecorder> recorder;
    if (!cl.record.empty())
    {
        recorder = std::make_unique<InputRecorder>(session->GetGame().engine, cl.record);
        if (!cl.seed || !cl.now)
        {
            std::fprintf(err, "rangemerge: note: to replay this recording give the replay the same --seed and "
                              "--now, and record with them set\n");
        }
    }
    // A capture steps in fixed frames too, so its pictures are evenly spaced in game time.
    const bool fixedSteps = input.source != nullptr || recorder != nullptr || capture != nullptr;
    const float step = session->GetGame().engine.FrameStep();
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    double owed = 0.0; // real time not yet stepped, fixed-step runs
    std::vector<float> frameTimes;
    bool failed = false;
    bool captureStopped = false;
    while (!failed && !captureStopped && !session->Closed() && !input.Over(session->GetGame().engine))
    {
        Uint64 now = SDL_GetPerformanceCounter();
        float seconds = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(frequency));
        last = now;
        frameTimes.push_back(seconds);
        auto captured = [&]
        {
            std::string error;
            if (capture != nullptr && !capture->AfterFrame(*session, out, &error))
            {
                std::fprintf(err, "rangemerge: frame capture stopped: %s\n", error.c_str());
                exitCode = EXIT_NO_SCREENSHOT;
                captureStopped = true;
            }
            return !captureStopped;
        };
        if (!fixedSteps)
        {
            session->Frame(seconds, &input, err);
        }
        else
        {
            owed = std::min(owed + seconds, static_cast<double>(step) * MAX_FIXED_FRAMES_A_TURN);
            int due = static_cast<int>(owed / step);
            for (int i = 0; i < due && !failed && !session->Closed() && !input.Over(session->GetGame().engine); ++i)
            {
                failed = !session->Frame(step, &input, err, i + 1 == due);
                owed -= step;
                if (!failed && !captured())
                {
                    break;
                }
            }
            if (due == 0)
            {
                SDL_Delay(1);
            }
        }
        if (session->Window().Minimized())
        {
            SDL_Delay(MINIMIZED_NAP_MS);
        }
    }
    if (failed)
    {
        exitCode = EXIT_BAD_ARGUMENTS;
    }
    if (capture != nullptr)
    {
        std::fprintf(out, "  captured: %llu frames in %s\n", static_cast<unsigned long long>(capture->Written()),
                     cl.captureDir.c_str());
    }
    if (!cl.screenshot.empty())
    {
        std::string error;
        if (!session->Screenshot(cl.screenshot, &error))
        {
            std::fprintf(err, "rangemerge: no screenshot: %s\n", error.c_str());
            exitCode = EXIT_NO_SCREENSHOT;
        }
    }
    session->Quit();
    exitCode = FinishRun(session->GetGame(), recorder.get(), input, cl, out, err, exitCode);
    std::fprintf(out, "  drawn: %s renderer, sound %s\n", session->Window().RendererName().c_str(),
                 session->Audible() ? "on" : "off");
    PrintFrameTimes(std::move(frameTimes), out);
    return exitCode;
}

} // namespace app
