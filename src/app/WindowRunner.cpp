#include "app/WindowRunner.h"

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

bool RunIsOver(const CommandLine& cl, const game::Game& game)
{
    const eng::Time& t = game.engine.time;
    return (cl.frames && t.frameCount >= *cl.frames) || (cl.seconds && t.unscaledTime >= *cl.seconds);
}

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
    auto session = WindowSession::Start(cl, err, exitCode);
    if (!session)
    {
        return exitCode;
    }
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    std::vector<float> frameTimes;
    while (!session->Closed() && !RunIsOver(cl, session->GetGame()))
    {
        Uint64 now = SDL_GetPerformanceCounter();
        float seconds = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(frequency));
        last = now;
        frameTimes.push_back(seconds);
        session->Frame(seconds);
        if (session->Window().Minimized())
        {
            SDL_Delay(MINIMIZED_NAP_MS);
        }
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
    if (!PrintSummary(session->GetGame(), out) && exitCode == EXIT_OK)
    {
        exitCode = EXIT_NOT_SAVED;
    }
    std::fprintf(out, "  drawn: %s renderer, sound %s\n", session->Window().RendererName().c_str(),
                 session->Audible() ? "on" : "off");
    PrintFrameTimes(std::move(frameTimes), out);
    return exitCode;
}

} // namespace app
