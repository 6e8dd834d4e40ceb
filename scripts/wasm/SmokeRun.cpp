// Headless smoke run of the browser build: builds the game scene from the embedded tables, runs it
// for some simulated seconds under Node and prints one summary line. Exits non-zero when the game
// did not come up or the frame loop misbehaved, so a build that links but runs wrong (threads,
// coroutines, embedded data) still fails the check.
//   node rangemerge-smoke.js [--seconds S]

#include "content/EmbeddedData.h"
#include "core/DataManager.h"
#include "core/Game.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/Storage.h"
#include "platform/kits/Kits.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace
{

// A probe beside the game's objects: counts frames, ticks once a simulated second through a
// routine, and has a worker thread post back through the dispatcher, the way the kits reach the game.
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
    double seconds = 10.0;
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

// The browser keeps files in an in-memory file system: the atomic replace (temporary file, fsync,
// rename, folder fsync) and the preference store must work there as they do on disk.
bool CheckStorage(const std::string& dir)
{
    std::string error;
    if (!eng::EnsureDirectory(dir, &error))
    {
        std::fprintf(stderr, "smoke: %s\n", error.c_str());
        return false;
    }
    const std::string file = dir + "/smoke.txt";
    if (!eng::AtomicWriteFile(file, "first", &error) || !eng::AtomicWriteFile(file, "second", &error))
    {
        std::fprintf(stderr, "smoke: %s\n", error.c_str());
        return false;
    }
    if (eng::ReadFile(file) != std::optional<std::string>("second") || eng::FileExists(file + ".tmp"))
    {
        std::fprintf(stderr, "smoke: replacing %s did not leave exactly the new content\n", file.c_str());
        return false;
    }
    const std::string prefsPath = dir + "/smoke-prefs.json";
    eng::PreferenceStore prefs(prefsPath);
    prefs.SetInt("runs", 7);
    prefs.SetString("name", "smoke");
    if (!prefs.Save(&error))
    {
        std::fprintf(stderr, "smoke: %s\n", error.c_str());
        return false;
    }
    eng::PreferenceStore reread(prefsPath);
    if (reread.GetInt("runs") != 7 || reread.GetString("name") != "smoke")
    {
        std::fprintf(stderr, "smoke: preferences did not read back from %s\n", prefsPath.c_str());
        return false;
    }
    return true;
}

// The kits' worker threads in use: a rewarded advertisement loads, shows, pays and closes. Every
// event must arrive off the main thread and take effect on it, through the dispatcher.
class KitsProbe
{
public:
    KitsProbe(eng::Engine& engine, const std::string& dataDir, std::shared_ptr<const eng::LocalClock> clock)
        : engine(engine), mainThread(std::this_thread::get_id()), kits(Config(dataDir, logLines), std::move(clock))
    {
        kits.Attach(engine);
        kits.ads->Initialize([this] { Arrived([this] { initialized = true; }); });
        ad = kits.ads->CreateAd(eng::AdKind::Rewarded, "smoke-rewarded");
        listening.push_back(ad->onAdLoaded.Subscribe([this] { Arrived([this] { ad->Show(); }); }));
        listening.push_back(
            ad->onUserEarnedReward.Subscribe([this](eng::AdReward) { Arrived([this] { rewarded = true; }); }));
        listening.push_back(ad->onAdClosed.Subscribe([this] { Arrived([this] { closed = true; }); }));
        ad->Load({});
    }
    ~KitsProbe() { ad->Destroy(); }

    bool initialized = false;
    bool rewarded = false;
    bool closed = false;
    int onMainThread = 0; // events raised on the main thread: none expected
    std::atomic<int> logLines{0};

private:
    static eng::KitsConfig Config(const std::string& dataDir, std::atomic<int>& lines)
    {
        eng::KitsConfig config;
        config.dataDir = dataDir;
        config.ads.loadSeconds = 1.0f;
        config.ads.rewardedSeconds = 2.0f;
        config.ads.autoClose = true;
        config.log = [&lines](const std::string&) { ++lines; };
        return config;
    }
    void Arrived(std::function<void()> effect)
    {
        const bool main = std::this_thread::get_id() == mainThread;
        engine.dispatcher.Post(
            [this, main, effect = std::move(effect)]
            {
                onMainThread += main ? 1 : 0;
                effect();
            });
    }

    eng::Engine& engine;
    std::thread::id mainThread;
    eng::Kits kits;
    std::shared_ptr<eng::Ad> ad;
    std::vector<eng::Subscription> listening; // after the advertisement: let go of it first
};

struct SceneCount
{
    int nodes = 0;
    int components = 0;
};

void CountScene(const eng::Node& node, SceneCount& count)
{
    ++count.nodes;
    count.components += static_cast<int>(node.Components().size());
    for (const auto& child : node.Children())
    {
        CountScene(*child, count);
    }
}

class Checks
{
public:
    void Expect(bool holds, const char* what)
    {
        if (!holds)
        {
            std::fprintf(stderr, "smoke: %s\n", what);
            ok = false;
        }
    }
    bool Ok() const { return ok; }

private:
    bool ok = true;
};

eng::EngineConfig SmokeEngineConfig()
{
    eng::EngineConfig config;
    config.clock = std::make_shared<eng::ManualClock>(eng::DateTime::FromCivil(2026, 1, 1, 12), true);
    return config;
}

// One session: the game scene with the probes beside it, run for the given time, saved and quit.
// Returns the session's part of the summary line.
std::string PlaySession(const Options& options, game::GameOptions gameOptions, game::DesignerTables tables,
                        Checks& checks)
{
    const eng::EngineConfig config = SmokeEngineConfig();
    const std::string dataDir = gameOptions.dataDir;
    game::Game game(std::move(gameOptions), std::move(tables), config);
    game.Start();
    Pulse& pulse = game.engine.Root().CreateChild("smoke-probe").AddComponent<Pulse>();
    // A set of kits of its own, in a folder of its own: the game's kits keep their files to themselves.
    const std::string probeDir = dataDir + "/smoke-kits";
    checks.Expect(eng::EnsureDirectory(probeDir), "cannot create the kits probe's folder");
    KitsProbe kits(game.engine, probeDir, config.clock);

    const auto began = std::chrono::steady_clock::now();
    const std::uint64_t before = game.engine.time.frameCount;
    game.Advance(options.seconds);
    const std::uint64_t frames = game.engine.time.frameCount - before;
    const double realMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    // The worker may not have been scheduled yet: wait for it, then run what it posted.
    pulse.JoinWorker();
    game.engine.dispatcher.Drain();
    game.Quit(); // the normal quit path, as the app takes it: it writes the save

    SceneCount scene;
    CountScene(game.engine.Root(), scene);
    const game::GameManager* manager = game::GameManager::TryGet();
    const bool started = manager != nullptr && manager->gameStarted;
    char summary[256];
    std::snprintf(summary, sizeof summary,
                  "%llu frames, %.2f s simulated in %.1f ms, game %s, %d nodes, %d components, "
                  "%d routine ticks, %d worker posts, rewarded ad %s",
                  static_cast<unsigned long long>(frames), game.engine.time.time, realMs,
                  started ? "started" : "NOT started", scene.nodes, scene.components, pulse.ticks, pulse.workerPosts,
                  kits.closed ? "closed" : "NOT closed");

    const auto expectedFrames = static_cast<std::uint64_t>(std::llround(options.seconds / game.engine.FrameStep()));
    const int expectedTicks = static_cast<int>(std::floor(game.engine.time.time - pulse.startedAt + 1e-6));
    checks.Expect(started, "the game manager never started the game");
    checks.Expect(frames == expectedFrames && pulse.updates == frames, "the frame loop ran the wrong number of frames");
    checks.Expect(pulse.ticks == expectedTicks, "the routine did not tick once a simulated second");
    checks.Expect(pulse.workerPosts == 1, "the worker thread's post never reached the main thread");
    checks.Expect(kits.initialized && kits.rewarded && kits.closed,
                  "the rewarded advertisement did not load, pay and close");
    checks.Expect(kits.onMainThread == 0, "a kit raised its events on the main thread instead of its worker");
    checks.Expect(eng::FileExists(game::DataManager::Get().SavePath()), "the game wrote no save file");
    return summary;
}

// A second session over the same data folder reads back the save the first one wrote, and writing
// the record read gives the same bytes (number formatting and parsing agree in this C++ library).
void ReloadSession(game::GameOptions gameOptions, game::DesignerTables tables, Checks& checks)
{
    game::Game game(std::move(gameOptions), std::move(tables), SmokeEngineConfig());
    game.Start();
    game.engine.RunFrames(2);
    const game::DataManager* data = game::DataManager::TryGet();
    const bool loaded = data != nullptr && data->currentSaveData.has_value();
    checks.Expect(loaded, "the save file did not load back in a second session");
    if (loaded)
    {
        checks.Expect(eng::ReadFile(data->SavePath()) == game::SerializePlayerSaveData(*data->currentSaveData),
                      "the save read back does not write the same bytes");
    }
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
        return 3;
    }
    // Emscripten's HOME lives in its in-memory file system: nothing reaches the machine's disk.
    const std::string dataDir = eng::DefaultDataDirectory();
    if (dataDir.empty() || !CheckStorage(dataDir))
    {
        std::fprintf(stderr, "smoke: no usable data folder (%s)\n", dataDir.c_str());
        return 1;
    }
    std::string error;
    game::GameOptions gameOptions;
    gameOptions.dataDir = dataDir;
    auto tables = game::Game::LoadTables(gameOptions, &error);
    if (!tables)
    {
        std::fprintf(stderr, "smoke: %s\n", error.c_str());
        return 3;
    }
    Checks checks;
    const std::string summary = PlaySession(options, gameOptions, *tables, checks);
    ReloadSession(gameOptions, std::move(*tables), checks);
    std::printf("wasm smoke: %s, %d embedded resources, save reloaded%s\n", summary.c_str(), resources,
                checks.Ok() ? "" : "; FAULTS above");
    return checks.Ok() ? 0 : 1;
}
