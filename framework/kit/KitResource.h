#pragma once
// Loading from the resource folder by path (no extension: "Levels/Level12", "Configs/GeneralConfig").
//
// KitResource keeps one entry per path: what the last load of the path produced (the asset, the T
// component taken from a template, or nothing after a failed synchronous load). A repeated load
// is one lookup; a failed synchronous load is remembered, so a missing asset is not looked for on
// every call, until Unload forgets the path (a level template after its level). The entry holds a
// reference only: the asset is reclaimed by the unused-asset sweep once nothing else holds it.
//
// ResourcesAssetCache<T> answers a fallback for an empty path or a missing asset and never caches
// a miss, so a sprite added later is found on the next call.
#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Task.h"
#include "platform/engine/TypeName.h"

class KitResource {
  public:
    // The asset at the path as a T, or nothing (logged as
    // "Error load instance Object type {T} at: Resources/{path}").
    // For a component type T the entry must be a template carrying a T; otherwise a
    // NullReferenceException names what the entry is. A plain T that differs from the entry's
    // type loads again and replaces the entry.
    template <class T>
    static T* LoadInstance(const std::string& path) {
        if (auto it = pool_.find(path); it != pool_.end()) {
            platform::Object* entry = it->second.Get();
            if (!entry) {
                platform::Debug::LogError(LoadInstanceError(platform::TypeName<T>(), path));
                return nullptr;
            }
            if (typeid(*entry) == typeid(T)) return static_cast<T*>(entry);
            if constexpr (std::is_base_of_v<platform::Component, T>) return ComponentOf<T>(*entry, path);
        }
        T* loaded = platform::Resources::Load<T>(path);
        if (!loaded) platform::Debug::LogError(LoadInstanceError(platform::TypeName<T>(), path));
        pool_[path] = platform::Ref<platform::Object>(loaded);
        return loaded;
    }

    // Loads the asset at the path without holding up the frame loop: the request is polled once
    // per frame. Yields the T (the component of the template for a component type) and caches it;
    // fails with a NullReferenceException when nothing usable is found, caching nothing then.
    // An entry left empty by a failed synchronous load fails at once.
    template <class T>
    static platform::Task<T*> LoadAsync(std::string path) {
        if (auto it = pool_.find(path); it != pool_.end()) {
            platform::Object* entry = it->second.Get();
            if (!entry) throw platform::NullReferenceException(LoadInstanceError(platform::TypeName<T>(), path));
            if (typeid(*entry) == typeid(T)) co_return static_cast<T*>(entry);
            if constexpr (std::is_base_of_v<platform::Component, T>) co_return ComponentOf<T>(*entry, path);
        }
        constexpr bool isComponent = std::is_base_of_v<platform::Component, T>;
        using Requested = std::conditional_t<isComponent, platform::GameObject, T>;
        std::shared_ptr<platform::ResourceRequest> request = platform::Resources::LoadAsync<Requested>(path);
        while (!request->isDone()) co_await platform::Task<>::Yield();

        platform::Object* asset = request->asset();
        // A typed request answers nothing for an asset of another type: an untyped look tells a
        // missing asset from a mismatched one, so the error names the right fault.
        if (!asset) asset = platform::Resources::Load(path);
        if (!asset) {
            throw platform::NullReferenceException("Error load async Object type " + platform::TypeName<T>() +
                                                   " at: Resources/" + path);
        }
        T* result = nullptr;
        if constexpr (isComponent) {
            auto* root = dynamic_cast<platform::GameObject*>(asset);
            if (!root)
                throw platform::NullReferenceException("Object not define is " +
                                                       platform::TypeName<platform::GameObject>() +
                                                       " at: Resources/" + path);
            result = root->GetComponent<T>();
            if (!result) throw platform::NullReferenceException(ComponentError(platform::TypeName<T>(), path));
        } else {
            result = dynamic_cast<T*>(asset);
            if (!result)
                throw platform::NullReferenceException("Error parse Object to " + platform::TypeName<T>() +
                                                       " at: Resources/" + path);
        }
        pool_[path] = platform::Ref<platform::Object>(result);
        co_return result;
    }

    // Forgets the path; its next load reads the folder again. Nothing for an unknown path.
    static void Unload(const std::string& path) { pool_.erase(path); }
    static bool IsCached(const std::string& path) { return pool_.count(path) != 0; }
    // Forgets every path (tests, engine shutdown).
    static void Clear() { pool_.clear(); }

  private:
    static std::string LoadInstanceError(const std::string& typeName, const std::string& path) {
        return "Error load instance Object type " + typeName + " at: Resources/" + path;
    }
    static std::string ComponentError(const std::string& typeName, const std::string& path) {
        return "Not found component type " + typeName + " at: Resources/" + path;
    }

    template <class T>
    static T* ComponentOf(platform::Object& entry, const std::string& path) {
        auto* root = dynamic_cast<platform::GameObject*>(&entry);
        if (!root)
            throw platform::NullReferenceException("Object not define is " +
                                                   platform::TypeName<platform::GameObject>() + " type " +
                                                   platform::TypeNameOf(typeid(entry)) + " at: Resources/" + path);
        T* component = root->GetComponent<T>();
        if (!component) throw platform::NullReferenceException(ComponentError(platform::TypeName<T>(), path));
        return component;
    }

    static inline std::unordered_map<std::string, platform::Ref<platform::Object>> pool_;
};

// A cache per asset type T of what the resource folder holds by path.
template <class T>
class ResourcesAssetCache {
  public:
    // The asset at the path, or `fallback` for an empty path or a missing asset (not cached, so
    // the next call looks again). A cached asset that was destroyed is loaded again.
    static T* Load(const std::string& resourcePath, T* fallback) {
        if (resourcePath.empty()) return fallback;
        if (auto it = cache_.find(resourcePath); it != cache_.end()) {
            if (T* alive = it->second.Get()) return alive;
        }
        T* loaded = platform::Resources::Load<T>(resourcePath);
        if (!loaded) return fallback;
        cache_[resourcePath] = platform::Ref<T>(loaded);
        return loaded;
    }
    // Empties the cache of this type only.
    static void Clear() { cache_.clear(); }

  private:
    static inline std::unordered_map<std::string, platform::Ref<T>> cache_;
};

// Queries over the objects the engine has loaded; no game feature depends on them.
class AssetUtils {
  public:
    // Every loaded object of type T: templates and assets of the resource folder, and scene
    // objects, active or not.
    template <class T>
    static std::vector<T*> FindAllAssets() {
        std::vector<T*> out = platform::Resources::FindObjectsOfTypeAll<T>();
        if constexpr (std::is_same_v<T, platform::GameObject> || std::is_base_of_v<platform::Component, T>) {
            for (T* found : platform::FindObjectsOfType<T>(true))
                if (std::find(out.begin(), out.end(), found) == out.end()) out.push_back(found);
        }
        return out;
    }
    // The T components on every object FindAllAssets<GameObject> finds (on the object itself, not
    // its children), in that order, in one list.
    template <class T>
    static std::vector<T*> FindAllAssetComponents() {
        std::vector<T*> out;
        for (platform::GameObject* go : FindAllAssets<platform::GameObject>())
            for (T* component : go->GetComponents<T>()) out.push_back(component);
        return out;
    }
    // Nothing to mark: assets are not saved back from a running game.
    static void SetDirty(platform::Object*) {}
};
