#pragma once
// Pools of reusable scene objects of the play scene, keyed by text ("rope", "ghost", "box", ...).
// A pool makes copies of one template and hands out one of its components; an instance taken from
// a pool answers IPoolable::OnSpawned, one given back answers OnDespawned and waits, inactive, under
// `poolRootContainer` until it is taken again.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeName.h"

// A pooled component: told when it is taken from its pool and when it is given back.
class IPoolable {
  public:
    virtual ~IPoolable() = default;
    virtual void OnSpawned() = 0;
    virtual void OnDespawned() = 0;
};

class PoolManager : public platform::Behaviour {
  public:
    // The pool manager of the loaded scenes: the one created last, else the first one found, else
    // a new one on its own object in the active scene (the pools need nothing set in the scene).
    static PoolManager* Instance();

    // Released objects wait here; made as a child of the manager when the scene sets none.
    platform::Ref<platform::Transform> poolRootContainer;

    // A pool of copies of the template's T under the key; `defaultCapacity` copies are made ahead
    // and at most `maxSize` released copies are kept (more are destroyed). An existing key is
    // replaced (its waiting copies are destroyed); a template without a T makes no pool.
    template <class T>
    void Register(const std::string& key, const platform::GameObject* templateObject, int32_t defaultCapacity,
                  int32_t maxSize) {
        RegisterPool(key, templateObject, defaultCapacity, maxSize, platform::TypeName<T>(),
                     [](platform::GameObject& go) -> platform::Component* { return go.GetComponent<T>(); });
    }
    template <class T>
    requires std::is_base_of_v<platform::Component, T>
    void Register(const std::string& key, const T* templateComponent, int32_t defaultCapacity,
                  int32_t maxSize) {
        Register<T>(key, templateComponent ? &templateComponent->gameObject() : nullptr, defaultCapacity,
                    maxSize);
    }

    // A waiting instance (or a new copy when none waits), after its OnSpawned; nothing, with a
    // logged error, when the key has no pool or its component is not a T.
    template <class T>
    T* Get(const std::string& key) {
        platform::Component* c = GetComponentFromPool(key);
        if (!c) return nullptr;
        if (auto* t = dynamic_cast<T*>(c)) return t;
        platform::Debug::LogError("PoolManager.Get: pool '" + key + "' does not hold " +
                                  platform::TypeName<T>());
        Release(key, c);
        return nullptr;
    }

    // Gives the instance back after its OnDespawned. An instance already waiting is not added
    // twice (it would be handed out twice); past `maxSize` waiting copies it is destroyed.
    void Release(const std::string& key, platform::Component* instance);

    bool HasPool(const std::string& key) const { return pools_.count(key) != 0; }
    // Instances waiting in the pool of the key (0 without a pool).
    int32_t CountInactive(const std::string& key) const;

    void Awake() override;
    void OnDestroy() override;

  private:
    using Extract = platform::Component* (*)(platform::GameObject&);
    struct Pool {
        platform::Ref<platform::GameObject> templateObject;
        Extract extract = nullptr;
        int32_t maxSize = 0;
        std::vector<platform::Ref<platform::Component>> waiting;
    };

    void RegisterPool(const std::string& key, const platform::GameObject* templateObject,
                      int32_t defaultCapacity, int32_t maxSize, const std::string& typeName, Extract extract);
    platform::Component* GetComponentFromPool(const std::string& key);
    platform::Component* MakeCopy(Pool& pool);
    void Park(platform::Component* instance);
    platform::Transform* RootContainer();

    static inline platform::Ref<PoolManager> instance_;
    std::map<std::string, Pool> pools_;
};
