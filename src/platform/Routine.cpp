#include "platform/Routine.h"

#include "platform/Node.h"
#include "platform/Time.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>

namespace eng
{

namespace
{
// The scheduler and slot of the routine being resumed on this thread, for the waits to find.
thread_local RoutineScheduler* activeScheduler = nullptr;
thread_local std::uint32_t activeSlot = 0;

constexpr double TIME_EPSILON = 1e-7;

// Routine frames freed, by size class, for the next routine of about the same size. What it keeps
// is bounded by the most routines of a size alive at once; larger frames go to the heap as usual.
class FramePool
{
public:
    void* Take(std::size_t size)
    {
        const std::size_t c = ClassOf(size);
        if (c >= CLASSES)
        {
            return ::operator new(size);
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (FreeFrame* f = free[c]; f != nullptr)
            {
                free[c] = f->next;
                return f;
            }
        }
        const std::size_t bytes = c * GRANULE;
        return ::operator new(bytes);
    }

    void Give(void* frame, std::size_t size) noexcept
    {
        const std::size_t c = ClassOf(size);
        if (c >= CLASSES)
        {
            ::operator delete(frame); // unsized: clang declares the sized one only with -fsized-deallocation
            return;
        }
        std::lock_guard<std::mutex> lock(mutex);
        auto* f = static_cast<FreeFrame*>(frame);
        f->next = free[c];
        free[c] = f;
    }

private:
    struct FreeFrame
    {
        FreeFrame* next;
    };
    static constexpr std::size_t GRANULE = 64;
    static constexpr std::size_t CLASSES = 64; // frames up to 4 KB are kept
    static std::size_t ClassOf(std::size_t size) { return (size + GRANULE - 1) / GRANULE; }

    std::mutex mutex; // a routine may be made (and so freed) off the frame loop's thread
    FreeFrame* free[CLASSES] = {};
};

FramePool& Frames()
{
    // Never destroyed: a routine may end during the static teardown, after a pool object would be gone.
    static FramePool* pool = new FramePool();
    return *pool;
}

} // namespace

void* Routine::promise_type::operator new(std::size_t size)
{
    return Frames().Take(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept
{
    Frames().Give(frame, size);
}

coro::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept
{
    auto next = h.promise().continuation;
    if (next)
    {
        return next;
    }
    return coro::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept
{
    std::fprintf(stderr, "a routine threw; routines must not throw\n");
    std::abort();
}

void Wait::await_suspend(coro::coroutine_handle<> h) const
{
    RoutineScheduler* s = activeScheduler;
    assert(s != nullptr && "a routine waited outside the scheduler");
    auto& e = s->entries[activeSlot];
    e.resumePoint = h;
    e.kind = kind;
    e.readyFrame = s->time.frameCount + 1;
    e.predicate = std::move(predicate);
    switch (kind)
    {
    case WaitKind::Seconds:
        e.until = s->time.time + seconds;
        break;
    case WaitKind::RealtimeSeconds:
        e.until = s->time.unscaledTime + seconds;
        break;
    case WaitKind::EndOfFrame:
        // Asked for during the end-of-frame phase itself: the end of the next frame.
        e.readyFrame = s->inEndOfFrame ? s->time.frameCount + 1 : s->time.frameCount;
        break;
    default:
        break;
    }
}

RoutineScheduler::~RoutineScheduler()
{
    for (auto& e : entries)
    {
        if (e.alive && e.top)
        {
            e.top.destroy();
        }
    }
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner)
{
    if (!routine.Valid())
    {
        return {};
    }
    std::uint32_t slot;
    if (!freeSlots.empty())
    {
        slot = freeSlots.back();
        freeSlots.pop_back();
    }
    else
    {
        slot = static_cast<std::uint32_t>(entries.size());
        entries.emplace_back();
    }
    Entry& e = entries[slot];
    std::uint32_t generation = e.generation + 1;
    e = Entry{};
    e.generation = generation == 0 ? 1 : generation;
    e.top = routine.Release();
    e.resumePoint = e.top;
    e.owner = owner;
    e.alive = true;
    order.push_back(slot);
    ++liveCount;
    RoutineHandle handle{slot, e.generation};
    Resume(slot);
    return IsRunning(handle) ? handle : RoutineHandle{};
}

void RoutineScheduler::Resume(std::uint32_t slot)
{
    RoutineScheduler* savedScheduler = activeScheduler;
    std::uint32_t savedSlot = activeSlot;
    activeScheduler = this;
    activeSlot = slot;

    auto point = entries[slot].resumePoint;
    entries[slot].kind = WaitKind::None;
    entries[slot].predicate = nullptr;
    entries[slot].running = true;
    point.resume();
    // `entries` may have grown while the routine ran: index again.
    Entry& e = entries[slot];
    e.running = false;

    activeScheduler = savedScheduler;
    activeSlot = savedSlot;

    if (e.top.done() || e.stopRequested)
    {
        Kill(slot);
    }
}

void RoutineScheduler::Kill(std::uint32_t slot)
{
    Entry& e = entries[slot];
    if (!e.alive)
    {
        return;
    }
    if (e.running)
    {
        // It is on the call stack right now; it ends when it next suspends.
        e.stopRequested = true;
        return;
    }
    e.alive = false;
    auto top = std::exchange(e.top, {});
    e.predicate = nullptr;
    --liveCount;
    dirty = true;
    if (top)
    {
        top.destroy(); // also destroys any routine it was awaiting
    }
}

void RoutineScheduler::Stop(RoutineHandle handle)
{
    if (IsRunning(handle))
    {
        Kill(handle.slot);
    }
}

void RoutineScheduler::StopOwnedBy(const Component* owner)
{
    for (std::uint32_t slot : order)
    {
        if (entries[slot].alive && entries[slot].owner == owner)
        {
            Kill(slot);
        }
    }
}

void RoutineScheduler::StopInactive()
{
    for (std::uint32_t slot : order)
    {
        const Entry& e = entries[slot];
        if (e.alive && e.owner != nullptr && !e.owner->GetNode().ActiveInHierarchy())
        {
            Kill(slot);
        }
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const
{
    return handle.Valid() && handle.slot < entries.size() && entries[handle.slot].alive &&
           !entries[handle.slot].stopRequested && entries[handle.slot].generation == handle.generation;
}

bool RoutineScheduler::Due(const Entry& e) const
{
    if (!e.alive || e.running || time.frameCount < e.readyFrame)
    {
        return false;
    }
    switch (e.kind)
    {
    case WaitKind::Frame:
        return true;
    case WaitKind::Seconds:
        return time.time + TIME_EPSILON >= e.until;
    case WaitKind::RealtimeSeconds:
        return time.unscaledTime + TIME_EPSILON >= e.until;
    case WaitKind::Until:
        return e.predicate && e.predicate();
    default:
        return false;
    }
}

void RoutineScheduler::Update()
{
    // Routines started during this pass sit past `count` and first resume next frame.
    const std::size_t count = order.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        std::uint32_t slot = order[i];
        if (Due(entries[slot]))
        {
            Resume(slot);
        }
    }
    Compact();
}

void RoutineScheduler::EndOfFrame()
{
    inEndOfFrame = true;
    const std::size_t count = order.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        std::uint32_t slot = order[i];
        const Entry& e = entries[slot];
        if (e.alive && !e.running && e.kind == WaitKind::EndOfFrame && time.frameCount >= e.readyFrame)
        {
            Resume(slot);
        }
    }
    inEndOfFrame = false;
    Compact();
}

void RoutineScheduler::Compact()
{
    if (!dirty)
    {
        return;
    }
    std::size_t kept = 0;
    for (std::uint32_t slot : order)
    {
        if (entries[slot].alive)
        {
            order[kept++] = slot;
        }
        else
        {
            freeSlots.push_back(slot);
        }
    }
    order.resize(kept);
    dirty = false;
}

} // namespace eng
