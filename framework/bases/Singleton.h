#pragma once
// A scene component that must be placed in a scene: the first component created claims the
// instance, later duplicates are destroyed with a warning. The accessor searches the loaded
// scenes when nothing is claimed and never creates one.
//
// Subclasses put their creation work in OnAwake (it runs only for the claiming component). A
// subclass that overrides Awake or OnDestroy must call the base version.
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeName.h"

namespace Quickfen {

template <class T>
class Singleton : public platform::Behaviour {
  public:
    static T* Instance() {
        if (!instance_) {
            instance_ = platform::FindObjectOfType<T>();
            if (!instance_) {
                platform::Debug::LogError("[SINGLETON] The class " + platform::TypeName<T>() +
                                          " could not be found in the scene!");
            }
        }
        return instance_.Get();
    }

    static bool HasInstance() { return static_cast<bool>(instance_); }

    // The instance when one exists, without the missing-instance error: for callers that do
    // without the service (a popup shown where no scene carries it, tests).
    static T* Find() {
        if (!instance_) instance_ = platform::FindObjectOfType<T>();
        return instance_.Get();
    }

    // Does nothing: calling it on Instance() forces the look-up.
    void Preload() {}

    void Awake() override {
        if (!instance_) {
            instance_ = static_cast<T*>(this);
            OnAwake();
        } else if (instance_.Get() != static_cast<T*>(this)) {
            platform::Debug::LogWarning("[SINGLETON] There is more than one instance of class " +
                                        platform::TypeName<T>() + " in the scene!");
            platform::Object::Destroy(&gameObject());
        }
    }

    virtual void OnAwake() {}

    // Also for a removed duplicate: the next access finds the surviving component again.
    void OnDestroy() override { instance_.Reset(); }

  protected:
    static inline platform::Ref<T> instance_;
};

}  // namespace Quickfen
