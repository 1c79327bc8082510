#pragma once
// A single-precision number kept in the device store as a float entry under a literal key.
#include <cstdint>
#include <string>

#include "framework/kit/KitVariable.h"

class KitFloat final : public KitVariable {
  public:
    static constexpr float DEFAULT_VALUE = 0.0f;

    explicit KitFloat(std::string key, float defaultValue = DEFAULT_VALUE);

    // The stored value; the fallback (the last value Set, else the default) when the key is absent.
    float Get() const;
    // Remembers the value as the fallback, writes it under the key and flushes the store.
    void Set(float value);
    void Reset() override { value_ = defaultValue_; }

    float DefaultValue() const { return defaultValue_; }

  private:
    float value_;
    float defaultValue_;
};
