/*
 * Swaps the art under a parent for a fresh instance of a template, and registers skeleton-based
 * templates for popup backgrounds. The frame, mascot and popup loaders differ only in the path
 * they pass to LoadBackground, so its handling of empty paths, missing templates and old children
 * holds for them all. A background has to be registered under its path before it is loaded, or the
 * parent is left empty.
 */
#include "ui_kit/kit/UIOptionUtils.h"

#include <memory>
#include <vector>

#include "platform/anim/SkeletonComponents.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"

platform::GameObject* UIOptionUtils::LoadBackground(platform::Transform* parent, const std::string& templatePath) {
    // An empty path leaves the present children in place, whereas a path without a template clears
    // them first and then returns null.
    if (templatePath.empty()) return nullptr;
    if (parent) {
        // A copy of the list: a destroyed child leaves it.
        const std::vector<platform::Transform*> children = parent->children();
        for (platform::Transform* child : children) platform::Object::Destroy(&child->gameObject());
    }
    // The mascot and loading art are optional resources (the headless build registers none), so a
    // missing template is not an error: the parent stays empty.
    if (!platform::Templates::Has(templatePath)) return nullptr;
    platform::GameObject* made = platform::Instantiate(templatePath, parent);
    if (!made) return nullptr;
    // The instance is set to the parent's origin at scale 1 without rotation, so a root pose
    // stored in the template has no effect.
    made->transform().SetLocalScale({1, 1, 1});
    made->transform().SetLocalRotation(platform::QuaternionFromEuler({0, 0, 0}));
    made->transform().SetLocalPosition({0, 0, 0});
    return made;
}

platform::GameObject* UIOptionUtils::LoadBackgroundLoadingFrame(platform::Transform* parent) {
    return LoadBackground(parent, GetLoadingFrameBackgroundPrefabPath());
}

platform::GameObject* UIOptionUtils::LoadBackgroundHomeFrame(platform::Transform* parent) {
    return LoadBackground(parent, GetHomeFrameBackgroundPrefabPath());
}

platform::GameObject* UIOptionUtils::LoadBackgroundHomeMascot(platform::Transform* parent) {
    return LoadBackground(parent, GetHomeMascotPrefabPath());
}

platform::GameObject* UIOptionUtils::LoadBackgroundWinPopup(platform::Transform* parent) {
    return LoadBackground(parent, GetWinPopupBackgroundPrefabPath());
}

platform::GameObject* UIOptionUtils::LoadBackgroundLosePopup(platform::Transform* parent) {
    return LoadBackground(parent, GetLosePopupBackgroundPrefabPath());
}

void UIOptionUtils::RegisterPopupBackground(const char* path, const char* skeletonName, const char* startAnimation,
                                            const char* loopAnimation) {
    // The first registration of a path wins: a repeated call does nothing and does not replace a
    // template that is already there.
    if (platform::Templates::Has(path)) return;
    platform::SkeletonDescription description;
    description.name = skeletonName;
    description.width = 1080;
    description.height = 1920;
    description.animations = {{startAnimation, 1.0f}, {loopAnimation, 2.0f}};
    std::shared_ptr<platform::SkeletonDataAsset> asset = platform::SkeletonDataAsset::Create(description);
    // The builder holds the asset by shared pointer, so it outlives this call for as long as the
    // builder is kept, and all instances made from the path share the one asset.
    platform::Templates::Register(
        path,
        [asset](platform::GameObject& root) {
            root.AddComponent<platform::SkeletonGraphic>()->SetSkeletonDataAsset(asset);
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}
