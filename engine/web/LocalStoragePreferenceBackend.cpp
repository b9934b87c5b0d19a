/*
 * Reads and writes one JSON text in localStorage through small JavaScript functions that turn
 * exceptions into status codes. Load fetches the text, has FilePreferenceBackend parse it, and
 * answers with empty values when it is missing, unreadable or damaged. A damaged text is first
 * moved to a numbered key; if that move fails, a flag makes later Save calls on this object
 * refuse. Load has to run before Save for a damaged value to be noticed at all.
 */
#include "LocalStoragePreferenceBackend.h"

#include <emscripten/emscripten.h>

#include <vector>

#include "engine/core/FilePreferenceBackend.h"
#include "engine/core/Log.h"

namespace {

// localStorage throws when storage is disabled or full: every call answers a status instead.

// clang-format off
// Bytes of the value's UTF-8 text, -1 when there is no value, -2 when storage cannot be read.
EM_JS(int, paraglider_storage_length, (const char* key), {
    try {
        var value = window.localStorage.getItem(UTF8ToString(key));
        // The count leaves out the terminating NUL, so an empty value gives 0 and stays distinct
        // from a missing one.
        return value === null ? -1 : lengthBytesUTF8(value);
    } catch (e) {
        return -2;
    }
});

// Copies the value's text (NUL-terminated) into `buffer` of `size` bytes; 0 when it could not.
EM_JS(int, paraglider_storage_read, (const char* key, char* buffer, int size), {
    try {
        var value = window.localStorage.getItem(UTF8ToString(key));
        // The value is fetched anew here, and another tab may have removed it since its length was
        // asked.
        if (value === null)
            return 0;
        stringToUTF8(value, buffer, size);
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, paraglider_storage_write, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, paraglider_storage_remove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
        return 1;
    } catch (e) {
        return 0;
    }
});

// clang-format on
enum class ReadResult { Found, Missing, Failed };

// Asks for the length first to size the buffer, then copies the value. `text` is changed only when
// the result is Found.
ReadResult ReadValue(const std::string& key, std::string& text) {
    const int length = paraglider_storage_length(key.c_str());
    if (length == -1)
        return ReadResult::Missing;
    if (length < 0)
        return ReadResult::Failed;
    // One byte more than the text, because stringToUTF8 also writes a NUL and cuts the text short
    // when there is no room for it.
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    if (!paraglider_storage_read(key.c_str(), buffer.data(), static_cast<int>(buffer.size())))
        return ReadResult::Failed;
    // The explicit length keeps a NUL character inside the value from ending the text early.
    text.assign(buffer.data(), static_cast<size_t>(length));
    return ReadResult::Found;
}

}  // namespace

namespace engine {

LocalStoragePreferenceBackend::LocalStoragePreferenceBackend(const std::string& applicationId)
    : key_(KeyFor(applicationId)) {}

std::string LocalStoragePreferenceBackend::KeyFor(const std::string& applicationId) {
    return applicationId + "/preferences.json";
}

PreferenceValues LocalStoragePreferenceBackend::Load() {
    std::string text;
    switch (ReadValue(key_, text)) {
        case ReadResult::Missing:
            return {};
        case ReadResult::Failed:
            Log::Error("Saved preferences under '" + key_ +
                       "' could not be read from the browser's storage; starting from defaults");
            return {};
        case ReadResult::Found:
            break;
    }
    PreferenceValues values;
    if (!FilePreferenceBackend::Parse(text, values, key_)) {
        KeepDamagedValueAside(text);
        return {};
    }
    return values;
}

void LocalStoragePreferenceBackend::KeepDamagedValueAside(const std::string& text) {
    // The first free name, so that an earlier damaged value is never overwritten either.
    std::string aside;
    for (int n = 1;; ++n) {
        aside = DamagedKeyPrefix() + std::to_string(n);
        std::string ignored;
        // A failed read ends the search as well; otherwise storage that cannot be read would keep
        // this loop running forever.
        if (ReadValue(aside, ignored) != ReadResult::Found)
            break;
    }
    // The copy is written before the original is removed, and a failed write skips the removal, so
    // the text exists under at least one key throughout. If only the removal fails, both copies
    // stay and saving is blocked.
    if (paraglider_storage_write(aside.c_str(), text.c_str()) && paraglider_storage_remove(key_.c_str())) {
        Log::Error("Saved preferences under '" + key_ +
                   "' could not be read; starting from defaults, the value is kept as '" + aside + "'");
    } else {
        keepingDamagedValue_ = true;
        Log::Error("Saved preferences under '" + key_ +
                   "' could not be read and could not be kept aside; starting from defaults and "
                   "saving nothing during this run");
    }
}

bool LocalStoragePreferenceBackend::Save(const PreferenceValues& values) {
    if (keepingDamagedValue_) {
        if (!reportedBlockedSave_)
            Log::Error("Preferences are not saved: the damaged value under '" + key_ + "' is kept");
        // The error is logged for the first refused save only, however often the game tries again.
        reportedBlockedSave_ = true;
        return false;
    }
    const std::string text = FilePreferenceBackend::Serialize(values);
    if (!paraglider_storage_write(key_.c_str(), text.c_str())) {
        Log::Error("Could not write the preferences to the browser's storage under '" + key_ + "'");
        return false;
    }
    return true;
}

}  // namespace engine
