#pragma once
// A flag kept in the device store as an integer entry, 1 for true and 0 for false. Only an entry of exactly 1 reads as true: 0, 2 or -1 all read as false (an entry written with
// another type reads as absent, as the store answers it).
#include <string>
#include <utility>

#include "framework/kit/KitValue.h"

namespace platform {
class DeviceStore;
}

class KitBoolean final : public KitValue<KitBoolean, bool> {
  public:
    static constexpr bool DEFAULT_VALUE = false;

    explicit KitBoolean(std::string key, bool defaultValue = DEFAULT_VALUE) : KitValue(std::move(key), defaultValue) {}

    static bool ReadStored(platform::DeviceStore& store, const std::string& key, bool fallback);
    static void WriteStored(platform::DeviceStore& store, const std::string& key, bool value);
};
