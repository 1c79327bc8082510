#pragma once
// A scene component with one shared instance that is found in the loaded scenes or created on
// demand. Once any component of type T has been destroyed the accessor answers none for the
// rest of the run, so late callbacks during shutdown never re-create a service. A run is the life
// of one engine: when it goes away the singleton forgets both, so the next engine starts afresh.
//
// The base neither keeps the created object across scene loads nor claims the instance when a
// component is created; subclasses that need either do it themselves. A subclass that overrides
// OnDestroy must call CV_Singleton<T>::OnDestroy().
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeName.h"

template <class T>
class CV_Singleton : public platform::Behaviour {
  public:
    static T* Instance() {
        ForgetWithTheEngine();
        if (isQuit_) return nullptr;
        if (!instance_) {
            T* found = platform::FindObjectOfType<T>();
            if (!found) {
                auto* host = platform::GameObject::Create();
                found = host->template AddComponent<T>();
                instance_ = found;
                host->SetName(platform::TypeName<T>());
            } else {
                instance_ = found;
            }
        }
        return instance_.Get();
    }

    static bool Exists() { return static_cast<bool>(instance_); }

    // Forgets the kept instance (the next access searches again). The game never calls it.
    void Reset() { instance_.Reset(); }

    void OnDestroy() override {
        ForgetWithTheEngine();
        isQuit_ = true;
    }

  protected:
    static inline platform::Ref<T> instance_;
    static inline bool isQuit_ = false;

  private:
    static void ForgetRun() {
        isQuit_ = false;
        instance_.Reset();
    }
    static void ForgetWithTheEngine() {
        static const bool watching = [] {
            platform::Engine::destroyed().Add(&CV_Singleton::ForgetRun);
            return true;
        }();
        (void)watching;
    }
};
