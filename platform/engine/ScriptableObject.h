#pragma once
// Configuration assets: plain objects loaded by path from the resource folder
// (or made in code), with enable and destruction handlers.
#include <memory>

#include "platform/engine/Object.h"

namespace platform {

class ScriptableObject : public Object {
  public:
    // Run when the asset is loaded (or created), and when it is destroyed.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Makes an asset owned by the engine (destroy it with Object::Destroy).
    template <class T>
    static T* CreateInstance() {
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        Adopt(std::move(owned));
        return raw;
    }

    ~ScriptableObject() override;

  private:
    friend class Resources;
    static void Adopt(std::unique_ptr<ScriptableObject> asset);
    bool enabledState_ = false;
};

}  // namespace platform
