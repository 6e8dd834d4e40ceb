/*
 * Runs jobs for other threads and blocks each caller until its own job is done. Run queues a
 * pointer to an entry on the caller's stack; Loop takes entries in order, runs them and marks them
 * done. One mutex guards the queue, the done flags, the stop flag and the counter.
 */
#include "platform/kits/KitWorker.h"

namespace eng
{

KitWorker::KitWorker(std::string workerName, Mode mode) : name(std::move(workerName))
{
#if RANGEMERGE_KIT_THREADS
    threaded = mode == Mode::Thread;
    if (threaded)
    {
        thread = std::thread([this] { Loop(); });
    }
#else
    (void)mode;
#endif
}

KitWorker::~KitWorker()
{
#if RANGEMERGE_KIT_THREADS
    {
        // Setting the flag under the lock keeps the loop from missing the wake-up between testing
        // its condition and going to sleep.
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (!threaded)
    {
        return;
    }
    if (thread.get_id() == std::this_thread::get_id())
    {
        // The last owner let go from inside a callback: the thread cannot join itself.
        thread.detach();
    }
    else if (thread.joinable())
    {
        thread.join();
    }
#endif
}

bool KitWorker::OnWorkerThread() const
{
#if RANGEMERGE_KIT_THREADS
    return !threaded || thread.get_id() == std::this_thread::get_id();
#else
    return true;
#endif
}

std::uint64_t KitWorker::JobsRun() const
{
    std::lock_guard lock(mutex);
    return jobsRun;
}

void KitWorker::Run(const std::function<void()>& job)
{
    // Queueing from the worker itself would deadlock, as it would wait for a job only it can run.
    if (OnWorkerThread())
    {
        job();
        std::lock_guard lock(mutex);
        ++jobsRun;
        return;
    }
#if RANGEMERGE_KIT_THREADS
    Job entry{&job, false};
    std::unique_lock lock(mutex);
    jobs.push_back(&entry);
    wake.notify_one();
    // The queue points at this stack frame's entry, so returning before it is done would leave a
    // dangling pointer.
    finished.wait(lock, [&entry] { return entry.done; });
#endif
}

void KitWorker::Loop()
{
    std::unique_lock lock(mutex);
    while (true)
    {
        wake.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (jobs.empty())
        {
            return; // stopping, with nothing left that a caller waits for
        }
        Job* entry = jobs.front();
        jobs.pop_front();
        // The job runs unlocked because it may call Run again, which takes this same mutex.
        lock.unlock();
        (*entry->work)();
        lock.lock();
        ++jobsRun;
        entry->done = true;
        // Several callers can wait on this one condition, so all are woken and each checks its own
        // entry.
        finished.notify_all();
    }
}

} // namespace eng
