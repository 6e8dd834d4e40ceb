// Cost of the game's audio: rendering the sound bank at start (and the loudness measuring in it),
// and the mixer pulling one device buffer with the music, a loop and a volley of range effects
// playing, on a device at the bank's own rate and on one at 44.1 kHz.
#include "content/SoundBank.h"
#include "platform/audio/Loudness.h"
#include "platform/audio/Mixer.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace
{

void BM_RenderSoundBank(benchmark::State& state)
{
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        content::SoundBank bank;
        bytes = 0;
        for (const auto& clip : bank.All())
        {
            bytes += clip->samples.size() * sizeof(float);
        }
        benchmark::DoNotOptimize(bank.All().data());
    }
    state.counters["clipKB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_RenderSoundBank)->Unit(benchmark::kMillisecond);

// The part of the render that brings each clip to its family's loudness: measuring the longest
// clip, the game tune (16 s of stereo).
void BM_GameTuneLoudness(benchmark::State& state)
{
    const eng::AudioClipPtr tune = content::SoundBank::Shared().Get("GameTune");
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(eng::ClipLoudness(*tune));
    }
}
BENCHMARK(BM_GameTuneLoudness)->Unit(benchmark::kMillisecond);

// One 1024-frame stereo buffer (21 ms at 48 kHz) with `range(0)` one-shots over the music and a loop,
// on a device at `range(1)` Hz. The shots vary in pitch as the game's do, so they are read through
// the band-limited kernel; at 44.1 kHz the music and the loop are too. Everything goes through the
// master limiter.
void BM_MixDeviceBuffer(benchmark::State& state)
{
    const content::SoundBank& bank = content::SoundBank::Shared();
    eng::Mixer mixer{{.sampleRate = static_cast<int>(state.range(1)), .limiter = {}}};
    eng::MixerChannel music = mixer.CreateChannel();
    mixer.SetClip(music, bank.Get("GameTune"));
    mixer.SetLoop(music, true);
    mixer.Play(music);
    eng::MixerChannel loop = mixer.CreateChannel();
    mixer.SetClip(loop, bank.Get("CoinCounting"));
    mixer.SetLoop(loop, true);
    mixer.Play(loop);
    eng::MixerChannel range = mixer.CreateChannel();
    std::vector<float> out(2 * 1024);
    const auto shots = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = 0; i < shots; ++i)
        {
            if (mixer.OneShotsPlaying(range) < shots)
            {
                const float pitch = 0.97f + 0.06f * static_cast<float>(i % 7) / 6.0f;
                mixer.PlayOneShot(range, bank.Get("Shot" + std::to_string(1 + i % 10)), 0.5f, pitch);
            }
        }
        state.ResumeTiming();
        mixer.Mix(out.data(), 1024, 2);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = 2 + shots;
}
BENCHMARK(BM_MixDeviceBuffer)
    ->Args({0, 48000})
    ->Args({10, 48000})
    ->Args({40, 48000})
    ->Args({0, 44100})
    ->Args({10, 44100})
    ->Args({40, 44100})
    ->Unit(benchmark::kMicrosecond);

} // namespace
