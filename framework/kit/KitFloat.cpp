#include "framework/kit/KitFloat.h"

#include <utility>

#include "platform/store/DeviceStore.h"

KitFloat::KitFloat(std::string key, float defaultValue)
    : KitVariable(std::move(key)), value_(defaultValue), defaultValue_(defaultValue) {}

float KitFloat::Get() const {
    platform::DeviceStore* store = Store();
    return store ? store->GetFloat(key_, value_) : value_;
}

void KitFloat::Set(float value) {
    value_ = value;
    if (platform::DeviceStore* store = Store()) {
        store->SetFloat(key_, value);
        Flush(*store);
    }
}
