#pragma once
// A text kept in the device store as a string entry under a literal key (dates are kept as their
// round-trip texts this way).
#include <string>

#include "framework/kit/KitVariable.h"

class KitString final : public KitVariable {
  public:
    static inline const std::string DEFAULT_VALUE;

    explicit KitString(std::string key, std::string defaultValue = DEFAULT_VALUE);

    // The stored text; the fallback (the last value Set, else the default) when the key is absent.
    std::string Get() const;
    // Remembers the text as the fallback, writes it under the key and flushes the store.
    void Set(const std::string& value);
    void Reset() override { value_ = defaultValue_; }

    const std::string& DefaultValue() const { return defaultValue_; }

  private:
    std::string defaultValue_;
    std::string value_;
};
