#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using PreferenceValue = std::variant<int, float, std::string>;
using PreferenceValues = std::map<std::string, PreferenceValue>;

// Where the preference store keeps its values between runs.
class PreferenceBackend {
public:
    virtual ~PreferenceBackend() = default;
    // The saved values; empty when nothing was saved yet or the saved data could not be read.
    virtual PreferenceValues Load() = 0;
    // Replaces the saved values; false (with a log line) when they could not be written.
    virtual bool Save(const PreferenceValues& values) = 0;
    // Where the values are kept, for log lines: a file path, a storage key.
    virtual std::string Describe() const { return "the preferences in memory"; }
};

// Keeps values in memory only: tests and runs that must not touch the disk.
class MemoryPreferenceBackend : public PreferenceBackend {
public:
    PreferenceValues Load() override { return saved_; }
    bool Save(const PreferenceValues& values) override {
        saved_ = values;
        ++saveCount_;
        return true;
    }
    int SaveCount() const { return saveCount_; }

private:
    PreferenceValues saved_;
    int saveCount_ = 0;
};

// Persistent key-value store of ints, floats and strings. A key holds one kind of value at a time;
// reading it as another kind answers the default. Writes are kept in memory and reach the backend
// on Flush, which the runtime also calls at the end of every frame that changed something. After a
// failed write the runtime's flushes wait for the next change or for the retry delay, so an
// unwritable save costs neither a write attempt nor a log line every frame. Floats that are not
// finite are refused: the file could not hold them.
class PreferenceStore {
public:
    explicit PreferenceStore(std::unique_ptr<PreferenceBackend> backend);

    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    std::vector<std::string> Keys() const;
    const PreferenceValues& Values() const { return values_; }
    std::string Describe() const { return backend_->Describe(); }

    bool IsDirty() const { return dirty_; }
    // Writes pending changes to the backend; false when that failed (the changes stay pending).
    bool Flush();
    // Flush, unless the last write failed and nothing changed since, within the retry delay.
    bool FlushIfDue();
    void SetRetryDelay(std::chrono::milliseconds delay) { retryDelay_ = delay; }
    static constexpr std::chrono::milliseconds kDefaultRetryDelay{5000};

    // The store the game uses. The app installs it at start-up; tests install a memory-backed one.
    static PreferenceStore& Current();
    static void Install(std::unique_ptr<PreferenceStore> store);
    static bool IsInstalled();
    // Writes the installed store's pending changes, if there is a store and it has any.
    static void FlushIfInstalled();

private:
    void Set(const std::string& key, PreferenceValue value);

    std::unique_ptr<PreferenceBackend> backend_;
    PreferenceValues values_;
    bool dirty_ = false;
    bool lastWriteFailed_ = false;
    bool changedSinceFailure_ = false;
    std::chrono::steady_clock::time_point failedAt_{};
    std::chrono::milliseconds retryDelay_ = kDefaultRetryDelay;
};

}  // namespace engine
