/*
 * Thin helpers through which the level tutorials reach the overlay, the pointer and analytics. The
 * overlay is looked up again on each call and a missing one turns the call into a no-op, so
 * callers need no checks of their own.
 */
#include "level_flow/tutorials/levels/LevelTutorialSupport.h"

#include "ads/RuzIRE.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "level_flow/tutorials/TutorialBase.h"
#include "level_flow/tutorials/TutorialUIManager.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"

namespace LevelTutorialSupport {

void ShowTerm(const char* term) {
    auto* ui = TutorialUIManager::Instance();
    if (!ui) return;
    std::string text = TMPLocalizeUtils::GetLocalizedString(term);
    // An empty lookup result shows the raw term, such as TUT_FILL, rather than an empty box.
    if (text.empty()) text = term;
    ui->ShowTextBox(text, false, true);
}

void HideText() {
    if (auto* ui = TutorialUIManager::Instance()) ui->HideTextBox();
}

void BlockInput(bool block) {
    if (auto* ui = TutorialUIManager::Instance()) ui->BlockInput(block);
}

void ClearPointers() {
    if (auto* ui = TutorialUIManager::Instance()) ui->ClearPointer();
}

platform::GameObject* SpawnPointerWorld(const TutorialBase& tutorial, platform::Vector3 worldPosition,
                                        const char* animatorState) {
    auto* ui = TutorialUIManager::Instance();
    if (!ui) return nullptr;
    platform::GameObject* pointer = ui->SpawnPointerWorld(tutorial.pointerPrefab.Get(), worldPosition);
    if (pointer && animatorState)
        if (auto* animator = pointer->GetComponentInChildren<platform::Animator>(true))
            animator->Play(animatorState);
    return pointer;
}

// Takes the reference itself so that it can be cleared: a second call with the same variable finds
// nothing and does nothing, which lets cleanup paths overlap.
void DestroyPointer(platform::Ref<platform::GameObject>& pointer) {
    if (platform::GameObject* object = pointer.Get()) platform::Object::Destroy(object);
    pointer.Reset();
}

void SendEvent(const char* eventName) {
    RuzIRE::AddTrackingEventFirebase(eventName);
}

}  // namespace LevelTutorialSupport
