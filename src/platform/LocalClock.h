#pragma once
// Local wall-clock time. All "now", "today" and "local time" of the game come from a LocalClock
// handed to the engine; tests and `--now` inject their own. Date-times are naive local civil
// time: subtracting two gives the seconds a person would read off a wall clock.

#include <cstdint>
#include <optional>
#include <string>

namespace eng
{

class DateTime
{
public:
    DateTime() = default; // the earliest date, 01/01/0001 00:00:00
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, double second = 0.0);
    static DateTime FromSeconds(double secondsSinceMin) { return DateTime(secondsSinceMin); }
    static DateTime MinValue() { return {}; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    double Seconds() const { return seconds; } // since 01/01/0001 00:00:00

    DateTime AddSeconds(double s) const { return DateTime(seconds + s); }
    bool SameDay(const DateTime& other) const;
    double operator-(const DateTime& other) const { return seconds - other.seconds; }
    auto operator<=>(const DateTime&) const = default;

    // The one culture of the game: "MM/dd/yyyy HH:mm:ss".
    std::string ToInvariantString() const;
    static std::optional<DateTime> ParseInvariant(const std::string& text);
    // "YYYY-MM-DDTHH:MM:SS", as the command line takes it.
    static std::optional<DateTime> ParseIso(const std::string& text);

private:
    explicit DateTime(double s) : seconds(s) {}
    struct Civil
    {
        int year, month, day, hour, minute, second;
    };
    Civil ToCivil() const;
    double seconds = 0.0;
};

class LocalClock
{
public:
    virtual ~LocalClock() = default;
    virtual DateTime Now() const = 0;
    // Called by the frame loop with each frame's real seconds; only simulated clocks use it.
    virtual void OnFrame(double /*unscaledSeconds*/) {}
};

// The machine's local time.
class SystemClock final : public LocalClock
{
public:
    DateTime Now() const override;
};

// A clock that stands still until told, or advances with the frames when `followFrames` is set.
class ManualClock final : public LocalClock
{
public:
    explicit ManualClock(DateTime start, bool advanceOnFrames = false) : now(start), followFrames(advanceOnFrames) {}
    DateTime Now() const override { return now; }
    void OnFrame(double unscaledSeconds) override
    {
        if (followFrames)
        {
            now = now.AddSeconds(unscaledSeconds);
        }
    }
    void Set(DateTime t) { now = t; }
    void Advance(double s) { now = now.AddSeconds(s); }

private:
    DateTime now;
    bool followFrames;
};

} // namespace eng
