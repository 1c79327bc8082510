#pragma once
// A 32-bit integer kept in the device store as an integer entry under a literal key.
#include <cstdint>
#include <string>

#include "framework/kit/KitVariable.h"

class KitInt final : public KitVariable {
  public:
    static constexpr int32_t DEFAULT_VALUE = 0;

    explicit KitInt(std::string key, int32_t defaultValue = DEFAULT_VALUE);

    // The stored value; the fallback (the last value Set, else the default) when the key is absent.
    int32_t Get() const;
    // Remembers the value as the fallback, writes it under the key and flushes the store.
    void Set(int32_t value);
    void Reset() override { value_ = defaultValue_; }

    int32_t DefaultValue() const { return defaultValue_; }

  private:
    int32_t value_;
    int32_t defaultValue_;
};
