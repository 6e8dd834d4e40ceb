/*
 * Queues actions under a mutex and runs them in batches.
 */
#include "platform/Dispatcher.h"

namespace eng
{

void Dispatcher::Post(Action action)
{
    std::lock_guard lock(mutex);
    queue.push_back(std::move(action));
}

std::size_t Dispatcher::Drain()
{
    {
        std::lock_guard lock(mutex);
        // Swapping lets the actions run unlocked, so one that calls Post does not deadlock.
        running.swap(queue);
    }
    for (auto& action : running)
    {
        action();
    }
    std::size_t n = running.size();
    running.clear();
    return n;
}

std::size_t Dispatcher::Pending() const
{
    std::lock_guard lock(mutex);
    return queue.size();
}

} // namespace eng
