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
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {

class GameObject;
class Transform;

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

  private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    uint64_t creationOrder_ = 0;
};

class Behaviour : public Component {
  public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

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
    size_t slot_ = 0;            // index in the engine's behaviour list
    std::vector<std::pair<std::string, std::function<void()>>> invokables_;
};

}  // namespace platform
