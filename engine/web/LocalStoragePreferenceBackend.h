#pragma once

#include <string>

#include "engine/core/PreferenceStore.h"

namespace engine {

// Keeps the preferences in the browser's localStorage, as the same JSON text the desktop writes to
// its save file (FilePreferenceBackend::Serialize and Parse). localStorage replaces a value in one
// step, so no temporary copy is needed. A value that cannot be read back is kept aside under a key
// of its own (never overwriting an earlier one) and the store starts empty, with an error line in
// the log. When even that fails, nothing is saved during this run, so the value is never lost.
class LocalStoragePreferenceBackend : public PreferenceBackend {
public:
    // The key is derived from the application id: "<application id>/preferences.json".
    explicit LocalStoragePreferenceBackend(const std::string& applicationId);

    PreferenceValues Load() override;
    bool Save(const PreferenceValues& values) override;
    std::string Describe() const override { return "Saved preferences under '" + key_ + "'"; }

    const std::string& StorageKey() const { return key_; }
    // Where a damaged value goes: the key with ".damaged-N", N the first number not taken.
    std::string DamagedKeyPrefix() const { return key_ + ".damaged-"; }

    static std::string KeyFor(const std::string& applicationId);

private:
    void KeepDamagedValueAside(const std::string& text);

    std::string key_;
    bool keepingDamagedValue_ = false;  // a damaged value could not be moved: never write over it
    bool reportedBlockedSave_ = false;
};

}  // namespace engine
