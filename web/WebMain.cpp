// The game in a browser page. The page (web/index.html, web/page.js) sizes the canvas and shows the
// loading; web/storage.js mounts the browser's storage over the data folder before main() runs,
// and the font is preloaded beside it. This file runs the window session from the browser's frame
// callback instead of a loop of its own, keeps the storage in step with the data folder, and
// turns the page being hidden or closed into the focus and away rules of the desktop game.
//
// With RANGEMERGE_WEB_TEST_HOOKS (the test build only, never the published page) it also exports
// a look at the screen, a way to move the game's clock on, the frames' work times and a stop, for
// the browser test and the benchmark.

#include "app/CommandLine.h"
#include "app/Runner.h"
#include "app/WindowSession.h"
#include "platform/Storage.h"

#include <SDL.h>
#include <cstdio>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <memory>
#include <string>

#ifdef RANGEMERGE_WEB_TEST_HOOKS
#include "app/RunReport.h"
#include "app/ScreenReader.h"
#include "platform/Engine.h"
#include "platform/Json.h"

#include <algorithm>
#include <vector>
#endif

namespace
{

// Where the page mounts the browser's storage (IndexedDB) and where it preloads the font.
constexpr const char* DATA_DIR = "/rangemerge";
constexpr const char* FONT_PATH = "/fonts/DejaVuSans.ttf";
// The kits append to their logs with the C library's own calls, which the marking below does not
// see: the folder is also copied this often while the page is in sight (the copy writes only the
// files that changed).
constexpr double PERIODIC_SYNC_SECONDS = 15.0;

// clang-format off
// Asks the page to copy the data folder into the browser's storage (storage.js queues a request
// made while one is running, so the last write is always copied).
EM_JS(void, RequestStorageSync, (), { if (Module.rangemergeSync) Module.rangemergeSync(); });
// The same, for a page that may be gone before a callback could run: every file is handed to the
// storage before this returns.
EM_JS(void, StorageSyncNow, (), { if (Module.rangemergeSyncNow) Module.rangemergeSyncNow(); });
// Called once the game drew its first frame: the page drops its loading bar.
EM_JS(void, ReportFirstFrame, (), { if (Module.rangemergeFirstFrame) Module.rangemergeFirstFrame(); });
// The canvas's size in CSS pixels, as the page laid it out.
EM_JS(int, CanvasCssWidth, (), { return Module.canvas ? Math.round(Module.canvas.clientWidth) : 0; });
EM_JS(int, CanvasCssHeight, (), { return Module.canvas ? Math.round(Module.canvas.clientHeight) : 0; });
// clang-format on

struct Page
{
    std::unique_ptr<app::WindowSession> session;
    Uint64 last = 0;
    double sinceSync = 0.0;
    bool hidden = false;
    bool drewFirstFrame = false;
    bool stopped = false; // the game let go of the page: no more frames, saves or copies
};

Page* page = nullptr;

#ifdef RANGEMERGE_WEB_TEST_HOOKS
// The game's clock for the test build: the machine's time plus an offset the test moves on.
class MovableClock final : public eng::LocalClock
{
public:
    eng::DateTime Now() const override { return system.Now().AddSeconds(offset); }
    double offset = 0.0;

private:
    eng::SystemClock system;
};

std::shared_ptr<MovableClock> testClock;
// Milliseconds each frame took to step the game and draw it, since the last report.
std::vector<double> frameWork;
constexpr std::size_t MAX_FRAMES_KEPT = 60 * 600;
#endif
// Set by the file-system calls below when a file of the data folder changed; the page copies the
// folder to the browser's storage once the frame is over.
bool storageDirty = false;

// Every write, rename and removal goes through these (the save's atomic replace, the backups, the
// preference and kit files): each marks the storage out of step.
eng::FileSystemCalls realCalls;

int MarkingRename(const char* from, const char* to)
{
    storageDirty = true;
    return realCalls.rename(from, to);
}

int MarkingUnlink(const char* path)
{
    storageDirty = true;
    return realCalls.unlink(path);
}

ssize_t MarkingWrite(int fd, const void* bytes, std::size_t size)
{
    storageDirty = true;
    return realCalls.write(fd, bytes, size);
}

void SyncIfDirty()
{
    if (storageDirty)
    {
        storageDirty = false;
        if (page != nullptr)
        {
            page->sinceSync = 0.0;
        }
        RequestStorageSync();
    }
}

void PushWindowEvent(Uint8 which)
{
    if (page == nullptr || !page->session)
    {
        return;
    }
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(page->session->Window().Window());
    event.window.event = which;
    SDL_PushEvent(&event);
}

// The page went out of sight (another tab, the phone's home screen, the page closing): the game
// loses focus at once, as a desktop window would, which saves and marks the departure; the save
// is copied to the browser's storage before the browser may freeze or drop the page. No frames
// run while hidden (the browser stops them anyway); the return counts the time away.
void OnHidden()
{
    if (page->hidden || page->stopped)
    {
        return;
    }
    page->hidden = true;
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    page->session->Window().PumpEvents(page->session->GetGame().engine);
    StorageSyncNow();
    storageDirty = true; // then the ordinary copy, which also drops removed files
    SyncIfDirty();
    emscripten_pause_main_loop();
}

void OnShown()
{
    if (!page->hidden || page->stopped)
    {
        return;
    }
    page->hidden = false;
    page->last = SDL_GetPerformanceCounter();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    emscripten_resume_main_loop();
}

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*)
{
    event->hidden ? OnHidden() : OnShown();
    return EM_FALSE;
}

void Frame(void*)
{
    if (page->hidden)
    {
        return;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const auto seconds =
        static_cast<float>(static_cast<double>(now - page->last) / static_cast<double>(SDL_GetPerformanceFrequency()));
    page->last = now;
    page->session->Frame(seconds);
    page->sinceSync += static_cast<double>(seconds);
    if (page->sinceSync >= PERIODIC_SYNC_SECONDS)
    {
        storageDirty = true;
    }
#ifdef RANGEMERGE_WEB_TEST_HOOKS
    if (frameWork.size() >= MAX_FRAMES_KEPT)
    {
        frameWork.clear(); // nobody asked for a report: keep the last stretch only
    }
    frameWork.push_back(static_cast<double>(SDL_GetPerformanceCounter() - now) * 1000.0 /
                        static_cast<double>(SDL_GetPerformanceFrequency()));
#endif
    SyncIfDirty();
    if (!page->drewFirstFrame)
    {
        page->drewFirstFrame = true;
        ReportFirstFrame();
    }
    if (page->session->Closed())
    {
        // The game asked to quit (there is no quit button in the page; a development key might):
        // save, copy to storage, and stop the frames. The page stays as it is.
        page->session->Quit();
        SyncIfDirty();
        page->stopped = true;
        emscripten_cancel_main_loop();
    }
}

// A page being closed or navigated away from fires this after (or, in some browsers, instead of)
// going out of sight.
const char* OnBeforeUnload(int, const void*, void*)
{
    if (page != nullptr && page->session && !page->hidden)
    {
        OnHidden();
    }
    return nullptr;
}

} // namespace

#ifdef RANGEMERGE_WEB_TEST_HOOKS
extern "C"
{

    // Moves the game's clock on by `seconds`, as if that much time had passed.
    EMSCRIPTEN_KEEPALIVE void rangemerge_test_advance_clock(double seconds)
    {
        if (testClock)
        {
            testClock->offset += seconds;
        }
    }

    // What shows on the screen, as JSON: the soldiers with their levels, the buttons and panels by
    // name, each with its centre in CSS pixels of the canvas element.
    EMSCRIPTEN_KEEPALIVE const char* rangemerge_test_look()
    {
        static std::string text;
        if (page == nullptr || !page->session)
        {
            text = "null";
            return text.c_str();
        }
        eng::Engine& engine = page->session->GetGame().engine;
        eng::SdlWindow& window = page->session->Window();
        const SDL_Rect canvas = window.CanvasRect();
        const eng::Vec2 output = window.OutputSize();
        int pointsW = 0;
        int pointsH = 0;
        SDL_GetWindowSize(window.Window(), &pointsW, &pointsH);
        const float perCss = pointsW > 0 ? output.x / static_cast<float>(pointsW) : 1.0f;
        auto onPage = [&](eng::Vec2 canvasPoint)
        {
            const eng::Vec2 screen = app::CanvasToScreen(engine, canvasPoint);
            return nlohmann::json::array({(static_cast<float>(canvas.x) + screen.x) / perCss,
                                          (static_cast<float>(canvas.y + canvas.h) - screen.y) / perCss});
        };
        nlohmann::json soldiers = nlohmann::json::array();
        for (const app::Element& e : app::VisibleElements(engine, "Soldier", true))
        {
            if (const int level = app::SoldierLevelOfName(e.node->name); level > 0)
            {
                soldiers.push_back({{"level", level}, {"at", onPage(e.centre)}});
            }
        }
        nlohmann::json shown = nlohmann::json::object();
        shown["Range"] = {{"at", onPage({540.0f, 40.0f})}}; // above every shooting spot
        for (const char* name : {"BuySoldierButton", "AwayHomePanel", "NewSoldierOkButton", "AwayMoneyGoldText",
                                 "LoadingStartScreenPanel"})
        {
            app::Element e;
            if (app::FindElement(engine, name, &e) == app::Lookup::Found)
            {
                shown[name] = {{"at", onPage(e.centre)}, {"interactable", e.interactable}, {"text", e.text}};
            }
        }
        text = nlohmann::json{{"soldiers", soldiers}, {"shown", shown}, {"frames", engine.time.frameCount}}.dump();
        return text.c_str();
    }

    // Stops the game where it is, without saving: the benchmark puts a save of its own in the storage
    // and reloads.
    EMSCRIPTEN_KEEPALIVE void rangemerge_test_stop()
    {
        if (page != nullptr && !page->stopped)
        {
            page->stopped = true;
            emscripten_cancel_main_loop();
        }
    }

    // The median and 99th percentile of the frames' work since the last call, as JSON; starts anew.
    EMSCRIPTEN_KEEPALIVE const char* rangemerge_test_frame_stats()
    {
        static std::string text;
        std::vector<double> times = std::move(frameWork);
        frameWork.clear();
        std::sort(times.begin(), times.end());
        auto at = [&](double q)
        { return times.empty() ? 0.0 : times[static_cast<std::size_t>(q * static_cast<double>(times.size() - 1))]; };
        text = nlohmann::json{{"frames", times.size()}, {"medianMs", at(0.5)}, {"p99Ms", at(0.99)}}.dump();
        return text.c_str();
    }

} // extern "C"
#endif

int main()
{
    // The data folder's files in the browser's storage are marked out of step on every change.
    realCalls = eng::RealFileSystemCalls();
    eng::FileSystemCalls marking = realCalls;
    marking.write = MarkingWrite;
    marking.rename = MarkingRename;
    marking.unlink = MarkingUnlink;
    eng::SetFileSystemCalls(marking);

    app::CommandLine cl;
    cl.dataDir = DATA_DIR;
    cl.fontPath = FONT_PATH;
    cl.windowWidth = CanvasCssWidth() > 0 ? CanvasCssWidth() : cl.windowWidth;
    cl.windowHeight = CanvasCssHeight() > 0 ? CanvasCssHeight() : cl.windowHeight;
    int exitCode = 0;
    page = new Page();
#ifdef RANGEMERGE_WEB_TEST_HOOKS
    testClock = std::make_shared<MovableClock>();
    page->session = app::WindowSession::Start(cl, stderr, exitCode, false, testClock);
#else
    page->session = app::WindowSession::Start(cl, stderr, exitCode);
#endif
    if (!page->session)
    {
        std::fprintf(stderr, "rangemerge: the game could not start (exit code %d)\n", exitCode);
        return exitCode;
    }
    // After the window: SDL registers its own watcher of the page's visibility, which this
    // replaces (SDL's only reports it, which the game does not use).
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
    emscripten_set_beforeunload_callback(nullptr, OnBeforeUnload);
    page->last = SDL_GetPerformanceCounter();
    // The browser's frame callback drives the loop; main() returns into the page.
    emscripten_set_main_loop_arg(Frame, nullptr, 0, EM_FALSE);
    return 0;
}
