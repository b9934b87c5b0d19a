/*
 * Keeps start tests in a flat list that Find scans from the front, so a lookup costs time in
 * proportion to the entries held.
 */
#include "engine/physics/StartOverlapCache.h"

#include <cstring>

namespace engine::physics {
namespace {

// Far more than one frame's look-ahead needs; past it the cache starts afresh.
constexpr size_t kMaxEntries = 1024;

}  // namespace

void StartOverlapCache::KeyOf(const btVector3& center, const btVector3& halfExtents, float* key) {
    for (int i = 0; i < 3; ++i) {
        key[i] = center[i];
        key[3 + i] = halfExtents[i];
    }
}

const std::vector<uint64_t>* StartOverlapCache::Find(const btVector3& center, const btVector3& halfExtents,
                                                     const btCollisionObject* object) const {
    float key[6];
    KeyOf(center, halfExtents, key);
    for (const Entry& entry : entries_) {
        // The comparison is of bits, not values: 0.0f and -0.0f make different keys, which costs a
        // repeated test but never a wrong answer.
        if (entry.object == object && std::memcmp(entry.key, key, sizeof key) == 0)
            return &entry.overlapped;
    }
    return nullptr;
}

void StartOverlapCache::Store(const btVector3& center, const btVector3& halfExtents,
                              const btCollisionObject* object, std::vector<uint64_t> overlapped) {
    // Emptying the list, like the push_back below, can invalidate a pointer that Find returned
    // earlier, so callers use it before storing again.
    if (entries_.size() >= kMaxEntries)
        entries_.clear();
    Entry entry;
    KeyOf(center, halfExtents, entry.key);
    entry.object = object;
    entry.overlapped = std::move(overlapped);
    entries_.push_back(std::move(entry));
}

}  // namespace engine::physics
