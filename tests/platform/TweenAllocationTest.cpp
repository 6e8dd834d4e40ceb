// Counts heap allocations made by the tween engine once it is warmed up. The replaced global
// operator new counts only on the thread that switched counting on, so other tests (and their
// worker threads) are unaffected.
#include "platform/Engine.h"
#include "platform/NodeTweens.h"
#include "platform/Routine.h"

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <string>

namespace
{

thread_local bool counting = false;
thread_local long allocations = 0;

} // namespace

// Every form is replaced, so whatever form allocates (the standard library's temporary buffers use
// the nothrow one, over-aligned types the aligned ones) is released by its matching replacement.
namespace
{
void* Allocate(std::size_t size, std::size_t alignment = 0) noexcept
{
    if (counting)
    {
        ++allocations;
    }
    size = size > 0 ? size : 1;
    if (alignment <= alignof(std::max_align_t))
    {
        return std::malloc(size);
    }
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment = 0)
{
    if (void* p = Allocate(size, alignment))
    {
        return p;
    }
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size)
{
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size)
{
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a)
{
    return AllocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a)
{
    return AllocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return Allocate(size, static_cast<std::size_t>(a));
}

void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace
{

using eng::Ease;

struct Scene
{
    eng::Engine engine;
    std::vector<eng::Node*> nodes;
    std::string label;
    int done = 0;
    std::function<void()> external = [this] { ++done; }; // a captured std::function still fits inline

    Scene()
    {
        engine.tweens.SetCapacity(1250, 50);
        for (int i = 0; i < 20; ++i)
        {
            nodes.push_back(&engine.Root().CreateChild("n"));
        }
        label.reserve(64);
    }

    // One round of the kinds of animation the game plays, run to its end.
    void Round()
    {
        const eng::Vec3 path[] = {{1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 0, 0}};
        for (eng::Node* n : nodes)
        {
            eng::DOScale(*n, 1.2f, 0.3f).SetEase(Ease::OutBack).OnComplete([this] { ++done; });
            eng::DOLocalMove(*n, {1, 2, 3}, 0.2f).SetDelay(0.1f).OnKill(external);
            eng::DOShakeScale(*n, 0.5f, 1.0f);
            eng::DOPunchPosition(*n, {0, 1, 0}, 0.4f);
            eng::PathSettings smooth;
            smooth.type = eng::PathType::CatmullRom;
            smooth.lookAhead = 0.05f;
            eng::DOLocalPath(*n, path, 4, 0.5f, smooth);
            eng::DOJump(*n, {0, 0, 2}, 0.6f, 1, 0.4f);
            eng::Sequence s = engine.tweens.NewSequence();
            s.Append(eng::DOLocalMoveX(*n, 3.0f, 0.1f))
                .Join(eng::DOLocalRotate(*n, {0, 180, 0}, 0.1f))
                .AppendInterval(0.05f)
                .AppendCallback([this] { ++done; })
                .SetLoops(2, eng::LoopType::Yoyo);
        }
        engine.tweens.Text([this]() -> const std::string& { return label; },
                           [this](const std::string& s) { label = s; }, "Sergeant ⊠ Major", 0.5f, "⊠▯◩");
        engine.tweens.DelayedCall(0.2f, [this] { eng::DOKill(*nodes[0]); });
        for (int frame = 0; frame < 60; ++frame)
        {
            engine.tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
        }
    }
};

TEST(TweenAllocationTest, AWarmEngineAllocatesNothingPerTween)
{
    Scene scene;
    scene.Round(); // warm-up: path and text buffers grow to their sizes once
    scene.Round();
    ASSERT_EQ(scene.engine.tweens.AliveCount(), 0);
    ASSERT_EQ(scene.label, "Sergeant ⊠ Major");
    int before = scene.done;

    allocations = 0;
    counting = true;
    for (int round = 0; round < 5; ++round)
    {
        scene.Round();
    }
    counting = false;
    EXPECT_EQ(allocations, 0);
    // The callbacks ran: per node the scale's completion, the move's kill and the sequence's
    // callback; the first node's scale was killed early.
    EXPECT_EQ(scene.done - before, 5 * (20 * 3 - 1));
}

TEST(TweenAllocationTest, LargeCapturesStillWorkFromTheHeap)
{
    struct Big
    {
        char bytes[128] = {};
    };
    Big big;
    big.bytes[100] = 7;
    using Fn = eng::InlineFunction<int()>;
    static_assert(Fn::FitsInline<decltype([p = static_cast<void*>(nullptr), f = std::function<void()>()] {})>);
    static_assert(!Fn::FitsInline<decltype([big] { return big.bytes[100]; })>);
    allocations = 0;
    counting = true;
    Fn small = [n = 3] { return n; };
    Fn large = [big] { return static_cast<int>(big.bytes[100]); };
    Fn moved = std::move(large);
    counting = false;
    EXPECT_EQ(allocations, 1);
    EXPECT_EQ(small(), 3);
    EXPECT_EQ(moved(), 7);
    EXPECT_FALSE(static_cast<bool>(large));
}

// Counts in steps, and in a pair of steps then a timed wait: two routines of different sizes.
class Ticker : public eng::Component
{
public:
    int ticks = 0;
    eng::Routine Count(int frames)
    {
        for (int k = 0; k < frames; ++k)
        {
            co_await eng::WaitFrame();
            ++ticks;
        }
    }
    eng::Routine Pair()
    {
        co_await Count(2);
        co_await eng::WaitSeconds(0.05f);
        ++ticks;
    }
};

// Routines start on every payout, respawn and shot: one started after a like one has ended takes
// the frame that one left, nested routines included.
TEST(RoutineAllocationTest, RoutinesStartedAgainAllocateNothing)
{
    eng::Engine engine;
    Ticker& ticker = engine.Root().CreateChild("ticker").AddComponent<Ticker>();
    auto round = [&]
    {
        for (int i = 0; i < 5; ++i)
        {
            ticker.StartRoutine(ticker.Count(3));
            ticker.StartRoutine(ticker.Pair());
        }
        engine.RunFrames(10);
    };
    round(); // warm-up: the scheduler's lists grow once
    round();
    ASSERT_EQ(ticker.ticks, 2 * 5 * (3 + 3));
    ASSERT_EQ(engine.routines.Count(), 0u);

    allocations = 0;
    counting = true;
    for (int r = 0; r < 5; ++r)
    {
        round();
    }
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(ticker.ticks, 7 * 5 * (3 + 3));
}

} // namespace
