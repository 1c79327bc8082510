#include "framework/kit/KitInt.h"

#include <utility>

#include "platform/store/DeviceStore.h"

KitInt::KitInt(std::string key, int32_t defaultValue)
    : KitVariable(std::move(key)), value_(defaultValue), defaultValue_(defaultValue) {}

int32_t KitInt::Get() const {
    platform::DeviceStore* store = Store();
    return store ? store->GetInt(key_, value_) : value_;
}

void KitInt::Set(int32_t value) {
    value_ = value;
    if (platform::DeviceStore* store = Store()) {
        store->SetInt(key_, value);
        Flush(*store);
    }
}
