// Cost of the outside-service kits per frame: idle (nothing loads or counts down, so the worker is
// not woken), busy (an advertisement loading, one handshake with the worker per frame), and one
// rewarded advertisement from load to close.
#include "platform/Engine.h"
#include "platform/kits/DesktopAdsKit.h"
#include "platform/kits/Kits.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace
{

eng::KitsConfig QuietConfig()
{
    eng::KitsConfig config;
    config.log = [](const std::string&) {};
    config.desktopNotifications = false;
    return config;
}

std::shared_ptr<eng::ManualClock> Clock()
{
    return std::make_shared<eng::ManualClock>(eng::DateTime::FromCivil(2026, 1, 1));
}

void BM_KitsTickIdle(benchmark::State& state)
{
    eng::Kits kits(QuietConfig(), Clock());
    for (auto _ : state)
    {
        kits.Tick(1.0f / 60.0f);
    }
}
BENCHMARK(BM_KitsTickIdle);

// A load that never ends keeps the ads kit busy: every tick is a handshake with its worker.
void BM_KitsTickWhileLoading(benchmark::State& state)
{
    eng::KitsConfig config = QuietConfig();
    config.ads.loadSeconds = 1e9f;
    eng::Kits kits(config, Clock());
    auto ad = kits.ads->CreateAd(eng::AdKind::Rewarded, "bench");
    ad->Load({});
    for (auto _ : state)
    {
        kits.Tick(1.0f / 60.0f);
    }
}
BENCHMARK(BM_KitsTickWhileLoading)->Unit(benchmark::kMicrosecond);

void BM_RewardedAdLoadShowClose(benchmark::State& state)
{
    eng::AdsKitConfig config;
    config.autoClose = true;
    eng::DesktopAdsKit kit(config);
    int closes = 0;
    for (auto _ : state)
    {
        auto ad = kit.CreateAd(eng::AdKind::Rewarded, "bench");
        auto adClosedListener = ad->onAdClosed.Subscribe([&closes] { ++closes; });
        ad->Load({});
        kit.Tick(config.loadSeconds);
        ad->Show();
        kit.Tick(config.rewardedSeconds);
    }
    state.counters["closes"] = closes;
}
BENCHMARK(BM_RewardedAdLoadShowClose)->Unit(benchmark::kMicrosecond);

} // namespace
