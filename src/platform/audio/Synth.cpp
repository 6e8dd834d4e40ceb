#include "platform/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace eng
{

namespace
{
constexpr float TWO_PI = 6.28318530718f;
constexpr float END_FADE_SECONDS = 0.004f; // keeps a cut-off clip from ending on a click

// sin(2π·phase) to about 0.1 %, the same on every platform (libm sines differ in their last bits).
float FastSine(float phase)
{
    float t = phase - std::floor(phase + 0.5f); // [-0.5, 0.5)
    float y = 8.0f * t - 16.0f * t * std::fabs(t);
    return 0.225f * (y * std::fabs(y) - y) + y;
}

// Smooths the jumps of a naive saw or square so high notes do not alias into hiss.
float PolyBlep(float t, float dt)
{
    if (t < dt)
    {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt)
    {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// The corner of a triangle smoothed the way PolyBlep smooths a jump: the integral of its residual,
// for a unit change of slope per sample. `t` is the phase distance past (or, mirrored, before)
// the corner.
float PolyBlamp(float t, float dt)
{
    if (t >= dt)
    {
        return 0.0f;
    }
    const float x = 1.0f - t / dt;
    return x * x * x * (1.0f / 6.0f);
}

// A high triangle as the sum of its odd harmonics below the Nyquist frequency (each faded out as
// it nears it, so a sweep does not switch one on or off with a click): the corner smoothing above
// leaves too much of the harmonics past Nyquist folding back for a note with only a few below it.
constexpr float ADDITIVE_TRIANGLE_DT = 1.0f / 64.0f; // above: fewer than 16 odd harmonics to sum
// 1 / k² for the odd k an additive triangle sums.
constexpr std::array<float, 16> INVERSE_ODD_SQUARES = []
{
    std::array<float, 16> a{};
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        const auto k = static_cast<float>(2 * i + 1);
        a[i] = 1.0f / (k * k);
    }
    return a;
}();

float AdditiveTriangle(float phase, float dt)
{
    // cos(2πkp) for the odd k by turning a unit vector: from k = 1 on, two steps of the fundamental
    // at a time (a few multiplications per harmonic instead of a sine each).
    float c = FastSine(phase + 0.25f);
    float s = FastSine(phase);
    const float norm = 1.0f / std::sqrt(c * c + s * s);
    c *= norm;
    s *= norm;
    const float turnC = c * c - s * s;
    const float turnS = 2.0f * c * s;
    float sum = 0.0f;
    float kdt = dt;
    for (int k = 1; kdt < 0.5f; k += 2, kdt += 2.0f * dt)
    {
        const float taper = std::min(1.0f, (0.5f - kdt) * 20.0f);
        sum += taper * c * INVERSE_ODD_SQUARES[k / 2];
        const float nextC = c * turnC - s * turnS;
        s = c * turnS + s * turnC;
        c = nextC;
    }
    return -0.8105695f * sum; // 8 / π²
}

// Soft saturation, 1 at 1: a driven tone grows overtones the way an overloaded speaker does.
float Saturate(float v, float drive, float norm)
{
    const float x = std::clamp(v * drive, -3.0f, 3.0f);
    // tanh to within 2 % over [-3, 3], and the same on every platform.
    return x * (27.0f + x * x) / (27.0f + 9.0f * x * x) * norm;
}

// An ADSR envelope stepped one sample at a time (no divisions in the render loop). A percussive
// envelope (no sustain) ignores the gate: a struck thing rings out its decay however briefly it
// was struck.
class EnvelopeRun
{
public:
    EnvelopeRun(const Envelope& env, float gate, float rate)
        : gateFrames(env.sustain > 0.0f ? static_cast<std::size_t>(gate * rate) : SIZE_MAX),
          attackStep(env.attack > 0.0f ? 1.0f / (env.attack * rate) : 2.0f),
          decayStep(env.decay > 0.0f ? (1.0f - env.sustain) / (env.decay * rate) : 2.0f),
          sustain(std::clamp(env.sustain, 0.0f, 1.0f)), releaseFrames(std::max(1.0f, env.release * rate))
    {
    }

    float Next(std::size_t n)
    {
        if (n == gateFrames)
        {
            releaseStep = level / releaseFrames;
            stage = Stage::Release;
        }
        switch (stage)
        {
        case Stage::Attack:
            level += attackStep;
            if (level >= 1.0f)
            {
                level = 1.0f;
                stage = Stage::Decay;
            }
            break;
        case Stage::Decay:
            level -= decayStep;
            if (level <= sustain)
            {
                level = sustain;
                stage = Stage::Sustain;
            }
            break;
        case Stage::Sustain:
            break;
        case Stage::Release:
            level = std::max(0.0f, level - releaseStep);
            break;
        }
        return level;
    }

private:
    enum class Stage : std::uint8_t
    {
        Attack,
        Decay,
        Sustain,
        Release,
    };
    std::size_t gateFrames;
    float attackStep;
    float decayStep;
    float sustain;
    float releaseFrames;
    float releaseStep = 0.0f;
    float level = 0.0f;
    Stage stage = Stage::Attack;
};

float Oscillate(Wave wave, float phase, float dt, float duty)
{
    switch (wave)
    {
    case Wave::Sine:
        return FastSine(phase);
    case Wave::Square:
    {
        float v = phase < duty ? 1.0f : -1.0f;
        v += PolyBlep(phase, dt);
        float falling = phase - duty;
        v -= PolyBlep(falling < 0.0f ? falling + 1.0f : falling, dt);
        // A pulse narrower than half its cycle sits off centre; centring it keeps the headroom and
        // the speaker from a constant push.
        return v - (2.0f * duty - 1.0f);
    }
    case Wave::Triangle:
    {
        if (dt > ADDITIVE_TRIANGLE_DT)
        {
            return AdditiveTriangle(phase, dt);
        }
        // Both corners band-limited: the slope turns by 8·dt per sample at each.
        float v = 1.0f - 4.0f * std::fabs(phase - 0.5f);
        const float turn = 8.0f * dt;
        v += turn * (PolyBlamp(phase, dt) + PolyBlamp(1.0f - phase, dt));
        v -= turn * PolyBlamp(std::fabs(phase - 0.5f), dt);
        return v;
    }
    case Wave::Saw:
        return 2.0f * phase - 1.0f - PolyBlep(phase, dt);
    case Wave::Noise:
        return 0.0f; // handled by the caller, which owns the generator
    }
    return 0.0f;
}

int NoteIndex(char letter)
{
    switch (letter)
    {
    case 'C':
        return 0;
    case 'D':
        return 2;
    case 'E':
        return 4;
    case 'F':
        return 5;
    case 'G':
        return 7;
    case 'A':
        return 9;
    case 'B':
        return 11;
    default:
        return -1;
    }
}
} // namespace

Synth::Synth(int rate, std::uint64_t seed)
    : sampleRate(std::max(8000, rate)), noiseState(static_cast<std::uint32_t>(seed * 2654435761u) | 1u)
{
}

float Synth::Note(std::string_view name)
{
    if (name.size() < 2)
    {
        return 0.0f;
    }
    int semitone = NoteIndex(name[0]);
    if (semitone < 0)
    {
        return 0.0f;
    }
    std::size_t i = 1;
    if (name[i] == '#' || name[i] == 'b')
    {
        semitone += name[i] == '#' ? 1 : -1;
        ++i;
    }
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8')
    {
        return 0.0f;
    }
    int midi = 12 * (name[i] - '0' + 1) + semitone;
    return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
}

float Synth::Transpose(float frequency, float semitones)
{
    return frequency * std::exp2(semitones / 12.0f);
}

void Synth::Begin(float seconds, bool stereo, bool loop)
{
    channels = stereo ? 2 : 1;
    looping = loop;
    lengthFrames = static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate));
    buffer.assign(lengthFrames * static_cast<std::size_t>(channels), 0.0f);
}

float Synth::NextNoise()
{
    // xorshift32: cheap, and the same on every platform.
    noiseState ^= noiseState << 13;
    noiseState ^= noiseState >> 17;
    noiseState ^= noiseState << 5;
    return static_cast<float>(noiseState) / 2147483648.0f - 1.0f;
}

void Synth::Add(const Tone& tone)
{
    if (tone.detune > 0.0f)
    {
        Tone half = tone;
        half.volume *= 0.6f;
        RenderVoice(half, 0.0f);
        RenderVoice(half, tone.detune);
        return;
    }
    RenderVoice(tone, 0.0f);
}

void Synth::RenderVoice(const Tone& tone, float cents)
{
    if (tone.frequency <= 0.0f || tone.volume <= 0.0f || tone.start < 0.0f)
    {
        return;
    }
    const float rate = static_cast<float>(sampleRate);
    const float gate = std::max(0.0f, tone.duration);
    const auto first = static_cast<std::size_t>(tone.start * rate);
    const Envelope& env = tone.envelope;
    const float ring = env.sustain > 0.0f ? gate + std::max(0.0f, env.release)
                                          : std::max(0.0f, env.attack) + std::max(0.0f, env.decay);
    const auto count = static_cast<std::size_t>(ring * rate);
    const std::size_t needed = (first + count) * static_cast<std::size_t>(channels);
    if (buffer.size() < needed)
    {
        buffer.resize(needed, 0.0f); // the tail past the clip's end, folded or cut in Finish
    }
    const float sweepEnd = tone.sweepTo > 0.0f ? tone.sweepTo : tone.frequency;
    const float sweepRatio = gate > 0.0f ? std::pow(sweepEnd / tone.frequency, 1.0f / (gate * rate)) : 1.0f;
    const float lowA = tone.lowpass > 0.0f ? 1.0f - std::exp(-TWO_PI * tone.lowpass / rate) : 1.0f;
    const float highA = tone.highpass > 0.0f ? 1.0f - std::exp(-TWO_PI * tone.highpass / rate) : 0.0f;
    const float angle = (std::clamp(tone.pan, -1.0f, 1.0f) + 1.0f) * 0.785398f;
    const float gainL = channels == 2 ? std::cos(angle) * 1.41421f : 1.0f;
    const float gainR = std::sin(angle) * 1.41421f;
    const float invRate = 1.0f / rate;
    const auto gateFrames = static_cast<std::size_t>(gate * rate);
    EnvelopeRun envelope(tone.envelope, gate, rate);
    const float driveNorm = tone.drive > 0.0f ? 1.0f / Saturate(1.0f, 1.0f + tone.drive, 1.0f) : 1.0f;
    float frequency = Transpose(tone.frequency, cents / 100.0f);
    float phase = 0.0f;
    float held = 0.0f;
    float low = 0.0f;
    float high = 0.0f;
    for (std::size_t n = 0; n < count; ++n)
    {
        float f = frequency;
        if (tone.vibratoDepth > 0.0f)
        {
            // 2^(x/12) ≈ 1 + x·ln2/12 for the fraction of a semitone a vibrato swings.
            f *= 1.0f + 0.057762f * tone.vibratoDepth * FastSine(tone.vibratoHz * static_cast<float>(n) * invRate);
        }
        float dt = std::min(0.5f, f * invRate);
        float v;
        if (tone.wave == Wave::Noise)
        {
            // Noise is held for one cycle of the frequency: lower notes sound coarser.
            if (phase + dt >= 1.0f || n == 0)
            {
                held = NextNoise();
            }
            v = held;
        }
        else
        {
            v = Oscillate(tone.wave, phase, dt, tone.duty);
        }
        if (tone.drive > 0.0f)
        {
            v = Saturate(v, 1.0f + tone.drive, driveNorm);
        }
        phase += dt;
        if (phase >= 1.0f)
        {
            phase -= 1.0f;
        }
        if (n < gateFrames)
        {
            frequency *= sweepRatio;
        }
        low += lowA * (v - low);
        high += highA * (low - high);
        float s = (low - high) * tone.volume * envelope.Next(n);
        std::size_t at = (first + n) * static_cast<std::size_t>(channels);
        buffer[at] += s * gainL;
        if (channels == 2)
        {
            buffer[at + 1] += s * gainR;
        }
    }
}

void Synth::Chord(Tone tone, const std::vector<int>& semitones)
{
    const float root = tone.frequency;
    for (int s : semitones)
    {
        tone.frequency = Transpose(root, static_cast<float>(s));
        Add(tone);
    }
}

void Synth::Arpeggio(Tone tone, const std::vector<int>& semitones, float step)
{
    const float root = tone.frequency;
    const float start = tone.start;
    for (std::size_t i = 0; i < semitones.size(); ++i)
    {
        tone.frequency = Transpose(root, static_cast<float>(semitones[i]));
        tone.start = start + step * static_cast<float>(i);
        Add(tone);
    }
}

float Synth::Sequence(const Tone& instrument, std::string_view pattern, float stepSeconds, float start)
{
    // Notes are collected first so that a hold can lengthen the note before it.
    std::vector<Tone> pending;
    std::vector<Tone> current;
    int step = 0;
    auto flush = [&]
    {
        pending.insert(pending.end(), current.begin(), current.end());
        current.clear();
    };
    std::size_t i = 0;
    while (i < pattern.size())
    {
        while (i < pattern.size() && std::isspace(static_cast<unsigned char>(pattern[i])))
        {
            ++i;
        }
        std::size_t end = i;
        while (end < pattern.size() && !std::isspace(static_cast<unsigned char>(pattern[end])))
        {
            ++end;
        }
        if (end == i)
        {
            break;
        }
        std::string_view token = pattern.substr(i, end - i);
        i = end;
        if (token == "-")
        {
            for (Tone& t : current)
            {
                t.duration += stepSeconds;
            }
            ++step;
            continue;
        }
        flush();
        for (std::size_t from = 0; from <= token.size();)
        {
            std::size_t plus = std::min(token.find('+', from), token.size());
            float f = Note(token.substr(from, plus - from));
            if (f > 0.0f)
            {
                Tone t = instrument;
                t.frequency = f;
                t.start = start + stepSeconds * static_cast<float>(step);
                t.duration = instrument.duration > 0.0f ? std::min(instrument.duration, stepSeconds) : stepSeconds;
                current.push_back(t);
            }
            from = plus + 1;
        }
        ++step;
    }
    flush();
    for (const Tone& t : pending)
    {
        Add(t);
    }
    return start + stepSeconds * static_cast<float>(step);
}

void Synth::Echo(float delaySeconds, float feedback, float mix)
{
    const auto delay = static_cast<std::size_t>(std::max(0.0f, delaySeconds) * static_cast<float>(sampleRate)) *
                       static_cast<std::size_t>(channels);
    feedback = std::clamp(feedback, 0.0f, 0.95f);
    if (delay == 0 || mix <= 0.0f)
    {
        return;
    }
    // Room for the repeats to die away below about -40 dB.
    int repeats = feedback > 0.0f ? static_cast<int>(std::ceil(std::log(0.01f) / std::log(feedback))) : 1;
    buffer.resize(buffer.size() + delay * static_cast<std::size_t>(std::max(1, repeats)), 0.0f);
    std::vector<float> wet(buffer.size(), 0.0f);
    for (std::size_t i = delay; i < buffer.size(); ++i)
    {
        wet[i] = buffer[i - delay] + wet[i - delay] * feedback;
    }
    for (std::size_t i = 0; i < buffer.size(); ++i)
    {
        buffer[i] += wet[i] * mix;
    }
}

AudioClip Synth::Finish(std::string name, float peak)
{
    const std::size_t size = lengthFrames * static_cast<std::size_t>(channels);
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = sampleRate;
    clip.channels = channels;
    clip.loopable = looping;
    clip.samples.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(std::min(size, buffer.size())));
    clip.samples.resize(size, 0.0f);
    if (looping && size > 0)
    {
        // What rings past the end carries on at the start of the next time round.
        for (std::size_t i = size; i < buffer.size(); ++i)
        {
            clip.samples[i % size] += buffer[i];
        }
    }
    else
    {
        const auto ch = static_cast<std::size_t>(channels);
        const auto fade =
            std::min(lengthFrames, static_cast<std::size_t>(END_FADE_SECONDS * static_cast<float>(sampleRate)));
        for (std::size_t f = 0; f < fade; ++f)
        {
            float g = static_cast<float>(f) / static_cast<float>(fade);
            for (std::size_t c = 0; c < ch; ++c)
            {
                clip.samples[(lengthFrames - 1 - f) * ch + c] *= g;
            }
        }
    }
    float loudest = clip.Peak();
    if (loudest > 0.0f)
    {
        float scale = std::clamp(peak, 0.0f, 1.0f) / loudest;
        for (float& s : clip.samples)
        {
            s *= scale;
        }
    }
    buffer.clear();
    lengthFrames = 0;
    return clip;
}

} // namespace eng
