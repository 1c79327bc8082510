#pragma once
// A value computed on first use by a supplied function and kept until it is invalidated: by
// `Invalidate`, by every scene load when so configured, or, for an engine object, by the object's
// destruction. A provider that answers none is asked again at the next read.
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/engine/Exceptions.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace safe_value_detail {

template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<platform::Ref<U>> : std::true_type {};
template <class T>
struct IsShared : std::false_type {};
template <class U>
struct IsShared<std::shared_ptr<U>> : std::true_type {};
template <class U, class D>
struct IsShared<std::unique_ptr<U, D>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {};

// Alive for engine objects, present for everything that can be none, always for plain values.
template <class T>
bool Holds(const T& value) {
    if constexpr (IsRef<T>::value) {
        return static_cast<bool>(value);
    } else if constexpr (std::is_pointer_v<T>) {
        if constexpr (std::is_base_of_v<platform::Object, std::remove_cv_t<std::remove_pointer_t<T>>>)
            return platform::IsAlive(value);
        else
            return value != nullptr;
    } else if constexpr (IsShared<T>::value) {
        if constexpr (std::is_base_of_v<platform::Object, std::remove_cv_t<typename T::element_type>>)
            return platform::IsAlive(value.get());
        else
            return value != nullptr;
    } else if constexpr (IsOptional<T>::value) {
        return value.has_value();
    } else if constexpr (requires { static_cast<bool>(value); value == nullptr; }) {
        return value != nullptr;  // function objects and other nullable handles
    } else {
        return true;
    }
}

}  // namespace safe_value_detail

template <class T>
class SafeValue {
  public:
    // Without a provider: ArgumentNullException naming "defaultValueProvider". With
    // `invalidateOnSceneLoad` every scene load invalidates the value until `Dispose`.
    explicit SafeValue(std::function<T()> defaultValueProvider, bool invalidateOnSceneLoad = false)
        : _defaultValueProvider(std::move(defaultValueProvider)), _invalidateOnSceneLoad(invalidateOnSceneLoad) {
        if (!_defaultValueProvider) throw platform::ArgumentNullException("defaultValueProvider");
        if (_invalidateOnSceneLoad) platform::SceneManager::sceneLoaded().Add(this, &SafeValue::OnSceneLoaded);
    }
    // The scene-load subscription holds this object's address, so it goes with the object.
    ~SafeValue() { Dispose(); }
    SafeValue(const SafeValue&) = delete;
    SafeValue& operator=(const SafeValue&) = delete;

    // The kept value, computed first when it is not valid.
    const T& Value() {
        if (!IsValid()) {
            _value = _defaultValueProvider();
            _hasValue = true;
        }
        return _value;
    }
    operator const T&() { return Value(); }

    bool IsValid() const { return _hasValue && safe_value_detail::Holds(_value); }

    void Invalidate() {
        _value = T{};
        _hasValue = false;
    }

    // Ends the scene-load subscription (when there is one); the value stays readable.
    void Dispose() {
        if (!subscribed()) return;
        platform::SceneManager::sceneLoaded().Remove(this, &SafeValue::OnSceneLoaded);
        _invalidateOnSceneLoad = false;
    }

  private:
    bool subscribed() const { return _invalidateOnSceneLoad; }
    void OnSceneLoaded(platform::Scene, platform::LoadSceneMode) { Invalidate(); }

    T _value{};
    bool _hasValue = false;
    std::function<T()> _defaultValueProvider;
    bool _invalidateOnSceneLoad;
};
