#pragma once
// Scene-object helpers: bounds of object trees, clearing and cloning children, laying objects out
// in rows, finding components in the scene, and wrap-around indices.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/render/Geometry.h"

namespace platform {
class Renderer;
class Collider;
class Collider2D;
class Rigidbody;
}  // namespace platform

// Where `ObjectUtils::AutoGet` looks.
enum class GetDir { Self = 0, Child = 1, Parent = 2 };

class ObjectUtils {
  public:
    // ---- wrap-around indices ----

    // The non-negative remainder of `value` modulo `count` (-1 with 3 gives 2); 0 when count < 1.
    static int32_t Repeat(int32_t value, int32_t count) {
        if (count < 1) return 0;
        const int64_t r = static_cast<int64_t>(value) % count;
        return static_cast<int32_t>(r < 0 ? r + count : r);
    }

    // The element at `index` wrapped into 0 .. count - 1 in both directions; an empty list is
    // IndexOutOfRangeException.
    template <class T>
    static const T& GetRepeat(const std::vector<T>& list, int32_t index) {
        if (list.empty()) throw platform::IndexOutOfRangeException("Index was outside the bounds of the array.");
        return list[static_cast<size_t>(Repeat(index, static_cast<int32_t>(list.size())))];
    }

    // ---- bounds ----

    // A 3D collider's bounds, else a 2D collider's, else a renderer's, else zero bounds.
    static platform::Bounds DefaultMeasure(const platform::Component* component);

    // The bounds of the T components on the object and below it (inactive objects, and disabled
    // components, only with `includeInactive`), each measured by `getBounds` (the default measure
    // when none). While the result has zero size the next component replaces it, after that each
    // one grows it. None counted: zero bounds.
    template <class T>
    static platform::Bounds GetBounds(const platform::GameObject* go, bool includeInactive,
                                      const std::function<platform::Bounds(T*)>& getBounds = {}) {
        platform::Bounds result;
        if (!platform::IsAlive(go)) return result;
        bool first = true;
        for (T* component : go->template GetComponentsInChildren<T>(includeInactive)) {
            if (!platform::IsAlive(component)) continue;
            if (!includeInactive && IsDisabled(component)) continue;
            const platform::Bounds b = getBounds ? getBounds(component) : DefaultMeasure(component);
            if (first || IsZeroSize(result)) {
                result = b;
                first = false;
            } else {
                result.Encapsulate(b);
            }
        }
        return result;
    }

    // The objects that are alive, each measured as above, in order: the first result as it is,
    // each later one encapsulated. No object: zero bounds.
    template <class T>
    static platform::Bounds GetBounds(bool includeInactive, const std::function<platform::Bounds(T*)>& getBounds,
                                      const std::vector<const platform::GameObject*>& gos) {
        platform::Bounds result;
        bool first = true;
        for (const platform::GameObject* go : gos) {
            if (!platform::IsAlive(go)) continue;
            const platform::Bounds b = GetBounds<T>(go, includeInactive, getBounds);
            if (first) {
                result = b;
                first = false;
            } else {
                result.Encapsulate(b);
            }
        }
        return result;
    }

    static platform::Bounds GetRendererBounds(const platform::GameObject* go, bool includeInactive = false);
    static platform::Bounds GetColliderBounds(const platform::GameObject* go, bool includeInactive = false);
    static platform::Bounds GetCollider2DBounds(const platform::GameObject* go, bool includeInactive = false);

    // The box from the componentwise minimum to the maximum of the points; none: zero bounds.
    static platform::Bounds GetBounds(const std::vector<platform::Vector3>& vs);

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

    // The rectangle of `size` centred on `center` (the first argument is not read).
    static platform::Rect FromCenter(const platform::Rect& rect, platform::Vector2 center, platform::Vector2 size) {
        (void)rect;
        return {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
    }

    // Mass, damping, angular damping, constraints, freeze-rotation, gravity, kinematic flag and
    // collision detection mode, in that order. Nothing when either body is missing.
    static void CopyRigidbody(const platform::Rigidbody* from, platform::Rigidbody* to);

    // ---- components ----

    // Replaces the target (also by none) with the T on o's object (Self), on it or below it
    // (Child; inactive ones with `inactiveChild`), or on it or above it (Parent).
    template <class T>
    static void AutoGet(const platform::Component* o, T*& target, GetDir dir, bool inactiveChild = false) {
        target = nullptr;
        if (!platform::IsAlive(o)) return;
        switch (dir) {
            case GetDir::Self: target = o->template GetComponent<T>(); break;
            case GetDir::Child: target = o->template GetComponentInChildren<T>(inactiveChild); break;
            case GetDir::Parent: target = o->template GetComponentInParent<T>(); break;
        }
    }
    template <class T>
    static void AutoGet(const platform::Component* o, platform::Ref<T>& target, GetDir dir,
                        bool inactiveChild = false) {
        T* found = nullptr;
        AutoGet(o, found, dir, inactiveChild);
        target = platform::Ref<T>(found);
    }

    // Destroys the object of every T on the transform's object and its active descendants, the
    // last found first, so a parent found before its child is not freed under it. Immediate: freed
    // now; else marked now and freed at the end of the frame. Templates (assets) go only when
    // immediate and `allowAssets` is set: the engine refuses to drop an asset any other way.
    template <class T>
    static void ClearChildrenOfType(platform::Transform* root, bool immediate, bool allowAssets = false) {
        if (!platform::IsAlive(root)) return;
        std::vector<platform::Ref<platform::GameObject>> found;
        for (T* item : root->gameObject().template GetComponentsInChildren<T>(false))
            if (platform::IsAlive(item)) found.emplace_back(&item->gameObject());
        for (auto it = found.rbegin(); it != found.rend(); ++it) {
            platform::GameObject* go = it->Get();
            if (!go) continue;
            if (go->IsAsset() && !(immediate && allowAssets)) continue;
            if (immediate) {
                platform::Object::DestroyImmediate(go);
            } else {
                platform::Object::Destroy(go);
            }
        }
    }

    // Lays the items out in rows of about the square root of their total width (at least
    // `minRowX`), then centres the block on `parent`.
    template <class T>
    static void DistributeObjects(const std::vector<T*>& items, platform::Transform* parent,
                                  platform::Vector2 spacing, float minRowX) {
        std::vector<platform::Transform*> transforms;
        for (T* item : items)
            if (platform::IsAlive(item)) transforms.push_back(&item->transform());
        DistributeTransforms(transforms, parent, spacing, minRowX);
    }

    // (object, "scene") for every active T in the loaded scenes; nothing when `scene` is clear.
    // `assets` has no effect.
    template <class T>
    static std::vector<std::pair<T*, std::string>> GetObjectsOfType(bool scene, bool assets) {
        (void)assets;
        std::vector<std::pair<T*, std::string>> out;
        if (!scene) return out;
        for (T* found : platform::FindObjectsOfType<T>(false)) out.emplace_back(found, "scene");
        return out;
    }

    // The first T on the active scene's roots or below them (inactive included), root by root.
    template <class T>
    static T* GetSceneObjectOfType() {
        for (platform::GameObject* root : platform::SceneManager::GetActiveScene().GetRootGameObjects())
            if (platform::IsAlive(root))
                if (T* found = root->template GetComponentInChildren<T>(true)) return found;
        return nullptr;
    }

    // Every T on the active scene's roots and below them (inactive included), root after root,
    // gathered when called.
    template <class T>
    static std::vector<T*> GetSceneObjectsOfType() {
        std::vector<T*> out;
        for (platform::GameObject* root : platform::SceneManager::GetActiveScene().GetRootGameObjects())
            if (platform::IsAlive(root))
                for (T* found : root->template GetComponentsInChildren<T>(true)) out.push_back(found);
        return out;
    }

    // A clone of the template under the parent with the template's local placement. The platform
    // has no template links, so `keepLink` changes nothing.
    template <class T>
    static T* InstantiatePrefab(const T* templateComponent, platform::Transform* parent, bool keepLink = true) {
        (void)keepLink;
        return platform::Instantiate(templateComponent, parent);
    }

    // Starts on the host a routine that waits for `yield` once, then calls `onComplete` (when
    // given). An empty handle when the host is missing or destroyed.
    template <class Wait>
    static platform::RoutineHandle TWLEWait(platform::Behaviour* host, Wait yield,
                                            std::function<void()> onComplete = {}) {
        if (!platform::IsAlive(host)) return {};
        return host->StartCoroutine(WaitThen(std::move(yield), std::move(onComplete)));
    }

  private:
    static bool IsDisabled(const platform::Component* component);
    static bool IsZeroSize(const platform::Bounds& b) {
        const platform::Vector3 size = b.size();
        return size.x * size.x + size.y * size.y + size.z * size.z < 1e-10f;
    }
    static void DistributeTransforms(const std::vector<platform::Transform*>& items, platform::Transform* parent,
                                     platform::Vector2 spacing, float minRowX);
    template <class Wait>
    static platform::Routine WaitThen(Wait yield, std::function<void()> onComplete) {
        co_await yield;
        if (onComplete) onComplete();
    }
};
