#include "ui_kit/kit/UIOptionUtils.h"

#include "platform/engine/Templates.h"

platform::GameObject* UIOptionUtils::LoadBackgroundWinPopup(platform::Transform* parent) {
    if (!platform::Templates::Has(WinPopupBackgroundPath)) return nullptr;
    return platform::Instantiate(WinPopupBackgroundPath, parent);
}
