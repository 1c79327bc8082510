#pragma once
// A 32-bit integer kept in the device store as an integer entry under a literal key.
#include <cstdint>
#include <string>
#include <utility>

#include "framework/kit/KitValue.h"

namespace platform {
class DeviceStore;
}

class KitInt final : public KitValue<KitInt, int32_t> {
  public:
    static constexpr int32_t DEFAULT_VALUE = 0;

    explicit KitInt(std::string key, int32_t defaultValue = DEFAULT_VALUE) : KitValue(std::move(key), defaultValue) {}

    static int32_t ReadStored(platform::DeviceStore& store, const std::string& key, int32_t fallback);
    static void WriteStored(platform::DeviceStore& store, const std::string& key, int32_t value);
};
