#include "ui_kit/kit/UIOptionUtils.h"

#include "platform/engine/Templates.h"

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
