#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "PreferenceStore.h"

namespace engine {

// Keeps the preferences in one JSON file. Saving writes a temporary file next to it and renames it
// over the old one, so a crash at any moment leaves either the old file or the new one, never half
// of one. A file that cannot be read back (not a regular file, too large, not this format) is
// moved aside (never overwritten) and the store starts empty, with an error line in the log; a
// file that reads but holds bad values keeps its good ones. A failing save is logged once per
// distinct failure.
class FilePreferenceBackend : public PreferenceBackend {
public:
    using RenameFunction = std::function<bool(const std::string& from, const std::string& to)>;

    explicit FilePreferenceBackend(std::string directory);

    PreferenceValues Load() override;
    bool Save(const PreferenceValues& values) override;
    std::string Describe() const override { return "Save file " + filePath_; }

    const std::string& FilePath() const { return filePath_; }
    // Replaces the final rename step; tests use it to simulate a crash between the two writes.
    void SetRenameFunction(RenameFunction rename) { rename_ = std::move(rename); }

    // A save larger than this is not read (nor kept in memory).
    static constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;

    static std::string Serialize(const PreferenceValues& values);
    // False when the text is not a preference file of this format. A value of the wrong kind or
    // out of its kind's range is left out with a log line naming `source` and the key; the other
    // values load. `refusedCount` (when given) counts the values left out.
    static bool Parse(const std::string& text, PreferenceValues& values,
                      const std::string& source = "preferences", int* refusedCount = nullptr);

private:
    static std::optional<PreferenceValue> ParseEntry(const nlohmann::json& entry);
    void KeepDamagedFileAside(const std::string& reason);
    void KeepCopyAside();
    std::string FreeAsideName() const;
    void ReportFailure(const std::string& failure);

    std::string directory_;
    std::string filePath_;
    RenameFunction rename_;
    std::string lastFailure_;  // the last save failure reported, empty after a good save
};

// The folder for this user's saved data: $XDG_DATA_HOME/<application id>, or
// ~/.local/share/<application id> when XDG_DATA_HOME is not set.
std::string DefaultUserDataDirectory(const std::string& applicationId);

}  // namespace engine
