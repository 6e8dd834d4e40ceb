/*
 * Schedules local notifications from a fixed table of texts and records the push registration the
 * service reports. Awake, in the owning instance, hooks up the registration listener and starts
 * the service; Initialize clears what is shown and queues the three reminders, while
 * ScheduleAwayTime adds the earnings one on request. All of them go through Service(), and without
 * a notification service the scheduling silently does nothing.
 */
#include "services/PushNotificationManager.h"

#include "core/GameLog.h"
#include "core/GameManager.h"
#include "platform/Storage.h"
#include "platform/kits/Kits.h"

namespace game
{

namespace
{
eng::NotificationService* Service()
{
    const GameManager* gm = GameManager::TryGet();
    if (gm == nullptr || gm->context.kits == nullptr)
    {
        return nullptr;
    }
    return gm->context.kits->notifications.get();
}

// Identifier of the away-earnings notification; the reminders use 1, 2 and 3.
constexpr int AWAY_NOTIFICATION_ID = 5;
} // namespace

PushNotificationManager::PushNotificationManager()
{
    ReceiveUpdates();
    // Read by position: Initialize uses entries 0 to 2 and ScheduleAwayTime entry 4, so reordering
    // this table changes which text is sent.
    notificationStrings = {{
        {NOTIFICATIONTYPE::SCHEDULE1, "The Zandrel needs you.", "Let's earn some cash!"},
        {NOTIFICATIONTYPE::SCHEDULE2, "Unlock new guns", "Come check em out."},
        {NOTIFICATIONTYPE::SCHEDULE3, "Need more firepower!", "Let's lock n' load!"},
        {NOTIFICATIONTYPE::TOURNAMENT, "You have an invite to a shooting tournament.", ""},
        {NOTIFICATIONTYPE::AWAYTIME, "Earnings are full.", "Collect your money!"},
    }};
}

void PushNotificationManager::Awake()
{
    Manager::Awake();
    if (!OwnsInstance())
    {
        return;
    }
    pushProviderName.clear();
    pushRegistrationId.clear();
    if (eng::NotificationService* service = Service())
    {
        // Subscribed before the service is initialized, so a registration reported during that
        // call is not missed.
        registration = service->onRegistration.Subscribe(
            [this](const std::string& provider, const std::string& id)
            {
                pushProviderName = provider;
                pushRegistrationId = id;
            });
        service->Initialize();
    }
}

void PushNotificationManager::Initialize()
{
    const std::string& dataDir = GameManager::Get().context.options.dataDir;
    eng::PreferenceStore preferences(dataDir.empty() ? "" : dataDir + "/preferences.json");
    if (!preferences.HasKey("notification"))
    {
        Log("No stored notification preference");
    }
    eng::NotificationService* service = Service();
    if (service == nullptr)
    {
        return;
    }
    service->HideAllShown();
    service->SetBadgeNumber(0);
    // The last argument is the identifier: with the default delays, id 1 is due after 21600 s, id
    // 2 after 86400 s and id 3 after 259200 s.
    Schedule(notificationStrings[0], firstNotiRefreshTime, 1);
    Schedule(notificationStrings[1], secondNotiRefreshTime, 2);
    Schedule(notificationStrings[2], thirdNotiRefreshTime, 3);
}

void PushNotificationManager::ScheduleAwayTime(float seconds)
{
    Schedule(notificationStrings[4], seconds, AWAY_NOTIFICATION_ID);
}

void PushNotificationManager::Schedule(const NotificationStrings& strings, double seconds, int id)
{
    if (eng::NotificationService* service = Service())
    {
        service->ScheduleAfter(id, strings.title, strings.message, seconds);
    }
}

void PushNotificationManager::Update()
{
    // Calling an empty std::function would throw, hence the test.
    if (updateAction)
    {
        updateAction();
    }
}

} // namespace game
