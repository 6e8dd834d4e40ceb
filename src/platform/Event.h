#pragma once
// Multicast callback owned by the object whose state changes. Handlers run synchronously in the
// order they were added. Raising an event with no subscriber is always safe. A handler added while
// the event is being raised runs from the next raise on; one removed while it is raised does not
// run again, not even later in the same raise.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace eng
{

using HandlerId = std::uint64_t;

template <typename... Args>
class Event
{
public:
    using Handler = std::function<void(Args...)>;

    HandlerId Subscribe(Handler handler)
    {
        HandlerId id = ++lastId;
        handlers.push_back({id, std::move(handler)});
        return id;
    }

    // Removing an unknown or already removed id does nothing.
    void Unsubscribe(HandlerId id)
    {
        for (auto& entry : handlers)
        {
            if (entry.id == id)
            {
                entry.id = 0;
                removedAny = true;
            }
        }
        if (raiseDepth == 0)
        {
            Compact();
        }
    }

    void Raise(Args... args)
    {
        ++raiseDepth;
        // Handlers added during this raise sit past `count` and wait for the next one.
        const std::size_t count = handlers.size();
        for (std::size_t i = 0; i < count; ++i)
        {
            if (handlers[i].id != 0)
            {
                // Copy: the handler may unsubscribe itself or add handlers, reallocating the list.
                Handler h = handlers[i].handler;
                h(args...);
            }
        }
        if (--raiseDepth == 0)
        {
            Compact();
        }
    }

    void Clear()
    {
        for (auto& entry : handlers)
        {
            entry.id = 0;
        }
        removedAny = true;
        if (raiseDepth == 0)
        {
            Compact();
        }
    }

    std::size_t SubscriberCount() const
    {
        std::size_t n = 0;
        for (const auto& entry : handlers)
        {
            n += entry.id != 0 ? 1 : 0;
        }
        return n;
    }

private:
    struct Entry
    {
        HandlerId id;
        Handler handler;
    };

    void Compact()
    {
        if (!removedAny)
        {
            return;
        }
        std::erase_if(handlers, [](const Entry& e) { return e.id == 0; });
        removedAny = false;
    }

    std::vector<Entry> handlers;
    HandlerId lastId = 0;
    int raiseDepth = 0;
    bool removedAny = false;
};

// Disconnects its handler when it goes out of scope. Move-only.
class Subscription
{
public:
    Subscription() = default;
    template <typename... Args>
    Subscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
    {
        HandlerId id = event.Subscribe(std::move(handler));
        disconnect = [&event, id] { event.Unsubscribe(id); };
    }
    Subscription(Subscription&& other) noexcept : disconnect(std::exchange(other.disconnect, {})) {}
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            disconnect = std::exchange(other.disconnect, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset()
    {
        if (disconnect)
        {
            disconnect();
            disconnect = {};
        }
    }

private:
    std::function<void()> disconnect;
};

} // namespace eng
