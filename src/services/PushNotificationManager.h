#pragma once
// Local notifications that call the player back: three reminders at fixed delays after each start,
// and one when the away earnings are full. Each start schedules them again, replacing the ones
// still pending under the same identifiers.

#include "core/Manager.h"
#include "platform/Event.h"

#include <array>
#include <functional>
#include <string>

namespace game
{

enum class NOTIFICATIONTYPE
{
    NONE = 0,
    SCHEDULE1 = 1,
    SCHEDULE2 = 2,
    SCHEDULE3 = 3,
    TOURNAMENT = 4,
    AWAYTIME = 5,
};

struct NotificationStrings
{
    NOTIFICATIONTYPE notiType = NOTIFICATIONTYPE::NONE;
    std::string title;
    std::string message;
};

class PushNotificationManager : public Manager<PushNotificationManager>
{
public:
    PushNotificationManager();

    std::string pushProviderName;
    std::string pushRegistrationId;
    // Designer values, seconds.
    int testNotiTime = 60; // not used
    int firstNotiRefreshTime = 6 * 3600;
    int secondNotiRefreshTime = 24 * 3600;
    int thirdNotiRefreshTime = 72 * 3600;
    std::array<NotificationStrings, 5> notificationStrings;
    std::function<void()> updateAction; // run every frame when set; nothing sets it
    int iosNotification = 0;            // a stored preference value; unused

    // Called first by StartGame.
    void Initialize();
    // The away-earnings notification, `seconds` from now, under identifier 5.
    void ScheduleAwayTime(float seconds);

protected:
    void Awake() override;
    void Update() override;

private:
    eng::Subscription registration;
    void Schedule(const NotificationStrings& strings, double seconds, int id);
};

} // namespace game
