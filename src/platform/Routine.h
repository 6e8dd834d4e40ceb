#pragma once
// Timed routines: C++20 coroutines that read like the design's steps.
//
//     eng::Routine Blink(Node& n)
//     {
//         n.SetActive(false);
//         co_await eng::WaitSeconds(1.0f);
//         n.SetActive(true);
//     }
//     component.StartRoutine(Blink(node));
//
// A routine starts at once and runs until its first wait. It belongs to a component and ends
// when the component's node is deactivated or destroyed. Routines resume on the frame loop, after
// the components' updates, in the order they were started; never on another thread. A routine may
// `co_await` another routine, which then runs inside it to its end.

#include "platform/Coroutine.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng
{

class Component;
struct Time;

class Routine
{
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct FinalAwaiter
    {
        bool await_ready() const noexcept { return false; }
        coro::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type
    {
        coro::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() noexcept;
        // Frames are kept for reuse once a routine ends, by size: routines start on every shot,
        // payout and respawn, and each would otherwise be a heap allocation.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle); }

    // Awaiting a routine runs it inside the caller until it ends.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    coro::coroutine_handle<> await_suspend(coro::coroutine_handle<> caller) noexcept
    {
        handle.promise().continuation = caller;
        return handle;
    }
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : handle(h) {}
    Handle Release() { return std::exchange(handle, {}); }
    void Reset()
    {
        if (handle)
        {
            handle.destroy();
            handle = {};
        }
    }
    Handle handle;
};

// A checked reference to a started routine: stale handles are harmless.
struct RoutineHandle
{
    std::uint32_t slot = 0;
    std::uint32_t generation = 0; // 0: no routine
    bool Valid() const { return generation != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind : std::uint8_t
{
    None,
    Frame,
    Seconds,
    RealtimeSeconds,
    Until,
    EndOfFrame,
};

// The waits a routine can co_await. A Wait is used up by the co_await that suspends on it.
struct Wait
{
    WaitKind kind = WaitKind::Frame;
    double seconds = 0.0;
    // Moved into the scheduler when the routine suspends, so the awaiter itself owns nothing
    // afterwards: g++ 12 can destroy a co_await temporary twice, which would otherwise release
    // the predicate's captures twice.
    mutable std::function<bool()> predicate;

    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Resumes on the first frame whose game time has reached now + seconds (at least the next frame).
inline Wait WaitSeconds(float seconds)
{
    return {WaitKind::Seconds, seconds, {}};
}
// The same in real time, unaffected by the time scale.
inline Wait WaitSecondsRealtime(float seconds)
{
    return {WaitKind::RealtimeSeconds, seconds, {}};
}
// Resumes on the next frame.
inline Wait WaitFrame()
{
    return {WaitKind::Frame, 0.0, {}};
}
// Checked once per frame from the next frame on; resumes on the first frame it holds.
//
// g++ 12 destroys the temporaries of a co_await expression twice, so a predicate written in the
// co_await itself may only capture what is trivially destructible (pointers, references, numbers);
// the compiler refuses anything else. A predicate that owns something (a shared_ptr, a string)
// goes through WaitUntilStored into a named local first:
//     eng::Wait answered = eng::WaitUntilStored([request] { return request->done; });
//     co_await answered;
template <typename F> Wait WaitUntil(F&& predicate)
{
    static_assert(std::is_trivially_destructible_v<std::decay_t<F>>,
                  "capture only pointers, references or numbers here, or use WaitUntilStored with a named local");
    return {WaitKind::Until, 0.0, std::function<bool()>(std::forward<F>(predicate))};
}
inline Wait WaitUntilStored(std::function<bool()> predicate)
{
    return {WaitKind::Until, 0.0, std::move(predicate)};
}
// Resumes at the end of this frame, after tweens and physics.
inline Wait WaitEndOfFrame()
{
    return {WaitKind::EndOfFrame, 0.0, {}};
}

class RoutineScheduler
{
public:
    explicit RoutineScheduler(const Time& engineTime) : time(engineTime) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine to its first wait. Returns an invalid handle when it ended already.
    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(RoutineHandle handle);
    void StopOwnedBy(const Component* owner);
    // Stops every routine whose owner's node is no longer active in the hierarchy.
    void StopInactive();
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const { return liveCount; }

    // Frame-loop phases.
    void Update();
    void EndOfFrame();

private:
    friend struct Wait;
    struct Entry
    {
        Routine::Handle top;
        coro::coroutine_handle<> resumePoint;
        Component* owner = nullptr;
        std::uint32_t generation = 0;
        WaitKind kind = WaitKind::None;
        std::uint64_t readyFrame = 0;
        double until = 0.0;
        std::function<bool()> predicate;
        bool alive = false;
        bool running = false;
        bool stopRequested = false;
    };

    void Resume(std::uint32_t slot);
    void Kill(std::uint32_t slot);
    void Compact();
    bool Due(const Entry& e) const;

    const Time& time;
    std::vector<Entry> entries;
    std::vector<std::uint32_t> order; // slots in start order
    std::vector<std::uint32_t> freeSlots;
    std::size_t liveCount = 0;
    bool dirty = false;
    bool inEndOfFrame = false;
};

} // namespace eng
