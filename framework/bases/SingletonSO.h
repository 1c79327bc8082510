#pragma once
// A configuration asset with one shared instance, loaded from the resource folder on first use:
// "Configs/" + the type's name first, then the type's name alone. The asset is kept by the
// unused-asset clean-up so its run-time state survives it.
//
// T must be registered with the TypeRegistry (with its JSON reader) so the resource folder can
// build it. A subclass that overrides OnEnable or OnDestroy must call the base version.
#include <filesystem>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/TypeName.h"

namespace Quickfen {

template <class T>
class SingletonSO : public platform::ScriptableObject {
  public:
    static T* Instance() {
        if (!instance_) {
            const std::string& name = platform::TypeName<T>();
            const std::string primary = "Configs/" + name;
            T* loaded = nullptr;
            // Only asked when it is there, so the usual fallback does not log a missing asset.
            if (platform::Resources::IsCached(primary) ||
                std::filesystem::exists(platform::Resources::FileFor(primary))) {
                loaded = platform::Resources::Load<T>(primary);
            }
            if (!loaded) loaded = platform::Resources::Load<T>(name);
            instance_ = loaded;
            if (!instance_) {
                platform::Debug::LogError("[SINGLETON] The asset " + name +
                                          " could not be found in resource folder!");
            }
        }
        return instance_.Get();
    }

    static bool HasInstance() { return static_cast<bool>(instance_); }

    void OnEnable() override { SetDontUnloadUnusedAsset(true); }

    void OnDestroy() override { instance_.Reset(); }

  protected:
    static inline platform::Ref<T> instance_;
};

}  // namespace Quickfen
