#pragma once
// Every sound of the game, synthesised at start: short effects, the per-level shots and impacts,
// and the two looping tunes. The recipes here are the sound designer's work; which clip plays
// where is decided in AudioScene.

#include "platform/audio/AudioClip.h"

#include <string>
#include <vector>

namespace content
{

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

private:
    std::vector<eng::AudioClipPtr> clips;
    double renderMilliseconds = 0.0;
};

} // namespace content
