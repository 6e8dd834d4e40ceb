#pragma once
// The thread an outside-service kit calls back from. Phone kits deliver their events on threads
// of their own; the desktop kits do the same so that the game's rule "post to the dispatcher,
// never touch game state from a callback" is exercised for real.
//
// Determinism comes from a handshake: the caller hands a job to the worker and waits until the
// worker has run it. A frame's tick is such a job, so every callback of that frame has run (and
// posted its work to the dispatcher) before the caller's frame goes on. A job run from the worker
// itself (a callback calling back into its kit) runs inline.
//
// Without threads (a browser build without pthreads, or Mode::Inline) every job runs inline on the
// caller; the callbacks then arrive on the main thread, which the dispatcher rule still handles.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define RANGEMERGE_KIT_THREADS 0
#else
#define RANGEMERGE_KIT_THREADS 1
#endif

namespace eng
{

class KitWorker
{
public:
    enum class Mode
    {
        Thread, // a thread of its own (where the build has threads)
        Inline, // jobs run on the caller
    };

    explicit KitWorker(std::string name, Mode mode = Mode::Thread);
    ~KitWorker();
    KitWorker(const KitWorker&) = delete;
    KitWorker& operator=(const KitWorker&) = delete;

    // Runs `job` on the worker thread and returns once it has run. Safe from any thread.
    void Run(const std::function<void()>& job);
    bool OnWorkerThread() const;
    bool Threaded() const { return threaded; }
    const std::string& Name() const { return name; }
    // Jobs run so far; lets tests see that a tick really went through the worker.
    std::uint64_t JobsRun() const;

private:
    struct Job
    {
        const std::function<void()>* work = nullptr;
        bool done = false;
    };
    void Loop();

    std::string name;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    std::deque<Job*> jobs;
    std::uint64_t jobsRun = 0;
    bool stopping = false;
    bool threaded = false;
#if RANGEMERGE_KIT_THREADS
    std::thread thread;
#endif
};

} // namespace eng
