#pragma once
// Pools of scene objects keyed by the template's name, for templates the game makes many times
// (effects, icons, level templates). A pooled copy carries its template's name, so Destroy finds
// its pool again; released copies wait, inactive, under the pool's own object, which is kept
// across scene loads.
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class KitPool {
  public:
    // Makes the pool of the template (keyed by its name) with `preloadCount` copies made and parked
    // at once; nothing for a missing template or when a pool of that name exists.
    static void RegisterPool(platform::GameObject* templateObject, int preloadCount);

    // Loads the template at the path and instantiates it through the pool; nothing for a missing
    // template. A path starting with "Levels/Level" first releases the previously loaded level
    // path when it differs, and is remembered.
    static platform::GameObject* Instantiate(const std::string& resourcePath);
    // A free copy from the template's pool (a new one when none is free), activated; a plain copy
    // named like the template when it has no pool. Nothing when no object results.
    static platform::GameObject* Instantiate(const platform::GameObject* templateObject);
    template <class T>
    requires std::is_base_of_v<platform::Component, T>
    static T* Instantiate(const T* templateComponent) {
        if (!templateComponent) return nullptr;
        platform::GameObject* go = Instantiate(&templateComponent->gameObject());
        return go ? go->GetComponent<T>() : nullptr;
    }

    // Hands the object back to the pool of its name (moved under the pool's object, deactivated);
    // an object without a pool is destroyed; a missing one is ignored.
    static void Destroy(platform::GameObject* object);

    static bool HasPool(const std::string& name) { return pools_.count(name) != 0; }
    static int CountInactive(const std::string& name);
    static const std::string& LastLevelPath() { return lastLevelPath_; }
    // Destroys every pool and forgets the level path (tests, engine shutdown).
    static void Clear();

  private:
    struct Pool {
        platform::Ref<platform::GameObject> templateObject;
        platform::Ref<platform::GameObject> root;
        std::vector<platform::Ref<platform::GameObject>> waiting;
    };
    static platform::GameObject* MakeCopy(const platform::GameObject* templateObject, platform::Transform* parent);
    static void Park(Pool& pool, platform::GameObject* copy);
    static Pool* FindPool(const std::string& name);

    static inline std::map<std::string, Pool> pools_;
    static inline std::string lastLevelPath_;
};
