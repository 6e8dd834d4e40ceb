// Kills a game that plays and saves in a loop with SIGKILL at random moments, then starts the game
// over what is left: every time a save loads, and it is the last one the child finished or the one
// it was writing when it died (a save that was whole on the disk but not yet reported).
//
//   save_kill_test [--kills N] [--seed S] [--dir DIR] [--workers W]
//       the test: N kills (default $RANGEMERGE_KILLS, else 300; 100 when sanitized) shared by W workers (default 4),
//       each killing its own child over its own data folder
//   save_kill_test --child DIR FD                         the saving loop (started by the test)
//
// Each save carries its sequence number as the gold; the child writes the number to FD once the
// save has returned as written.

#include "core/DataManager.h"
#include "core/Game.h"
#include "core/GameLog.h"
#include "economy/Player.h"
#include "platform/Storage.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

constexpr float BASE_GOLD = 1000.0f; // gold of save number n is BASE_GOLD + n

std::unique_ptr<game::Game> StartGame(const std::string& dir, const game::DesignerTables& tables,
                                      const std::shared_ptr<eng::ManualClock>& clock)
{
    game::GameOptions options;
    options.dataDir = dir;
    eng::EngineConfig config;
    config.clock = clock;
    auto g = std::make_unique<game::Game>(options, tables, config);
    g->Start();
    g->engine.RunFrames(1); // the first frame starts the game, which loads the save
    return g;
}

game::DesignerTables Tables()
{
    std::string error;
    auto tables = game::Game::LoadTables(game::GameOptions{}, &error);
    if (!tables)
    {
        std::fprintf(stderr, "save_kill_test: the designer tables do not load: %s\n", error.c_str());
        std::exit(2);
    }
    return *tables;
}

[[noreturn]] void Child(const std::string& dir, int fd)
{
    game::SetLogSink([](bool, const std::string&) {});
    auto clock = std::make_shared<eng::ManualClock>(eng::DateTime::FromCivil(2026, 3, 14, 9, 30, 0));
    const game::DesignerTables tables = Tables();
    auto g = StartGame(dir, tables, clock);
    long n = 0;
    if (auto* data = game::DataManager::TryGet(); data->currentSaveData)
    {
        n = std::lround(data->currentSaveData->playerCurrency - BASE_GOLD);
    }
    for (;;)
    {
        ++n;
        clock->Advance(0.5);
        g->Advance(0.5); // the game plays between saves
        game::Player::Get().playerCurrency = BASE_GOLD + static_cast<float>(n);
        game::DataManager::Get().SavePlayerData();
        if (game::DataManager::Get().lastSaveResult != game::DataManager::SaveResult::Written)
        {
            std::fprintf(stderr, "save_kill_test child: save %ld failed: %s\n", n,
                         game::DataManager::Get().saveError.c_str());
            std::_Exit(3);
        }
        char line[32];
        int len = std::snprintf(line, sizeof line, "%ld\n", n);
        if (::write(fd, line, static_cast<std::size_t>(len)) != len)
        {
            std::_Exit(4);
        }
    }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr long DEFAULT_KILLS = 100; // a sanitized game starts several times slower
#else
constexpr long DEFAULT_KILLS = 300;
#endif

struct Options
{
    long kills = DEFAULT_KILLS;
    unsigned seed = 0;
    std::string dir;
    int workers = 4;
};

// Reads the child's reports until `wanted` more saves are reported (or the pipe closes); the last
// number reported so far is kept in `last`.
bool ReadReports(int fd, std::string& pending, long& last, int wanted)
{
    int seen = 0;
    char buffer[512];
    while (seen < wanted)
    {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
        {
            continue;
        }
        if (got <= 0)
        {
            return false;
        }
        pending.append(buffer, static_cast<std::size_t>(got));
        for (auto nl = pending.find('\n'); nl != std::string::npos; nl = pending.find('\n'))
        {
            last = std::strtol(pending.substr(0, nl).c_str(), nullptr, 10);
            pending.erase(0, nl + 1);
            ++seen;
        }
    }
    return true;
}

int Worker(const char* self, const Options& o)
{
    std::filesystem::remove_all(o.dir);
    std::string error;
    if (!eng::EnsureDirectory(o.dir, &error))
    {
        std::fprintf(stderr, "save_kill_test: %s\n", error.c_str());
        return 2;
    }
    const game::DesignerTables tables = Tables();
    std::mt19937 random(o.seed);
    std::map<std::string, long> outcomes;
    long lastKnown = 0; // the save the files held before this child started
    const auto started = std::chrono::steady_clock::now();
    for (long kill = 0; kill < o.kills; ++kill)
    {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
        {
            std::perror("save_kill_test: pipe");
            return 2;
        }
        const std::string fdText = std::to_string(pipeFds[1]);
        pid_t child = ::fork();
        if (child < 0)
        {
            std::perror("save_kill_test: fork");
            return 2;
        }
        if (child == 0)
        {
            ::close(pipeFds[0]);
            ::execl(self, self, "--child", o.dir.c_str(), fdText.c_str(), static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        ::close(pipeFds[1]);
        // Some saves go by, then the kill lands at a random moment within the next one or two.
        long last = lastKnown;
        std::string pending;
        const int saves = std::uniform_int_distribution<int>(0, 3)(random);
        const bool alive = ReadReports(pipeFds[0], pending, last, saves);
        if (alive)
        {
            std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ReadReports(pipeFds[0], pending, last, 1 << 30); // whatever it reported before it died
        ::close(pipeFds[0]);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
        {
            std::fprintf(stderr, "save_kill_test: the child ended by itself (status %d) at kill %ld\n", status, kill);
            return 1;
        }

        auto clock = std::make_shared<eng::ManualClock>(eng::DateTime::FromCivil(2026, 3, 14, 9, 30, 0));
        auto g = StartGame(o.dir, tables, clock);
        const auto& loaded = game::DataManager::Get().currentSaveData;
        long found = -1;
        if (loaded)
        {
            found = std::lround(loaded->playerCurrency - BASE_GOLD);
        }
        g.reset();
        const char* outcome = found == last                   ? "the last completed save"
                              : found == last + 1             ? "the save being written, already whole"
                              : found == last - 1 && last > 0 ? "the save before the last"
                                                              : nullptr;
        if (last == 0 && found == -1)
        {
            outcome = "no save yet";
        }
        if (outcome == nullptr)
        {
            std::fprintf(stderr, "save_kill_test: kill %ld: last completed save %ld, the start loaded %ld\n", kill,
                         last, found);
            return 1;
        }
        for (const auto& entry : std::filesystem::directory_iterator(o.dir))
        {
            if (entry.path().filename().string().find(".damaged-") != std::string::npos)
            {
                std::fprintf(stderr, "save_kill_test: kill %ld left a damaged save: %s\n", kill, entry.path().c_str());
                return 1;
            }
        }
        ++outcomes[outcome];
        lastKnown = found < 0 ? 0 : found;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("save_kill_test: %ld kills in %.1f s (seed %u), %ld saves completed; every start loaded a save:\n",
                o.kills, seconds, o.seed, lastKnown);
    std::fflush(stdout);
    for (const auto& [what, count] : outcomes)
    {
        std::printf("  %6ld  %s\n", count, what.c_str());
    }
    std::fflush(stdout);
    std::filesystem::remove_all(o.dir);
    return 0;
}

// The kills shared among worker processes, forked before any game is built.
int Parent(const char* self, const Options& o)
{
    const auto started = std::chrono::steady_clock::now();
    std::vector<pid_t> workers;
    for (int w = 0; w < o.workers; ++w)
    {
        Options mine = o;
        mine.kills = o.kills / o.workers + (w < o.kills % o.workers ? 1 : 0);
        mine.seed = o.seed + static_cast<unsigned>(w);
        mine.dir = o.dir + "-" + std::to_string(w);
        if (mine.kills == 0)
        {
            continue;
        }
        std::fflush(stdout);
        pid_t pid = ::fork();
        if (pid < 0)
        {
            std::perror("save_kill_test: fork");
            return 2;
        }
        if (pid == 0)
        {
            std::_Exit(Worker(self, mine));
        }
        workers.push_back(pid);
    }
    int result = 0;
    for (pid_t pid : workers)
    {
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        {
            result = 1;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("save_kill_test: %s: %ld kills by %d workers in %.1f s\n", result == 0 ? "passed" : "FAILED", o.kills,
                o.workers, seconds);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
    {
        Child(argv[2], std::atoi(argv[3]));
    }
    Options o;
    if (const char* env = std::getenv("RANGEMERGE_KILLS"); env != nullptr && *env != '\0')
    {
        o.kills = std::strtol(env, nullptr, 10);
    }
    o.seed = static_cast<unsigned>(std::random_device{}());
    o.dir = (std::filesystem::temp_directory_path() / ("rangemerge-kill-" + std::to_string(::getpid()))).string();
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--kills" && i + 1 < argc)
        {
            o.kills = std::strtol(argv[++i], nullptr, 10);
        }
        else if (arg == "--seed" && i + 1 < argc)
        {
            o.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        }
        else if (arg == "--workers" && i + 1 < argc)
        {
            o.workers = std::atoi(argv[++i]);
        }
        else if (arg == "--dir" && i + 1 < argc)
        {
            o.dir = argv[++i];
        }
        else
        {
            std::fprintf(stderr, "usage: save_kill_test [--kills N] [--seed S] [--dir DIR] [--workers W]\n");
            return 2;
        }
    }
    if (o.kills <= 0 || o.workers <= 0)
    {
        std::fprintf(stderr, "save_kill_test: --kills and --workers take positive counts\n");
        return 2;
    }
    // The game's own lines (thousands of starts) would bury the test's.
    game::SetLogSink([](bool, const std::string&) {});
    return Parent(argv[0], o);
}
