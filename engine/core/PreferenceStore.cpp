/*
 * Serves preferences from a map in memory that is loaded once from the backend and written back
 * whole by Flush. Setters and deletions mark the store dirty; a flush clears the mark when the
 * backend accepts the values. FlushIfDue adds the waiting rule after a failed write, and
 * FlushIfInstalled applies it to the shared store without creating one. Current, by contrast,
 * creates a memory-backed store when none is installed.
 */
#include "PreferenceStore.h"

#include <cmath>

#include "Log.h"

namespace engine {
namespace {

std::unique_ptr<PreferenceStore>& CurrentStore() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

template <class T>
const T* Find(const PreferenceValues& values, const std::string& key) {
    auto it = values.find(key);
    if (it == values.end())
        return nullptr;
    // Null for a value of another kind too: a key set as an int and read as a float gives the
    // caller's fallback, with no conversion.
    return std::get_if<T>(&it->second);
}

}  // namespace

PreferenceStore::PreferenceStore(std::unique_ptr<PreferenceBackend> backend) : backend_(std::move(backend)) {
    if (!backend_)
        backend_ = std::make_unique<MemoryPreferenceBackend>();
    values_ = backend_->Load();
}

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
    const int* value = Find<int>(values_, key);
    return value ? *value : fallback;
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
    const float* value = Find<float>(values_, key);
    return value ? *value : fallback;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    const std::string* value = Find<std::string>(values_, key);
    return value ? *value : fallback;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    Set(key, value);
}
void PreferenceStore::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        Log::Error("Preference " + key + " cannot hold a number that is not finite; keeping its value");
        return;
    }
    Set(key, value);
}
void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

// Marks the store dirty without comparing, so setting the same value again still leads to a write.
void PreferenceStore::Set(const std::string& key, PreferenceValue value) {
    values_[key] = std::move(value);
    dirty_ = true;
    changedSinceFailure_ = true;
}

bool PreferenceStore::HasKey(const std::string& key) const {
    return values_.count(key) > 0;
}

void PreferenceStore::DeleteKey(const std::string& key) {
    // Deleting a key that is not there changes nothing and causes no write.
    if (values_.erase(key) > 0)
        dirty_ = changedSinceFailure_ = true;
}

void PreferenceStore::DeleteAll() {
    if (!values_.empty())
        dirty_ = changedSinceFailure_ = true;
    values_.clear();
}

std::vector<std::string> PreferenceStore::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : values_)
        keys.push_back(key);
    return keys;
}

bool PreferenceStore::Flush() {
    if (!dirty_)
        return true;
    // Cleared before the write, so after a failure it tells whether anything changed since that
    // attempt. dirty_ stays set on failure, which keeps the values pending.
    changedSinceFailure_ = false;
    if (!backend_->Save(values_)) {
        lastWriteFailed_ = true;
        failedAt_ = std::chrono::steady_clock::now();
        return false;
    }
    lastWriteFailed_ = false;
    dirty_ = false;
    return true;
}

bool PreferenceStore::FlushIfDue() {
    // With the default delay of 5000 ms, a write that failed at 10 s is tried again from 15 s on;
    // a value set at 11 s lets the next call try at once. Flush itself does not wait.
    if (lastWriteFailed_ && !changedSinceFailure_ &&
        std::chrono::steady_clock::now() < failedAt_ + retryDelay_)
        return false;
    return Flush();
}

PreferenceStore& PreferenceStore::Current() {
    auto& store = CurrentStore();
    if (!store) {
        Log::Info("No preference store installed; keeping preferences in memory.");
        store = std::make_unique<PreferenceStore>(std::make_unique<MemoryPreferenceBackend>());
    }
    return *store;
}

bool PreferenceStore::IsInstalled() {
    return CurrentStore() != nullptr;
}

void PreferenceStore::FlushIfInstalled() {
    if (auto& store = CurrentStore(); store && store->IsDirty())
        store->FlushIfDue();
}

void PreferenceStore::Install(std::unique_ptr<PreferenceStore> store) {
    CurrentStore() = std::move(store);
}

}  // namespace engine
