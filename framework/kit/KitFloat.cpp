/*
 * Passes the value and the fallback straight to the store's float entry, with no conversion or
 * clamping here.
 */
#include "framework/kit/KitFloat.h"

#include "platform/store/DeviceStore.h"

float KitFloat::ReadStored(platform::DeviceStore& store, const std::string& key, float fallback) {
    return store.GetFloat(key, fallback);
}

void KitFloat::WriteStored(platform::DeviceStore& store, const std::string& key, float value) {
    store.SetFloat(key, value);
}
