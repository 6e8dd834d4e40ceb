#pragma once
// The game's plain log lines and error lines. Lines go to standard error unless a sink is set;
// tests set one to read what the game reported.

#include <functional>
#include <string>
#include <vector>

namespace game
{

using LogSink = std::function<void(bool isError, const std::string& line)>;

void Log(const std::string& line);
void LogError(const std::string& line);

// Replaces the sink (none: standard error) and returns the previous one.
LogSink SetLogSink(LogSink sink);

// Collects every line while it lives, then puts the previous sink back.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line
    {
        bool isError;
        std::string text;
    };
    std::vector<Line> lines;
    // True when some line contains `fragment`.
    bool Contains(const std::string& fragment) const;

private:
    LogSink previous;
};

} // namespace game
