/*
 * Reuses clones of game objects: each registered template has a stock of inactive clones, which
 * Instantiate takes from and Destroy returns to. The object's name is the only link between a
 * clone and its pool, so clones get exactly their template's name, and renaming one cuts it off
 * from its pool. Templates without a pool are cloned and destroyed in the ordinary way.
 * Instantiating by path loads the template first and, for level paths, drops the previous level
 * from the resource cache.
 */
#include "framework/kit/KitPool.h"

#include <vector>

#include "framework/kit/KitResource.h"
#include "framework/util/LogUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"

using platform::GameObject;
using platform::Ref;

namespace {

constexpr const char* LevelPathPrefix = "Levels/Level";
constexpr platform::Color Magenta{1.f, 0.f, 1.f, 1.f};

}  // namespace

// The create callback captures this, so a Pool must stay at one address; the map holds it by
// unique_ptr for that reason.
KitPool::Pool::Pool(GameObject* templateObject, int32_t initialCapacity, int32_t maxStock)
    : instance(templateObject),
      pool(
          {
              .create = [this]() -> Ref<GameObject> {
                  GameObject* source = instance.Get();
                  // The template may have been destroyed since registration; an empty Ref then
                  // tells the caller that no clone was made.
                  if (!source) return {};
                  GameObject* clone = platform::Instantiate(source);
                  // Exactly the template's name (no clone suffix): Destroy finds the pool by it.
                  if (clone) clone->SetName(source->name());
                  return clone;
              },
              .onTake = [](Ref<GameObject>& go) {
                  if (go) go->SetActive(true);
              },
              .onReturn = [](Ref<GameObject>& go) {
                  if (!go) return;
                  // Waiting clones move under the holder, away from the parent they were used in,
                  // so they do not go when that parent is destroyed.
                  go->transform().SetParent(&KitPool::Instance()->transform(), true);
                  go->SetActive(false);
              },
              .onDrop = [](Ref<GameObject>& go) {
                  if (go) platform::Object::Destroy(go.Get());
              },
              .isUsable = [](const Ref<GameObject>& go) { return static_cast<bool>(go); },
          },
          initialCapacity, maxStock) {}

KitPool* KitPool::Instance() {
    if (!instance_) {
        GameObject* holder = GameObject::Create("KitPool");
        platform::Object::DontDestroyOnLoad(holder);
        instance_ = holder->AddComponent<KitPool>();
    }
    return instance_.Get();
}

void KitPool::Awake() {
    // A holder placed in a scene serves while none is live; the on-demand one claims itself.
    if (!instance_) instance_ = this;
}

void KitPool::OnEnable() {
    platform::SceneManager::sceneLoaded().Add(this, &KitPool::OnSceneLoaded);
}

void KitPool::OnDisable() {
    platform::SceneManager::sceneLoaded().Remove(this, &KitPool::OnSceneLoaded);
}

void KitPool::OnSceneLoaded(platform::Scene, platform::LoadSceneMode) {
    // With the flag off, pools and their stock carry over into the new scene.
    if (!releaseOnLoadScene) return;
    for (auto& [name, pool] : pools_) pool->pool.Clear();
    // Collected as Refs before anything is destroyed, so the loop does not walk a child list that
    // is changing, and a child already gone is skipped.
    std::vector<Ref<GameObject>> children;
    for (platform::Transform* child : transform().children()) children.emplace_back(&child->gameObject());
    for (auto& child : children)
        if (child) platform::Object::Destroy(child.Get());
    pools_.clear();
}

KitPool::Pool* KitPool::FindPool(const std::string& name) {
    auto it = pools_.find(name);
    if (it == pools_.end()) return nullptr;
    // A template that went with its scene can make no more clones: the pool goes with it, so the
    // name may be registered again.
    if (!it->second->instance) {
        it->second->pool.Clear();
        pools_.erase(it);
        return nullptr;
    }
    return it->second.get();
}

// The name decides: a second template with a registered name is ignored and shares the first one's
// pool. A preload count of 0 or less registers an empty pool.
void KitPool::RegisterPool(GameObject* templateObject, int numberOfPreload) {
    if (!platform::IsAlive(templateObject) || FindPool(templateObject->name())) return;
    auto pool = std::make_unique<Pool>(templateObject, InitialCapacity, MaxStock);
    Pool* registered = pool.get();
    pools_[templateObject->name()] = std::move(pool);
    for (int i = 0; i < numberOfPreload; ++i) {
        // Create rather than Take, which could hand back the clone just returned instead of making
        // another.
        Ref<GameObject> made = registered->pool.Create();
        if (!made) break;
        registered->pool.Return(made);
    }
}

// Clones still in use are left alone; with the pool gone, a later Destroy destroys them outright.
void KitPool::UnRegisterPool(const GameObject* templateObject) {
    if (!platform::IsAlive(templateObject)) return;
    auto it = pools_.find(templateObject->name());
    if (it == pools_.end()) return;
    it->second->pool.Clear();
    pools_.erase(it);
}

void KitPool::SpawnToPool(const GameObject* templateObject) {
    if (!platform::IsAlive(templateObject)) return;
    Pool* pool = FindPool(templateObject->name());
    if (!pool) return;
    Ref<GameObject> made = pool->pool.Create();
    if (made) pool->pool.Return(made);
}

GameObject* KitPool::Instantiate(const GameObject* templateObject) {
    if (!platform::IsAlive(templateObject)) return nullptr;
    // May be null even for a registered name, when the pool can supply no clone.
    if (Pool* pool = FindPool(templateObject->name())) return pool->pool.Take().Get();
    GameObject* clone = platform::Instantiate(templateObject);
    // Named like a pooled clone, so if a pool is registered under this name later, Destroy will
    // return the object to it.
    if (clone) clone->SetName(templateObject->name());
    return clone;
}

GameObject* KitPool::Instantiate(const GameObject* templateObject, bool /*active*/) {
    return Instantiate(templateObject);
}

// Loading "Levels/Level1" and then "Levels/Level2" unloads the first and remembers the second;
// loading the second again unloads nothing. Paths without the prefix leave the remembered level
// alone.
void KitPool::HandleLevelPath(const std::string& path) {
    if (path.rfind(LevelPathPrefix, 0) != 0) return;
    LogUtils::Log("Kit Pool Load Level path " + path, Magenta);
    if (!lastLevelPath_.empty() && lastLevelPath_ != path) {
        LogUtils::Log("Unload level cũ path = " + lastLevelPath_, Magenta);
        // Only the cache entry goes; the periodic unused-asset sweep reclaims the template.
        KitResource::Unload(lastLevelPath_);
    }
    lastLevelPath_ = path;
}

GameObject* KitPool::LoadTemplate(const std::string& path) {
    return KitResource::LoadInstance<GameObject>(path);
}

GameObject* KitPool::Instantiate(const std::string& path) {
    // Runs before the load, so the previous level's entry is dropped even when the new template
    // turns out to be missing.
    HandleLevelPath(path);
    GameObject* templateObject = LoadTemplate(path);
    return templateObject ? Instantiate(templateObject) : nullptr;
}

void KitPool::Destroy(GameObject* object) {
    if (!platform::IsAlive(object)) return;
    // Must come before the pool look-up: a template bears its pool's name and would otherwise be
    // put in stock as a clone.
    if (object->IsAsset()) {
        // A template of the resource folder is not a scene object: it can neither wait in a pool
        // nor be destroyed by a caller.
        platform::Debug::LogError("KitPool.Destroy: '" + object->name() + "' is a resource template, ignored");
        return;
    }
    Pool* pool = FindPool(object->name());
    if (!pool) {
        platform::Object::Destroy(object);
        return;
    }
    // A second Destroy of a waiting clone does nothing; stocked twice, it could be handed to two
    // callers at once.
    if (pool->pool.InStock(object)) return;
    pool->pool.Return(object);
}

// Counts only clones still alive, and searches the map directly so that asking never removes a
// pool as FindPool can.
int KitPool::CountInactive(const std::string& name) {
    auto it = pools_.find(name);
    if (it == pools_.end()) return 0;
    int n = 0;
    for (const auto& go : it->second->pool.Stock())
        if (go) ++n;
    return n;
}

void KitPool::Clear() {
    for (auto& [name, pool] : pools_) pool->pool.Clear();
    pools_.clear();
    lastLevelPath_.clear();
    if (KitPool* holder = instance_.Get()) platform::Object::Destroy(&holder->gameObject());
    // Emptied at once, so the next Instance call creates a new holder instead of returning the one
    // being destroyed.
    instance_.Reset();
}
