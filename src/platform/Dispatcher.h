#pragma once
// The one way another thread reaches game state: actions posted here run on the main thread
// when the frame loop drains the queue, in the order they were posted (per thread). An action
// posted while the queue drains runs at the next drain, never within the same one.

#include <functional>
#include <mutex>
#include <vector>

namespace eng
{

class Dispatcher
{
public:
    using Action = std::function<void()>;

    // Safe from any thread.
    void Post(Action action);
    // Main thread only. Returns the number of actions run.
    std::size_t Drain();
    std::size_t Pending() const;

private:
    mutable std::mutex mutex;
    std::vector<Action> queue;
    std::vector<Action> running;
};

} // namespace eng
