#pragma once
// Assets of the resource folder cached by path, for code that loads the same asset again and
// again (icons, templates). A path that holds nothing is cached too, so a missing asset is not
// looked for on every call; Unload forgets a path (a level template after its level).
#include <map>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeName.h"

class KitResource {
  public:
    // The asset at the path as a T, or nothing with the error
    // "Error load instance Object type {T} at: Resources/{path}".
    template <class T>
    static T* LoadInstance(const std::string& path) {
        Entry& entry = cache_[path];
        if (!entry.looked || (entry.asset.Get() == nullptr && entry.found)) {
            // First look, or the asset was freed behind the cache: read the folder again.
            entry.asset = platform::Resources::Load<T>(path);
            entry.looked = true;
            entry.found = entry.asset.Get() != nullptr;
        }
        T* asset = dynamic_cast<T*>(entry.asset.Get());
        if (!asset) {
            platform::Debug::LogError("Error load instance Object type " + platform::TypeName<T>() +
                                      " at: Resources/" + path);
        }
        return asset;
    }

    // Drops the path from the cache (nothing for an unknown path).
    static void Unload(const std::string& path) { cache_.erase(path); }
    static bool IsCached(const std::string& path) { return cache_.count(path) != 0; }
    static void Clear() { cache_.clear(); }

  private:
    struct Entry {
        platform::Ref<platform::Object> asset;
        bool looked = false;
        bool found = false;
    };
    static inline std::map<std::string, Entry> cache_;
};
