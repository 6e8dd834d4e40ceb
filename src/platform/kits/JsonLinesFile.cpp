/*
 * Turns each record into one line of text and appends it, opening and closing the file on every
 * call. The line is built before the lock is taken, so the mutex covers just the file access and
 * the report-once flag.
 */
#include "platform/kits/JsonLinesFile.h"

#include "platform/LocalClock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace eng
{

JsonLinesFile::JsonLinesFile(std::string filePath, std::shared_ptr<const LocalClock> localClock, KitLog logSink)
    : path(std::move(filePath)), clock(std::move(localClock)), log(std::move(logSink))
{
}

bool JsonLinesFile::Append(const Json& record)
{
    if (path.empty())
    {
        return false;
    }
    Json line = Json::object();
    line["time"] = IsoText(clock->Now());
    // Copied after the stamp, so a record with its own "time" field replaces it.
    for (const auto& [key, value] : record.items())
    {
        line[key] = value;
    }
    // Invalid UTF-8 in a text must not throw away the whole event.
    std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";

    std::lock_guard lock(mutex);
    std::FILE* file = std::fopen(path.c_str(), "a");
    bool ok = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Read before fclose, which can change errno.
    int error = errno;
    if (file != nullptr)
    {
        // fclose comes first in the condition so that it runs even after a failed write; its
        // result counts because buffered data may reach the file only here.
        ok = std::fclose(file) == 0 && ok;
    }
    if (!ok && !reportedFailure)
    {
        reportedFailure = true;
        WriteKitLog(log, "Error: cannot write " + path + ": " + std::strerror(error));
    }
    return ok;
}

} // namespace eng
