#pragma once
// The typed half of a persistent kit value: the fallback it answers while the key is absent (the
// last value Set, else the default), a Get that reads the store every time and a Set that writes
// the entry and flushes at once. Each kind says only how its value is kept in the store
// (`Derived::ReadStored` / `Derived::WriteStored`, defined beside the store in its .cpp file).
#include <string>
#include <utility>

#include "framework/kit/KitVariable.h"

template <class Derived, class T>
class KitValue : public KitVariable {
  public:
    // The stored value; the fallback when the key is absent or no store is running.
    T Get() const {
        platform::DeviceStore* store = Store();
        return store ? Derived::ReadStored(*store, key_, value_) : value_;
    }
    // Remembers the value as the fallback, writes it under the key and flushes the store.
    void Set(const T& value) {
        value_ = value;
        if (platform::DeviceStore* store = Store()) {
            Derived::WriteStored(*store, key_, value);
            Flush(*store);
        }
    }
    void Reset() override { value_ = defaultValue_; }

    const T& DefaultValue() const { return defaultValue_; }

  protected:
    KitValue(std::string key, T defaultValue)
        : KitVariable(std::move(key)), value_(defaultValue), defaultValue_(std::move(defaultValue)) {}

  private:
    T value_;
    T defaultValue_;
};
