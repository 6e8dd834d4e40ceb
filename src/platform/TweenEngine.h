#pragma once
// The tween engine: creates tweens and sequences from preallocated pools and advances them in
// the frame loop's tween phase, on the time it is handed (scaled, or real time for unscaled
// tweens) and nothing else. A tween created before the tween phase of a frame advances in that
// frame; one created during the tween phase (say, in a callback) first advances in the next.
//
// Values are reached through getter and setter callables, so any field can be tweened; the
// shortcuts in NodeTweens.h cover node transforms. The start value is read when the tween
// starts, after its delay, so tweens appended in a sequence carry on from each other.
//
// Tweens are found by their target (an id that defaults to the object tweened) and by their
// owner node: destroying that node kills them, OnKill runs and OnComplete does not.

#include "platform/Tween.h"
#include "platform/TweenSlot.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng
{

template <typename T> struct TweenTraits;

template <> struct TweenTraits<float>
{
    static constexpr ValueKind KIND = ValueKind::Float;
    static TweenValue Pack(float f) { return {{f, 0.0f, 0.0f, 0.0f}}; }
    static float Unpack(const TweenValue& v) { return v.v[0]; }
};

template <> struct TweenTraits<Vec2>
{
    static constexpr ValueKind KIND = ValueKind::Vec2;
    static TweenValue Pack(Vec2 p) { return {{p.x, p.y, 0.0f, 0.0f}}; }
    static Vec2 Unpack(const TweenValue& v) { return {v.v[0], v.v[1]}; }
};

template <> struct TweenTraits<Vec3>
{
    static constexpr ValueKind KIND = ValueKind::Vec3;
    static TweenValue Pack(Vec3 p) { return {{p.x, p.y, p.z, 0.0f}}; }
    static Vec3 Unpack(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2]}; }
};

template <> struct TweenTraits<Color>
{
    static constexpr ValueKind KIND = ValueKind::Color;
    static TweenValue Pack(Color c) { return {{c.r, c.g, c.b, c.a}}; }
    static Color Unpack(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2], v.v[3]}; }
};

template <> struct TweenTraits<Quat>
{
    static constexpr ValueKind KIND = ValueKind::Quat;
    static TweenValue Pack(Quat q) { return {{q.x, q.y, q.z, q.w}}; }
    static Quat Unpack(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2], v.v[3]}; }
};

class TweenEngine
{
public:
    TweenEngine();
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // Preallocates room for this many tweens and sequences. Running past it logs one line and
    // grows the pool.
    void SetCapacity(int tweens, int sequences);
    int TweenCapacity() const { return tweenCapacity; }
    int SequenceCapacity() const { return sequenceCapacity; }

    void Update(float deltaTime, float unscaledDeltaTime);
    void OnNodeDestroyed(const Node* node);
    // Drops every tween without running any callback (teardown).
    void Clear();

    // Tweens any value from its current one (read by `getter` when the tween starts) to `end`.
    // getter: () -> T, setter: (T) -> void, T one of float, Vec2, Vec3, Color, Quat.
    template <typename T, typename G, typename S>
    Tween To(G getter, S setter, T end, float duration, const void* target = nullptr)
    {
        using Tr = TweenTraits<T>;
        return Create(TweenKind::Value, Tr::KIND, WrapGetter<T>(std::move(getter)), WrapSetter<T>(std::move(setter)),
                      Tr::Pack(end), duration, target);
    }
    // Euler angles in degrees; the setter usually turns them into a rotation.
    template <typename G, typename S>
    Tween EulerTo(G getter, S setter, Vec3 endDegrees, float duration, RotateMode mode = RotateMode::Fast,
                  const void* target = nullptr);
    // Calls `onValue(float)` with a value running from `from` to `to`.
    template <typename F> Tween Float(float from, float to, float duration, F onValue)
    {
        return To<float>([from] { return from; }, std::move(onValue), to, duration);
    }
    // Runs `callback` after `delay` seconds.
    Tween DelayedCall(float delay, TweenCallback callback, bool unscaled = false);
    Sequence NewSequence();

    // Swings the value by `punch` and back, `vibrato` times a second; `elasticity` (0..1) sizes
    // the swings to the other side.
    template <typename G, typename S>
    Tween Punch(G getter, S setter, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f,
                const void* target = nullptr);
    // Jitters the value up to `strength` per axis, `vibrato` times a second; `randomness`
    // (degrees, 0..180) spreads the directions; `fadeOut` calms it towards the end.
    template <typename G, typename S>
    Tween Shake(G getter, S setter, float duration, Vec3 strength, int vibrato = 10, float randomness = 90.0f,
                bool fadeOut = true, const void* target = nullptr);
    // Moves to `end` in `jumps` arcs that rise `power` above the straight line.
    template <typename G, typename S>
    Tween Jump(G getter, S setter, Vec3 end, float power, int jumps, float duration, const void* target = nullptr);
    // Follows the way points from the current position. With a look-ahead and an orienter, also
    // turns along the path.
    template <typename G, typename S>
    Tween Path(G getter, S setter, const Vec3* points, std::size_t count, float duration, PathSettings settings = {},
               TweenOrienter orienter = nullptr, const void* target = nullptr);
    // Reveals `end` code point by code point over the text shown before; with a scramble set,
    // the part not revealed yet shows random characters of it. With rich text, markup tags appear
    // whole instead of letter by letter, and a <sprite...> tag counts as one character.
    // getter: () -> const std::string&, setter: (const std::string&) -> void.
    template <typename G, typename S>
    Tween Text(G getter, S setter, std::string_view end, float duration, std::string_view scramble = {},
               bool richText = false, const void* target = nullptr);

    // By target. Only top-level tweens and sequences are matched; tweens inside a sequence go
    // with their sequence.
    int KillTweensOf(const void* target, bool complete = false);
    int CompleteTweensOf(const void* target);
    bool IsTweening(const void* target) const;
    int KillAll(bool complete = false);

    // Tweens and sequences alive (running, paused or waiting), nested ones included.
    int AliveCount() const { return aliveCount; }

    // Used by the node shortcuts: the node whose destruction kills the tween.
    void SetOwner(Tween tween, const Node* node) { SetOwnerOf(tween.index, tween.generation, node); }

private:
    template <typename Self> friend class TweenOps;

    // Keeps slots from being reused while user code runs; tidies up when the outermost ends.
    struct BusyScope
    {
        explicit BusyScope(TweenEngine& e) : engine(e) { ++engine.busy; }
        ~BusyScope()
        {
            if (--engine.busy == 0)
            {
                engine.Compact();
            }
        }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;
        TweenEngine& engine;
    };
    friend class Tween;
    friend class Sequence;

    template <typename T, typename G> static TweenGetter WrapGetter(G getter)
    {
        return [g = std::move(getter)]() -> TweenValue { return TweenTraits<T>::Pack(g()); };
    }
    template <typename T, typename S> static TweenSetter WrapSetter(S setter)
    {
        return [s = std::move(setter)](const TweenValue& v) { s(TweenTraits<T>::Unpack(v)); };
    }

    Tween Create(TweenKind kind, ValueKind valueKind, TweenGetter getter, TweenSetter setter, TweenValue end,
                 float duration, const void* target);
    Tween CreatePath(TweenGetter getter, TweenSetter setter, const Vec3* points, std::size_t count, float duration,
                     const PathSettings& settings, TweenOrienter orienter, const void* target);
    Tween CreateText(TweenGetter getter, TweenSetter setter, std::string_view end, float duration,
                     std::string_view scramble, bool richText, const void* target);

    // Pools.
    TweenSlot& Slot(std::uint32_t i) { return chunks[i / CHUNK][i % CHUNK]; }
    const TweenSlot& Slot(std::uint32_t i) const { return chunks[i / CHUNK][i % CHUNK]; }
    TweenSlot* Live(std::uint32_t i, std::uint32_t generation);
    const TweenSlot* Live(std::uint32_t i, std::uint32_t generation) const;
    std::uint32_t Allocate(bool sequence);
    void Grow(bool sequence, int count);
    void Release(std::uint32_t i);
    std::uint32_t AllocateExtra(TweenKind kind);
    void Compact();

    // Playing.
    void Advance(std::uint32_t i, double dt);
    bool Startup(std::uint32_t i);
    void StartupValue(TweenSlot& s);
    void StartupPath(TweenSlot& s);
    void Goto(std::uint32_t i, double elapsed, bool silent);
    void MoveSequence(std::uint32_t i, double from, double to, bool silent);
    void MoveTimeline(std::uint32_t i, double from, double to, bool silent);
    void MoveItem(std::uint32_t child, double local, bool silent);
    void RewindItems(std::uint32_t i, int incrementOffset);
    void Apply(TweenSlot& s, double position, int loop);
    TweenValue ValueAt(TweenSlot& s, float eased, int loop, bool backwards);
    TweenValue PathValue(TweenSlot& s, float eased, int loop, bool backwards);
    void TextValue(TweenSlot& s, float eased);
    bool Call(std::uint32_t i, TweenCallback TweenSlot::*callback);
    void SetOwnerOf(std::uint32_t i, std::uint32_t generation, const Node* node);

    // Control (handles).
    void Kill(std::uint32_t i, bool runOnKill);
    void CompleteSlot(std::uint32_t i);
    void RewindSlot(std::uint32_t i, bool play);
    void ApplyFrom(std::uint32_t i, bool relative);
    void AddItem(std::uint32_t sequence, SequenceItem item, bool join, bool hasAt, float at);
    bool Adopt(std::uint32_t sequence, std::uint32_t child, std::uint32_t generation);
    void SortItems(TweenSlot& s);

    static constexpr std::uint32_t CHUNK = 64;
    std::vector<std::unique_ptr<TweenSlot[]>> chunks;
    std::vector<std::uint32_t> freeTweens;
    std::vector<std::uint32_t> freeSequences;
    std::vector<std::uint32_t> active;      // top-level tweens in creation order
    std::vector<std::uint32_t> pendingFree; // killed while the engine was busy
    std::vector<std::unique_ptr<TweenExtra>> extras;
    std::vector<std::uint32_t> freePathExtras; // kept apart so buffers stay sized for their use
    std::vector<std::uint32_t> freeTextExtras;
    int tweenCapacity = 0;
    int sequenceCapacity = 0;
    int aliveCount = 0;
    int ownedCount = 0;
    int busy = 0;             // > 0 while updating or running callbacks: slots are not reused meanwhile
    bool activeDirty = false; // the top-level list holds entries to drop
    std::uint32_t nextSeed = 0x9E3779B9u;
};

template <typename G, typename S>
Tween TweenEngine::EulerTo(G getter, S setter, Vec3 endDegrees, float duration, RotateMode mode, const void* target)
{
    Tween t = Create(TweenKind::Value, ValueKind::Euler, WrapGetter<Vec3>(std::move(getter)),
                     WrapSetter<Vec3>(std::move(setter)), TweenTraits<Vec3>::Pack(endDegrees), duration, target);
    if (TweenSlot* s = Live(t.index, t.generation))
    {
        s->rotateMode = mode;
    }
    return t;
}

template <typename G, typename S>
Tween TweenEngine::Punch(G getter, S setter, Vec3 punch, float duration, int vibrato, float elasticity,
                         const void* target)
{
    Tween t = Create(TweenKind::Punch, ValueKind::Vec3, WrapGetter<Vec3>(std::move(getter)),
                     WrapSetter<Vec3>(std::move(setter)), TweenTraits<Vec3>::Pack(punch), duration, target);
    if (TweenSlot* s = Live(t.index, t.generation))
    {
        s->param0 = static_cast<float>(vibrato);
        s->param1 = Clamp01(elasticity);
    }
    return t;
}

template <typename G, typename S>
Tween TweenEngine::Shake(G getter, S setter, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut,
                         const void* target)
{
    Tween t = Create(TweenKind::Shake, ValueKind::Vec3, WrapGetter<Vec3>(std::move(getter)),
                     WrapSetter<Vec3>(std::move(setter)), TweenTraits<Vec3>::Pack(strength), duration, target);
    if (TweenSlot* s = Live(t.index, t.generation))
    {
        s->param0 = static_cast<float>(vibrato);
        s->param1 = Clamp(randomness, 0.0f, 180.0f);
        s->param2 = fadeOut ? 1.0f : 0.0f;
        s->ease = Ease::Linear;
    }
    return t;
}

template <typename G, typename S>
Tween TweenEngine::Jump(G getter, S setter, Vec3 end, float power, int jumps, float duration, const void* target)
{
    Tween t = Create(TweenKind::Jump, ValueKind::Vec3, WrapGetter<Vec3>(std::move(getter)),
                     WrapSetter<Vec3>(std::move(setter)), TweenTraits<Vec3>::Pack(end), duration, target);
    if (TweenSlot* s = Live(t.index, t.generation))
    {
        s->param0 = power;
        s->param1 = static_cast<float>(jumps < 1 ? 1 : jumps);
    }
    return t;
}

template <typename G, typename S>
Tween TweenEngine::Path(G getter, S setter, const Vec3* points, std::size_t count, float duration,
                        PathSettings settings, TweenOrienter orienter, const void* target)
{
    return CreatePath(WrapGetter<Vec3>(std::move(getter)), WrapSetter<Vec3>(std::move(setter)), points, count, duration,
                      settings, std::move(orienter), target);
}

template <typename G, typename S>
Tween TweenEngine::Text(G getter, S setter, std::string_view end, float duration, std::string_view scramble,
                        bool richText, const void* target)
{
    TweenGetter g = [get = std::move(getter)]() -> TweenValue
    {
        TweenValue v;
        v.text = &get();
        return v;
    };
    TweenSetter s = [set = std::move(setter)](const TweenValue& v) { set(*v.text); };
    return CreateText(std::move(g), std::move(s), end, duration, scramble, richText, target);
}

} // namespace eng
