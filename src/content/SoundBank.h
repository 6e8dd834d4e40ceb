#pragma once
// Every sound of the game, synthesised at start: short effects, the per-level shots and impacts,
// and the two looping tunes. The recipes here are the sound designer's work; which clip plays
// where is decided in AudioScene.
//
// Clips come in families, and each family is brought to one loudness (K-weighted, as the ear
// hears it, not by peak), so a button click and a delete prompt sit at the same level. Gun shots
// climb a little with each tier, so a bigger gun always reads louder than the one below.

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace content
{

enum class SoundFamily : std::uint8_t
{
    Music,     // the two tunes
    Interface, // clicks, prompts and notices on the interface player
    Reward,    // fanfares and jingles: a moment to celebrate
    Range,     // payouts, drops, special targets and explosions on the range
    Shot,      // gun shots, one per tier
    Impact,    // bullet impacts
};

class SoundBank
{
public:
    static constexpr int SAMPLE_RATE = 48000;

    // Renders every clip at `sampleRate`.
    explicit SoundBank(int sampleRate = SAMPLE_RATE);
    // One bank for the whole process, rendered the first time it is asked for. The clips never
    // change, so every scene (and every test's scene) can share them instead of rendering again.
    static const SoundBank& Shared();

    // The clip of that name; none when there is no such clip.
    eng::AudioClipPtr Get(const std::string& name) const;
    const std::vector<eng::AudioClipPtr>& All() const { return clips; }
    // Wall time the rendering took, for the start-up report.
    double RenderMilliseconds() const { return renderMilliseconds; }

    static constexpr int SHOT_VARIANTS = 10;
    static constexpr int IMPACT_VARIANTS = 5;

    // The loudest momentary loudness (LUFS) a family is brought to. Shots start this far under
    // their family's level and climb SHOT_TIER_STEP per tier, ending as far above it.
    static float TargetLoudness(SoundFamily family);
    static constexpr float SHOT_TIER_STEP = 0.4f; // LU
    // The loudness a clip of `family` was brought to; `variant` is a shot's tier (from 0).
    static float TargetLoudness(SoundFamily family, int variant);
    // No clip is scaled past this peak, whatever its loudness target.
    static constexpr float PEAK_LIMIT = 0.9f;
    // The family of the clip of that name; Interface for a name the bank does not hold.
    SoundFamily FamilyOf(const std::string& name) const;

private:
    void Add(eng::AudioClip clip, SoundFamily family, int variant = 0);

    std::vector<eng::AudioClipPtr> clips;
    std::vector<SoundFamily> families; // one per clip
    double renderMilliseconds = 0.0;
};

} // namespace content
