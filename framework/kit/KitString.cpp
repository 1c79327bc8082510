#include "framework/kit/KitString.h"

#include <utility>

#include "platform/store/DeviceStore.h"

KitString::KitString(std::string key, std::string defaultValue)
    : KitVariable(std::move(key)), defaultValue_(std::move(defaultValue)), value_(defaultValue_) {}

std::string KitString::Get() const {
    platform::DeviceStore* store = Store();
    return store ? store->GetString(key_, value_) : value_;
}

void KitString::Set(const std::string& value) {
    value_ = value;
    if (platform::DeviceStore* store = Store()) {
        store->SetString(key_, value);
        Flush(*store);
    }
}
