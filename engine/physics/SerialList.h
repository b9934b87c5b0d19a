#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::physics {

// Records owned in the order of their serials, which only grow: a walk over them is contiguous
// and in the same order on every run, and a lookup by serial is a binary search.
template <class T>
class SerialList {
public:
    using Entries = std::vector<std::unique_ptr<T>>;

    T& Add(std::unique_ptr<T> entry) {
        entries_.push_back(std::move(entry));
        return *entries_.back();
    }
    T* Find(uint64_t serial) const {
        auto it = Position(serial);
        return it != entries_.end() && (*it)->serial == serial ? it->get() : nullptr;
    }
    void Remove(uint64_t serial) {
        auto it = Position(serial);
        if (it != entries_.end() && (*it)->serial == serial)
            entries_.erase(it);
    }
    void Clear() { entries_.clear(); }

    typename Entries::const_iterator begin() const { return entries_.begin(); }
    typename Entries::const_iterator end() const { return entries_.end(); }

private:
    typename Entries::const_iterator Position(uint64_t serial) const {
        return std::lower_bound(
            entries_.begin(), entries_.end(), serial,
            [](const std::unique_ptr<T>& entry, uint64_t s) { return entry->serial < s; });
    }

    Entries entries_;
};

}  // namespace engine::physics
