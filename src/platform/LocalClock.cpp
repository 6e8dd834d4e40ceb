/*
 * Converts between calendar fields and a count of seconds since 0001-01-01, and formats, parses
 * and reads the local time in that form. FromCivil and ToCivil are the two directions, resting on
 * a pair of day-number functions that undo each other; the parsers check the fields before calling
 * FromCivil, which itself checks nothing. No time zone is stored, so a value means whatever wall
 * clock it was built from.
 */
#include "platform/LocalClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace eng
{

namespace
{
// Days since 0001-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil, re-based).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, which puts the leap day last. For 1970-01-01 y becomes 1969,
    // era 4, yoe 369, doy 306 and doe 135080, so the result is 719162.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    constexpr std::int64_t DAYS_0001_TO_1970 = 719162;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468 + DAYS_0001_TO_1970;
}

void CivilFromDays(std::int64_t days, int& year, int& month, int& day)
{
    constexpr std::int64_t DAYS_0001_TO_1970 = 719162;
    std::int64_t z = days - DAYS_0001_TO_1970 + 719468;
    // Subtracting 146096 first makes the truncating division round down for negative z, so doe
    // stays within 0 to 146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(y + (m <= 2 ? 1 : 0));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

bool ValidCivil(int y, int mo, int d, int h, int mi, int s)
{
    static const int DAYS_IN_MONTH[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Runs before the table lookup, which needs a month from 1 to 12. A leap second of 60 is
    // refused.
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
    {
        return false;
    }
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    int dim = DAYS_IN_MONTH[mo - 1] + (mo == 2 && leap ? 1 : 0);
    return d >= 1 && d <= dim;
}
} // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, double second)
{
    auto days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return DateTime(static_cast<double>(days) * 86400.0 + hour * 3600.0 + minute * 60.0 + second);
}

DateTime::Civil DateTime::ToCivil() const
{
    auto whole = static_cast<std::int64_t>(std::floor(seconds));
    // Rounds down for negative times: -1 gives day -1 and rest 86399, which is 23:59:59 of the day
    // before.
    std::int64_t days = whole >= 0 ? whole / 86400 : (whole - 86399) / 86400;
    std::int64_t rest = whole - days * 86400;
    Civil c{};
    CivilFromDays(days, c.year, c.month, c.day);
    c.hour = static_cast<int>(rest / 3600);
    c.minute = static_cast<int>(rest % 3600 / 60);
    c.second = static_cast<int>(rest % 60);
    return c;
}

// This getter and the five after it each repeat the full conversion; call ToCivil once when
// several fields are needed.
int DateTime::Year() const
{
    return ToCivil().year;
}
int DateTime::Month() const
{
    return ToCivil().month;
}
int DateTime::Day() const
{
    return ToCivil().day;
}
int DateTime::Hour() const
{
    return ToCivil().hour;
}
int DateTime::Minute() const
{
    return ToCivil().minute;
}
int DateTime::Second() const
{
    return ToCivil().second;
}

bool DateTime::SameDay(const DateTime& other) const
{
    return std::floor(seconds / 86400.0) == std::floor(other.seconds / 86400.0);
}

std::string DateTime::ToInvariantString() const
{
    Civil c = ToCivil();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", c.month, c.day, c.year, c.hour, c.minute, c.second);
    return buf;
}

std::optional<DateTime> DateTime::ParseInvariant(const std::string& text)
{
    // used stays 0 unless the whole pattern matches, and %n adds nothing to the count of 6.
    // Comparing it with the size refuses trailing text.
    int mo = 0, d = 0, y = 0, h = 0, mi = 0, s = 0, used = 0;
    if (std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%n", &mo, &d, &y, &h, &mi, &s, &used) != 6 ||
        static_cast<std::size_t>(used) != text.size() || !ValidCivil(y, mo, d, h, mi, s))
    {
        return std::nullopt;
    }
    return FromCivil(y, mo, d, h, mi, s);
}

std::optional<DateTime> DateTime::ParseIso(const std::string& text)
{
    // A zone suffix is refused: with two-digit fields and a final Z the text is 20 long but used
    // is 19.
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6 ||
        static_cast<std::size_t>(used) != text.size() || !ValidCivil(y, mo, d, h, mi, s))
    {
        return std::nullopt;
    }
    return FromCivil(y, mo, d, h, mi, s);
}

DateTime SystemClock::Now() const
{
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // The tm fields stop at whole seconds, so the milliseconds come from the same reading of now.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                               local.tm_sec + static_cast<double>(ms) / 1000.0);
}

} // namespace eng
