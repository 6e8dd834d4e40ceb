#pragma once
// Local notifications on a desktop. The schedule is kept in `notifications.json` in the data
// directory, so it survives a restart; the engine's LocalClock decides what is due. A due
// notification goes to the desktop's notification service through `notify-send` when that is on
// PATH, else it becomes one log line.
//
// `notify-send` is started directly with an argument array, never through a shell, and the texts
// come after "--", so no title or message can change the command or pass it options.

#include "platform/kits/KitLog.h"
#include "platform/kits/NotificationService.h"

#include <functional>
#include <map>
#include <memory>

namespace eng
{

class DesktopNotificationService final : public NotificationService
{
public:
    static constexpr const char* FILE_NAME = "notifications.json";
    // Hands an argument array to the desktop; false when it could not be started.
    using Deliverer = std::function<bool(const std::vector<std::string>& argv)>;

    // Reads the saved schedule. A damaged file is set aside as "<file>.damaged" and reported. With
    // an empty data directory the schedule is kept in memory only.
    // Without a deliverer, DefaultDeliverer decides.
    DesktopNotificationService(const std::string& dataDir, std::shared_ptr<const LocalClock> clock, KitLog log = {});
    DesktopNotificationService(const std::string& dataDir, std::shared_ptr<const LocalClock> clock, KitLog log,
                               Deliverer deliverer);
    ~DesktopNotificationService() override;

    void Initialize() override;
    void HideAllShown() override;
    void SetBadgeNumber(int number) override;
    void ScheduleAfter(int id, const std::string& title, const std::string& message, double seconds) override;
    std::vector<ScheduledNotification> Pending() const override;
    void Update() override;

    int BadgeNumber() const { return badge; }
    const std::string& Path() const { return path; }

    static std::vector<std::string> NotifySendArgv(const std::string& title, const std::string& message);
    // Spawns `notify-send` when it is on PATH; none otherwise (and in builds without processes).
    static Deliverer DefaultDeliverer(KitLog log);
    static bool OnPath(const std::string& program);

private:
    void Load();
    void Save();
    void Deliver(const ScheduledNotification& n);

    std::string path;
    std::shared_ptr<const LocalClock> clock;
    KitLog log;
    Deliverer deliverer;
    std::map<int, ScheduledNotification> schedule; // by identifier
    std::vector<int> shown;                        // delivered this run and not hidden since
    int badge = 0;
};

} // namespace eng
