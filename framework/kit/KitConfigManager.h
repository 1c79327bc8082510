#pragma once
// The configuration cache: configuration assets of the resource folder kept by their exact
// run-time type. Load reads a list of paths one after the other, runs each asset's OnMapValue and
// then swaps the whole cache for the new set under the cache's lock, so a reader never sees half
// a reload; Get and TryGet read under the same lock. Everything runs on the main thread; the lock
// keeps the swap and the look-ups atomic with respect to each other.
#include <mutex>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/kit/IConfig.h"
#include "framework/kit/KitBaseConfig.h"
#include "framework/kit/KitResource.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Object.h"
#include "platform/engine/Task.h"
#include "platform/engine/TypeName.h"

class KitConfigManager {
  public:
    // The cached config of exactly type T (a base class of a cached config is not found). Throws
    // TypeLoadException "Unload config by type " + T's full name when there is none: before the
    // first load, or when the last load did not hold T.
    template <class T>
    static T* Get() {
        T* config = nullptr;
        if (!TryGet(config))
            throw platform::TypeLoadException("Unload config by type " +
                                              std::string(platform::detail::RawTypeName<T>()));
        return config;
    }
    // The same look-up without failing: true and the config, or false and none.
    template <class T>
    static bool TryGet(T*& config) {
        config = dynamic_cast<T*>(Find(typeid(T)));
        return config != nullptr;
    }

    // Loads the assets at the paths in order, one after the other. Each asset found that is a
    // config has its OnMapValue run (on every load, also of an asset loaded before) and goes into a
    // new map under its own type (a later one of the same type wins); a path that holds nothing or
    // no config logs "Error parse to IConfig from: " + path and is skipped. Then the new map
    // replaces the whole cache, so configs of earlier loads not in this list are gone, and the
    // task yields once before it completes. An error of an OnMapValue fails the task and leaves
    // the cache as it was.
    static platform::Task<> Load(std::vector<std::string> paths);
    // The same rules at once, for code that cannot wait (no yield).
    static void LoadNow(const std::vector<std::string>& paths);

    // Empties the cache (tests). An engine shutdown frees the assets, and their entries then read
    // as absent.
    static void Clear();

    // Makes the assets at paths ending in T's class name ("Configs/GeneralConfig") load as a T:
    // the shipped asset files do not name their type, and the folder reads a file only as the
    // type it is asked for. Other paths load as whatever type their file names ("$type"), or as
    // what the resource folder already holds at the path. Idempotent.
    template <class T>
    static void RegisterType() {
        static_assert(std::is_base_of_v<IConfig, T> && std::is_base_of_v<platform::Object, T>,
                      "a configuration asset type");
        std::lock_guard<std::mutex> guard(lock_);
        types_[platform::TypeName<T>()] = Loader{&LoadTyped<T>, &LoadTypedNow<T>};
    }
    // Undoes RegisterType (tests).
    template <class T>
    static void UnregisterType() {
        std::lock_guard<std::mutex> guard(lock_);
        types_.erase(platform::TypeName<T>());
    }

  private:
    struct Entry {
        platform::Ref<platform::Object> asset;  // reads as empty once the engine freed it
        IConfig* config = nullptr;
    };
    using Cache = std::unordered_map<std::type_index, Entry>;
    struct Loader {
        platform::Task<platform::Object*> (*load)(std::string path);
        platform::Object* (*loadNow)(const std::string& path);
    };

    template <class T>
    static platform::Task<platform::Object*> LoadTyped(std::string path) {
        platform::Task<T*> load = KitResource::LoadAsync<T>(std::move(path));
        T* asset = co_await load;
        co_return asset;
    }
    template <class T>
    static platform::Object* LoadTypedNow(const std::string& path) {
        return KitResource::LoadInstance<T>(path);
    }
    static Loader LoaderFor(const std::string& path);
    static platform::Object* LoadAnyNow(const std::string& path);

    static IConfig* Find(const std::type_index& type);
    static platform::Task<platform::Object*> LoadAsset(std::string path);
    static void Add(Cache& next, platform::Object* asset, const std::string& path);
    static void Swap(Cache next);

    static inline std::mutex lock_;
    static inline Cache cache_;
    static inline std::unordered_map<std::string, Loader> types_;
};
