#include "framework/kit/KitPool.h"

#include <algorithm>

#include "framework/kit/KitResource.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"

using platform::GameObject;
using platform::Ref;

namespace {
constexpr const char* LevelPathPrefix = "Levels/Level";
}

KitPool::Pool* KitPool::FindPool(const std::string& name) {
    auto it = pools_.find(name);
    if (it == pools_.end()) return nullptr;
    // A pool whose object went with its scene (or the engine) starts again from its template.
    if (!it->second.templateObject) {
        pools_.erase(it);
        return nullptr;
    }
    return &it->second;
}

GameObject* KitPool::MakeCopy(const GameObject* templateObject, platform::Transform* parent) {
    GameObject* copy = platform::Instantiate(templateObject, parent);
    if (copy) copy->SetName(templateObject->name());  // Destroy finds the pool by this name
    return copy;
}

void KitPool::Park(Pool& pool, GameObject* copy) {
    if (!pool.root) {
        pool.root = GameObject::Create("Pool_" + pool.templateObject->name());
        platform::Object::DontDestroyOnLoad(pool.root.Get());
    }
    copy->SetActive(false);
    copy->transform().SetParent(&pool.root->transform(), false);
    pool.waiting.emplace_back(copy);
}

void KitPool::RegisterPool(GameObject* templateObject, int preloadCount) {
    if (!platform::IsAlive(templateObject) || FindPool(templateObject->name())) return;
    Pool& pool = pools_[templateObject->name()];
    pool.templateObject = templateObject;
    for (int i = 0; i < preloadCount; ++i) {
        GameObject* copy = MakeCopy(templateObject, nullptr);
        if (!copy) break;
        Park(pool, copy);
    }
}

GameObject* KitPool::Instantiate(const std::string& resourcePath) {
    if (resourcePath.rfind(LevelPathPrefix, 0) == 0) {
        // One level template at a time stays loaded: the previous level's goes from the caches.
        if (!lastLevelPath_.empty() && lastLevelPath_ != resourcePath) {
            KitResource::Unload(lastLevelPath_);
            if (platform::Resources::IsCached(lastLevelPath_)) {
                if (GameObject* old = platform::Resources::Load<GameObject>(lastLevelPath_))
                    platform::Resources::UnloadAsset(old);
            }
        }
        lastLevelPath_ = resourcePath;
    }
    GameObject* templateObject = platform::Resources::Load<GameObject>(resourcePath);
    if (!templateObject) return nullptr;
    return Instantiate(templateObject);
}

GameObject* KitPool::Instantiate(const GameObject* templateObject) {
    if (!platform::IsAlive(templateObject)) return nullptr;
    Pool* pool = FindPool(templateObject->name());
    if (!pool) return MakeCopy(templateObject, nullptr);
    GameObject* copy = nullptr;
    while (!copy && !pool->waiting.empty()) {
        copy = pool->waiting.back().Get();  // a copy destroyed while waiting is skipped
        pool->waiting.pop_back();
    }
    if (!copy) {
        copy = MakeCopy(pool->templateObject.Get(), nullptr);
        if (!copy) return nullptr;
    } else {
        copy->transform().SetParent(nullptr, false);
    }
    copy->SetActive(true);
    return copy;
}

void KitPool::Destroy(GameObject* object) {
    if (!platform::IsAlive(object)) return;
    Pool* pool = FindPool(object->name());
    if (!pool || object == pool->templateObject.Get()) {
        if (!object->IsAsset()) platform::Object::Destroy(object);
        return;
    }
    for (auto& waiting : pool->waiting)
        if (waiting.Get() == object) return;  // given back twice: it must not be handed out twice
    Park(*pool, object);
}

int KitPool::CountInactive(const std::string& name) {
    auto it = pools_.find(name);
    if (it == pools_.end()) return 0;
    return static_cast<int>(std::count_if(it->second.waiting.begin(), it->second.waiting.end(),
                                          [](const Ref<GameObject>& go) { return static_cast<bool>(go); }));
}

void KitPool::Clear() {
    for (auto& [name, pool] : pools_)
        if (pool.root) platform::Object::Destroy(pool.root.Get());
    pools_.clear();
    lastLevelPath_.clear();
}
