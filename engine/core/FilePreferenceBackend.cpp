#include "FilePreferenceBackend.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "Log.h"

namespace engine {
namespace {

constexpr const char* kFileName = "preferences.json";
constexpr int kFormatVersion = 1;

// Writes the whole text and, where the platform allows, forces it to the disk before the rename,
// so that a power cut cannot leave a renamed but empty file.
bool WriteDurably(const std::string& path, const std::string& text) {
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
#else
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    return static_cast<bool>(out);
#endif
}

bool RenameFile(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool ReadWholeFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

}  // namespace

FilePreferenceBackend::FilePreferenceBackend(std::string directory)
    : directory_(std::move(directory)), rename_(RenameFile) {
    filePath_ = (std::filesystem::path(directory_) / kFileName).string();
}

std::string FilePreferenceBackend::Serialize(const PreferenceValues& values) {
    nlohmann::json entries = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value))
            entries[key] = {{"int", *i}};
        if (const float* f = std::get_if<float>(&value))
            entries[key] = {{"float", *f}};
        if (const std::string* s = std::get_if<std::string>(&value))
            entries[key] = {{"string", *s}};
    }
    nlohmann::json document = {{"format", kFormatVersion}, {"values", entries}};
    return document.dump(1) + "\n";
}

bool FilePreferenceBackend::Parse(const std::string& text, PreferenceValues& values) {
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!document.is_object())
        return false;
    auto format = document.find("format");
    auto entries = document.find("values");
    if (format == document.end() || !format->is_number_integer() || *format != kFormatVersion)
        return false;
    if (entries == document.end() || !entries->is_object())
        return false;
    PreferenceValues parsed;
    for (auto it = entries->begin(); it != entries->end(); ++it) {
        const nlohmann::json& entry = it.value();
        if (!entry.is_object() || entry.size() != 1)
            return false;
        // Through a named iterator: items().begin() is a temporary that key() and value() read.
        const auto first = entry.begin();
        const std::string& kind = first.key();
        const nlohmann::json& value = first.value();
        if (kind == "int" && value.is_number_integer()) {
            parsed[it.key()] = value.get<int>();
        } else if (kind == "float" && value.is_number()) {
            parsed[it.key()] = value.get<float>();
        } else if (kind == "string" && value.is_string()) {
            parsed[it.key()] = value.get<std::string>();
        } else {
            return false;
        }
    }
    values = std::move(parsed);
    return true;
}

PreferenceValues FilePreferenceBackend::Load() {
    PreferenceValues values;
    std::error_code error;
    if (!std::filesystem::exists(filePath_, error))
        return values;
    std::string text;
    if (!ReadWholeFile(filePath_, text) || !Parse(text, values)) {
        KeepDamagedFileAside();
        return PreferenceValues{};
    }
    return values;
}

void FilePreferenceBackend::KeepDamagedFileAside() {
    // Find a name that is not taken, so an earlier damaged file is never overwritten either.
    std::string aside;
    for (int n = 1;; ++n) {
        aside = filePath_ + ".damaged-" + std::to_string(n);
        std::error_code error;
        if (!std::filesystem::exists(aside, error))
            break;
    }
    if (RenameFile(filePath_, aside)) {
        Log::Error("Save file " + filePath_ +
                   " could not be read; starting from defaults, the file is kept as " + aside);
    } else {
        Log::Error("Save file " + filePath_ +
                   " could not be read and could not be moved aside; starting from defaults");
    }
}

bool FilePreferenceBackend::Save(const PreferenceValues& values) {
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    const std::string temporary = filePath_ + ".tmp";
    if (!WriteDurably(temporary, Serialize(values))) {
        Log::Error("Could not write the save file " + temporary);
        std::filesystem::remove(temporary, error);
        return false;
    }
    if (!rename_(temporary, filePath_)) {
        Log::Error("Could not replace the save file " + filePath_ + "; the previous save is kept");
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

std::string DefaultUserDataDirectory(const std::string& applicationId) {
    std::filesystem::path base;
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
