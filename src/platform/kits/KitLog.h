#pragma once
// Where the kits write their plain log lines. The app points it at its own log; tests capture it.

#include <functional>
#include <string>

namespace eng
{

using KitLog = std::function<void(const std::string& line)>;

// Writes each line to standard output. Safe from any thread.
KitLog StdoutKitLog();
// Calls `log` when it is set; kits use it so a missing sink is never a crash.
void WriteKitLog(const KitLog& log, const std::string& line);

// "YYYY-MM-DDTHH:MM:SS" of a local date-time, the form the kits' files use.
class DateTime;
std::string IsoText(const DateTime& t);

} // namespace eng
