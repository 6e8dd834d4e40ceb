#pragma once
// A particle effect: emits particles from its node over a duration (once, or looping), moves them
// on the frame loop's time and lets them die at the end of their lifetime. The game plays, stops
// and clears effects and reacts to their end; the frontend draws Particles().
//
// Life cycle, as game engines have it: Play starts emitting from the start of the duration; Stop
// ends the emission and the system stops once its last particle has died (or at once with
// StopBehavior::StopEmittingAndClear); a non-looping system stops on its own the same way after
// its duration. onParticleSystemStopped is raised each time it comes to a stop, on the frame
// loop's update (not inside Stop, so Stop then Play restarts without a stop). Deactivating the
// node clears the particles and stops the system without raising the event; activating it again
// plays it when playOnAwake is set. Play, Stop, Pause and Clear also reach the systems on the
// node's descendants (an effect built from a few systems, such as sparks with smoke, plays as one).
//
// Where particles live. Outside an interface tree a system emits from its node's world position
// and its particles move in world units. Inside an interface tree (a Canvas on its node or an
// ancestor) they live in the canvas's space: canvas units, origin at the canvas's bottom-left,
// y up, z unused. There the system emits from its RectTransform::Position() when its node has a
// RectTransform, else from its Node::Position() read as a canvas point (x, y), which is where
// Node::SetPosition(canvas point) puts a node without one. Speeds, sizes and gravity are then in
// canvas units as well. The emission cone turns with the node's rotation in both spaces.

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Random.h"

#include <cstdint>
#include <vector>

namespace eng
{

struct Particle
{
    Vec3 position; // world space, or canvas space inside an interface tree
    Vec3 velocity; // units per second
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f; // across, in the units of its position
    Color color;
};

enum class ParticleSystemStopBehavior
{
    StopEmitting,         // the living particles play out
    StopEmittingAndClear, // the living particles go at once
};

class ParticleSystem : public Component
{
public:
    struct MainModule
    {
        float duration = 1.0f;      // seconds of one emission cycle
        bool loop = true;           // start a new cycle at the end of each
        float startLifetime = 1.0f; // seconds a particle lives
        float startSpeed = 1.0f;    // units per second, along the emission direction
        float startSize = 1.0f;
        // 0..1: each particle takes a random share of up to this fraction off its start value,
        // so a burst does not move as one block. 0 keeps every particle alike.
        float startLifetimeSpread = 0.0f;
        float startSpeedSpread = 0.0f;
        float startSizeSpread = 0.0f;
        Color startColor = Color::White();
        float gravityModifier = 0.0f; // multiples of 9.81 units/s² downwards
        float simulationSpeed = 1.0f;
        bool useUnscaledTime = false;
        bool playOnAwake = true;
        int maxParticles = 1000;
    };
    struct Burst
    {
        float time = 0.0f; // seconds into the cycle
        int count = 1;
    };
    struct EmissionModule
    {
        bool enabled = true;
        float rateOverTime = 10.0f; // particles per second
        std::vector<Burst> bursts;
    };

    // A particle's size over its life, as multiples of its start size at birth and at death
    // (linear in between). Off, the drawing gives it a short pop in and a slight shrink at the end.
    struct SizeOverLifetimeModule
    {
        bool enabled = false;
        float start = 1.0f;
        float end = 1.0f;
    };
    // A particle's colour over its life: its start colour times a tint blended from white at birth
    // to `end` at death. The drawing fades every particle out toward its death on top of this.
    struct ColorOverLifetimeModule
    {
        bool enabled = false;
        Color end = Color::White();
    };

    ParticleSystem() { ReceiveUpdates(); }

    MainModule main;
    EmissionModule emission;
    SizeOverLifetimeModule sizeOverLifetime;
    ColorOverLifetimeModule colorOverLifetime;
    float shapeAngle = 25.0f;     // degrees of the emission cone around the node's up; 180: every way
    float shapeRadius = 0.0f;     // particles are born anywhere on a disc of this radius across that axis
    std::uint64_t randomSeed = 1; // particles of one effect scatter the same way every run

    Event<> onParticleSystemStopped;

    // `withChildren`: the systems on the node's descendants too.
    void Play(bool withChildren = true);
    void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting, bool withChildren = true);
    void Pause(bool withChildren = true);
    // Removes the living particles; emission goes on if it was running.
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);

    bool IsPlaying() const { return playing && !paused; }
    bool IsEmitting() const { return playing && emitting && !paused; }
    bool IsPaused() const { return paused; }
    bool IsStopped() const { return !playing && !paused; }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    // Seconds into the current cycle.
    float CycleTime() const { return time; }
    // Particles emitted since the last Play, bursts included.
    std::uint64_t EmittedCount() const { return emitted; }
    // Transient: valid until the next frame's update.
    const std::vector<Particle>& Particles() const { return particles; }
    // Whether the node sits in an interface tree, so its particles are in canvas space.
    static bool InInterface(const Node& node);
    // Where the next particle would be born (world or canvas space, see above).
    Vec3 EmissionOrigin() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    template <typename Action> void ForEachChildSystem(Action action);
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void Emit(int count, float ageSpread);
    float Spread(float value, float spread);
    void Advance(float dt);
    void AdvanceEmission(float dt);
    void EmitBursts(float from, float to, bool includeFrom);
    void Halt(bool notify);
    void RaisePendingStop();
    Vec3 RandomDirection();
    Vec3 RandomOffset();

    std::vector<Particle> particles;
    Random random;
    float time = 0.0f;
    std::uint64_t emitted = 0;
    bool playing = false;
    bool emitting = false;
    bool paused = false;
    bool cycleStarted = false; // the bursts at time 0 of this cycle are still due
    bool stopPending = false;  // stopped by a call; onParticleSystemStopped is raised next update
};

} // namespace eng
