#include "framework/kit/PoolManager.h"

#include <algorithm>

#include "platform/engine/Templates.h"

using platform::Component;
using platform::Debug;
using platform::GameObject;
using platform::Object;
using platform::Ref;
using platform::Transform;

PoolManager* PoolManager::Instance() {
    if (!instance_) {
        instance_ = platform::FindObjectOfType<PoolManager>(true);
        if (!instance_) {
            // Awake of the new component claims the instance.
            GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        }
    }
    return instance_.Get();
}

void PoolManager::Awake() {
    instance_ = this;
}

void PoolManager::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
}

Transform* PoolManager::RootContainer() {
    if (!poolRootContainer) {
        GameObject* root = GameObject::Create("PoolRoot", &transform());
        poolRootContainer = &root->transform();
    }
    return poolRootContainer.Get();
}

void PoolManager::RegisterPool(const std::string& key, const GameObject* templateObject,
                               int32_t defaultCapacity, int32_t maxSize, const std::string& typeName,
                               Extract extract) {
    if (!platform::IsAlive(templateObject) || !extract(const_cast<GameObject&>(*templateObject))) {
        Debug::LogError("PoolManager: template '" +
                        (templateObject ? templateObject->name() : std::string("null")) + "' has no " +
                        typeName + ", no pool for key '" + key + "'");
        return;
    }
    if (auto it = pools_.find(key); it != pools_.end()) {
        Debug::LogWarning("PoolManager: key '" + key + "' đã tồn tại, ghi đè.");
        for (auto& waiting : it->second.waiting)
            if (waiting) Object::Destroy(&waiting->gameObject());
        pools_.erase(it);
    }
    Pool& pool = pools_[key];
    pool.templateObject = const_cast<GameObject*>(templateObject);
    pool.extract = extract;
    pool.maxSize = std::max(0, maxSize);
    int32_t ahead = std::min(std::max(0, defaultCapacity), pool.maxSize);
    for (int32_t i = 0; i < ahead; ++i) {
        Component* copy = MakeCopy(pool);
        if (!copy) break;
        Park(copy);
        pool.waiting.emplace_back(copy);
    }
}

Component* PoolManager::MakeCopy(Pool& pool) {
    if (!pool.templateObject) return nullptr;
    GameObject* copy = platform::Instantiate(pool.templateObject.Get(), RootContainer());
    if (!copy) return nullptr;
    return pool.extract(*copy);
}

void PoolManager::Park(Component* instance) {
    GameObject& go = instance->gameObject();
    if (go.transform().parent() != RootContainer()) go.transform().SetParent(RootContainer(), false);
    go.SetActive(false);
}

Component* PoolManager::GetComponentFromPool(const std::string& key) {
    auto it = pools_.find(key);
    if (it == pools_.end()) {
        Debug::LogError("PoolManager.Get: không tìm thấy pool cho key '" + key + "'");
        return nullptr;
    }
    Pool& pool = it->second;
    Component* instance = nullptr;
    while (!instance && !pool.waiting.empty()) {
        instance = pool.waiting.back().Get();  // a copy destroyed while waiting is skipped
        pool.waiting.pop_back();
    }
    if (!instance) instance = MakeCopy(pool);
    if (!instance) return nullptr;
    if (auto* poolable = dynamic_cast<IPoolable*>(instance)) {
        poolable->OnSpawned();
    } else {
        instance->gameObject().SetActive(true);
    }
    return instance;
}

void PoolManager::Release(const std::string& key, Component* instance) {
    if (!platform::IsAlive(instance)) return;
    auto it = pools_.find(key);
    if (it == pools_.end()) {
        Debug::LogError("PoolManager.Release: không tìm thấy pool cho key '" + key + "'");
        return;
    }
    Pool& pool = it->second;
    for (auto& waiting : pool.waiting)
        if (waiting.Get() == instance) return;  // given back twice: it must not be handed out twice
    if (auto* poolable = dynamic_cast<IPoolable*>(instance)) poolable->OnDespawned();
    if (!platform::IsAlive(instance)) return;
    if (static_cast<int32_t>(pool.waiting.size()) >= pool.maxSize) {
        Object::Destroy(&instance->gameObject());
        return;
    }
    Park(instance);
    pool.waiting.emplace_back(instance);
}

int32_t PoolManager::CountInactive(const std::string& key) const {
    auto it = pools_.find(key);
    if (it == pools_.end()) return 0;
    int32_t n = 0;
    for (auto& waiting : it->second.waiting)
        if (waiting) ++n;
    return n;
}
