#include "ui_kit/kit/UIOptionUtils.h"

#include <memory>

#include "platform/anim/SkeletonComponents.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"

platform::GameObject* UIOptionUtils::LoadBackgroundWinPopup(platform::Transform* parent) {
    if (!platform::Templates::Has(WinPopupBackgroundPath)) return nullptr;
    return platform::Instantiate(WinPopupBackgroundPath, parent);
}

platform::GameObject* UIOptionUtils::LoadBackgroundLosePopup(platform::Transform* parent) {
    if (!platform::Templates::Has(LosePopupBackgroundPath)) return nullptr;
    return platform::Instantiate(LosePopupBackgroundPath, parent);
}

platform::GameObject* UIOptionUtils::LoadBackgroundHomeFrame(platform::Transform* parent) {
    if (!platform::Templates::Has(HomeBackgroundPath)) return nullptr;
    return platform::Instantiate(HomeBackgroundPath, parent);
}

void UIOptionUtils::RegisterPopupBackground(const char* path, const char* skeletonName, const char* startAnimation,
                                            const char* loopAnimation) {
    if (platform::Templates::Has(path)) return;
    platform::SkeletonDescription description;
    description.name = skeletonName;
    description.width = 1080;
    description.height = 1920;
    description.animations = {{startAnimation, 1.0f}, {loopAnimation, 2.0f}};
    std::shared_ptr<platform::SkeletonDataAsset> asset = platform::SkeletonDataAsset::Create(description);
    platform::Templates::Register(
        path,
        [asset](platform::GameObject& root) {
            root.AddComponent<platform::SkeletonGraphic>()->SetSkeletonDataAsset(asset);
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}
