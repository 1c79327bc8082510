#include "framework/kit/KitBoolean.h"

#include <utility>

#include "platform/store/DeviceStore.h"

KitBoolean::KitBoolean(std::string key, bool defaultValue)
    : KitVariable(std::move(key)), value_(defaultValue), defaultValue_(defaultValue) {}

bool KitBoolean::Get() const {
    platform::DeviceStore* store = Store();
    return store ? store->GetInt(key_, value_ ? 1 : 0) == 1 : value_;
}

void KitBoolean::Set(bool value) {
    value_ = value;
    if (platform::DeviceStore* store = Store()) {
        store->SetInt(key_, value ? 1 : 0);
        Flush(*store);
    }
}
