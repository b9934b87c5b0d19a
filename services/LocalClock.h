#pragma once

#include <cstdint>

namespace services {

// A date and time on the device's local wall clock (no time zone attached).
struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The device's local wall clock, as the reminders and the return-after-absence events read it.
// Tests (and the end-to-end runs) set it to a fixed moment and move it by hand; otherwise it
// follows the system clock and the local time zone.
class LocalClock {
public:
    // Seconds from 1970-01-01 00:00 to now, both read on the local wall clock (so the local
    // time zone's offset is included; this is not a UTC timestamp). 64 bits: it passes 2^31 in 2038.
    static int64_t NowSeconds();
    static LocalDateTime Now() { return FromSeconds(NowSeconds()); }

    // Holds the clock at `localSeconds` until it is moved or released.
    static void Set(int64_t localSeconds);
    static void Advance(int64_t seconds);
    // Back to the system clock.
    static void UseSystemClock();
    static bool IsSet();

    static int64_t ToSeconds(const LocalDateTime& dateTime);
    static LocalDateTime FromSeconds(int64_t localSeconds);
};

}  // namespace services
