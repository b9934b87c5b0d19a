/*
 * Keeps event lines and the accepted mark, either in memory or in a folder. The file store opens
 * its current file at the first append, holds it open and counts its bytes to know when to rotate.
 * Reading uses separate streams and takes the rotated file before the current one, which gives the
 * oldest lines first. The mark has a file of its own, replaced as a whole. File trouble is logged
 * and shown in the return value, not thrown.
 */
#include "EventLogStore.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace services {
namespace {

// Only regular files are read or appended to: a FIFO or a device in place of a log file would
// block the game at the open, and a link to /dev/zero would never end.
bool IsRegularOrAbsent(const std::string& path) {
    std::error_code error;
    // Follows links, so a link is judged by its target. Passing the error code keeps a failed
    // lookup from throwing.
    const fs::file_status status = fs::status(path, error);
    return !fs::exists(status) || fs::is_regular_file(status);
}

}  // namespace

bool MemoryEventLogStore::Append(const std::string& line) {
    lines_.push_back(line);
    // Only the surplus at the front goes: with a limit of 3, a fourth line removes the first.
    if (lines_.size() > maxLines_)
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(lines_.size() - maxLines_));
    return true;
}

FileEventLogStore::FileEventLogStore(std::string directory, size_t maxFileBytes)
    : directory_(std::move(directory)),
      currentPath_((fs::path(directory_) / "events.jsonl").string()),
      rotatedPath_((fs::path(directory_) / "events.1.jsonl").string()),
      acceptedPath_((fs::path(directory_) / "events-accepted.json").string()),
      maxFileBytes_(maxFileBytes) {}

FileEventLogStore::~FileEventLogStore() {
    // The file is still null when nothing was ever appended.
    if (file_)
        std::fclose(file_);
}

bool FileEventLogStore::OpenCurrent() {
    // Append calls this every time, so an open file must be a quick success. After a failure the
    // file stays null and the next append tries again.
    if (file_)
        return true;
    std::error_code error;
    fs::create_directories(directory_, error);
    if (!IsRegularOrAbsent(currentPath_)) {
        // The flag is shared by the open and write failures and is never cleared, so a lasting
        // fault gives one log line and not one for each event.
        if (!reportedFailure_)
            engine::Log::Error("The event log " + currentPath_ +
                               " is not a regular file; events are not kept");
        reportedFailure_ = true;
        return false;
    }
    // Binary mode keeps the line break at one byte, which the byte count in Append relies on.
    file_ = std::fopen(currentPath_.c_str(), "ab");
    if (!file_) {
        if (!reportedFailure_)
            engine::Log::Error("Could not open the event log " + currentPath_ + "; events are not kept");
        reportedFailure_ = true;
        return false;
    }
    // The file may hold lines from earlier runs, so counting starts at its present size.
    const auto size = fs::file_size(currentPath_, error);
    currentBytes_ = error ? 0 : static_cast<size_t>(size);
    return true;
}

bool FileEventLogStore::Rotate() {
    // The file is closed and set to null before the rename; otherwise OpenCurrent would return at
    // once and writing would go on into the renamed file. If the rename fails, the old path is
    // opened again and still takes lines.
    std::fclose(file_);
    file_ = nullptr;
    std::error_code error;
    fs::rename(currentPath_, rotatedPath_, error);
    if (error)
        engine::Log::Error("Could not rotate the event log " + currentPath_ + ": " + error.message());
    return OpenCurrent();
}

bool FileEventLogStore::Append(const std::string& line) {
    if (!OpenCurrent())
        return false;
    const size_t bytes = line.size() + 1;
    // An empty file is never rotated, so a line longer than the limit still gets written. With a
    // limit of 262144 and 262000 bytes used, a 200-byte line needs 201, reaches 262201 and goes to
    // a new file.
    if (currentBytes_ > 0 && currentBytes_ + bytes > maxFileBytes_ && !Rotate())
        return false;
    // Flushing after each line hands it to the system at once, so a later crash of the game does
    // not lose it in the buffer.
    const bool written = std::fwrite(line.data(), 1, line.size(), file_) == line.size() &&
                         std::fputc('\n', file_) != EOF && std::fflush(file_) == 0;
    if (!written) {
        if (!reportedFailure_)
            engine::Log::Error("Could not write to the event log " + currentPath_);
        reportedFailure_ = true;
        return false;
    }
    currentBytes_ += bytes;
    return true;
}

void FileEventLogStore::AppendLinesOf(const std::string& path, std::vector<std::string>& lines) const {
    if (!IsRegularOrAbsent(path)) {
        engine::Log::Error("The event log " + path + " is not a regular file; its events are not read");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::string line;
    // A file that does not exist fails to open and simply adds no lines.
    while (std::getline(in, line)) {
        if (!line.empty())
            lines.push_back(line);
    }
}

std::vector<std::string> FileEventLogStore::ReadLines() {
    std::vector<std::string> lines;
    AppendLinesOf(rotatedPath_, lines);
    AppendLinesOf(currentPath_, lines);
    return lines;
}

int64_t FileEventLogStore::AcceptedSequence() {
    if (!IsRegularOrAbsent(acceptedPath_)) {
        engine::Log::Error("The upload mark " + acceptedPath_ +
                           " is not a regular file; every kept event is sent again");
        return 0;
    }
    std::ifstream in(acceptedPath_, std::ios::binary);
    // No mark file is normal before the first accepted batch, so this gives 0 without an error
    // line.
    if (!in)
        return 0;
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json data = nlohmann::json::parse(text.str(), nullptr, false);
    // Text that is not a JSON object takes the end iterator, so the test below treats it like a
    // missing field.
    const auto field = data.is_object() ? data.find("accepted") : data.end();
    if (field == data.end() || !field->is_number_integer() || field->get<int64_t>() < 0) {
        engine::Log::Error("The upload mark " + acceptedPath_ +
                           " has no whole number in the field accepted; every kept event is sent again");
        return 0;
    }
    return field->get<int64_t>();
}

bool FileEventLogStore::SetAcceptedSequence(int64_t sequence) {
    std::error_code error;
    fs::create_directories(directory_, error);
    // The temporary file sits beside the real one, so the rename stays within one folder, and a
    // crash during the write leaves the old mark whole.
    const std::string temporary = acceptedPath_ + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << nlohmann::json{{"accepted", sequence}}.dump() << '\n';
        // Flushing before the test brings a write error to light here, before the old mark is
        // replaced. The enclosing block then closes the file ahead of the rename.
        out.flush();
        if (!out) {
            engine::Log::Error("Could not write the upload mark " + temporary);
            return false;
        }
    }
    fs::rename(temporary, acceptedPath_, error);
    if (error) {
        engine::Log::Error("Could not replace the upload mark " + acceptedPath_ + ": " + error.message());
        return false;
    }
    return true;
}

std::string DefaultUserStateDirectory(const std::string& applicationId) {
    fs::path base;
    // A relative XDG_STATE_HOME is passed over as if it were not set, and so is an empty HOME
    // below. With neither usable, the folder is made under the working directory.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = fs::path(home) / ".local" / "state";
    } else {
        base = ".";
    }
    return (base / applicationId).string();
}

}  // namespace services
