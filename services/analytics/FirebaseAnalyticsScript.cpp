/*
 * Sends a login event chosen by how long the player was away. The first frame compares the current
 * time with the saved one and then saves the new time; OnPause saves it as well, so an absence is
 * counted from the latest of these. Times are kept as 32-bit values, and the difference is wrapped
 * to match.
 */
#include "FirebaseAnalyticsScript.h"

#include "FirebaseControllerScript.h"
#include "engine/core/PreferenceStore.h"
#include "framework/GlobalDataScript.h"

namespace {

struct LoginBand {
    int64_t lastSecond;  // the band holds absences up to and including this
    const char* event;
};

// Tested in order; the first band whose last second is not below the absence is chosen.
constexpr LoginBand kLoginBands[] = {
    {86399, "OneDay_LoginLevel"},   {172799, "TwoDay_LoginLevel"},  {259199, "ThreeDay_LoginLevel"},
    {345599, "FourDay_LoginLevel"}, {431999, "FiveDay_LoginLevel"},
};

constexpr int64_t kTwoTo32 = int64_t{1} << 32;

}  // namespace

int64_t FirebaseAnalyticsScript::ToUnixDateTime(const services::LocalDateTime& dateTime) {
    return services::LocalClock::ToSeconds(dateTime);
}

std::string FirebaseAnalyticsScript::LoginEventFor(int64_t seconds) {
    for (const LoginBand& band : kLoginBands) {
        // Each band ends one second short of a full day: 86399 is still in the first and 86400
        // falls in the second. A negative absence, as after the clock is set back, also gets the
        // first band, and anything above 431999 gets no event.
        if (seconds <= band.lastSecond)
            return band.event;
    }
    return "";
}

int32_t FirebaseAnalyticsScript::SavedFormOf(int64_t seconds) {
    // Keeps the low 32 bits, so 2147483648 is saved as -2147483648.
    const uint32_t low = static_cast<uint32_t>(static_cast<uint64_t>(seconds));
    return static_cast<int32_t>(low);
}

int64_t FirebaseAnalyticsScript::AbsenceSince(int32_t saved, int64_t now) {
    // The difference of the two 32-bit forms, wrapped into [-2^31, 2^31).
    int64_t difference = (static_cast<int64_t>(SavedFormOf(now)) - saved) % kTwoTo32;
    // The remainder keeps the sign of the difference, so both corrections are needed. Saved
    // 2147483647 and now 2147483648 give -4294967295, which the second one turns into 1.
    if (difference >= kTwoTo32 / 2)
        difference -= kTwoTo32;
    if (difference < -kTwoTo32 / 2)
        difference += kTwoTo32;
    return difference;
}

void FirebaseAnalyticsScript::OnFirstFrame() {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    const int64_t now = ToUnixDateTime(services::LocalClock::Now());
    // Without a saved time there is no absence to measure, so a first run only saves.
    if (store.HasKey(SAVE_NOW_TIME)) {
        const int32_t saved = store.GetInt(SAVE_NOW_TIME);
        const std::string event = LoginEventFor(AbsenceSince(saved, now));
        if (!event.empty())
            FirebaseControllerScript::FirebaseEventSend("Level", Velmora::GlobalDataScript::NowLevel(),
                                                        event);
    }
    // Must come after the comparison, or the absence would be zero.
    SaveNowTime(now);
}

void FirebaseAnalyticsScript::OnPause(bool) {
    SaveNowTime(ToUnixDateTime(services::LocalClock::Now()));
}

void FirebaseAnalyticsScript::SaveNowTime(int64_t now) {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    store.SetInt(SAVE_NOW_TIME, SavedFormOf(now));
    store.Flush();
}
