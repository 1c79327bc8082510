#pragma once
// The base of the feature managers that can be switched on and off as a whole: a scene singleton
// kept across scene loads, with a switch (enableSystem, set in the scene) and paired operations
// that start and stop the feature. The switch starts the feature when the manager wakes; later
// only EnableSystem / ToggleSystem change it.
//
// A subclass that overrides Awake or OnDestroy must call the base version.
#include <string>

#include "framework/bases/Singleton.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/TypeName.h"

template <class T>
class CommonManager : public Quickfen::Singleton<T> {
  public:
    // The value stored in the scene; off when not set.
    bool enableSystem = false;

    bool IsEnabledSystem() const { return enableSystem; }

    // The same value again changes nothing and logs nothing.
    virtual void EnableSystem(bool enable) {
        if (enable == enableSystem) return;
        enableSystem = enable;
        if (enable) {
            InitializeManager();
        } else {
            DeinitializeManager();
        }
        platform::Debug::Log("[" + platform::TypeName<T>() + "] System has been " +
                             (enable ? "enabled" : "disabled"));
    }

    void ToggleSystem() { EnableSystem(!enableSystem); }

    void Awake() override {
        Quickfen::Singleton<T>::Awake();
        // A duplicate was removed by the singleton: it neither stays nor starts.
        if (this->instance_.Get() != static_cast<T*>(this)) return;
        platform::Object::DontDestroyOnLoad(&this->gameObject());
        if (enableSystem) InitializeManager();
    }

  protected:
    virtual void InitializeManager() = 0;
    virtual void DeinitializeManager() = 0;
};
