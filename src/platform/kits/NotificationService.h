#pragma once
// The device's local-notification service: one-shot notifications scheduled a number of seconds
// ahead under an integer identifier, an app badge, and a report of the push registration.

#include "platform/Event.h"
#include "platform/LocalClock.h"

#include <string>
#include <vector>

namespace eng
{

struct ScheduledNotification
{
    int id = 0;
    std::string title;
    std::string message;
    DateTime due; // local time
};

class NotificationService
{
public:
    virtual ~NotificationService() = default;
    virtual void Initialize() = 0;
    virtual void HideAllShown() = 0;
    virtual void SetBadgeNumber(int number) = 0;
    // Scheduling an identifier that is already pending replaces that notification.
    virtual void ScheduleAfter(int id, const std::string& title, const std::string& message, double seconds) = 0;
    virtual std::vector<ScheduledNotification> Pending() const = 0;
    // Once a frame, from the main thread: delivers what is due.
    virtual void Update() = 0;

    // (push provider name, registration identifier), raised when the service learns them.
    Event<std::string, std::string> onRegistration;
};

} // namespace eng
