// Cost of the game's audio: rendering the sound bank at start, and the mixer pulling one device
// buffer with the music, a loop and a volley of range effects playing.
#include "content/SoundBank.h"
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

// One 1024-frame stereo buffer (21 ms at 48 kHz) with `range(0)` one-shots over the music and a loop.
void BM_MixDeviceBuffer(benchmark::State& state)
{
    const content::SoundBank& bank = content::SoundBank::Shared();
    eng::Mixer mixer;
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
                mixer.PlayOneShot(range, bank.Get("Shot" + std::to_string(1 + i % 10)), 0.5f);
            }
        }
        state.ResumeTiming();
        mixer.Mix(out.data(), 1024, 2);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = 2 + shots;
}
BENCHMARK(BM_MixDeviceBuffer)->Arg(0)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

} // namespace
