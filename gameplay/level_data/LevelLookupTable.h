#pragma once
// A lookup table of the level catalogue keyed by an int (a level id or an order position). It
// enumerates in insertion order, so walks over it (the first position of a level id, the order a
// developer panel lists) follow the lists it was built from; Put replaces an entry where it
// stands, so an override keeps the table's order.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

template <class V>
class LevelLookupTable {
  public:
    // Adds the entry unless the key is there already; false then, and the table is unchanged.
    bool TryAdd(int32_t key, const V& value) {
        if (!index_.emplace(key, values_.size()).second) return false;
        values_.push_back(value);
        return true;
    }
    // Replaces the entry of the key in place, or appends it.
    void Put(int32_t key, const V& value) {
        auto [found, added] = index_.emplace(key, values_.size());
        if (added)
            values_.push_back(value);
        else
            values_[found->second] = value;
    }
    const V* Find(int32_t key) const {
        auto found = index_.find(key);
        return found == index_.end() ? nullptr : &values_[found->second];
    }
    bool Contains(int32_t key) const { return index_.count(key) > 0; }
    int32_t Count() const { return static_cast<int32_t>(values_.size()); }
    bool Empty() const { return values_.empty(); }
    void Clear() {
        values_.clear();
        index_.clear();
    }
    void Reserve(size_t count) {
        values_.reserve(count);
        index_.reserve(count);
    }
    // The entries in insertion order.
    typename std::vector<V>::const_iterator begin() const { return values_.begin(); }
    typename std::vector<V>::const_iterator end() const { return values_.end(); }

  private:
    std::vector<V> values_;
    std::unordered_map<int32_t, size_t> index_;
};
