/*
 * Runs tweens and sequences held in pooled slots that are named by index. Update steps the
 * top-level slots: Advance uses up the delay, Startup prepares a slot on first use, and Goto sets
 * its elapsed time and either writes the value or moves a sequence's timeline, which in turn
 * places the nested tweens. User callbacks run in the middle of this and may create or kill
 * tweens, so Kill just marks a slot, and Compact frees it later, when the engine is not busy. Code
 * that goes on after a callback therefore tests killed first.
 */
#include "platform/TweenEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace eng
{
namespace
{

// Float frame steps summed up may land a hair short of a duration; within this margin a loop or
// a delay counts as finished, so a 0.5 s tween at 60 frames a second ends on frame 30.
constexpr double EPS = 1e-5;

// Endless gives infinity, so a test such as elapsed >= total fails without a special case; three
// loops of 0.5 s give 1.5.
double Total(const TweenSlot& s)
{
    return s.loops < 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(s.duration) * s.loops;
}

// Zero-based loop at elapsed time e. The end of the last loop still belongs to that loop: with
// three loops of 0.5 s, 0.7 gives 1 and 1.5 gives 2, not 3. Within the margin a loop counts as
// finished, so 0.499995 already gives 1.
int LoopOf(const TweenSlot& s, double e)
{
    if (s.loops >= 0 && e >= Total(s))
    {
        return std::max(s.loops - 1, 0);
    }
    if (s.duration <= 0.0f)
    {
        return 0;
    }
    int loop = static_cast<int>(std::floor((e + EPS) / s.duration));
    return s.loops >= 0 ? std::min(loop, s.loops - 1) : loop;
}

// LoopOf may round up into the next loop, which makes the position slightly negative: 0.499995 in
// loop 1 of 0.5 s is -0.000005, clamped to 0.
double PositionIn(const TweenSlot& s, double e, int loop)
{
    return std::clamp(e - static_cast<double>(loop) * s.duration, 0.0, static_cast<double>(s.duration));
}

} // namespace

TweenEngine::TweenEngine()
{
    SetCapacity(200, 50);
}

TweenEngine::~TweenEngine()
{
    Clear();
}

// ---- Pools -----------------------------------------------------------------------------------

void TweenEngine::SetCapacity(int tweens, int sequences)
{
    if (tweens > tweenCapacity)
    {
        Grow(false, tweens - tweenCapacity);
    }
    if (sequences > sequenceCapacity)
    {
        Grow(true, sequences - sequenceCapacity);
    }
}

void TweenEngine::Grow(bool sequence, int count)
{
    auto first = static_cast<std::uint32_t>(tweenCapacity + sequenceCapacity);
    auto last = first + static_cast<std::uint32_t>(count);
    while (chunks.size() * CHUNK < last)
    {
        // Slots live in separately allocated chunks: the vector may reallocate, but a TweenSlot
        // reference held across a callback that grows the pool stays valid.
        chunks.push_back(std::make_unique<TweenSlot[]>(CHUNK));
    }
    auto& list = sequence ? freeSequences : freeTweens;
    list.reserve(list.size() + static_cast<std::size_t>(count));
    // Pushed from high to low because Allocate takes from the back, which hands the new indices
    // out in rising order.
    for (std::uint32_t i = last; i-- > first;)
    {
        TweenSlot& s = Slot(i);
        s.isSequence = sequence;
        if (sequence)
        {
            s.items.reserve(8);
        }
        list.push_back(i);
    }
    (sequence ? sequenceCapacity : tweenCapacity) += count;
    active.reserve(static_cast<std::size_t>(tweenCapacity + sequenceCapacity));
    pendingFree.reserve(static_cast<std::size_t>(tweenCapacity + sequenceCapacity));
}

std::uint32_t TweenEngine::Allocate(bool sequence)
{
    auto& list = sequence ? freeSequences : freeTweens;
    // Killed slots may be waiting in pendingFree, so they are taken back before the pool grows.
    // While busy, a caller further up may still be using them.
    if (list.empty() && busy == 0)
    {
        Compact();
    }
    if (list.empty())
    {
        int capacity = sequence ? sequenceCapacity : tweenCapacity;
        // Grows by half, but by at least 16: 200 becomes 300, 10 becomes 26.
        int more = std::max(capacity / 2, 16);
        std::fprintf(stderr, "tweens: all %d %s are in use; growing the pool to %d\n", capacity,
                     sequence ? "sequences" : "tweens", capacity + more);
        Grow(sequence, more);
    }
    std::uint32_t i = list.back();
    list.pop_back();
    TweenSlot& s = Slot(i);
    s.inUse = true;
    ++aliveCount;
    active.push_back(i);
    return i;
}

void TweenEngine::Release(std::uint32_t i)
{
    TweenSlot& s = Slot(i);
    std::uint32_t generation = s.generation;
    bool sequence = s.isSequence;
    // The extra goes back before the reset below, while kind still tells which free list it
    // belongs to.
    if (s.extra != NO_SLOT)
    {
        (s.kind == TweenKind::Text ? freeTextExtras : freePathExtras).push_back(s.extra);
    }
    std::vector<SequenceItem> items = std::move(s.items);
    items.clear(); // keeps its capacity for the next sequence
    s = TweenSlot{};
    // Has to survive the reset: Kill raised it, and falling back to the default could let old
    // handles match a later tween in this slot.
    s.generation = generation;
    s.isSequence = sequence;
    s.items = std::move(items);
    (sequence ? freeSequences : freeTweens).push_back(i);
}

std::uint32_t TweenEngine::AllocateExtra(TweenKind kind)
{
    auto& list = kind == TweenKind::Text ? freeTextExtras : freePathExtras;
    if (list.empty())
    {
        auto x = std::make_unique<TweenExtra>();
        // Room for the usual sizes, so reuse seldom has to grow them.
        if (kind == TweenKind::Text)
        {
            x->startText.reserve(64);
            x->endText.reserve(64);
            x->scramble.reserve(16);
            x->shown.reserve(64);
            x->startStarts.reserve(64);
            x->endStarts.reserve(64);
            x->scrambleStarts.reserve(16);
        }
        else
        {
            x->points.reserve(16);
            x->distances.reserve(16 * 10 + 1);
        }
        extras.push_back(std::move(x));
        // Room for every extra in both lists keeps the pushes in Release from allocating.
        freePathExtras.reserve(extras.size());
        freeTextExtras.reserve(extras.size());
        return static_cast<std::uint32_t>(extras.size() - 1);
    }
    std::uint32_t e = list.back();
    list.pop_back();
    return e;
}

// Drops dead and nested slots from the active list, keeping the order of the rest, and releases
// the killed ones. It does nothing while busy, because loops over active count on positions
// staying put and a running callback is stored in its slot.
void TweenEngine::Compact()
{
    if (busy > 0 || !activeDirty)
    {
        return;
    }
    activeDirty = false;
    std::erase_if(active,
                  [this](std::uint32_t i)
                  {
                      const TweenSlot& s = Slot(i);
                      return !s.inUse || s.killed || s.parent != NO_SLOT;
                  });
    for (std::uint32_t i : pendingFree)
    {
        Release(i);
    }
    pendingFree.clear();
}

TweenSlot* TweenEngine::Live(std::uint32_t i, std::uint32_t generation)
{
    if (i >= static_cast<std::uint32_t>(tweenCapacity + sequenceCapacity))
    {
        return nullptr;
    }
    TweenSlot& s = Slot(i);
    return s.inUse && !s.killed && s.generation == generation ? &s : nullptr;
}

const TweenSlot* TweenEngine::Live(std::uint32_t i, std::uint32_t generation) const
{
    return const_cast<TweenEngine*>(this)->Live(i, generation);
}

// ---- Creation --------------------------------------------------------------------------------

Tween TweenEngine::Create(TweenKind kind, ValueKind valueKind, TweenGetter getter, TweenSetter setter, TweenValue end,
                          float duration, const void* target)
{
    std::uint32_t i = Allocate(false);
    TweenSlot& s = Slot(i);
    s.kind = kind;
    s.valueKind = valueKind;
    s.getter = std::move(getter);
    s.setter = std::move(setter);
    s.end = end;
    s.duration = std::max(duration, 0.0f);
    s.target = target;
    s.seed = nextSeed;
    nextSeed = nextSeed * 1664525u + 1013904223u;
    return Tween(this, i, s.generation);
}

Tween TweenEngine::DelayedCall(float delay, TweenCallback callback, bool unscaled)
{
    // A tween of zero length without getter or setter: once the delay is over, its first Goto
    // already reaches the total of 0 and completes, which runs the callback.
    Tween t = Create(TweenKind::Value, ValueKind::None, nullptr, nullptr, {}, 0.0f, nullptr);
    TweenSlot& s = Slot(t.index);
    s.delay = std::max(delay, 0.0f);
    s.unscaled = unscaled;
    s.onComplete = std::move(callback);
    return t;
}

Sequence TweenEngine::NewSequence()
{
    std::uint32_t i = Allocate(true);
    TweenSlot& s = Slot(i);
    s.kind = TweenKind::Sequence;
    // The ease bends a sequence's whole timeline, so a linear one keeps the items at the times
    // they were placed.
    s.ease = Ease::Linear;
    return Sequence(this, i, s.generation);
}

void TweenEngine::SetOwnerOf(std::uint32_t i, std::uint32_t generation, const Node* node)
{
    TweenSlot* s = Live(i, generation);
    if (s == nullptr)
    {
        return;
    }
    // Counts the slots that have an owner: none to a node adds 1, node to node adds 0, node to
    // none takes 1 away.
    ownedCount += (node != nullptr ? 1 : 0) - (s->owner != nullptr ? 1 : 0);
    s->owner = node;
}

// ---- Frame update ----------------------------------------------------------------------------

void TweenEngine::Update(float deltaTime, float unscaledDeltaTime)
{
    // Keeps Compact away for the whole loop, so active[k] stays the same slot while callbacks kill
    // tweens.
    BusyScope busyScope(*this);
    // Tweens created from here on (by callbacks) wait for the next frame.
    const std::size_t count = active.size();
    for (std::size_t k = 0; k < count; ++k)
    {
        std::uint32_t i = active[k];
        TweenSlot& s = Slot(i);
        // A nested tween may still be listed until the next Compact; stepping it here as well as
        // through its sequence would move it twice.
        if (!s.inUse || s.killed || s.parent != NO_SLOT || !s.playing || s.complete)
        {
            continue;
        }
        Advance(i, static_cast<double>(s.unscaled ? unscaledDeltaTime : deltaTime) * s.timeScale);
    }
}

void TweenEngine::Advance(std::uint32_t i, double dt)
{
    TweenSlot& s = Slot(i);
    if (s.delayElapsed < s.delay)
    {
        s.delayElapsed += dt;
        if (s.delayElapsed + EPS < s.delay)
        {
            return;
        }
        // Time beyond the delay goes into the tween instead of being lost: a delay of 0.2 with
        // 0.19 gone and a step of 0.03 leaves 0.02 to play.
        dt = std::max(0.0, s.delayElapsed - s.delay);
        s.delayElapsed = s.delay;
    }
    if (!s.started && !Startup(i))
    {
        return;
    }
    Goto(i, s.elapsed + dt, false);
    // Nested tweens do not pass through here: they stay after completing, so their sequence can
    // rewind them for its next loop.
    if (!s.killed && s.complete && s.autoKill)
    {
        Kill(i, true);
    }
}

bool TweenEngine::Startup(std::uint32_t i)
{
    TweenSlot& s = Slot(i);
    s.started = true;
    if (s.isSequence)
    {
        // MoveTimeline needs the items in order of start time, and Insert may have added them out
        // of order. Locking keeps later additions from breaking that order.
        SortItems(s);
        s.locked = true;
        s.timelineFresh = true;
    }
    else if (!s.orphaned)
    {
        if (s.kind == TweenKind::Path)
        {
            StartupPath(s);
        }
        else
        {
            StartupValue(s);
        }
    }
    return Call(i, &TweenSlot::onStart);
}

// Runs one callback and answers whether the slot is still alive. The busy scope keeps the slot,
// and the callback object stored in it, from being released during the call. An orphaned tween
// calls nothing, as its node is gone.
bool TweenEngine::Call(std::uint32_t i, TweenCallback TweenSlot::*callback)
{
    TweenSlot& s = Slot(i);
    if (s.*callback && !s.orphaned)
    {
        BusyScope busyScope(*this);
        (s.*callback)();
    }
    return !s.killed;
}

// Moves a slot to an absolute time, counted from the end of its delay with all loops included. A
// silent move places values without running callbacks, as rewinding needs.
void TweenEngine::Goto(std::uint32_t i, double elapsed, bool silent)
{
    TweenSlot& s = Slot(i);
    double total = Total(s);
    double prev = s.elapsed;
    double next = std::max(elapsed, 0.0);
    bool done = s.loops >= 0 && next + EPS >= total;
    if (done)
    {
        next = total;
    }
    int prevLoop = s.loop;
    int nextLoop = LoopOf(s, next);
    s.elapsed = next;
    s.loop = nextLoop;
    // Tells MoveItem whether the slot was ever placed; elapsed cannot, being 0 both before and
    // after a first step to the start.
    ++s.updates;
    if (s.isSequence)
    {
        MoveSequence(i, prev, next, silent);
    }
    else if (!s.orphaned)
    {
        Apply(s, PositionIn(s, next, nextLoop), nextLoop);
    }
    if (s.killed)
    {
        return;
    }
    bool wasComplete = s.complete;
    // Set before the callbacks, so IsComplete is already true in the last OnUpdate.
    s.complete = done;
    if (silent || !Call(i, &TweenSlot::onUpdate))
    {
        return;
    }
    // One step may finish several loops, and each gets its OnStepComplete. Three loops done in a
    // single step: the index goes from 0 to 2, plus 1 for the last loop, which makes 3.
    int steps = std::max(0, nextLoop - prevLoop) + (done && !wasComplete ? 1 : 0);
    for (int k = 0; k < steps; ++k)
    {
        if (!Call(i, &TweenSlot::onStepComplete))
        {
            return;
        }
    }
    if (done && !wasComplete)
    {
        Call(i, &TweenSlot::onComplete);
    }
}

// ---- Sequences -------------------------------------------------------------------------------

namespace
{

// Where on its timeline a sequence is, `position` seconds into loop `loop`.
double TimelineAt(const TweenSlot& s, double position, int loop)
{
    double d = s.duration;
    double p = d > 0.0 ? d * s.Eased(static_cast<float>(position / d)) : 0.0;
    // Odd loops of a yoyo run mirrored: with a linear ease and loops of 2 s, 0.5 s into loop 1 is
    // 1.5 on the timeline.
    return s.loopType == LoopType::Yoyo && loop % 2 == 1 ? d - p : p;
}

} // namespace

void TweenEngine::MoveSequence(std::uint32_t i, double from, double to, bool silent)
{
    TweenSlot& s = Slot(i);
    int first = LoopOf(s, from);
    int last = LoopOf(s, to);
    if (to < from)
    {
        if (first == last)
        {
            MoveTimeline(i, TimelineAt(s, PositionIn(s, from, first), first),
                         TimelineAt(s, PositionIn(s, to, last), last), silent);
            return;
        }
        // Going back across a loop boundary resets the items and replays from zero to the target
        // silently, so callbacks that already ran do not run again.
        RewindItems(i, 0);
        from = 0.0;
        first = 0;
        silent = true;
    }
    for (int loop = first; loop <= last && !s.killed; ++loop)
    {
        // A yoyo loop starts where the one before it ended, so it needs no rewind.
        bool yoyo = s.loopType == LoopType::Yoyo;
        if (loop > first && !yoyo)
        {
            RewindItems(i, s.loopType == LoopType::Incremental ? loop : 0);
        }
        double a = loop == first ? TimelineAt(s, PositionIn(s, from, loop), loop) : TimelineAt(s, 0.0, loop);
        double b = loop == last ? TimelineAt(s, PositionIn(s, to, loop), loop) : TimelineAt(s, s.duration, loop);
        MoveTimeline(i, a, b, silent);
    }
}

void TweenEngine::MoveTimeline(std::uint32_t i, double from, double to, bool silent)
{
    TweenSlot& s = Slot(i);
    if (s.timelineFresh)
    {
        // Items at the very start run when the timeline is first entered.
        from = std::min(from, -1.0);
        s.timelineFresh = false;
    }
    const std::size_t count = s.items.size();
    bool forward = to >= from;
    for (std::size_t k = 0; k < count && !s.killed; ++k)
    {
        // Backwards the later items are undone first, so among tweens of the same value the
        // earliest has the last word.
        const SequenceItem& item = s.items[forward ? k : count - 1 - k];
        double at = item.start;
        if (item.slot == NO_SLOT)
        {
            // The end of a step counts and its start does not, so a callback on the boundary runs
            // once: at 0.5, the step 0.4 to 0.5 runs it and 0.5 to 0.6 does not.
            bool crossed = forward ? (from < at && at <= to) : (to <= at && at < from);
            if (crossed && !silent && item.callback && !s.orphaned)
            {
                BusyScope busyScope(*this);
                item.callback();
            }
            continue;
        }
        if ((forward && to < at) || (!forward && !Slot(item.slot).started))
        {
            continue;
        }
        // Within the margin of its start an item sits exactly at its start.
        double local = to - at < EPS ? 0.0 : std::min(to - at, static_cast<double>(item.span));
        MoveItem(item.slot, local, silent);
    }
}

void TweenEngine::MoveItem(std::uint32_t child, double local, bool silent)
{
    TweenSlot& c = Slot(child);
    if (c.killed)
    {
        return;
    }
    // local includes the child's delay, while elapsed starts after it: at local 0.5 with a delay
    // of 0.2, inner is 0.3.
    double inner = local - c.delay;
    if (inner < 0.0)
    {
        if (c.started && (c.elapsed > 0.0 || c.complete))
        {
            Goto(child, 0.0, silent);
        }
        return;
    }
    if (!c.started && !Startup(child))
    {
        return;
    }
    // Spares an item that stays at the same time another write and OnUpdate. Before the first step
    // updates is 0, so a step to time 0 still goes through.
    if (c.updates > 0 && c.elapsed == inner && !(c.complete && inner < Total(c)))
    {
        return; // nothing changed since the last step
    }
    Goto(child, inner, silent);
}

void TweenEngine::RewindItems(std::uint32_t i, int incrementOffset)
{
    TweenSlot& s = Slot(i);
    // Last to first, so that when several tweens change one value the earliest restores its start
    // last, and that start stands.
    for (std::size_t k = s.items.size(); k-- > 0 && !s.killed;)
    {
        std::uint32_t child = s.items[k].slot;
        if (child == NO_SLOT)
        {
            continue;
        }
        TweenSlot& c = Slot(child);
        c.incrementOffset = incrementOffset;
        if (!c.started || c.killed)
        {
            continue;
        }
        if (c.isSequence)
        {
            RewindItems(child, 0);
            c.elapsed = 0.0;
            c.loop = 0;
        }
        else
        {
            Goto(child, 0.0, true);
        }
        // Goto marks a tween of zero length complete even at time 0; cleared so that its next pass
        // counts as a new completion.
        c.complete = false;
    }
    s.timelineFresh = true;
}

void TweenEngine::SortItems(TweenSlot& s)
{
    // Insertion sort: stable, and it allocates nothing.
    for (std::size_t k = 1; k < s.items.size(); ++k)
    {
        for (std::size_t j = k; j > 0 && s.items[j - 1].start > s.items[j].start; --j)
        {
            std::swap(s.items[j - 1], s.items[j]);
        }
    }
}

bool TweenEngine::Adopt(std::uint32_t sequence, std::uint32_t child, std::uint32_t generation)
{
    if (Slot(sequence).locked)
    {
        std::fprintf(stderr, "tweens: a sequence that has started takes no more items\n");
        return false;
    }
    TweenSlot* c = Live(child, generation);
    if (c == nullptr || child == sequence || c->parent != NO_SLOT || c->started)
    {
        std::fprintf(stderr, "tweens: a sequence takes only new tweens that are in no other sequence\n");
        return false;
    }
    // If the child is an ancestor of the sequence, nesting it would close a ring, and walks up the
    // parents would not end.
    for (std::uint32_t up = Slot(sequence).parent; up != NO_SLOT; up = Slot(up).parent)
    {
        if (up == child)
        {
            std::fprintf(stderr, "tweens: a sequence cannot contain itself\n");
            return false;
        }
    }
    c->parent = sequence;
    activeDirty = true;                     // leaves the top-level list
    c->loops = c->loops < 0 ? 1 : c->loops; // an endless loop would never let the sequence move on
    c->speedBased = false;
    c->playing = true;
    return true;
}

void TweenEngine::AddItem(std::uint32_t sequence, SequenceItem item, bool join, bool hasAt, float at)
{
    TweenSlot& s = Slot(sequence);
    if (s.locked)
    {
        std::fprintf(stderr, "tweens: a sequence that has started takes no more items\n");
        return;
    }
    // Append A of 0.5 s, append B of 0.3 s, then join C of 1 s: they start at 0, 0.5 and 0.5, and
    // the duration becomes 1.5.
    float where = join ? s.lastInsertAt : (hasAt ? std::max(at, 0.0f) : s.duration);
    if (item.slot != NO_SLOT)
    {
        const TweenSlot& c = Slot(item.slot);
        // Includes the delay, as the local times in MoveItem do. Total is finite here because
        // Adopt has replaced endless loops.
        item.span = c.delay + static_cast<float>(Total(c));
        s.lastInsertAt = where;
    }
    item.start = where;
    s.duration = std::max(s.duration, where + item.span);
    s.items.push_back(std::move(item));
}

// ---- Control ---------------------------------------------------------------------------------

void TweenEngine::Kill(std::uint32_t i, bool runOnKill)
{
    TweenSlot& s = Slot(i);
    if (!s.inUse || s.killed)
    {
        return;
    }
    BusyScope busyScope(*this);
    // Marked before OnKill runs, so a Kill from inside that callback returns at once and nothing
    // is counted twice.
    s.killed = true;
    ++s.generation; // every handle to it is stale from now on
    --aliveCount;
    if (s.owner != nullptr)
    {
        --ownedCount;
    }
    if (runOnKill && s.onKill && !s.orphaned)
    {
        s.onKill();
    }
    for (const SequenceItem& item : s.items)
    {
        if (item.slot != NO_SLOT)
        {
            Kill(item.slot, runOnKill);
        }
    }
    pendingFree.push_back(i);
    activeDirty = true;
}

void TweenEngine::CompleteSlot(std::uint32_t i)
{
    TweenSlot& s = Slot(i);
    if (s.parent != NO_SLOT || s.loops < 0)
    {
        return;
    }
    BusyScope busyScope(*this);
    if (!s.started)
    {
        s.delayElapsed = s.delay;
        if (!Startup(i))
        {
            return;
        }
    }
    // Moves on from the current time, so callbacks still ahead on a sequence's timeline run on the
    // way.
    Goto(i, Total(s), false);
    if (!s.killed && s.autoKill)
    {
        Kill(i, true);
    }
}

void TweenEngine::RewindSlot(std::uint32_t i, bool play)
{
    TweenSlot& s = Slot(i);
    if (s.parent != NO_SLOT)
    {
        return;
    }
    BusyScope busyScope(*this);
    if (s.started)
    {
        if (s.isSequence)
        {
            RewindItems(i, 0);
            s.elapsed = 0.0;
            s.loop = 0;
        }
        else
        {
            // Silent, so rewinding runs no callbacks. The started flag stays set, so the next run
            // does not go through Startup again.
            Goto(i, 0.0, true);
        }
    }
    if (s.killed)
    {
        return;
    }
    s.complete = false;
    s.delayElapsed = 0.0;
    s.playing = play;
}

int TweenEngine::KillTweensOf(const void* target, bool complete)
{
    BusyScope busyScope(*this);
    int count = 0;
    // Tweens that callbacks add during the loop lie past n and survive.
    const std::size_t n = active.size();
    for (std::size_t k = 0; k < n; ++k)
    {
        std::uint32_t i = active[k];
        const TweenSlot& s = Slot(i);
        if (!s.inUse || s.killed || s.parent != NO_SLOT || s.target != target)
        {
            continue;
        }
        if (complete)
        {
            CompleteSlot(i);
        }
        Kill(i, true);
        ++count;
    }
    return count;
}

int TweenEngine::CompleteTweensOf(const void* target)
{
    BusyScope busyScope(*this);
    int count = 0;
    const std::size_t n = active.size();
    for (std::size_t k = 0; k < n; ++k)
    {
        std::uint32_t i = active[k];
        const TweenSlot& s = Slot(i);
        if (!s.inUse || s.killed || s.parent != NO_SLOT || s.target != target || s.complete || s.loops < 0)
        {
            continue;
        }
        CompleteSlot(i);
        ++count;
    }
    return count;
}

bool TweenEngine::IsTweening(const void* target) const
{
    for (std::uint32_t i : active)
    {
        const TweenSlot& s = Slot(i);
        // Paused tweens and those still in their delay count too.
        if (s.inUse && !s.killed && s.parent == NO_SLOT && s.target == target && !s.complete)
        {
            return true;
        }
    }
    return false;
}

int TweenEngine::KillAll(bool complete)
{
    BusyScope busyScope(*this);
    int count = 0;
    const std::size_t n = active.size();
    for (std::size_t k = 0; k < n; ++k)
    {
        std::uint32_t i = active[k];
        const TweenSlot& s = Slot(i);
        if (!s.inUse || s.killed || s.parent != NO_SLOT)
        {
            continue;
        }
        if (complete)
        {
            CompleteSlot(i);
        }
        Kill(i, true);
        ++count;
    }
    return count;
}

void TweenEngine::Clear()
{
    BusyScope busyScope(*this);
    auto total = static_cast<std::uint32_t>(tweenCapacity + sequenceCapacity);
    for (std::uint32_t i = 0; i < total; ++i)
    {
        // Goes through the whole pool because nested tweens may have left the active list; unused
        // slots return at once. No OnKill runs here.
        Kill(i, false);
    }
}

void TweenEngine::OnNodeDestroyed(const Node* node)
{
    if (ownedCount == 0 || node == nullptr)
    {
        return;
    }
    BusyScope busyScope(*this);
    auto release = [this, node](std::uint32_t i)
    {
        TweenSlot& s = Slot(i);
        if (!s.inUse || s.killed || s.owner != node)
        {
            return;
        }
        // Cleared and counted here, so that Kill, which lowers ownedCount for a slot with an
        // owner, does not count it twice.
        s.owner = nullptr;
        --ownedCount;
        if (s.parent != NO_SLOT)
        {
            s.orphaned = true; // its sequence lives on; the tween just stops touching the node
            return;
        }
        Kill(i, true);
    };
    // Top-level tweens die in the order they were made; the loop also reaches tweens that an
    // OnKill starts on the dying node.
    for (std::size_t k = 0; k < active.size() && ownedCount > 0; ++k)
    {
        release(active[k]);
    }
    // Tweens nested in sequences have left the active list.
    auto total = static_cast<std::uint32_t>(tweenCapacity + sequenceCapacity);
    for (std::uint32_t i = 0; i < total && ownedCount > 0; ++i)
    {
        release(i);
    }
}

} // namespace eng
