/*
 * Turns typed preference values into JSON text and back, and moves that text to and from one file.
 * Load looks for the file, reads it under a size limit and parses it entry by entry; what it
 * cannot use is kept under a neighbouring name. Save goes the other way: serialize, write a
 * temporary neighbour, then rename it over the real file. Both work on filePath_, while
 * lastFailure_ carries the latest save failure from one Save to the next so that repeats stay
 * quiet.
 */
#include "FilePreferenceBackend.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <cerrno>
#include <cstring>

#include "JsonValue.h"
#include "Log.h"

namespace engine {
namespace {

constexpr const char* kFileName = "preferences.json";
// Serialize writes this number and Parse accepts no other, so raising it makes Load move existing
// files aside unless Parse learns to read them too.
constexpr int kFormatVersion = 1;

// Has to run before any other library call, such as the close on the error paths, because that
// call may change errno.
std::string ErrorText() {
    return std::strerror(errno);
}

// Writes the whole text and, where the platform allows, forces it to the disk before the rename,
// so that a power cut cannot leave a renamed but empty file.
bool WriteDurably(const std::string& path, const std::string& text, std::string* failure) {
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
    // O_TRUNC drops whatever an interrupted save left in the temporary file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        *failure = ErrorText();
        return false;
    }
    // One write may take fewer bytes than offered, so the loop goes on from where it stopped: if
    // 4096 of 10000 bytes are taken, the next call offers the remaining 5904.
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as a failure as well, since retrying without progress could loop forever;
        // errno says nothing in that case, hence the fixed text.
        if (n <= 0) {
            *failure = n < 0 ? ErrorText() : "nothing written";
            ::close(fd);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        *failure = ErrorText();
        ::close(fd);
        return false;
    }
    // Some file systems report a write error only at close, so its result counts too. The
    // descriptor is not closed again on failure, because its number may already belong to another
    // file.
    if (::close(fd) != 0) {
        *failure = ErrorText();
        return false;
    }
    return true;
#else
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    // Tested after the flush, because text still sitting in the stream's buffer has not met a
    // write error yet.
    if (!out)
        *failure = "write failed";
    return static_cast<bool>(out);
#endif
}

// On POSIX systems an existing target is replaced in one step, which Save relies on; callers that
// must not overwrite have to pick a free name first.
bool RenameFile(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// Reads the save only when it is a regular file of sensible size: a FIFO, a device or a link to
// /dev/zero in its place must neither hang the start nor fill the memory. `failure` says why not.
bool ReadWholeFile(const std::string& path, std::string& text, std::string* failure) {
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
    // Non-blocking, so that opening a FIFO without a writer returns at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *failure = ErrorText();
        return false;
    }
    // Asks about the open descriptor rather than the path, so the file checked is the one read
    // even if the path is swapped in between.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *failure = "it is not a regular file";
        ::close(fd);
        return false;
    }
    // A file of exactly 16777216 bytes still passes; one byte more is refused before anything is
    // read.
    if (info.st_size > static_cast<off_t>(FilePreferenceBackend::kMaxFileBytes)) {
        *failure = "it is larger than " + std::to_string(FilePreferenceBackend::kMaxFileBytes) + " bytes";
        ::close(fd);
        return false;
    }
    // The reads below append, so old content must go first. After a failure the text may hold part
    // of the file and must not be used.
    text.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *failure = ErrorText();
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
        // The size is tested again because the file can grow after fstat; the text passes the
        // limit by at most one buffer before the read stops.
        if (text.size() > FilePreferenceBackend::kMaxFileBytes) {
            *failure = "it grew beyond " + std::to_string(FilePreferenceBackend::kMaxFileBytes) + " bytes";
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
#else
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        *failure = "it is not a regular file";
        return false;
    }
    // When the size cannot be found, file_size returns the largest value of its type, so that case
    // is refused here too.
    if (std::filesystem::file_size(path, error) > FilePreferenceBackend::kMaxFileBytes) {
        *failure = "it is too large";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *failure = "it cannot be opened";
        return false;
    }
    std::ostringstream buffer;
    // An empty file sets the fail bit on the output stream, not on the input, so it counts as read
    // and is left for Parse to refuse.
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
#endif
}

}  // namespace

// Touches no disk; the folder is created by Save. The body reads directory_, not the parameter,
// which has been moved from by then.
FilePreferenceBackend::FilePreferenceBackend(std::string directory)
    : directory_(std::move(directory)), rename_(RenameFile) {
    filePath_ = (std::filesystem::path(directory_) / kFileName).string();
}

// Wraps each value in an object naming its kind, as in {"volume": {"float": 1.0}}, so that an int
// 1 and a float 1 come back as the types they were. The json object sorts its keys, so equal
// values give equal text.
std::string FilePreferenceBackend::Serialize(const PreferenceValues& values) {
    nlohmann::json entries = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value))
            entries[key] = {{"int", *i}};
        if (const float* f = std::get_if<float>(&value)) {
            // JSON has no infinity or NaN (they would be written as null); the store refuses them,
            // so this only guards the file against a value set around the store.
            if (!std::isfinite(*f)) {
                Log::Error("Save value " + key + " is not a finite number; it is not written");
                continue;
            }
            // Widening a float to the double that JSON numbers use loses nothing, so the same
            // float comes back.
            entries[key] = {{"float", *f}};
        }
        if (const std::string* s = std::get_if<std::string>(&value))
            entries[key] = {{"string", *s}};
    }
    nlohmann::json document = {{"format", kFormatVersion}, {"values", entries}};
    return document.dump(1) + "\n";
}

bool FilePreferenceBackend::Parse(const std::string& text, PreferenceValues& values,
                                  const std::string& source, int* refusedCount) {
    if (refusedCount)
        *refusedCount = 0;
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    // With exceptions off, malformed text gives a discarded value, which is no object either; this
    // one test covers broken text, empty text and a top-level array.
    if (!document.is_object())
        return false;
    auto format = document.find("format");
    auto entries = document.find("values");
    int version = 0;
    if (format == document.end() || !json_value::ToInt(*format, &version) || version != kFormatVersion)
        return false;
    if (entries == document.end() || !entries->is_object())
        return false;
    // Filled apart and moved out only at the end, so the caller's values stay as they were
    // whenever Parse returns false.
    PreferenceValues parsed;
    for (auto it = entries->begin(); it != entries->end(); ++it) {
        if (std::optional<PreferenceValue> value = ParseEntry(it.value())) {
            parsed[it.key()] = std::move(*value);
            continue;
        }
        // One bad value costs only itself: the others load as saved.
        Log::Error(
            "Save file " + source + ": the value " + it.key() +
            " should be {\"int\": a whole number}, {\"float\": a finite number} or {\"string\": a text}; "
            "it is left out");
        if (refusedCount)
            ++*refusedCount;
    }
    values = std::move(parsed);
    return true;
}

// Takes an object with exactly one member, whose key is the kind: {"int": 5} gives an int, while
// {"int": 5, "float": 1} and an unknown kind give nothing.
std::optional<PreferenceValue> FilePreferenceBackend::ParseEntry(const nlohmann::json& entry) {
    if (!entry.is_object() || entry.size() != 1)
        return std::nullopt;
    // Through a named iterator: items().begin() is a temporary that key() and value() read.
    const auto first = entry.begin();
    const std::string& kind = first.key();
    const nlohmann::json& value = first.value();
    if (kind == "int") {
        int number = 0;
        // ToInt alone would also take 3.0; the extra test refuses {"int": 3.0}, so a number
        // written as a float does not turn into an int.
        if (value.is_number_integer() && json_value::ToInt(value, &number))
            return PreferenceValue(number);
    } else if (kind == "float") {
        float number = 0.0f;
        // Whole numbers are welcome here: {"float": 2} loads as 2.0f.
        if (json_value::ToFloat(value, &number))
            return PreferenceValue(number);
    } else if (kind == "string") {
        std::string textValue;
        if (json_value::ToString(value, &textValue))
            return PreferenceValue(std::move(textValue));
    }
    return std::nullopt;
}

// A missing file is a normal first start and gives empty values without a log line. An unreadable
// one is moved away, and one with some bad entries stays in place with a copy beside it.
PreferenceValues FilePreferenceBackend::Load() {
    PreferenceValues values;
    std::error_code error;
    // The link itself is examined, not its target, so a dangling link counts as present, fails to
    // read and is moved aside.
    if (!std::filesystem::exists(std::filesystem::symlink_status(filePath_, error)))
        return values;
    std::string text;
    std::string failure;
    if (!ReadWholeFile(filePath_, text, &failure)) {
        KeepDamagedFileAside(failure);
        return PreferenceValues{};
    }
    int refused = 0;
    if (!Parse(text, values, filePath_, &refused)) {
        KeepDamagedFileAside("it is not a save file of this format");
        return PreferenceValues{};
    }
    // Must happen before the next Save, which writes just the values it is given and so would drop
    // the refused entries from the file.
    if (refused > 0)
        KeepCopyAside();
    return values;
}

std::string FilePreferenceBackend::FreeAsideName() const {
    // A name that is not taken, so an earlier damaged file is never overwritten either.
    for (int n = 1;; ++n) {
        // With preferences.json.damaged-1 and -2 present, the third round returns the name ending
        // in -3.
        std::string aside = filePath_ + ".damaged-" + std::to_string(n);
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(aside, error)))
            return aside;
    }
}

void FilePreferenceBackend::KeepCopyAside() {
    // The file stays where it is with its good values; the copy keeps the refused ones for a look.
    const std::string aside = FreeAsideName();
    std::error_code error;
    // Without copy options an existing target makes the copy fail instead of being overwritten,
    // even if it appeared after the name was chosen.
    if (std::filesystem::copy_file(filePath_, aside, error)) {
        Log::Error("Save file " + filePath_ +
                   " held values that were left out; the file as it was is kept as " + aside);
    }
}

void FilePreferenceBackend::KeepDamagedFileAside(const std::string& reason) {
    const std::string aside = FreeAsideName();
    // Calls RenameFile directly, so a function set through SetRenameFunction affects Save alone.
    if (RenameFile(filePath_, aside)) {
        Log::Error("Save file " + filePath_ + " could not be read (" + reason +
                   "); starting from defaults, the file is kept as " + aside);
    } else {
        Log::Error("Save file " + filePath_ + " could not be read (" + reason +
                   ") and could not be moved aside; starting from defaults");
    }
}

bool FilePreferenceBackend::Save(const PreferenceValues& values) {
    std::error_code error;
    // The error is not looked at here: if the folder is still missing, opening the temporary file
    // fails and that reason gets reported.
    std::filesystem::create_directories(directory_, error);
    // Sits in the same folder as the real file, because a rename cannot cross file systems.
    const std::string temporary = filePath_ + ".tmp";
    std::string failure;
    if (!WriteDurably(temporary, Serialize(values), &failure)) {
        ReportFailure("Could not write the save file " + temporary + " (" + failure + ")");
        std::filesystem::remove(temporary, error);
        return false;
    }
    // Comes only after the new text is completely written and closed; until this step succeeds the
    // old save is untouched.
    if (!rename_(temporary, filePath_)) {
        ReportFailure("Could not replace the save file " + filePath_ + "; the previous save is kept");
        std::filesystem::remove(temporary, error);
        return false;
    }
    // A remembered failure means the previous Save did not succeed, so the recovery is announced
    // once and ordinary saves log nothing.
    if (!lastFailure_.empty())
        Log::Info("Save file " + filePath_ + " written again");
    lastFailure_.clear();
    return true;
}

void FilePreferenceBackend::ReportFailure(const std::string& failure) {
    // Once per distinct failure: a full disk retried for an hour is one line, not thousands.
    if (failure != lastFailure_)
        Log::Error(failure);
    // Only the latest failure is remembered: A, A, B, A logs three lines. The next good save
    // clears it, after which the same failure is logged afresh.
    lastFailure_ = failure;
}

std::string DefaultUserDataDirectory(const std::string& applicationId) {
    std::filesystem::path base;
    // A variable that is set but empty counts as unset. Without a usable XDG_DATA_HOME or HOME the
    // folder goes under the system's temporary directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return (base / applicationId).string();
}

}  // namespace engine
