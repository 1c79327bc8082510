#pragma once
// A text kept in the device store as a string entry under a literal key (dates are kept as their
// round-trip texts this way).
#include <string>
#include <utility>

#include "framework/kit/KitValue.h"

namespace platform {
class DeviceStore;
}

class KitString final : public KitValue<KitString, std::string> {
  public:
    static inline const std::string DEFAULT_VALUE;

    explicit KitString(std::string key, std::string defaultValue = DEFAULT_VALUE)
        : KitValue(std::move(key), std::move(defaultValue)) {}

    static std::string ReadStored(platform::DeviceStore& store, const std::string& key, const std::string& fallback);
    static void WriteStored(platform::DeviceStore& store, const std::string& key, const std::string& value);
};
