#pragma once
// House advertisements for the desktop: loading takes `loadSeconds` of simulated time, a shown
// advertisement covers the screen with a countdown and a close control, and failures and the
// connection can be switched for testing. Every event is raised on the kit's worker thread.

#include "platform/kits/AdsKit.h"
#include "platform/kits/HouseAdOverlay.h"
#include "platform/kits/KitLog.h"

#include <memory>

namespace eng
{

class KitWorker;

struct AdsKitConfig
{
    float loadSeconds = 1.5f;         // simulated seconds from Load to onAdLoaded
    float rewardedSeconds = 5.0f;     // countdown before a rewarded advertisement can be closed
    float interstitialSeconds = 3.0f; // the same for an interstitial
    bool offline = false;             // the device reports no connection; loads fail
    bool failLoads = false;           // every load ends in onAdFailedToLoad
    bool failShows = false;           // every show ends in onAdFailedToShow
    bool autoClose = false;           // closes each advertisement once it may (runs without a player)
    AdReward reward = {"reward", 1.0};
    bool threaded = true; // false: no worker thread, events arrive on the caller (single-threaded builds)
};

class DesktopAdsKit final : public AdsKit
{
public:
    explicit DesktopAdsKit(AdsKitConfig config = {}, KitLog log = {});
    ~DesktopAdsKit() override;

    void Initialize(std::function<void()> onComplete) override;
    std::shared_ptr<Ad> CreateAd(AdKind kind, const std::string& unitId) override;
    bool HasConnection() const override;
    void Tick(float unscaledSeconds) override;

    void SetOffline(bool offline);
    void SetFailLoads(bool fail);
    void SetFailShows(bool fail);
    void SetAutoClose(bool autoClose);

    // The overlay as a view draws it: a copy, safe to read on the main thread without waking the
    // worker (as of the kit's last tick or call).
    HouseAdOverlay::State Overlay() const;
    // The overlay's close control. False while the countdown runs or when nothing shows.
    bool PressClose();

    KitWorker& Worker();
    struct Core;

private:
    std::shared_ptr<Core> core;
};

} // namespace eng
