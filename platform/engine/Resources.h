#pragma once
// The resource folder: configuration assets (JSON files `<path>.json`, read by
// their registered type) and templates, loaded by path and cached by path.
// A missing or broken asset answers none and logs an error.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ScriptableObject.h"

namespace platform {

namespace detail {
struct ResourceAccess;
}

class ResourceRequest : public AsyncOperation {
  public:
    Object* asset() const { return asset_.Get(); }

  private:
    friend struct detail::ResourceAccess;
    Ref<Object> asset_;
};

class Resources {
  public:
    // Loads (or answers the cached) asset at the path as a T: a configuration asset
    // type, GameObject for a template, or a component type for the component on a
    // template's root.
    template <class T>
    static T* Load(const std::string& path) {
        if constexpr (std::is_base_of_v<Component, T>) {
            GameObject* root = LoadTemplate(path);
            return root ? root->GetComponent<T>() : nullptr;
        } else if constexpr (std::is_same_v<T, GameObject>) {
            return LoadTemplate(path);
        } else {
            return dynamic_cast<T*>(LoadAsset(path, TypeName<T>()));
        }
    }
    // Whatever the path holds: a template, or an asset of the type its file names.
    static Object* Load(const std::string& path);

    // Every configuration asset of type T in the folder and the folders below it, in path order
    // (the order of the files on disk is no order). Each is loaded as Load<T> would (cached by
    // path); a file of another type is left out, a broken one logs its error and is left out. A
    // missing folder answers an empty list; a folder path that climbs out ("..") is refused
    // with an error.
    template <class T>
    static std::vector<T*> LoadAll(const std::string& folder) {
        std::vector<T*> out;
        for (const std::string& path : AssetPathsUnder(folder))
            if (auto* t = dynamic_cast<T*>(LoadAsset(path, TypeName<T>()))) out.push_back(t);
        return out;
    }

    // Completes on a later frame (polled per frame by the engine).
    template <class T>
    static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path) {
        return StartAsync(path, [path]() -> Object* { return Load<T>(path); });
    }

    // Drops cached assets that nothing references (no Ref held), except assets
    // marked to be kept. Answers how many were freed.
    static int UnloadUnusedAssets();
    // Drops the asset from the cache and frees it (not for templates in scenes).
    static void UnloadAsset(Object* asset);
    static bool IsCached(const std::string& path);
    // Every loaded asset of type T (templates and configuration assets), including inactive ones.
    template <class T>
    static std::vector<T*> FindObjectsOfTypeAll() {
        std::vector<T*> out;
        for (Object* o : AllLoaded())
            if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
        return out;
    }

    // The folder the engine reads; the file behind a path (none without a folder).
    static std::filesystem::path Root();
    static std::filesystem::path FileFor(const std::string& path);
    // The folder an engine reads when its options name none: `resources` beside the binary (the
    // build tree's host, a copied game), else `../share/tanglory/resources` from it (an
    // installed game), else, for a binary inside its build tree only, the source tree's; empty
    // when there is none.
    static std::filesystem::path DefaultRoot();

  private:
    static GameObject* LoadTemplate(const std::string& path);
    static Object* LoadAsset(const std::string& path, const std::string& requestedType);
    // The asset paths (without ".json") of the files under the folder, sorted.
    static std::vector<std::string> AssetPathsUnder(const std::string& folder);
    static std::shared_ptr<ResourceRequest> StartAsync(const std::string& path,
                                                       std::function<Object*()> load);
    static std::vector<Object*> AllLoaded();
};

}  // namespace platform
