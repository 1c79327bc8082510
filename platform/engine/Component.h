#pragma once
// Components and the Behaviour lifecycle.
//
// Lifecycle, in creation order across the scene:
//   Awake      when added (or when its inactive object first becomes active)
//   OnEnable   after Awake and on every activation while enabled
//   Start      once, before the first Update
//   FixedUpdate / Update / LateUpdate every frame while active and enabled
//   OnDisable  on deactivation, on SetEnabled(false) and before destruction
//   OnDestroy  when destroyed (only for components whose Awake ran)
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {

class GameObject;
class Transform;

namespace detail {
// The per-frame handlers; each phase walks only the behaviours whose class overrides it.
enum FramePhase : uint8_t { kFixedUpdatePhase, kUpdatePhase, kLateUpdatePhase, kFramePhaseCount };
}  // namespace detail

class Component : public Object {
  public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    const std::string& name() const override;
    void SetName(std::string name) override;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Creation order across the whole run; lifecycle calls follow it.
    uint64_t creationOrder() const { return creationOrder_; }
    // The run-time type id of the component's own class (TypeRegistry::IdOf), which the
    // look-ups by type test instead of casting every component.
    uint32_t typeId() const { return typeId_; }
    // Whether the component is a Behaviour, marked once when the engine registers it.
    bool isBehaviour() const { return behaviour_; }

  private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    uint64_t creationOrder_ = 0;
    uint32_t typeId_ = 0;
    bool behaviour_ = false;  // a Behaviour: set when the engine registers it
};

class Behaviour : public Component {
  public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Inline: UI and game code ask this of many components every frame.
    bool isActiveAndEnabled() const { return enabledState_ && IsAlive(); }

    // Routines.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Delayed calls by name, in game time. A method must be registered under its
    // name first (C++ has no reflection); an unknown name logs an error.
    void RegisterInvokable(const std::string& methodName, std::function<void()> method);
    void Invoke(const std::string& methodName, float delaySeconds);
    void InvokeRepeating(const std::string& methodName, float delaySeconds, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(const std::string& methodName);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& methodName) const;

    // Lifecycle handlers, for subclasses.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

  private:
    friend class Engine;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledState_ = false;  // OnEnable ran and OnDisable has not yet
    bool startQueued_ = false;   // waits in the engine's Start check
    uint8_t framePhases_ = 0;    // the per-frame handlers its class overrides (detail::FramePhase bits)
    size_t slot_ = 0;            // index in the engine's behaviour list
    size_t phaseSlots_[detail::kFramePhaseCount] = {};  // index in each phase list it is in
    std::vector<std::pair<std::string, std::function<void()>>> invokables_;
};

namespace detail {

// C++ has no reflection, but `&T::Update` has the type of a member of the class that declares
// the Update name lookup finds from T: `void (Behaviour::*)()` exactly when no class between
// Behaviour and T overrides it. When the name cannot be taken (a private or protected
// override, an overload) the answer is "overrides", so a behaviour is never left out of a
// phase whose handler it has; at worst the empty default runs.
template <class T>
constexpr bool OverridesFixedUpdate() {
    if constexpr (requires { &T::FixedUpdate; })
        return !std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>;
    else
        return true;
}
template <class T>
constexpr bool OverridesUpdate() {
    if constexpr (requires { &T::Update; })
        return !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
    else
        return true;
}
template <class T>
constexpr bool OverridesLateUpdate() {
    if constexpr (requires { &T::LateUpdate; })
        return !std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>;
    else
        return true;
}

constexpr uint8_t kAllFramePhases = (1u << kFixedUpdatePhase) | (1u << kUpdatePhase) | (1u << kLateUpdatePhase);

// The frame phases of a component class (none for a plain component).
template <class T>
constexpr uint8_t FramePhasesOf() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        return static_cast<uint8_t>((OverridesFixedUpdate<T>() ? 1u << kFixedUpdatePhase : 0u) |
                                    (OverridesUpdate<T>() ? 1u << kUpdatePhase : 0u) |
                                    (OverridesLateUpdate<T>() ? 1u << kLateUpdatePhase : 0u));
    }
}

}  // namespace detail

}  // namespace platform
