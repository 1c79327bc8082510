/*
 * Codes a flag as 1 or 0, the fallback included, so an absent key gives the fallback back
 * unchanged.
 */
#include "framework/kit/KitBoolean.h"

#include "platform/store/DeviceStore.h"

bool KitBoolean::ReadStored(platform::DeviceStore& store, const std::string& key, bool fallback) {
    return store.GetInt(key, fallback ? 1 : 0) == 1;
}

void KitBoolean::WriteStored(platform::DeviceStore& store, const std::string& key, bool value) {
    store.SetInt(key, value ? 1 : 0);
}
