#pragma once
// The configuration cache: configuration assets of the resource folder kept by their type. Load
// reads a list of paths one after the other, runs each asset's OnMapValue and then swaps the whole
// cache for the new set under the cache's lock, so a reader never sees half a reload; Get and
// TryGet read under the same lock.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "framework/kit/KitBaseConfig.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Object.h"
#include "platform/engine/Task.h"
#include "platform/engine/TypeName.h"

class KitConfigManager {
  public:
    // The loaded asset of that type; throws KeyNotFoundException "Unload config by type " + the
    // type name when none is loaded.
    template <class T>
    static T* Get() {
        T* config = nullptr;
        if (!TryGet(config)) throw platform::KeyNotFoundException("Unload config by type " + platform::TypeName<T>());
        return config;
    }
    // Like Get, but false and no asset instead of throwing.
    template <class T>
    static bool TryGet(T*& config) {
        config = dynamic_cast<T*>(Find(platform::TypeName<T>()));
        return config != nullptr;
    }

    // Loads the assets at the paths in order and makes them the whole cache. A path whose asset
    // is missing, or is not a configuration asset, logs "Error parse to {type} from: {path}" and
    // is left out; an OnMapValue that throws leaves its asset out with the error logged, and the
    // others still load. Completes after the swap.
    static platform::Task<> Load(std::vector<std::string> paths);
    // Synchronous form of Load (the same rules), for code that cannot wait.
    static void LoadNow(const std::vector<std::string>& paths);

    // Empties the cache (tests, engine shutdown).
    static void Clear();

  private:
    static KitBaseConfig* Find(const std::string& typeName);
    static std::map<std::string, platform::Ref<KitBaseConfig>> LoadAll(const std::vector<std::string>& paths);
    static void Swap(std::map<std::string, platform::Ref<KitBaseConfig>> next);

    static inline std::mutex lock_;
    static inline std::map<std::string, platform::Ref<KitBaseConfig>> cache_;
};
