#pragma once
// An append-only file of JSON lines, one object per event, each stamped with the local time of
// the engine's clock. The analytics sinks of the desktop write through it.

#include "platform/Json.h"
#include "platform/LocalClock.h"
#include "platform/kits/KitLog.h"

#include <memory>
#include <mutex>
#include <string>

namespace eng
{

class JsonLinesFile
{
public:
    JsonLinesFile(std::string path, std::shared_ptr<const LocalClock> clock, KitLog log = {});

    // Appends {"time": <local ISO time>, ...fields of `record`} as one line. A file that cannot be
    // written is reported once on the log; the game goes on without it. With an empty path
    // nothing is written. Safe from any thread.
    bool Append(const Json& record);
    const std::string& Path() const { return path; }

private:
    std::string path;
    std::shared_ptr<const LocalClock> clock;
    KitLog log;
    std::mutex mutex;
    bool reportedFailure = false;
};

} // namespace eng
