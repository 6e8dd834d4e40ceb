/*
 * Sends plain and error lines through one process-wide sink, which LogCapture swaps for its own
 * and later restores.
 */
#include "core/GameLog.h"

#include <cstdio>

namespace game
{

namespace
{
LogSink& Sink()
{
    // Built on first use, so logging during static initialization finds it ready.
    static LogSink sink;
    return sink;
}

void Write(bool isError, const std::string& line)
{
    if (Sink())
    {
        Sink()(isError, line);
        return;
    }
    std::fprintf(stderr, "%s%s\n", isError ? "error: " : "", line.c_str());
}
} // namespace

void Log(const std::string& line)
{
    Write(false, line);
}

void LogError(const std::string& line)
{
    Write(true, line);
}

LogSink SetLogSink(LogSink sink)
{
    LogSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

// The sink holds `this`, so nested captures must end in reverse order; `lines` is declared before
// `previous` and exists before the sink does.
LogCapture::LogCapture()
    : previous(SetLogSink(
          [this](bool isError, const std::string& line) {
              lines.push_back({isError, line});
          }))
{
}

LogCapture::~LogCapture()
{
    SetLogSink(std::move(previous));
}

bool LogCapture::Contains(const std::string& fragment) const
{
    for (const Line& line : lines)
    {
        if (line.text.find(fragment) != std::string::npos)
        {
            return true;
        }
    }
    return false;
}

} // namespace game
