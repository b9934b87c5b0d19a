#pragma once

#include <functional>
#include <string>

#include "PreferenceStore.h"

namespace engine {

// Keeps the preferences in one JSON file. Saving writes a temporary file next to it and renames it
// over the old one, so a crash at any moment leaves either the old file or the new one, never half
// of one. A file that cannot be read back is moved aside (never overwritten) and the store starts
// empty, with an error line in the log.
class FilePreferenceBackend : public PreferenceBackend {
public:
    using RenameFunction = std::function<bool(const std::string& from, const std::string& to)>;

    explicit FilePreferenceBackend(std::string directory);

    PreferenceValues Load() override;
    bool Save(const PreferenceValues& values) override;

    const std::string& FilePath() const { return filePath_; }
    // Replaces the final rename step; tests use it to simulate a crash between the two writes.
    void SetRenameFunction(RenameFunction rename) { rename_ = std::move(rename); }

    static std::string Serialize(const PreferenceValues& values);
    // False when the text is not a preference file of this format.
    static bool Parse(const std::string& text, PreferenceValues& values);

private:
    void KeepDamagedFileAside();

    std::string directory_;
    std::string filePath_;
    RenameFunction rename_;
};

// The folder for this user's saved data: $XDG_DATA_HOME/<application id>, or
// ~/.local/share/<application id> when XDG_DATA_HOME is not set.
std::string DefaultUserDataDirectory(const std::string& applicationId);

}  // namespace engine
