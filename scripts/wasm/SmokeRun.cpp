// Headless smoke run of the browser build: runs the frame loop for some simulated seconds under
// Node and prints one summary line. Exits non-zero when the loop did not behave, so a build that
// links but misbehaves (threads, coroutines, embedded data) still fails the check.
//   node rangemerge-smoke.js [--seconds S]

#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/Resources.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace content
{
const eng::EmbeddedResource* EmbeddedResources();
}

namespace
{

// Counts frames, ticks once a simulated second through a routine, and has a worker thread post
// back through the dispatcher, the way the kits reach the game.
class Pulse final : public eng::Component
{
public:
    Pulse() { ReceiveUpdates(); }
    ~Pulse() override { JoinWorker(); }

    void JoinWorker()
    {
        if (worker.joinable())
        {
            worker.join();
        }
    }

    std::uint64_t updates = 0;
    double startedAt = 0.0;
    int ticks = 0;
    int workerPosts = 0;

protected:
    void Start() override
    {
        eng::Engine& engine = GetEngine();
        startedAt = engine.time.time;
        StartRoutine(Tick());
        worker = std::thread([&engine, this] { engine.dispatcher.Post([this] { ++workerPosts; }); });
    }
    void Update() override { ++updates; }

private:
    eng::Routine Tick()
    {
        for (;;)
        {
            co_await eng::WaitSeconds(1.0f);
            ++ticks;
        }
    }

    std::thread worker;
};

struct Options
{
    double seconds = 5.0;
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
        {
            char* end = nullptr;
            options.seconds = std::strtod(argv[++i], &end);
            if (end == argv[i] || *end != '\0' || !(options.seconds > 0.0) || options.seconds > 3600.0)
            {
                std::fprintf(stderr, "smoke: --seconds needs a number of seconds in (0, 3600]\n");
                return false;
            }
            continue;
        }
        std::fprintf(stderr, "smoke: unknown argument %s (usage: [--seconds S])\n", argv[i]);
        return false;
    }
    return true;
}

// Every embedded resource must parse as JSON: the browser build has no data folder to fall back on.
int CheckEmbeddedData()
{
    int count = 0;
    for (const eng::EmbeddedResource* r = content::EmbeddedResources(); r->name != nullptr; ++r)
    {
        if (!nlohmann::json::accept(std::string(r->bytes, r->size)))
        {
            std::fprintf(stderr, "smoke: embedded resource %s is not valid JSON\n", r->name);
            return -1;
        }
        ++count;
    }
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
    {
        return 2;
    }
    const int resources = CheckEmbeddedData();
    if (resources < 0)
    {
        return 1;
    }

    eng::EngineConfig config;
    config.clock = std::make_shared<eng::ManualClock>(eng::DateTime::FromCivil(2026, 1, 1, 12), true);
    eng::Engine engine(config);
    Pulse& pulse = engine.Root().CreateChild("pulse").AddComponent<Pulse>();

    const auto began = std::chrono::steady_clock::now();
    const std::uint64_t frames = engine.Advance(options.seconds);
    const double realMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    // The worker may not have been scheduled yet: wait for it, then run what it posted.
    pulse.JoinWorker();
    engine.dispatcher.Drain();

    const auto expectedFrames = static_cast<std::uint64_t>(std::llround(options.seconds / engine.FrameStep()));
    const int expectedTicks = static_cast<int>(std::floor(engine.time.time - pulse.startedAt + 1e-6));
    std::printf("wasm smoke: %llu frames, %.2f s simulated in %.1f ms, %d routine ticks, %d worker posts, "
                "%d embedded resources\n",
                static_cast<unsigned long long>(frames), engine.time.time, realMs, pulse.ticks, pulse.workerPosts,
                resources);

    bool ok = true;
    auto expect = [&ok](bool holds, const char* what) {
        if (!holds)
        {
            std::fprintf(stderr, "smoke: %s\n", what);
            ok = false;
        }
    };
    expect(frames == expectedFrames && pulse.updates == frames, "the frame loop ran the wrong number of frames");
    expect(pulse.ticks == expectedTicks, "the routine did not tick once a simulated second");
    expect(pulse.workerPosts == 1, "the worker thread's post never reached the main thread");
    return ok ? 0 : 1;
}
