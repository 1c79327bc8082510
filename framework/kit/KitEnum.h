#pragma once
// An enumeration value kept in the device store under a literal key, as the value's name (so a
// person reading the store sees "Portrait", not 1). C++ enumerations carry no names: the owner
// gives the name of every value once.
//
// Like the other kit values, Get reads the store every time and Set writes and flushes at once;
// the fallback for an absent key is the last value Set, else the default. A KitEnum is not in
// KitVariableRegistry (a restore does not reset it), but an engine's shutdown ends its run and
// drops the fallback back to the default.
#include <charconv>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/kit/KitVariableRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"

template <class E>
class KitEnum final : private kit_detail::RunScopedFallback {
    static_assert(std::is_enum_v<E>, "KitEnum keeps an enumeration");

  public:
    using Names = std::vector<std::pair<E, std::string>>;

    KitEnum(std::string key, E defaultValue, Names names)
        : key_(std::move(key)), value_(defaultValue), defaultValue_(defaultValue), names_(std::move(names)) {}

    // The stored value, read as a name of E or as the number of one of its values. Absent key, no
    // store: the fallback. A text that names no value is logged as an error and reads as the
    // fallback: the text came from elsewhere (an old build, a hand edit), and a bad entry must not
    // stop whoever reads it at boot.
    E Get() const {
        platform::DeviceStore* store = platform::Engine::CurrentStore();
        if (!store || !store->HasKey(key_)) return value_;
        const std::string text = store->GetString(key_, NameOf(value_));
        if (const E* parsed = Parse(text)) return *parsed;
        platform::Debug::LogError("KitEnum: \"" + text + "\" under \"" + key_ + "\" names no value; using " +
                                  NameOf(value_));
        return value_;
    }

    // Remembers the value as the fallback, stores its name and flushes the store. A value without
    // a name is refused with an error: stored, it would never read back.
    void Set(E value) {
        const std::string* name = FindName(value);
        if (!name) {
            platform::Debug::LogError("KitEnum: value " + std::to_string(Underlying(value)) + " for \"" + key_ +
                                      "\" has no name; not stored");
            return;
        }
        value_ = value;
        if (platform::DeviceStore* store = platform::Engine::CurrentStore()) {
            store->SetString(key_, *name);
            store->Flush();
        }
    }

    const std::string& Key() const { return key_; }
    // The name of a value ("" for one without a name).
    std::string NameOf(E value) const {
        const std::string* name = FindName(value);
        return name ? *name : std::string();
    }

  private:
    using U = std::underlying_type_t<E>;
    static U Underlying(E value) { return static_cast<U>(value); }

    const std::string* FindName(E value) const {
        for (const auto& [known, name] : names_)
            if (known == value) return &name;
        return nullptr;
    }
    const E* Parse(const std::string& text) const {
        for (const auto& entry : names_)
            if (entry.second == text) return &entry.first;
        // The number of a listed value, the whole text and nothing else.
        U number{};
        const char* end = text.data() + text.size();
        auto [rest, error] = std::from_chars(text.data(), end, number);
        if (error != std::errc() || rest != end || text.empty()) return nullptr;
        for (const auto& entry : names_)
            if (Underlying(entry.first) == number) return &entry.first;
        return nullptr;
    }
    void ResetFallback() override { value_ = defaultValue_; }

    std::string key_;
    E value_;
    E defaultValue_;
    Names names_;
};
