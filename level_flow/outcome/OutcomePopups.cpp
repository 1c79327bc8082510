/*
 * Creates the continue popup on a new object of its own; Init stores the offer and schedules the
 * change to the home scene one frame later.
 */
#include "level_flow/outcome/OutcomePopups.h"

#include "framework/boot/GameEntry.h"
#include "framework/boot/KitEntryScene.h"
#include "framework/util/CoroutineUtils.h"

ContinuePopup* ContinuePopup::Push() {
    return platform::GameObject::Create("ContinuePopup")->AddComponent<ContinuePopup>();
}

void ContinuePopup::Init(ReviveType type) {
    offer_ = type;
    CoroutineUtils::WaitNextFrame(
        this,
        [] {
            if (auto* entry = KitEntryScene::Instance()) entry->ChangeScene(GameEntry::HomeScene, true);
        },
        1);
}
