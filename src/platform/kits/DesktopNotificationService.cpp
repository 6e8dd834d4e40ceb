/*
 * Keeps a schedule of notifications by identifier, mirrors it to a JSON file, and hands over those
 * that have come due. The constructor loads the file, changes to the schedule or badge save it
 * whole, and Update, which has to be called regularly, takes out due entries, saves, then delivers
 * them. Delivery starts notify-send through the deliverer, or writes a log line when there is none
 * or it cannot start. A delivery that starts but fails is noticed later, when the spawner collects
 * its finished children.
 */
#include "platform/kits/DesktopNotificationService.h"

#include "platform/Json.h"
#include "platform/Storage.h"

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

#if !defined(__EMSCRIPTEN__)
#include <spawn.h>
#include <sys/wait.h>
// POSIX leaves this declaration to the program. Spawn passes it on so that the child runs with the
// game's own environment.
extern char** environ;
#endif

namespace eng
{

namespace
{

#if !defined(__EMSCRIPTEN__)
// Starts notify-send and collects finished ones later, reporting a failed delivery.
class NotifySendSpawner
{
public:
    explicit NotifySendSpawner(KitLog kitLog) : log(std::move(kitLog)) {}
    ~NotifySendSpawner() { Reap(); }

    bool Spawn(const std::vector<std::string>& argv)
    {
        // Collects earlier children first, so finished ones do not pile up as zombies. A failed
        // delivery is therefore logged at the next Spawn, or when the spawner is destroyed.
        Reap();
        std::vector<char*> args;
        for (const auto& a : argv)
        {
            // posix_spawnp takes non-const pointers but does not write to the texts. They point
            // into `argv`, which outlives the call.
            args.push_back(const_cast<char*>(a.c_str()));
        }
        // The argument array must end with a null pointer.
        args.push_back(nullptr);
        pid_t pid = 0;
        if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        {
            return false;
        }
        children.push_back(pid);
        return true;
    }

private:
    void Reap()
    {
        std::erase_if(children,
                      [this](pid_t pid)
                      {
                          int status = 0;
                          // WNOHANG keeps this from blocking the game: for a child still running
                          // the call returns 0, and the child stays listed for a later round.
                          if (::waitpid(pid, &status, WNOHANG) != pid)
                          {
                              return false;
                          }
                          // Death by a signal counts as a failure too, not just a non-zero exit
                          // code.
                          if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                          {
                              WriteKitLog(log, "Notifications: notify-send could not show a notification");
                          }
                          return true;
                      });
    }

    KitLog log;
    std::vector<pid_t> children;
};
#endif

Json ToJson(const ScheduledNotification& n)
{
    Json j = Json::object();
    j["id"] = n.id;
    j["title"] = n.title;
    j["message"] = n.message;
    j["due"] = IsoText(n.due);
    return j;
}

// Reads one entry; false when any field is missing or of the wrong type.
bool FromJson(const Json& j, ScheduledNotification& n)
{
    // Presence is tested before each access, since operator[] on a const object needs the key to
    // exist, and the type before each get, which throws on a mismatch.
    if (!j.is_object() || !j.contains("id") || !j["id"].is_number_integer() || !j.contains("title") ||
        !j["title"].is_string() || !j.contains("message") || !j["message"].is_string() || !j.contains("due") ||
        !j["due"].is_string())
    {
        return false;
    }
    auto due = DateTime::ParseIso(j["due"].get<std::string>());
    if (!due)
    {
        return false;
    }
    // Written only after every check has passed, so a rejected entry leaves `n` as it was.
    n.id = j["id"].get<int>();
    n.title = j["title"].get<std::string>();
    n.message = j["message"].get<std::string>();
    n.due = *due;
    return true;
}

} // namespace

// The sink is copied into both arguments: their evaluation order is unspecified, so moving it into
// one could leave the other an emptied sink.
DesktopNotificationService::DesktopNotificationService(const std::string& dataDir,
                                                       std::shared_ptr<const LocalClock> localClock, KitLog logSink)
    : DesktopNotificationService(dataDir, std::move(localClock), logSink, DefaultDeliverer(logSink))
{
}

DesktopNotificationService::DesktopNotificationService(const std::string& dataDir,
                                                       std::shared_ptr<const LocalClock> localClock, KitLog logSink,
                                                       Deliverer deliver)
    : path(dataDir.empty() ? "" : dataDir + "/" + FILE_NAME), clock(std::move(localClock)), log(std::move(logSink)),
      deliverer(std::move(deliver))
{
    Load();
}

DesktopNotificationService::~DesktopNotificationService() = default;

std::vector<std::string> DesktopNotificationService::NotifySendArgv(const std::string& title,
                                                                    const std::string& message)
{
    // "--" ends the options: a text that starts with '-' stays a text.
    return {"notify-send", "--app-name=rangemerge", "--", title, message};
}

bool DesktopNotificationService::OnPath(const std::string& program)
{
    const char* pathVar = std::getenv("PATH");
    // A name with a slash is a path and not something to look up, so it is refused.
    if (pathVar == nullptr || program.empty() || program.find('/') != std::string::npos)
    {
        return false;
    }
    std::string dirs = pathVar;
    std::size_t start = 0;
    // Walks the entries between colons. For "/usr/bin::/bin" it tests "/usr/bin", skips the empty
    // entry at 9, and tests "/bin" from 10. `<=` lets a trailing colon yield one last empty entry,
    // which is skipped as well.
    while (start <= dirs.size())
    {
        std::size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty entry means the working folder; a program found there is not the desktop's own.
        if (!dir.empty() && dir[0] == '/' && ::access((dir + "/" + program).c_str(), X_OK) == 0)
        {
            return true;
        }
        if (end == std::string::npos)
        {
            break;
        }
        start = end + 1;
    }
    return false;
}

DesktopNotificationService::Deliverer DesktopNotificationService::DefaultDeliverer(KitLog logSink)
{
#if defined(__EMSCRIPTEN__)
    (void)logSink;
    return {};
#else
    // Decided once, when the service is built: a notify-send installed later is picked up only by
    // a new service.
    if (!OnPath("notify-send"))
    {
        return {};
    }
    // Shared, because std::function needs a copyable target and all its copies must use the same
    // list of children.
    auto spawner = std::make_shared<NotifySendSpawner>(std::move(logSink));
    return [spawner](const std::vector<std::string>& argv) { return spawner->Spawn(argv); };
#endif
}

void DesktopNotificationService::Load()
{
    if (path.empty())
    {
        return; // no data directory: the schedule lives in memory only
    }
    auto text = ReadFile(path, MAX_DATA_FILE_BYTES, nullptr);
    // No text from a path that is taken means a file that could not be read; it falls through and
    // is handled as damaged.
    if (!text && !PathTaken(path))
    {
        return; // nothing scheduled yet
    }
    // A file too large, nested too deep or not readable as a file is damaged like one that does not parse.
    Json doc = text ? ParseJson(*text).value_or(Json()) : Json();
    bool ok = doc.is_object() && doc.contains("scheduled") && doc["scheduled"].is_array();
    // Filled apart from the member, so one bad entry rejects the whole file and leaves no
    // half-loaded schedule.
    std::map<int, ScheduledNotification> loaded;
    if (ok)
    {
        for (const auto& entry : doc["scheduled"])
        {
            ScheduledNotification n;
            if (!FromJson(entry, n))
            {
                ok = false;
                break;
            }
            // If an identifier occurs twice, the later entry wins.
            loaded[n.id] = n;
        }
    }
    if (!ok)
    {
        // Keep the damaged file for a person to look at; the next save starts a fresh one.
        std::string aside = path + ".damaged";
        RenameFile(path, aside);
        WriteKitLog(log, "Error: " + path + " is damaged (not a notification schedule); moved to " + aside +
                             ", starting with no scheduled notifications");
        return;
    }
    schedule = std::move(loaded);
    // The badge is optional: when it is missing or not an integer it stays 0, and the schedule is
    // still accepted.
    if (doc.contains("badge") && doc["badge"].is_number_integer())
    {
        badge = doc["badge"].get<int>();
    }
}

void DesktopNotificationService::Save()
{
    if (path.empty())
    {
        return;
    }
    Json doc = Json::object();
    doc["badge"] = badge;
    doc["scheduled"] = Json::array();
    for (const auto& [id, n] : schedule)
    {
        doc["scheduled"].push_back(ToJson(n));
    }
    std::string error;
    // The replace handler substitutes invalid UTF-8 in a title or message; the default one would
    // throw and stop the save. After a failed write the schedule stays in memory, and the next
    // save writes all of it again.
    if (!AtomicWriteFile(path, doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n", &error))
    {
        WriteKitLog(log, "Error: cannot save the notification schedule: " + error);
    }
}

void DesktopNotificationService::Initialize()
{
    // No push provider on a desktop: the registration carries no identifier.
    onRegistration.Raise("desktop", "");
}

void DesktopNotificationService::HideAllShown()
{
    // notify-send cannot withdraw what it showed; the desktop's own centre keeps it.
    shown.clear();
}

void DesktopNotificationService::SetBadgeNumber(int number)
{
    // An unchanged number costs no file write.
    if (badge != number)
    {
        badge = number;
        Save();
    }
}

void DesktopNotificationService::ScheduleAfter(int id, const std::string& title, const std::string& message,
                                               double seconds)
{
    // An identifier already scheduled is replaced. Negative seconds count as 0, which makes the
    // notification due at the next Update.
    schedule[id] = {id, title, message, clock->Now().AddSeconds(std::max(0.0, seconds))};
    Save();
}

std::vector<ScheduledNotification> DesktopNotificationService::Pending() const
{
    std::vector<ScheduledNotification> list;
    for (const auto& [id, n] : schedule)
    {
        list.push_back(n);
    }
    return list;
}

void DesktopNotificationService::Update()
{
    if (schedule.empty())
    {
        return;
    }
    DateTime now = clock->Now();
    // Collected as copies first, because erasing from the map inside a loop over it would
    // invalidate the iterator.
    std::vector<ScheduledNotification> due;
    for (const auto& [id, n] : schedule)
    {
        if (n.due <= now)
        {
            due.push_back(n);
        }
    }
    if (due.empty())
    {
        return;
    }
    // Oldest first; ties keep the map's identifier order. With 1 due at 10:05 and 2 and 3 at
    // 10:00, the order is 2, 3, 1.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.due < b.due; });
    for (const auto& n : due)
    {
        schedule.erase(n.id);
    }
    // Saved before delivery: if the game stops in between, a notification may be lost but is not
    // shown again after a restart.
    Save();
    for (const auto& n : due)
    {
        Deliver(n);
    }
}

void DesktopNotificationService::Deliver(const ScheduledNotification& n)
{
    shown.push_back(n.id);
    // True means only that the program was started, so the log line below covers a missing
    // deliverer or a failed start.
    if (deliverer && deliverer(NotifySendArgv(n.title, n.message)))
    {
        return;
    }
    std::string why = deliverer ? "notify-send could not be started" : "no desktop notification service";
    WriteKitLog(log, "Notification " + std::to_string(n.id) + " (" + why + "): " + n.title +
                         (n.message.empty() ? "" : " " + n.message));
}

} // namespace eng
