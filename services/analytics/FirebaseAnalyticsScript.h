#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "services/LocalClock.h"

// Reports a returning player by how long the app was not seen, in days, as a named event with
// the level reached; absences of five days or more are not reported, a first run sends nothing.
// The time the app was last seen active is saved as "NowTime" at every start, pause and resume.
class FirebaseAnalyticsScript : public engine::Behaviour {
public:
    static constexpr const char* SAVE_NOW_TIME = "NowTime";

    void OnFirstFrame() override;
    void OnPause(bool paused) override;

    // Whole seconds from 1970-01-01 00:00 to `dateTime`, both on the local wall clock. 64 bits:
    // the count passes the largest 32-bit number on 2038-01-19.
    static int64_t ToUnixDateTime(const services::LocalDateTime& dateTime);

    // The event that an absence of `seconds` reports, or "" for none. A negative absence (the
    // clock was set back) counts as the first day.
    static std::string LoginEventFor(int64_t seconds);

    // "NowTime" keeps its 32-bit whole-number form: from 2038 on, the saved number is the seconds
    // count taken modulo 2^32 (as a signed number). The absence is measured against the moment
    // nearest to `now` that has that saved form, so a saved time from either side of 2038 gives
    // the true absence (for absences under 68 years).
    static int32_t SavedFormOf(int64_t seconds);
    static int64_t AbsenceSince(int32_t saved, int64_t now);

private:
    static void SaveNowTime(int64_t now);
};
