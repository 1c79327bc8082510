#pragma once
// The album's cloud record: the current value of every album device key, carried by the cloud
// save as one JSON text under "card_album".
#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/Record.h"

struct IntPair {
    std::string Key;
    int32_t Value = 0;
};
PLATFORM_RECORD(IntPair, Key, Value)

struct StringPair {
    std::string Key;
    std::string Value;
};
PLATFORM_RECORD(StringPair, Key, Value)

class CardAlbumCloudData {
  public:
    // Some value changed since the cloud last took the record.
    bool hasValueChange = false;
    // Each key once, in the order it was first added.
    std::vector<IntPair> intPairs;
    std::vector<StringPair> stringPairs;

    bool HasValueChange() const { return hasValueChange; }
    void SetHasValueChange(bool value) { hasValueChange = value; }
    std::vector<IntPair>& IntPairs() { return intPairs; }
    const std::vector<IntPair>& IntPairs() const { return intPairs; }
    std::vector<StringPair>& StringPairs() { return stringPairs; }
    const std::vector<StringPair>& StringPairs() const { return stringPairs; }

    // Sets the key's value, appending a pair for a new key. hasValueChange is set for a new key
    // or a value that differs, never cleared. Answers whether the record changed.
    bool AddIntPair(const std::string& key, int32_t value);
    bool AddStringPair(const std::string& key, const std::string& value);
};
PLATFORM_RECORD(CardAlbumCloudData, hasValueChange, intPairs, stringPairs)
