#pragma once
// An enumeration value kept in the device store under a key, as the value's name (so a person
// reading the store sees "Portrait", not 0). C++ enumerations carry no names: the caller gives the
// name of every value once.
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"

template <class E>
class KitEnum {
  public:
    using Names = std::vector<std::pair<E, std::string>>;

    KitEnum(std::string key, E defaultValue, Names names)
        : key_(std::move(key)), default_(defaultValue), names_(std::move(names)) {}

    // The stored value; the default when nothing is stored, when there is no store, or when the
    // stored name is none of the values (a warning names the key: the text came from elsewhere).
    E Get() const {
        platform::DeviceStore* store = platform::Engine::CurrentStore();
        if (!store || !store->HasKey(key_)) return default_;
        const std::string text = store->GetString(key_, "");
        for (const auto& [value, name] : names_)
            if (name == text) return value;
        platform::Debug::LogWarning("KitEnum: '" + text + "' under '" + key_ + "' is no known value");
        return default_;
    }

    // Stores the value's name and saves the store at once. A value without a name is refused with
    // an error (storing it would read back as the default).
    void Set(E value) {
        platform::DeviceStore* store = platform::Engine::CurrentStore();
        if (!store) return;
        for (const auto& [known, name] : names_) {
            if (known == value) {
                store->SetString(key_, name);
                store->Flush();
                return;
            }
        }
        platform::Debug::LogError("KitEnum: value without a name for '" + key_ + "'");
    }

    const std::string& Key() const { return key_; }

  private:
    std::string key_;
    E default_;
    Names names_;
};
