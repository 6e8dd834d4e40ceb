#include "platform/ParticleSystem.h"

#include "platform/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace eng
{

namespace
{

// Walks the node's descendants without collecting them: effects play on every payout and tap.
template <typename Action> void VisitSystemsBelow(const Node& node, const Action& action)
{
    for (const auto& child : node.Children())
    {
        for (const auto& component : child->Components())
        {
            if (auto* system = Node::CastComponent<ParticleSystem>(component.get()))
            {
                action(*system);
            }
        }
        VisitSystemsBelow(*child, action);
    }
}

} // namespace

template <typename Action> void ParticleSystem::ForEachChildSystem(Action action)
{
    VisitSystemsBelow(GetNode(), action);
}

void ParticleSystem::Play(bool withChildren)
{
    PlaySelf();
    if (withChildren)
    {
        ForEachChildSystem([](ParticleSystem& child) { child.PlaySelf(); });
    }
}

void ParticleSystem::PlaySelf()
{
    if (paused)
    {
        paused = false;
        return;
    }
    if (IsEmitting())
    {
        return;
    }
    if (!playing)
    {
        random.Seed(randomSeed);
    }
    stopPending = false; // stopped and played again before anyone saw it stop
    playing = true;
    emitting = true;
    time = 0.0f;
    emitted = 0;
    cycleStarted = true;
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior, bool withChildren)
{
    StopSelf(behavior);
    if (withChildren)
    {
        ForEachChildSystem([behavior](ParticleSystem& child) { child.StopSelf(behavior); });
    }
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior)
{
    paused = false;
    if (!playing)
    {
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear)
        {
            particles.clear();
        }
        return;
    }
    emitting = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear || particles.empty())
    {
        particles.clear();
        Halt(true);
    }
}

void ParticleSystem::Pause(bool withChildren)
{
    paused = paused || playing;
    if (withChildren)
    {
        ForEachChildSystem([](ParticleSystem& child) { child.paused = child.paused || child.playing; });
    }
}

void ParticleSystem::Clear(bool withChildren)
{
    particles.clear();
    if (withChildren)
    {
        ForEachChildSystem([](ParticleSystem& child) { child.particles.clear(); });
    }
}

void ParticleSystem::Emit(int count)
{
    Emit(count, 0.0f);
}

void ParticleSystem::OnEnable()
{
    if (main.playOnAwake)
    {
        Play();
    }
}

void ParticleSystem::OnDisable()
{
    particles.clear();
    Halt(false);
    stopPending = false;
}

void ParticleSystem::Update()
{
    RaisePendingStop();
    if (paused || (!playing && particles.empty()))
    {
        return;
    }
    const eng::Time& frame = GetEngine().time;
    float dt = (main.useUnscaledTime ? frame.unscaledDeltaTime : frame.deltaTime) * main.simulationSpeed;
    if (dt <= 0.0f)
    {
        return;
    }
    Advance(dt);
    if (playing && emitting)
    {
        AdvanceEmission(dt);
    }
    if (playing && !emitting && particles.empty())
    {
        Halt(true);
        RaisePendingStop();
    }
}

void ParticleSystem::RaisePendingStop()
{
    if (stopPending)
    {
        stopPending = false;
        onParticleSystemStopped.Raise();
    }
}

void ParticleSystem::Advance(float dt)
{
    Vec3 gravity = Vec3{0.0f, -9.81f, 0.0f} * main.gravityModifier;
    for (Particle& p : particles)
    {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    particles.erase(
        std::remove_if(particles.begin(), particles.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
        particles.end());
}

void ParticleSystem::AdvanceEmission(float dt)
{
    float duration = std::max(main.duration, 0.0001f);
    float from = time;
    float to = time + dt;
    bool cycleEnds = to >= duration;
    float end = cycleEnds ? duration : to;
    if (emission.enabled)
    {
        // Counted from the start of the cycle, so a cycle emits rate × duration particles however
        // the frames fall.
        auto emittedBy = [this](float t) { return static_cast<int>(std::floor(emission.rateOverTime * t + 1e-4f)); };
        Emit(emittedBy(end) - emittedBy(from), end - from);
        EmitBursts(from, end, cycleStarted);
    }
    cycleStarted = false;
    if (!cycleEnds)
    {
        time = to;
        return;
    }
    if (!main.loop)
    {
        time = duration;
        emitting = false;
        return;
    }
    // The next cycle takes the rest of this frame.
    time = 0.0f;
    cycleStarted = true;
    float rest = std::fmin(to - duration, duration);
    if (rest > 0.0f)
    {
        AdvanceEmission(rest);
    }
}

void ParticleSystem::EmitBursts(float from, float to, bool includeFrom)
{
    for (const Burst& b : emission.bursts)
    {
        bool due = (b.time > from || (includeFrom && b.time >= from)) && b.time <= to;
        if (due)
        {
            Emit(b.count, 0.0f);
        }
    }
}

bool ParticleSystem::InInterface(const Node& node)
{
    for (const Node* n = &node; n != nullptr; n = n->Parent())
    {
        if (n->GetComponent<Canvas>() != nullptr)
        {
            return true;
        }
    }
    return false;
}

Vec3 ParticleSystem::EmissionOrigin() const
{
    const Node& node = GetNode();
    if (const RectTransform* rect = RectTransform::Of(node); rect != nullptr && InInterface(node))
    {
        const Vec2 at = rect->Position();
        return {at.x, at.y, 0.0f};
    }
    return node.Position();
}

float ParticleSystem::Spread(float value, float spread)
{
    // No draw when there is no spread, so systems without one scatter as they always have.
    return spread > 0.0f ? value * (1.0f - Clamp01(spread) * random.Value()) : value;
}

void ParticleSystem::Emit(int count, float ageSpread)
{
    if (count <= 0 || static_cast<int>(particles.size()) >= main.maxParticles)
    {
        return; // most frames of a steady emitter owe no particle: no need to find where it stands
    }
    const Vec3 origin = EmissionOrigin();
    const Quat rotation = GetNode().Rotation();
    for (int i = 0; i < count && static_cast<int>(particles.size()) < main.maxParticles; ++i)
    {
        Particle p;
        p.lifetime = Spread(main.startLifetime, main.startLifetimeSpread);
        // Particles owed from earlier in the frame have lived that long already.
        p.age = ageSpread > 0.0f ? random.Value() * ageSpread : 0.0f;
        p.velocity = rotation * RandomDirection() * Spread(main.startSpeed, main.startSpeedSpread);
        p.position = origin + RandomOffset() + p.velocity * p.age;
        p.size = Spread(main.startSize, main.startSizeSpread);
        p.color = main.startColor;
        if (p.age < p.lifetime)
        {
            particles.push_back(p);
        }
        ++emitted;
    }
}

Vec3 ParticleSystem::RandomDirection()
{
    // Uniform over the spherical cap of half-angle shapeAngle around +y.
    float maxAngle = std::fmin(std::fmax(shapeAngle, 0.0f), 180.0f) * DEG2RAD;
    float cosAngle = 1.0f - random.Value() * (1.0f - std::cos(maxAngle));
    float sinAngle = std::sqrt(std::fmax(0.0f, 1.0f - cosAngle * cosAngle));
    float around = random.Value() * 2.0f * PI;
    return {sinAngle * std::cos(around), cosAngle, sinAngle * std::sin(around)};
}

Vec3 ParticleSystem::RandomOffset()
{
    if (shapeRadius <= 0.0f)
    {
        return {};
    }
    // Uniform over the disc: the square root keeps the middle from crowding.
    const float r = shapeRadius * std::sqrt(random.Value());
    const float around = random.Value() * 2.0f * PI;
    return GetNode().Rotation() * Vec3{r * std::cos(around), 0.0f, r * std::sin(around)};
}

void ParticleSystem::Halt(bool notify)
{
    bool wasPlaying = playing;
    playing = false;
    emitting = false;
    paused = false;
    // Reported on the next update, as the engine's own effects do: a Stop followed at once by a
    // Play (restarting an effect) is no stop at all.
    if (notify && wasPlaying)
    {
        stopPending = true;
    }
}

} // namespace eng
