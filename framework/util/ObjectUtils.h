#pragma once
// Small scene-object helpers shared by the play scene.
#include <cstdint>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"

class ObjectUtils {
  public:
    // The average of the points; the zero vector for a missing or empty list.
    static platform::Vector3 AverageVectors(const std::vector<platform::Vector3>* vectors) {
        if (!vectors || vectors->empty()) return platform::Vector3(0.f);
        platform::Vector3 sum(0.f);
        for (const auto& v : *vectors) sum += v;
        return sum / static_cast<float>(vectors->size());
    }
    static platform::Vector3 AverageVectors(const std::vector<platform::Vector3>& vectors) {
        return AverageVectors(&vectors);
    }

    // Destroys the object of every T found on the transform and below it (inactive ones too),
    // the last found first, so a parent found before its child is not freed under it. Immediate:
    // freed now; else marked now and freed at the end of the frame. Templates are assets: they
    // are never destroyed here, whatever `allowAssets` says (kept for the callers' shape).
    template <class T>
    static void ClearChildrenOfType(platform::Transform* root, bool immediate, bool allowAssets = false) {
        (void)allowAssets;
        if (!root) return;
        std::vector<platform::Ref<platform::GameObject>> found;
        for (T* item : root->gameObject().template GetComponentsInChildren<T>(true))
            found.emplace_back(&item->gameObject());
        for (auto it = found.rbegin(); it != found.rend(); ++it) {
            platform::GameObject* go = it->Get();
            if (!go || go->IsAsset()) continue;
            if (immediate) {
                platform::Object::DestroyImmediate(go);
            } else {
                platform::Object::Destroy(go);
            }
        }
    }

    // The element at the index wrapped into 0 .. count - 1 (negative indices wrap from the end).
    // The list must not be empty.
    template <class T>
    static const T& GetRepeat(const std::vector<T>& list, int32_t index) {
        const int32_t count = static_cast<int32_t>(list.size());
        int32_t wrapped = index % count;
        if (wrapped < 0) wrapped += count;
        return list[static_cast<size_t>(wrapped)];
    }

    // A new instance of the template under the parent. The platform has no template links, so
    // `keepLink` changes nothing: the copy is always a plain instance.
    template <class T>
    static T* InstantiatePrefab(const T* templateComponent, platform::Transform* parent, bool keepLink = true) {
        (void)keepLink;
        return platform::Instantiate(templateComponent, parent);
    }
};
