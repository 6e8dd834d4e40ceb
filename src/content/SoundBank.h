#pragma once
// Every sound of the game, synthesised by the game itself: short effects, the per-level shots and
// impacts, and the two looping tunes. The recipes here are the sound designer's work; which clip
// plays where is decided in AudioScene.
//
// Clips are rendered when first asked for, so a run that plays no sound renders none. They render
// in the bank's order on one synthesiser (its noise runs on from clip to clip, as the designer
// tuned them), so asking for a clip renders those before it that are not rendered yet. A run
// with sound has the whole bank rendered on a worker thread while the window opens and the scene
// builds; a clip asked for before the worker reached it waits for it. Every clip renders once.
//
// Clips come in families, and each family is brought to one loudness (K-weighted, as the ear
// hears it, not by peak), so a button click and a delete prompt sit at the same level. Gun shots
// climb a little with each tier, so a bigger gun always reads louder than the one below.

#include "platform/audio/AudioClip.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng
{
class Synth;
} // namespace eng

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

    // A bank of clips at `sampleRate`, none rendered yet.
    explicit SoundBank(int sampleRate = SAMPLE_RATE);
    // Waits for the worker, which stops after the clip it is at.
    ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;
    // One bank for the whole process. The clips never change, so every scene (and every test's
    // scene) shares them instead of rendering again.
    static SoundBank& Shared();

    // Starts rendering every clip on a worker thread (once; later calls do nothing). A build
    // without threads renders each clip on first use instead.
    void RenderInBackground();
    // The clip of that name, rendered now if it was not yet; none when there is no such clip.
    eng::AudioClipPtr Get(const std::string& name) const;
    // Every clip, in the bank's order (renders what is not rendered yet).
    const std::vector<eng::AudioClipPtr>& All() const;
    // Time spent rendering so far, summed over the clips (on any thread).
    double RenderMilliseconds() const;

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

    // How many clips are rendered so far (the first that many, in the bank's order).
    std::size_t RenderedCount() const;

private:
    struct Recipe
    {
        std::string name;
        SoundFamily family;
        int variant; // a shot's tier
        std::function<eng::AudioClip(eng::Synth&)> render;
    };

    static std::vector<Recipe> Recipes();
    // Brought to its family's loudness.
    static eng::AudioClipPtr Normalised(eng::AudioClip clip, SoundFamily family, int variant);
    // The index of the recipe of that name; the recipe count when there is none.
    std::size_t Find(const std::string& name) const;
    // Renders the clips up to `index` that are not rendered yet; safe from any thread.
    const eng::AudioClipPtr& Rendered(std::size_t index) const;

    const std::vector<Recipe> recipes;
    // Written under renderMutex, each before renderedCount moves past it; read once it has.
    mutable std::vector<eng::AudioClipPtr> clips;
    mutable std::unique_ptr<eng::Synth> synth;
    mutable std::mutex renderMutex;
    mutable std::atomic<std::size_t> renderedCount{0};
    mutable std::atomic<long long> renderMicroseconds{0};
    std::once_flag workerStarted;
    std::atomic<bool> stopping{false};
    std::thread worker;
};

} // namespace content
