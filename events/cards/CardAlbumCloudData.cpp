/*
 * Keeps the album's key-value pairs unique within each list and marks the record as changed only
 * when a write alters it.
 */
#include "events/cards/CardAlbumCloudData.h"

namespace {

// Writing 5 under a new key appends and answers true; writing 5 again answers false and leaves the
// changed flag alone.
template <class Pair, class Value>
bool Upsert(std::vector<Pair>& pairs, const std::string& key, const Value& value, bool& changed) {
    for (Pair& pair : pairs) {
        if (pair.Key != key) continue;
        if (pair.Value == value) return false;
        pair.Value = value;
        changed = true;
        return true;
    }
    pairs.push_back(Pair{key, value});
    changed = true;
    return true;
}

}  // namespace

bool CardAlbumCloudData::AddIntPair(const std::string& key, int32_t value) {
    return Upsert(intPairs, key, value, hasValueChange);
}

bool CardAlbumCloudData::AddStringPair(const std::string& key, const std::string& value) {
    return Upsert(stringPairs, key, value, hasValueChange);
}
