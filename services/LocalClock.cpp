/*
 * Gives the local wall-clock time as a count of seconds and converts it to and from calendar
 * fields. NowSeconds returns heldSeconds when a value is held and reads the system otherwise, so
 * Set and Advance affect every later reading until UseSystemClock.
 */
#include "LocalClock.h"

#include <ctime>
#include <optional>

namespace services {

namespace {

std::optional<int64_t> heldSeconds;

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar, and back (H. Hinnant's
// civil calendar algorithms).
int64_t DaysFromCivil(int64_t year, int month, int day) {
    // Years are counted from March, which puts the leap day at the end of the year.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    // March is month 0 here, so 1 March gives day 0 and 1 April gives (153 + 2) / 5 = 31.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days; 719468 is the distance from 0000-03-01 to 1970-01-01.
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, LocalDateTime& out) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    out.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    out.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    out.year = static_cast<int>(yearOfEra + era * 400 + (out.month <= 2 ? 1 : 0));
}

// Rounds down where C++ division rounds toward zero. FloorDiv(-1, 86400) is -1, so second -1
// becomes 1969-12-31 23:59:59.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

int64_t SystemLocalSeconds() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // If the conversion fails, the plain system time is returned without the zone offset.
    if (!localtime_r(&now, &local))
        return static_cast<int64_t>(now);
    LocalDateTime wall;
    wall.year = local.tm_year + 1900;
    wall.month = local.tm_mon + 1;
    wall.day = local.tm_mday;
    wall.hour = local.tm_hour;
    wall.minute = local.tm_min;
    wall.second = local.tm_sec;
    return LocalClock::ToSeconds(wall);
}

}  // namespace

int64_t LocalClock::NowSeconds() {
    return heldSeconds ? *heldSeconds : SystemLocalSeconds();
}

void LocalClock::Set(int64_t localSeconds) {
    heldSeconds = localSeconds;
}

void LocalClock::Advance(int64_t seconds) {
    // On a running clock this also freezes it, at the current time plus the given seconds.
    heldSeconds = NowSeconds() + seconds;
}

void LocalClock::UseSystemClock() {
    heldSeconds.reset();
}

bool LocalClock::IsSet() {
    return heldSeconds.has_value();
}

int64_t LocalClock::ToSeconds(const LocalDateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

LocalDateTime LocalClock::FromSeconds(int64_t localSeconds) {
    LocalDateTime t;
    const int64_t days = FloorDiv(localSeconds, 86400);
    const int64_t secondOfDay = localSeconds - days * 86400;
    CivilFromDays(days, t);
    t.hour = static_cast<int>(secondOfDay / 3600);
    t.minute = static_cast<int>(secondOfDay / 60 % 60);
    t.second = static_cast<int>(secondOfDay % 60);
    return t;
}

}  // namespace services
