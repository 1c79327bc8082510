#include "framework/kit/PoolManager.h"

using platform::Debug;
using platform::GameObject;
using platform::Transform;

PoolManager* PoolManager::Instance() {
    if (!instance_) {
        if (PoolManager* found = platform::FindObjectOfType<PoolManager>(true)) {
            instance_ = found;
        } else {
            // Awake of the new component claims the instance.
            GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        }
    }
    return instance_.Get();
}

Transform* PoolManager::PoolRoot() {
    PoolManager* manager = instance_.Get();
    if (!manager) return nullptr;
    manager->EnsureRoot();
    return manager->poolRootContainer.Get();
}

void PoolManager::EnsureRoot() {
    if (poolRootContainer) return;
    GameObject* root = GameObject::Create("PoolRoot", &transform());
    poolRootContainer = &root->transform();
}

void PoolManager::Awake() {
    if (instance_ && instance_.Get() != this) {
        // One manager per scene: a second one would split the pools between two registries.
        platform::Object::Destroy(&gameObject());
        return;
    }
    instance_ = this;
}

void PoolManager::RemoveForReplace(const std::string& key) {
    auto it = poolDict_.find(key);
    if (it == poolDict_.end()) return;
    Debug::LogWarning("PoolManager: key '" + key + "' đã tồn tại, ghi đè.");
    // Only the registry entry goes: copies in its stock stay where they are, with their scene.
    poolDict_.erase(it);
}

PrefabPoolBase* PoolManager::FindPool(const std::string& key, const char* operation) {
    auto it = poolDict_.find(key);
    if (it == poolDict_.end()) {
        Debug::LogError(std::string("PoolManager.") + operation + ": không tìm thấy pool cho key '" + key + "'");
        return nullptr;
    }
    return it->second.get();
}

int32_t PoolManager::CountInactive(const std::string& key) const {
    auto it = poolDict_.find(key);
    return it == poolDict_.end() ? 0 : it->second->CountInactive();
}
