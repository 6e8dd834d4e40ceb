/*
 * Turns calls on a tween or sequence handle into changes of the engine's slot for it. A call first
 * looks up its index and generation with Live, and a stale or empty handle falls through without
 * effect. Plain settings write the slot directly, while operations that move time, kill or change
 * the owner go to the engine, which keeps its counters and lists in step. A sequence takes a tween
 * in with Adopt and then AddItem, after which the child's timing settings are refused, so those
 * must be given first.
 */
#include "platform/Tween.h"

#include "platform/TweenEngine.h"

#include <algorithm>
#include <cstdio>

namespace eng
{

// Settings that shape the timing only take while the tween has not started and is in no sequence.
#define TWEEN_SETTING(body)                                                                                            \
    if (engine != nullptr)                                                                                             \
    {                                                                                                                  \
        if (TweenSlot* s = engine->Live(index, generation); s != nullptr && !s->started && s->parent == NO_SLOT)       \
        {                                                                                                              \
            body;                                                                                                      \
        }                                                                                                              \
    }                                                                                                                  \
    return Me()

// For settings that may change while the tween runs or sits in a sequence. The body is one macro
// argument, so a comma in it has to stand inside parentheses.
#define TWEEN_ANYTIME(body)                                                                                            \
    if (engine != nullptr)                                                                                             \
    {                                                                                                                  \
        if (TweenSlot* s = engine->Live(index, generation))                                                            \
        {                                                                                                              \
            body;                                                                                                      \
        }                                                                                                              \
    }                                                                                                                  \
    return Me()

template <typename Self> Self& TweenOps<Self>::SetEase(Ease ease, float overshootOrAmplitude, float period)
{
    TWEEN_SETTING(s->ease = ease; s->curve = nullptr; s->overshoot = overshootOrAmplitude; s->period = period);
}

template <typename Self> Self& TweenOps<Self>::SetEase(const EaseCurve* curve)
{
    // The named ease stays in the slot, ready for a null curve to fall back on.
    TWEEN_SETTING(s->curve = curve);
}

template <typename Self> Self& TweenOps<Self>::SetDelay(float seconds)
{
    TWEEN_SETTING(s->delay = std::max(seconds, 0.0f));
}

template <typename Self> Self& TweenOps<Self>::SetLoops(int loops, LoopType type)
{
    // Any negative count becomes -1, the mark for endless, and 0 becomes 1 so that a tween runs at
    // least once: -5 gives -1, 3 stays 3.
    TWEEN_SETTING(s->loops = loops < 0 ? -1 : std::max(loops, 1); s->loopType = type);
}

template <typename Self> Self& TweenOps<Self>::SetRelative(bool relative)
{
    TWEEN_SETTING(s->relative = relative);
}

template <typename Self> Self& TweenOps<Self>::SetSpeedBased(bool speedBased)
{
    TWEEN_SETTING(s->speedBased = speedBased && !s->isSequence);
}

template <typename Self> Self& TweenOps<Self>::SetUpdate(bool unscaled)
{
    TWEEN_ANYTIME(s->unscaled = unscaled);
}

template <typename Self> Self& TweenOps<Self>::SetTimeScale(float scale)
{
    // Zero holds the tween still; the clamp keeps a negative scale from running it backwards. The
    // scale applies to the delay as well.
    TWEEN_ANYTIME(s->timeScale = std::max(scale, 0.0f));
}

template <typename Self> Self& TweenOps<Self>::SetTarget(const void* target)
{
    TWEEN_ANYTIME(s->target = target);
}

template <typename Self> Self& TweenOps<Self>::SetAutoKill(bool autoKill)
{
    TWEEN_ANYTIME(s->autoKill = autoKill);
}

template <typename Self> Self& TweenOps<Self>::SetLink(const Node* node)
{
    if (engine != nullptr)
    {
        // Goes through the engine because ownedCount must change together with the slot's owner;
        // OnNodeDestroyed returns early when that count is zero.
        engine->SetOwnerOf(index, generation, node);
    }
    return Me();
}

template <typename Self> Self& TweenOps<Self>::OnStart(TweenCallback callback)
{
    // A slot holds one callback per event, so a second call replaces the first. Set after the
    // start it does not run, not even after Restart, which leaves the started flag set.
    TWEEN_ANYTIME(s->onStart = std::move(callback));
}

template <typename Self> Self& TweenOps<Self>::OnUpdate(TweenCallback callback)
{
    TWEEN_ANYTIME(s->onUpdate = std::move(callback));
}

template <typename Self> Self& TweenOps<Self>::OnStepComplete(TweenCallback callback)
{
    TWEEN_ANYTIME(s->onStepComplete = std::move(callback));
}

template <typename Self> Self& TweenOps<Self>::OnComplete(TweenCallback callback)
{
    TWEEN_ANYTIME(s->onComplete = std::move(callback));
}

template <typename Self> Self& TweenOps<Self>::OnKill(TweenCallback callback)
{
    TWEEN_ANYTIME(s->onKill = std::move(callback));
}

#undef TWEEN_SETTING
#undef TWEEN_ANYTIME

template <typename Self> void TweenOps<Self>::Pause()
{
    if (TweenSlot* s = engine != nullptr ? engine->Live(index, generation) : nullptr)
    {
        // Update reads this flag for top-level slots; a nested tween is moved by its sequence
        // whatever its own flag says.
        s->playing = false;
    }
}

template <typename Self> void TweenOps<Self>::Play()
{
    if (TweenSlot* s = engine != nullptr ? engine->Live(index, generation) : nullptr)
    {
        s->playing = true;
    }
}

template <typename Self> void TweenOps<Self>::Rewind()
{
    if (engine != nullptr && engine->Live(index, generation) != nullptr)
    {
        engine->RewindSlot(index, false);
    }
}

template <typename Self> void TweenOps<Self>::Restart()
{
    if (engine != nullptr && engine->Live(index, generation) != nullptr)
    {
        engine->RewindSlot(index, true);
    }
}

template <typename Self> void TweenOps<Self>::Complete()
{
    if (engine != nullptr && engine->Live(index, generation) != nullptr)
    {
        engine->CompleteSlot(index);
    }
}

template <typename Self> void TweenOps<Self>::Kill(bool complete)
{
    TweenSlot* s = engine != nullptr ? engine->Live(index, generation) : nullptr;
    if (s == nullptr || s->parent != NO_SLOT)
    {
        return; // a nested tween lives and dies with its sequence
    }
    if (complete)
    {
        // With autoKill set this already kills the slot; the Kill below then returns at once, so
        // OnKill runs a single time. An endless tween has no end to jump to and is just killed.
        engine->CompleteSlot(index);
    }
    engine->Kill(index, true);
}

template <typename Self> bool TweenOps<Self>::IsActive() const
{
    return engine != nullptr && engine->Live(index, generation) != nullptr;
}

template <typename Self> bool TweenOps<Self>::IsPlaying() const
{
    const TweenSlot* s = engine != nullptr ? engine->Live(index, generation) : nullptr;
    if (s == nullptr || s->complete)
    {
        return false;
    }
    // A nested tween plays while its sequence does.
    while (s->parent != NO_SLOT)
    {
        // Climbs to the top-level sequence, whose playing flag is the one Update obeys.
        s = &engine->Slot(s->parent);
    }
    return s->playing && !s->complete;
}

template <typename Self> bool TweenOps<Self>::IsComplete() const
{
    const TweenSlot* s = engine != nullptr ? engine->Live(index, generation) : nullptr;
    return s != nullptr && s->complete;
}

template <typename Self> float TweenOps<Self>::Duration(bool includeLoops) const
{
    const TweenSlot* s = engine != nullptr ? engine->Live(index, generation) : nullptr;
    if (s == nullptr)
    {
        return 0.0f;
    }
    if (!includeLoops)
    {
        return s->duration;
    }
    return s->loops < 0 ? -1.0f : s->duration * static_cast<float>(s->loops);
}

template <typename Self> float TweenOps<Self>::Elapsed() const
{
    const TweenSlot* s = engine != nullptr ? engine->Live(index, generation) : nullptr;
    return s != nullptr ? static_cast<float>(s->elapsed) : 0.0f;
}

template <typename Self> int TweenOps<Self>::CompletedLoops() const
{
    const TweenSlot* s = engine != nullptr ? engine->Live(index, generation) : nullptr;
    // Without a length there is nothing to divide by, so the count is 0 until the tween completes
    // and all its loops from then on.
    if (s == nullptr || s->duration <= 0.0f)
    {
        return s != nullptr && s->complete ? std::max(s->loops, 1) : 0;
    }
    if (s->complete)
    {
        return s->loops;
    }
    // The margin lifts a quotient that float steps left just short of a whole loop: 0.999999 s in
    // loops of 0.5 s gives 1.999998, which counts as 2.
    return static_cast<int>(s->elapsed / s->duration + 1e-5);
}

// The member bodies live in this .cpp, so other translation units can link only to the
// instantiations made here.
template class TweenOps<Tween>;
template class TweenOps<Sequence>;

// ---- Tween -----------------------------------------------------------------------------------

Tween& Tween::From(bool relative)
{
    TweenSlot* s = engine != nullptr ? engine->Live(index, generation) : nullptr;
    // Unlike the timing settings above, there is no parent test: From also works on a tween
    // already placed in a sequence, up to its start.
    if (s != nullptr && !s->started)
    {
        engine->ApplyFrom(index, relative);
    }
    return *this;
}

// ---- Sequence --------------------------------------------------------------------------------

namespace
{

SequenceItem Nested(std::uint32_t slot)
{
    SequenceItem item;
    item.slot = slot;
    return item;
}

} // namespace

// Tested before Adopt and AddItem, which take the sequence's index without its generation; a stale
// handle would otherwise reach a newer sequence in the same slot.
#define SEQUENCE_LIVE (engine != nullptr && engine->Live(index, generation) != nullptr)

Sequence& Sequence::Append(Tween tween)
{
    // Adopt has to come before AddItem: it turns an endless child into a single loop, so that
    // AddItem measures a finite span. The engines must match, as an index means nothing in another
    // pool.
    if (SEQUENCE_LIVE && tween.engine == engine && engine->Adopt(index, tween.index, tween.generation))
    {
        engine->AddItem(index, Nested(tween.index), false, false, 0.0f);
    }
    return *this;
}

Sequence& Sequence::Append(Sequence sequence)
{
    return Append(static_cast<Tween>(sequence));
}

Sequence& Sequence::Join(Tween tween)
{
    if (SEQUENCE_LIVE && tween.engine == engine && engine->Adopt(index, tween.index, tween.generation))
    {
        // The join flag places it at lastInsertAt: after Append of A (0 to 0.5) and B (0.5 to 0.8)
        // it starts at 0.5, with B.
        engine->AddItem(index, Nested(tween.index), true, false, 0.0f);
    }
    return *this;
}

Sequence& Sequence::Join(Sequence sequence)
{
    return Join(static_cast<Tween>(sequence));
}

Sequence& Sequence::Insert(float at, Tween tween)
{
    if (SEQUENCE_LIVE && tween.engine == engine && engine->Adopt(index, tween.index, tween.generation))
    {
        engine->AddItem(index, Nested(tween.index), false, true, at);
    }
    return *this;
}

Sequence& Sequence::Insert(float at, Sequence sequence)
{
    return Insert(at, static_cast<Tween>(sequence));
}

Sequence& Sequence::AppendInterval(float seconds)
{
    TweenSlot* s = SEQUENCE_LIVE ? engine->Live(index, generation) : nullptr;
    if (s != nullptr && !s->locked)
    {
        // Adds no item, so lastInsertAt stays: after a 0.5 s tween and an interval of 0.2 s,
        // Append starts at 0.7 but Join still at 0.
        s->duration += std::max(seconds, 0.0f);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds)
{
    TweenSlot* s = SEQUENCE_LIVE ? engine->Live(index, generation) : nullptr;
    if (s != nullptr && !s->locked)
    {
        float d = std::max(seconds, 0.0f);
        // All starts move by the same amount, so the order and the gaps stay: with 0.3 s, items at
        // 0 and 0.5 go to 0.3 and 0.8.
        for (SequenceItem& item : s->items)
        {
            item.start += d;
        }
        s->duration += d;
        s->lastInsertAt += d;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback)
{
    if (SEQUENCE_LIVE)
    {
        SequenceItem item;
        item.callback = std::move(callback);
        engine->AddItem(index, std::move(item), false, false, 0.0f);
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float at, TweenCallback callback)
{
    if (SEQUENCE_LIVE)
    {
        SequenceItem item;
        item.callback = std::move(callback);
        engine->AddItem(index, std::move(item), false, true, at);
    }
    return *this;
}

#undef SEQUENCE_LIVE

} // namespace eng
