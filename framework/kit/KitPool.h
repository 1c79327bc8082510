#pragma once
// The game-wide pool of scene objects, keyed by the template's name: the entry scene preloads its
// listed templates, the tooltip manager pools its tooltip, and level templates are instantiated by
// path through it (which drops the previous level's template from the resource cache).
//
// Every clone bears exactly its template's name, so Destroy finds the pool again by name; an
// object renamed after it was handed out is destroyed instead. Returned objects wait, inactive,
// under the holder object "KitPool", which is kept across scene loads.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "framework/kit/PoolStore.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

class KitPool : public platform::Behaviour {
  public:
    static constexpr int32_t InitialCapacity = 10;
    static constexpr int32_t MaxStock = 10000;

    // One pool per registered template.
    struct Pool {
        Pool(platform::GameObject* templateObject, int32_t initialCapacity, int32_t maxStock);
        platform::Ref<platform::GameObject> instance;  // the template that is cloned
        PoolStore<platform::Ref<platform::GameObject>> pool;
    };

    // When set, every scene load empties all pools and destroys what waits under the holder. No
    // code sets it; a holder made on demand keeps its pools across scene loads.
    bool releaseOnLoadScene = false;

    // The live holder; a new object "KitPool", kept across scene loads, when there is none.
    static KitPool* Instance();

    // A pool for the template, with `numberOfPreload` clones made and parked at once. Nothing for a
    // missing template or when a pool of its name exists (the first registration wins).
    static void RegisterPool(platform::GameObject* templateObject, int numberOfPreload);
    // Destroys the stock of the template's pool and forgets it; copies handed out live on unpooled.
    static void UnRegisterPool(const platform::GameObject* templateObject);
    // One more clone made and parked in the template's pool; nothing without a pool.
    static void SpawnToPool(const platform::GameObject* templateObject);

    // With a pool: an instance from stock (else a new clone), activated, its parent and placement
    // left as they are (a stocked one is still under the holder): the caller places it. Without a
    // pool: a plain clone at the scene root, named like the template, with the template's own
    // active state. Nothing for a missing template.
    static platform::GameObject* Instantiate(const platform::GameObject* templateObject);
    // The same; a pooled instance always comes out active, whatever the flag.
    static platform::GameObject* Instantiate(const platform::GameObject* templateObject, bool active);
    // Loads the template at the path (through KitResource) and instantiates it. A path starting
    // with "Levels/Level" drops the previously instantiated, different level path from the
    // resource cache first and becomes the last level path. Nothing when no template loads.
    static platform::GameObject* Instantiate(const std::string& path);

    template <class T>
    requires std::is_base_of_v<platform::Component, T>
    static T* Instantiate(const T* component) {
        if (!component) return nullptr;
        platform::GameObject* go = Instantiate(&component->gameObject());
        return go ? go->GetComponent<T>() : nullptr;
    }
    template <class T>
    requires std::is_base_of_v<platform::Component, T>
    static T* Instantiate(const T* component, bool active) {
        if (!component) return nullptr;
        platform::GameObject* go = Instantiate(&component->gameObject(), active);
        return go ? go->GetComponent<T>() : nullptr;
    }
    template <class T>
    requires std::is_base_of_v<platform::Component, T>
    static T* Instantiate(const T* component, platform::Transform* parent) {
        if (!component) return nullptr;
        platform::GameObject* go = Instantiate(&component->gameObject());
        if (!go) return nullptr;
        go->transform().SetParent(parent, true);
        return go->GetComponent<T>();
    }
    template <class T>
    requires std::is_base_of_v<platform::Component, T>
    static T* Instantiate(const platform::GameObject* templateObject) {
        platform::GameObject* go = Instantiate(templateObject);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Loads the template at the path as the path form does, without the level-path handling.
    template <class T>
    requires std::is_base_of_v<platform::Component, T>
    static T* Instantiate(const std::string& path) {
        return Instantiate<T>(LoadTemplate(path));
    }

    // Back into the pool of the object's name; an object without a pool is destroyed; nothing for
    // a missing object. An object already waiting in its pool is not stocked again (it would be
    // handed out twice).
    static void Destroy(platform::GameObject* object);

    static bool HasPool(const std::string& name) { return pools_.count(name) != 0; }
    // Usable instances waiting in the pool of the name (0 without a pool).
    static int CountInactive(const std::string& name);
    static const std::string& LastLevelPath() { return lastLevelPath_; }
    // Destroys every pool's stock, forgets the pools and the level path (tests, engine shutdown).
    static void Clear();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    static Pool* FindPool(const std::string& name);
    static platform::GameObject* LoadTemplate(const std::string& path);
    static void HandleLevelPath(const std::string& path);
    void OnSceneLoaded(platform::Scene scene, platform::LoadSceneMode mode);

    static inline platform::Ref<KitPool> instance_;
    static inline std::map<std::string, std::unique_ptr<Pool>> pools_;
    static inline std::string lastLevelPath_;
};
