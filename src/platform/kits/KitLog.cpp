/*
 * Provides the default log sink, the call that tolerates an empty sink, and the kits' timestamp
 * text.
 */
#include "platform/kits/KitLog.h"

#include "platform/LocalClock.h"

#include <cstdio>
#include <mutex>

namespace eng
{

KitLog StdoutKitLog()
{
    return [](const std::string& line)
    {
        // One mutex shared by every sink this function returns, so lines from different threads do
        // not mix.
        static std::mutex mutex;
        std::lock_guard lock(mutex);
        std::fprintf(stdout, "%s\n", line.c_str());
        std::fflush(stdout);
    };
}

void WriteKitLog(const KitLog& log, const std::string& line)
{
    if (log)
    {
        log(line);
    }
}

std::string IsoText(const DateTime& t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.Year(), t.Month(), t.Day(), t.Hour(),
                  t.Minute(), t.Second());
    return text;
}

} // namespace eng
