#pragma once
// The outside services of one run of the game, as the app hands them in. The desktop set is built
// from a data directory; tests may swap single kits for their own.
//
// Attach() ticks every kit at the start of each frame, before the dispatcher drains, so what the
// kits' callbacks post during a frame runs in that same frame.

#include "platform/kits/AdsKit.h"
#include "platform/kits/AnalyticsKit.h"
#include "platform/kits/DesktopAdsKit.h"
#include "platform/kits/KitLog.h"
#include "platform/kits/NotificationService.h"
#include "platform/kits/ReviewService.h"
#include "platform/kits/SocialKit.h"

#include <memory>
#include <string>

namespace eng
{

class Engine;
class LocalClock;

struct KitsConfig
{
    std::string dataDir; // where the analytics files and the notification schedule live
    AdsKitConfig ads;    // `--offline` sets ads.offline
    // Due notifications go to the desktop's notification service (when it has one); else each is
    // a log line. Off for tests and headless runs, which must not pop up on someone's screen.
    bool desktopNotifications = true;
    KitLog log; // none: standard output
};

class Kits
{
public:
    // The desktop implementations of every kit.
    Kits(KitsConfig config, std::shared_ptr<const LocalClock> clock);
    ~Kits();
    Kits(const Kits&) = delete;
    Kits& operator=(const Kits&) = delete;

    std::unique_ptr<AdsKit> ads;
    std::unique_ptr<AppAnalyticsKit> appAnalytics;
    std::unique_ptr<CustomEventKit> customEvents;
    std::unique_ptr<NotificationService> notifications;
    std::unique_ptr<ReviewService> review;
    std::unique_ptr<SocialKit> social;

    // The desktop ads kit when `ads` is one (for the overlay view and test switches), else null.
    DesktopAdsKit* DesktopAds() const { return dynamic_cast<DesktopAdsKit*>(ads.get()); }

    // Once a frame: the kits' own time. Called by the engine once attached.
    void Tick(float unscaledSeconds);
    // Ticks these kits from `engine`'s frames until the kits are destroyed.
    void Attach(Engine& engine);

private:
    std::shared_ptr<Kits*> self; // lets a frame hook outlive the kits harmlessly
};

} // namespace eng
