#pragma once
// Multicast callback owned by the object whose state changes. Handlers run synchronously in the
// order they were added. Raising an event with no subscriber is always safe. A handler added while
// the event is being raised runs from the next raise on; one removed while it is raised does not
// run again, not even later in the same raise.
//
// Subscribing hands back a Subscription that removes the handler when it goes out of scope. Either
// side may die first: the handler list lives in a shared state the subscription watches weakly, so
// an event destroyed before its subscribers leaves their subscriptions with nothing to undo.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng
{

using HandlerId = std::uint64_t;

// Keeps one handler subscribed for as long as it lives. Move-only; an empty one holds nothing.
class [[nodiscard]] Subscription
{
public:
    using Remove = void (*)(void* state, HandlerId id);

    Subscription() = default;
    Subscription(std::weak_ptr<void> sharedState, Remove removeHandler, HandlerId handlerId)
        : state(std::move(sharedState)), remove(removeHandler), id(handlerId)
    {
    }
    Subscription(Subscription&& other) noexcept
        : state(std::move(other.state)), remove(std::exchange(other.remove, nullptr)), id(std::exchange(other.id, 0))
    {
    }
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            state = std::move(other.state);
            remove = std::exchange(other.remove, nullptr);
            id = std::exchange(other.id, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Removes the handler now (if its event still exists); the subscription is empty afterwards.
    void Reset()
    {
        if (remove != nullptr)
        {
            if (std::shared_ptr<void> alive = state.lock())
            {
                remove(alive.get(), id);
            }
        }
        state.reset();
        remove = nullptr;
        id = 0;
    }

    // True while the handler is subscribed to an event that still exists.
    bool Active() const { return remove != nullptr && !state.expired(); }

private:
    std::weak_ptr<void> state;
    Remove remove = nullptr;
    HandlerId id = 0;
};

template <typename... Args> class Event
{
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // A copy (a component cloned from its template, say) starts with no subscribers: the handlers
    // belong to the original's subscribers.
    Event(const Event&) : Event() {}
    Event& operator=(const Event&)
    {
        Clear();
        return *this;
    }
    // A move carries the handlers (and their subscriptions) along; the source is left empty.
    Event(Event&& other) : state(std::exchange(other.state, std::make_shared<State>())) {}
    Event& operator=(Event&& other)
    {
        if (this != &other)
        {
            state = std::exchange(other.state, std::make_shared<State>());
        }
        return *this;
    }

    Subscription Subscribe(Handler handler)
    {
        HandlerId id = ++state->lastId;
        state->handlers.push_back({id, std::move(handler)});
        return Subscription(std::weak_ptr<void>(state), &State::Remove, id);
    }

    void Raise(Args... args)
    {
        // Held for the raise: a handler may destroy the event's owner.
        std::shared_ptr<State> keep = state;
        ++keep->raiseDepth;
        // Handlers added during this raise sit past `count` and wait for the next one.
        const std::size_t count = keep->handlers.size();
        for (std::size_t i = 0; i < count; ++i)
        {
            if (keep->handlers[i].id != 0)
            {
                // Copy: the handler may unsubscribe itself or add handlers, reallocating the list.
                Handler h = keep->handlers[i].handler;
                h(args...);
            }
        }
        if (--keep->raiseDepth == 0)
        {
            keep->Compact();
        }
    }

    // Drops every handler; their subscriptions then hold nothing to undo.
    void Clear()
    {
        for (auto& entry : state->handlers)
        {
            entry.id = 0;
        }
        state->removedAny = true;
        if (state->raiseDepth == 0)
        {
            state->Compact();
        }
    }

    std::size_t SubscriberCount() const
    {
        std::size_t n = 0;
        for (const auto& entry : state->handlers)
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

    struct State
    {
        std::vector<Entry> handlers;
        HandlerId lastId = 0;
        int raiseDepth = 0;
        bool removedAny = false;

        static void Remove(void* self, HandlerId id)
        {
            auto& s = *static_cast<State*>(self);
            for (auto& entry : s.handlers)
            {
                if (entry.id == id)
                {
                    entry.id = 0;
                    s.removedAny = true;
                }
            }
            if (s.raiseDepth == 0)
            {
                s.Compact();
            }
        }

        void Compact()
        {
            if (!removedAny)
            {
                return;
            }
            std::erase_if(handlers, [](const Entry& e) { return e.id == 0; });
            removedAny = false;
        }
    };

    std::shared_ptr<State> state = std::make_shared<State>();
};

} // namespace eng
