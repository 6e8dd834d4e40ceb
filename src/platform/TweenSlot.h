#pragma once
// The pooled records behind tween handles. Only the tween engine reads and writes them.

#include "platform/Tween.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng
{

constexpr std::uint32_t NO_SLOT = 0xFFFFFFFFu;

enum class TweenKind : std::uint8_t
{
    Value,    // interpolates start → end (float, vectors, colour, rotation)
    Sequence, // a timeline of other tweens
    Punch,    // swings around the start value and settles back
    Shake,    // jitters around the start value
    Jump,     // moves to the end in arcs
    Path,     // follows way points
    Text,     // reveals a text
};

enum class ValueKind : std::uint8_t
{
    None, // callbacks only
    Float,
    Vec2,
    Vec3,
    Color,
    Quat,  // slerped
    Euler, // Euler angles in degrees
};

using TweenGetter = InlineFunction<TweenValue()>;
using TweenSetter = InlineFunction<void(const TweenValue&)>;
using TweenOrienter = InlineFunction<void(Quat)>;

// One entry of a sequence's timeline: a nested tween or a callback.
struct SequenceItem
{
    std::uint32_t slot = NO_SLOT; // NO_SLOT: a callback
    float start = 0.0f;
    float span = 0.0f; // delay plus all loops
    TweenCallback callback;
};

// Variable-sized data of path and text tweens, pooled apart so other tweens stay small. The
// vectors and strings keep their capacity across reuse.
struct TweenExtra
{
    std::vector<Vec3> points;                  // path: start, way points (and start again when closed)
    std::vector<float> distances;              // path: length travelled at each sample
    std::string startText;                     // text: what was shown before
    std::string endText;                       // text: what is revealed
    std::string scramble;                      // text: characters drawn over the part not revealed yet
    std::string shown;                         // text: the value handed to the setter
    bool richText = false;                     // text: markup tags are not revealed letter by letter
    std::vector<std::uint32_t> endStarts;      // byte offset of every character of endText
    std::vector<std::uint32_t> startStarts;    // same for startText
    std::vector<std::uint32_t> scrambleStarts; // same for scramble
};

struct TweenSlot
{
    // Progress at normalized time t, by the custom curve or the named ease.
    float Eased(float t) const { return curve != nullptr ? curve->Evaluate(t) : Evaluate(ease, t, overshoot, period); }

    std::uint32_t generation = 1;
    bool inUse = false;
    bool isSequence = false;
    std::uint32_t parent = NO_SLOT; // the sequence it is nested in

    TweenKind kind = TweenKind::Value;
    ValueKind valueKind = ValueKind::None;
    RotateMode rotateMode = RotateMode::Fast;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;

    bool killed = false;
    bool started = false; // startup done: start values read, OnStart run
    bool complete = false;
    bool playing = true;
    bool autoKill = true;
    bool relative = false;
    bool fromResolved = false; // From() fixed start and end already
    bool speedBased = false;
    bool unscaled = false;
    bool orphaned = false;     // its node was destroyed while it sat in a sequence: writes nothing
    bool timelineFresh = true; // sequences: no position applied since start or rewind
    bool locked = false;       // sequences: started, takes no more items

    int loops = 1;
    int incrementOffset = 0;          // loops of an incremental parent sequence already run
    const EaseCurve* curve = nullptr; // replaces `ease` when set
    float overshoot = DEFAULT_OVERSHOOT;
    float period = 0.0f;
    float duration = 0.0f;
    float delay = 0.0f;
    float timeScale = 1.0f;
    double elapsed = 0.0;
    double delayElapsed = 0.0;
    int loop = 0; // the loop `elapsed` is in
    std::uint32_t updates = 0;

    TweenValue start;
    TweenValue end;
    TweenValue change;
    // Kept beside the values: every step calls them.
    TweenSetter setter;
    TweenCallback onUpdate;
    // Effect parameters: punch (vibrato, elasticity), shake (vibrato, randomness, fade out),
    // jump (power, count).
    float param0 = 0.0f;
    float param1 = 0.0f;
    float param2 = 0.0f;
    std::uint32_t seed = 0;
    PathSettings path;

    std::uint32_t extra = NO_SLOT;
    float lastInsertAt = 0.0f; // sequences: where Join places the next item

    const void* target = nullptr;
    const Node* owner = nullptr; // the node whose destruction kills this tween

    TweenGetter getter;
    TweenOrienter orienter;
    TweenCallback onStart;
    TweenCallback onStepComplete;
    TweenCallback onComplete;
    TweenCallback onKill;

    std::vector<SequenceItem> items;
};

} // namespace eng
