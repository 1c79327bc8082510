#pragma once
// One synced device-store entry: its key and which typed accessor of the store holds it. The
// cloud snapshot lists its keys this way, and so does the card album's cloud record for the
// entries it collects. Immutable once built.
#include <cstdint>
#include <string>
#include <utility>

enum class PrefValueType : int32_t { String = 0, Int = 1, Float = 2 };

// The declared name ("String", "Int", "Float"); "Unknown" for a number outside the enumeration.
const char* PrefValueTypeName(PrefValueType type);

class PrefEntry {
  public:
    PrefEntry(std::string key, PrefValueType type) : key_(std::move(key)), type_(type) {}

    const std::string& Key() const { return key_; }
    PrefValueType Type() const { return type_; }

    // The type name, " : ", then the key, e.g. "Int : no_ad".
    std::string ToString() const;

    bool operator==(const PrefEntry&) const = default;

  private:
    std::string key_;
    PrefValueType type_;
};
