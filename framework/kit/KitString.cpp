/*
 * Strings pass to and from the device store unchanged; the flush after a write is left to
 * KitValue::Set.
 */
#include "framework/kit/KitString.h"

#include "platform/store/DeviceStore.h"

std::string KitString::ReadStored(platform::DeviceStore& store, const std::string& key, const std::string& fallback) {
    return store.GetString(key, fallback);
}

void KitString::WriteStored(platform::DeviceStore& store, const std::string& key, const std::string& value) {
    store.SetString(key, value);
}
