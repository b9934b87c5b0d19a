#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

class btDispatcher;

namespace engine::physics {

// One change or continuation of a touching pair, between two volumes named by their serials.
struct ContactReport {
    enum class Phase { Begin, Stay, End };
    Phase phase = Phase::Begin;
    bool trigger = false;
    uint64_t a = 0;
    uint64_t b = 0;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};  // from b toward a
};

// Keeps the set of touching volume pairs from one fixed step to the next and turns the
// difference into begin, stay and end reports.
class ContactTracker {
public:
    // Reads this step's touching pairs from Bullet's contact manifolds and appends the reports:
    // the ends first, then begins and stays in the order Bullet found the pairs.
    void Update(btDispatcher& dispatcher, std::vector<ContactReport>& reports);
    // Drops every pair of a volume that leaves the world, so that it never reports an end.
    void Forget(uint64_t serial);
    void Clear() { pairs_.clear(); }
    size_t PairCount() const { return pairs_.size(); }

private:
    struct Pair {
        bool trigger = false;
        Vec3 point{0, 0, 0};
        Vec3 normal{0, 0, 0};
        float distance = 0;
    };
    using Key = std::pair<uint64_t, uint64_t>;  // lower serial first

    std::map<Key, Pair> pairs_;
};

}  // namespace engine::physics
