#pragma once
// Templates (prefabs, popups, scene parts) are code: a builder registered under
// a resource path or a class name fills a fresh root object. Level templates
// and other data-driven families register one builder for a path prefix.
#include <functional>
#include <string>

#include "platform/engine/GameObject.h"

namespace platform {

class Templates {
  public:
    using Builder = std::function<void(GameObject& root)>;
    // Builds the template at `path` into the root; answers false when the family has no such member.
    using FamilyBuilder = std::function<bool(const std::string& path, GameObject& root)>;

    // Makes the root's transform (a RectTransform for UI templates); none: a plain Transform.
    using TransformFactory = std::function<std::unique_ptr<Transform>()>;

    static void Register(const std::string& key, Builder builder, TransformFactory rootTransform = {});
    static void RegisterFamily(const std::string& prefix, FamilyBuilder builder,
                               TransformFactory rootTransform = {});
    template <class TTransform>
    static TransformFactory TransformOf() {
        return [] { return std::unique_ptr<Transform>(std::make_unique<TTransform>()); };
    }
    static bool Has(const std::string& key);
    // The key the root object was built from (a build or a copy of one); empty for any other object.
    static const std::string& KeyOf(const GameObject* root);
    // Forgets the builder registered under the key (tests that register a template take it back,
    // so a later case finds the process as it was); a family is not touched.
    static void Unregister(const std::string& key);

    // Builds a fresh object tree from the template: into the active scene (or under
    // the parent), or as a template asset that never wakes. Answers nullptr for an
    // unknown key. Lifecycle handlers run after the builder has filled everything.
    static GameObject* Build(const std::string& key, Transform* parent = nullptr, bool asAsset = false);
};

// A copy of a template object (named like the engine names clones: "(Clone)"),
// under the parent. The original must come from a template builder.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
// The same for a component of a template: answers the matching component of the copy.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, Transform* parent = nullptr) {
    if (!original) return nullptr;
    GameObject* copy = Instantiate(&original->gameObject(), parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}
// Builds the template registered under the key (a path or a class name) as a clone.
GameObject* Instantiate(const std::string& templateKey, Transform* parent = nullptr);

}  // namespace platform
