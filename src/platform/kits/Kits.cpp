/*
 * Builds the desktop kits around a shared clock and log sink, and hooks their tick into an
 * engine's frames. The hook reaches the kits through a small shared cell that holds their address,
 * not through a direct pointer, so it can stay in the engine's list after they are gone.
 */
#include "platform/kits/Kits.h"

#include "platform/Engine.h"
#include "platform/kits/DesktopAnalytics.h"
#include "platform/kits/DesktopNotificationService.h"
#include "platform/kits/KitWorker.h"

namespace eng
{

Kits::Kits(KitsConfig config, std::shared_ptr<const LocalClock> clock) : self(std::make_shared<Kits*>(this))
{
    KitLog log = config.log ? config.log : StdoutKitLog();
    ads = std::make_unique<DesktopAdsKit>(config.ads, log);
    appAnalytics = std::make_unique<DesktopAppAnalytics>(config.dataDir, clock, log);
    customEvents = std::make_unique<DesktopCustomEvents>(config.dataDir, clock, log);
    notifications = std::make_unique<DesktopNotificationService>(config.dataDir, clock, log,
                                                                 config.desktopNotifications
                                                                     ? DesktopNotificationService::DefaultDeliverer(log)
                                                                     : DesktopNotificationService::Deliverer{});
    review = std::make_unique<DesktopReviewService>(log);
    social = std::make_unique<DesktopSocialKit>(log);
}

// The cell is cleared before any member is destroyed, so a hook that still holds it finds null.
Kits::~Kits()
{
    *self = nullptr;
}

// The kits are public pointers that may be reset or swapped, hence the null checks.
void Kits::Tick(float unscaledSeconds)
{
    if (ads)
    {
        ads->Tick(unscaledSeconds);
    }
    if (appAnalytics)
    {
        appAnalytics->Tick(unscaledSeconds);
    }
    if (notifications)
    {
        notifications->Update();
    }
}

void Kits::Attach(Engine& engine)
{
    // A weak reference does not keep the cell alive: once the kits are destroyed, lock() yields
    // null and the hook does nothing.
    std::weak_ptr<Kits*> weak = self;
    engine.inputPhase.push_back(
        [weak, &engine]
        {
            auto alive = weak.lock();
            if (alive && *alive != nullptr)
            {
                (*alive)->Tick(engine.time.unscaledDeltaTime);
            }
        });
}

} // namespace eng
