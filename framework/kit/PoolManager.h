#pragma once
// Pools of reusable scene objects of one scene, keyed by text ("box", "rope", "ghost", one key per
// key-token kind). Each key holds a PrefabPool<T> of copies of one template's T component; T
// answers IPoolable::OnSpawned when taken and OnDespawned when given back. The pool itself never
// parents anything: the IPoolable implementations park themselves under PoolRoot().
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/kit/PoolStore.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/TypeName.h"
#include "platform/engine/TypeRegistry.h"

// A pooled component: told when it is taken from its pool and when it is given back.
class IPoolable {
  public:
    virtual ~IPoolable() = default;
    virtual void OnSpawned() = 0;
    virtual void OnDespawned() = 0;
};

template <class T>
concept PoolableComponent = std::is_base_of_v<platform::Component, T> && std::is_base_of_v<IPoolable, T>;

class PrefabPoolBase {
  public:
    virtual ~PrefabPoolBase() = default;
    // The component type the pool was registered with.
    virtual const std::string& ComponentTypeName() const = 0;
    virtual int32_t CountInactive() const = 0;
    // That type's id (TypeRegistry::IdOf): every take and return checks it, without a cast.
    platform::TypeRegistry::TypeId componentTypeId() const { return componentTypeId_; }

  protected:
    explicit PrefabPoolBase(platform::TypeRegistry::TypeId componentTypeId)
        : componentTypeId_(componentTypeId) {}

  private:
    platform::TypeRegistry::TypeId componentTypeId_;
};

// Copies of one template component: clones at the scene root with the engine's clone name; taken
// copies answer OnSpawned, returned ones OnDespawned; a copy past the maximum stock is destroyed
// with its whole object.
template <PoolableComponent T>
class PrefabPool final : public PrefabPoolBase {
  public:
    PrefabPool(T* prefab, int32_t capacity, int32_t maxSize)
        : PrefabPoolBase(platform::TypeRegistry::IdOf<T>()),
          prefab_(prefab),
          pool_(MakeActions(), capacity, maxSize) {}

    // Nothing when the template is gone and no copy waits.
    T* Get() { return pool_.Take().Get(); }
    void Release(T* instance) { pool_.Return(platform::Ref<T>(instance)); }
    bool InStock(const T* instance) const { return pool_.InStock(instance); }
    std::vector<platform::Ref<T>> TakeStock() { return pool_.TakeStock(); }

    const std::string& ComponentTypeName() const override { return platform::TypeName<T>(); }
    int32_t CountInactive() const override {
        int32_t n = 0;
        for (const auto& held : pool_.Stock())
            if (held) ++n;
        return n;
    }

  private:
    typename PoolStore<platform::Ref<T>>::Actions MakeActions() {
        typename PoolStore<platform::Ref<T>>::Actions a;
        a.create = [this]() -> platform::Ref<T> {
            T* prefab = prefab_.Get();
            if (!prefab) {
                platform::Debug::LogError("PrefabPool<" + platform::TypeName<T>() +
                                          ">: the template is gone, no new instance");
                return {};
            }
            return platform::Instantiate(prefab);
        };
        a.onTake = [](platform::Ref<T>& item) {
            if (T* t = item.Get()) static_cast<IPoolable*>(t)->OnSpawned();
        };
        a.onReturn = [](platform::Ref<T>& item) {
            if (T* t = item.Get()) static_cast<IPoolable*>(t)->OnDespawned();
        };
        a.onDrop = [](platform::Ref<T>& item) {
            if (T* t = item.Get()) platform::Object::Destroy(&t->gameObject());
        };
        a.isUsable = [](const platform::Ref<T>& item) { return static_cast<bool>(item); };
        return a;
    }

    platform::Ref<T> prefab_;
    PoolStore<platform::Ref<T>> pool_;
};

class PoolManager : public platform::Behaviour {
  public:
    // The live pool manager. Where the scene has none yet, the first found (inactive too) or a
    // new one on its own object in the active scene, so code that pools needs nothing set up.
    static PoolManager* Instance();
    // Where pooled objects park while inactive: the live manager's `poolRootContainer` (a child
    // "PoolRoot" of the manager is made when the scene's template sets none); nothing without a
    // live manager.
    static platform::Transform* PoolRoot();
    // The live manager, none without one (nothing is searched for or made).
    static PoolManager* Existing() { return instance_.Get(); }

    platform::Ref<platform::Transform> poolRootContainer;

    // A pool of copies of the template's T under the key; `defaultCapacity` is only the stock's
    // initial room (nothing is made ahead), at most `maxSize` given-back copies are kept.
    // An existing key is replaced with a warning; its stock is left as it is (not destroyed).
    // A template without a T, or a maxSize of 0 or less, is logged and registers nothing.
    template <PoolableComponent T>
    void Register(const std::string& key, const platform::GameObject* prefab, int32_t defaultCapacity,
                  int32_t maxSize) {
        RemoveForReplace(key);
        EnsureRoot();
        T* component = platform::IsAlive(prefab) ? prefab->GetComponent<T>() : nullptr;
        if (!component) {
            platform::Debug::LogError("PoolManager.Register: prefab không có component " + platform::TypeName<T>());
            return;
        }
        try {
            poolDict_[key] = std::make_unique<PrefabPool<T>>(component, defaultCapacity, maxSize);
        } catch (const platform::ArgumentException& e) {
            platform::Debug::LogError("PoolManager.Register: key '" + key + "': " + e.what());
        }
    }
    template <PoolableComponent T>
    void Register(const std::string& key, const T* prefabComponent, int32_t defaultCapacity, int32_t maxSize) {
        Register<T>(key, prefabComponent ? &prefabComponent->gameObject() : nullptr, defaultCapacity, maxSize);
    }

    // An instance of the key's pool, after its OnSpawned; nothing (logged) without a pool. A key
    // registered for another component type is a type error (InvalidCastException); nothing is
    // taken from its pool then.
    template <PoolableComponent T>
    T* Get(const std::string& key) {
        PrefabPoolBase* base = FindPool(key, "Get");
        if (!base) return nullptr;
        return PoolOf<T>(key, *base).Get();
    }

    // Gives the instance back to the key's pool (OnDespawned, then stocked or destroyed past the
    // maximum). Without a pool: logged, the instance is left untouched. An instance already in
    // the pool's stock is refused: stocked twice, it would be handed out to two users at once.
    template <PoolableComponent T>
    void Release(const std::string& key, T* instance) {
        if (!platform::IsAlive(instance)) return;
        PrefabPoolBase* base = FindPool(key, "Release");
        if (!base) return;
        PrefabPool<T>& pool = PoolOf<T>(key, *base);
        if (pool.InStock(instance)) {
            platform::Debug::LogWarning("PoolManager.Release: instance already back in pool '" + key +
                                        "', ignored");
            return;
        }
        pool.Release(instance);
    }

    // Hands the copies waiting in the key's pool to the caller as they wait (no OnSpawned): the
    // pool forgets them, so a scene that goes can give them to a pool that outlives it. Nothing
    // without a pool; a key registered for another component type is a type error.
    template <PoolableComponent T>
    std::vector<T*> TakeStock(const std::string& key) {
        std::vector<T*> taken;
        auto it = poolDict_.find(key);
        if (it == poolDict_.end()) return taken;
        for (auto& ref : PoolOf<T>(key, *it->second).TakeStock())
            if (T* t = ref.Get()) taken.push_back(t);
        return taken;
    }

    bool HasPool(const std::string& key) const { return poolDict_.count(key) != 0; }
    // Usable instances waiting in the key's pool (0 without a pool).
    int32_t CountInactive(const std::string& key) const;

    void Awake() override;

  private:
    void RemoveForReplace(const std::string& key);
    // Made before any copy can come back, so implementations that read `poolRootContainer`
    // directly find it set.
    void EnsureRoot();
    PrefabPoolBase* FindPool(const std::string& key, const char* operation);
    template <PoolableComponent T>
    static PrefabPool<T>& PoolOf(const std::string& key, PrefabPoolBase& base) {
        // A pool of T is the one final PrefabPool<T>, and only it holds T's id.
        auto* pool = base.componentTypeId() == platform::TypeRegistry::IdOf<T>()
                         ? static_cast<PrefabPool<T>*>(&base)
                         : nullptr;
        if (!pool)
            throw platform::InvalidCastException("PoolManager: pool '" + key + "' holds " +
                                                 base.ComponentTypeName() + ", not " + platform::TypeName<T>());
        return *pool;
    }

    // Not cleared on destroy: a destroyed manager reads as absent through the Ref.
    static inline platform::Ref<PoolManager> instance_;
    std::map<std::string, std::unique_ptr<PrefabPoolBase>> poolDict_;
};
