#pragma once
// A single-precision number kept in the device store as a float entry under a literal key.
#include <string>
#include <utility>

#include "framework/kit/KitValue.h"

namespace platform {
class DeviceStore;
}

class KitFloat final : public KitValue<KitFloat, float> {
  public:
    static constexpr float DEFAULT_VALUE = 0.0f;

    explicit KitFloat(std::string key, float defaultValue = DEFAULT_VALUE) : KitValue(std::move(key), defaultValue) {}

    static float ReadStored(platform::DeviceStore& store, const std::string& key, float fallback);
    static void WriteStored(platform::DeviceStore& store, const std::string& key, float value);
};
