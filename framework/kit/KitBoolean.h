#pragma once
// A flag kept in the device store as an integer entry, 1 for true and 0 for false. Only an entry of exactly 1 reads as true: 0, 2 or -1 all read as false (an entry written with
// another type reads as absent, as the store answers it).
#include <cstdint>
#include <string>

#include "framework/kit/KitVariable.h"

class KitBoolean final : public KitVariable {
  public:
    static constexpr bool DEFAULT_VALUE = false;

    explicit KitBoolean(std::string key, bool defaultValue = DEFAULT_VALUE);

    // The stored value; the fallback (the last value Set, else the default) when the key is absent.
    bool Get() const;
    // Remembers the value as the fallback, writes it under the key and flushes the store.
    void Set(bool value);
    void Reset() override { value_ = defaultValue_; }

    bool DefaultValue() const { return defaultValue_; }

  private:
    bool value_;
    bool defaultValue_;
};
