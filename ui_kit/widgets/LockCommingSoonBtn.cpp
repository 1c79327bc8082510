/*
 * Wires a click on the button of its own object to a tooltip and a lock shake, from Awake until
 * OnDestroy.
 */
#include "ui_kit/widgets/LockCommingSoonBtn.h"

#include "framework/util/TMPLocalizeUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/widgets/LockShake.h"

void LockCommingSoonBtn::Awake() {
    button_ = gameObject().GetComponent<platform::Button>();
    if (auto* button = button_.Get()) button->onClick.AddListener(this, &LockCommingSoonBtn::OnClick);
}

void LockCommingSoonBtn::OnDestroy() {
    if (auto* button = button_.Get()) button->onClick.RemoveListener(this, &LockCommingSoonBtn::OnClick);
}

void LockCommingSoonBtn::OnClick() {
    KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(TooltipTerm), TooltipSeconds);
    // Repeated clicks renew the tooltip call, but LockShake ignores them while a shake is running.
    if (auto* shake = lockShake.Get()) shake->Shake();
}
