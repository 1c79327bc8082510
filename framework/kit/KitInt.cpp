/*
 * Passes the value and the fallback straight to the store's integer entry, so negative numbers
 * need no special coding.
 */
#include "framework/kit/KitInt.h"

#include "platform/store/DeviceStore.h"

int32_t KitInt::ReadStored(platform::DeviceStore& store, const std::string& key, int32_t fallback) {
    return store.GetInt(key, fallback);
}

void KitInt::WriteStored(platform::DeviceStore& store, const std::string& key, int32_t value) {
    store.SetInt(key, value);
}
