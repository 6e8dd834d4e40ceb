#pragma once
// Handles to running tweens and sequences, and the settings they take. A handle is a checked
// {index, generation} pair: once its tween is killed (or completes and is killed automatically)
// every call on the handle does nothing and the queries answer "not active", even after the slot
// is reused by a newer tween. Settings are chained:
//
//     tweens.To(getter, setter, 1.0f, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete(done);
//
// Settings that shape the timing (delay, loops, ease, relative, speed base, From) must be given
// before the tween's first update, which is the next tween phase of the frame loop.

#include "platform/Ease.h"
#include "platform/InlineFunction.h"
#include "platform/Math.h"

#include <cstdint>
#include <string>

namespace eng
{

class Node;
class TweenEngine;

enum class LoopType
{
    Restart,     // every loop runs from the start again
    Yoyo,        // every other loop runs backwards
    Incremental, // every loop continues from where the previous one ended
};

// How an Euler rotation tween gets to its end angles.
enum class RotateMode
{
    Fast,          // the shortest way, never more than half a turn per axis
    FastBeyond360, // exactly the difference asked for, full turns included
};

enum class PathType
{
    Linear,     // straight segments between the way points
    CatmullRom, // a smooth curve through the way points
};

// Limits a look-at turn to one axis.
enum class AxisConstraint
{
    None,
    X,
    Y,
    Z,
};

// How a path tween runs along its way points.
struct PathSettings
{
    PathType type = PathType::Linear;
    int resolution = 10;     // samples per segment used to measure a curve
    bool closed = false;     // runs back to the start point at the end
    float lookAhead = -1.0f; // fraction of the path to look ahead along; negative: no turning
};

using TweenCallback = InlineFunction<void()>;

// The value a tween writes. Scalars and vectors use the first components; text tweens point to
// the text they build.
struct TweenValue
{
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const std::string* text = nullptr;
};

// Common operations of tweens and sequences. Every setter returns the handle for chaining.
template <typename Self> class TweenOps
{
public:
    // Tweens ease out-quad unless told otherwise (the customary default); sequences run linear.
    Self& SetEase(Ease ease, float overshootOrAmplitude = DEFAULT_OVERSHOOT, float period = 0.0f);
    // A custom curve; null returns to the named ease.
    Self& SetEase(const EaseCurve* curve);
    Self& SetDelay(float seconds);
    // loops: the number of runs; -1 runs without end.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value.
    Self& SetRelative(bool relative = true);
    // The duration is read as units per second (seconds per unit of change).
    Self& SetSpeedBased(bool speedBased = true);
    // Unscaled tweens run on real time, unaffected by the game's time scale.
    Self& SetUpdate(bool unscaled);
    Self& SetTimeScale(float scale);
    // The id the tween is found by (KillTweensOf and the like); defaults to the object tweened.
    Self& SetTarget(const void* target);
    // Killed when it completes (the default); otherwise it stays, completed, until killed.
    Self& SetAutoKill(bool autoKill);
    // Killed when `node` is destroyed (OnKill runs, OnComplete does not). The node shortcuts do
    // this themselves; tweens built with To() on a node's fields should do it too.
    Self& SetLink(const Node* node);

    // Callbacks. OnStart runs once, when the tween first starts after its delay; OnUpdate after
    // every step; OnStepComplete at the end of every loop; OnComplete at the end of the last
    // loop; OnKill when the tween is killed, whatever the cause.
    Self& OnStart(TweenCallback callback);
    Self& OnUpdate(TweenCallback callback);
    Self& OnStepComplete(TweenCallback callback);
    Self& OnComplete(TweenCallback callback);
    Self& OnKill(TweenCallback callback);

    void Pause();
    void Play();
    // Back to the start values, delay included, paused. Restart does the same and plays.
    void Rewind();
    void Restart();
    // Jumps to the end, running the completion callbacks. Endless loops have no end: no effect.
    void Complete();
    void Kill(bool complete = false);

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    // One loop's duration, or all loops' (-1 when endless).
    float Duration(bool includeLoops = false) const;
    // Seconds played past the delay, all loops included.
    float Elapsed() const;
    int CompletedLoops() const;

    TweenEngine* Engine() const { return engine; }

protected:
    TweenOps() = default;
    TweenOps(TweenEngine* e, std::uint32_t i, std::uint32_t g) : engine(e), index(i), generation(g) {}
    Self& Me() { return static_cast<Self&>(*this); }

    friend class TweenEngine;
    TweenEngine* engine = nullptr;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};

class Tween : public TweenOps<Tween>
{
public:
    Tween() = default;
    // Reads the start from the end value given and tweens to the current value; the start is
    // applied at once. Relative: the start is the current value plus the given one.
    Tween& From(bool relative = false);

private:
    friend class TweenEngine;
    friend class Sequence;
    Tween(TweenEngine* e, std::uint32_t i, std::uint32_t g) : TweenOps(e, i, g) {}
};

// A timeline of tweens, intervals and callbacks. Items are placed when they are added; a
// sequence that has started takes no more items.
class Sequence : public TweenOps<Sequence>
{
public:
    Sequence() = default;
    Sequence& Append(Tween tween);
    Sequence& Append(Sequence sequence);
    // At the start of the item added last.
    Sequence& Join(Tween tween);
    Sequence& Join(Sequence sequence);
    Sequence& Insert(float at, Tween tween);
    Sequence& Insert(float at, Sequence sequence);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float at, TweenCallback callback);

    operator Tween() const { return Tween(engine, index, generation); }

private:
    friend class TweenEngine;
    Sequence(TweenEngine* e, std::uint32_t i, std::uint32_t g) : TweenOps(e, i, g) {}
};

} // namespace eng
