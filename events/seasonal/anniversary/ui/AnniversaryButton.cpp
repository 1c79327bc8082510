/*
 * Drives the home button's dot, visibility, tap and collect animation, asking AnniversaryService
 * afresh each time and keeping no event state of its own. The dot is refreshed by the
 * pickaxe-change event, by enabling, by the poll and when the popup hides. Visibility is decided
 * in UpdateActiveState, which OnEnable calls once and Poll then repeats. A collect animation pairs
 * a gate hold with a pending completion, and FinishCollect releases both whether the wait ran out,
 * a newer animation replaced it or the button was disabled.
 */
#include "events/seasonal/anniversary/ui/AnniversaryButton.h"

#include <string>
#include <utility>

#include "analytics/FeatureData.h"
#include "events/seasonal/anniversary/AnniversaryEvents.h"
#include "events/seasonal/anniversary/AnniversaryService.h"
#include "events/seasonal/anniversary/ui/AnniversaryPopup.h"
#include "framework/util/CoroutineUtils.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/TempData.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {
constexpr const char* MismatchTimeTerm = "EVENT_MISMATCH_DATE_TIME";
}  // namespace

void AnniversaryButton::Awake() {
    button = GetComponent<platform::Button>();
    if (platform::Button* own = button.Get()) own->onClick.AddListener(this, &AnniversaryButton::OnClick);
    AnniversaryEvents::AddChangePickaxes(AnniversaryEvents::Listener(this, &AnniversaryButton::UpdateState));
    subscribed_ = true;
}

void AnniversaryButton::OnDestroy() {
    if (platform::Button* own = button.Get()) own->onClick.RemoveListener(this, &AnniversaryButton::OnClick);
    // The listener is rebuilt from the same object and method as in Awake, which is what
    // identifies the one to remove.
    if (subscribed_)
        AnniversaryEvents::RemoveChangePickaxes(AnniversaryEvents::Listener(this, &AnniversaryButton::UpdateState));
    subscribed_ = false;
    collectFlowHold.Dispose();
    // Dropped without being called: the completion runs from FinishCollect, not during
    // destruction.
    pendingCompletion_ = nullptr;
}

void AnniversaryButton::OnEnable() {
    UpdateState();
    // Polling starts only if the icon may show; otherwise UpdateActiveState has just deactivated
    // the object.
    if (UpdateActiveState()) pollRoutine_ = StartCoroutine(Poll());
}

void AnniversaryButton::OnDisable() {
    if (pollRoutine_.IsRunning()) StopCoroutine(pollRoutine_);
    pollRoutine_ = {};
    // A collect animation cut short by the button going away (the poll hid it, the screen left)
    // must not keep the home flow's gate shut nor the home screen counting an animation that ends
    // never.
    if (collectRoutine_.IsRunning()) StopCoroutine(collectRoutine_);
    collectRoutine_ = {};
    FinishCollect();
}

platform::Routine AnniversaryButton::Poll() {
    const platform::WaitForSecondsRealtime second{PollSeconds};
    for (;;) {
        co_await second;
        // Deactivating the object also runs OnDisable, so a poll that hides the button ends any
        // running collect animation too.
        if (!UpdateActiveState()) co_return;
    }
}

void AnniversaryButton::UpdateState() {
    if (platform::GameObject* dot = notiIcon.Get()) dot->SetActive(AnniversaryService::HasHomeNotification());
}

bool AnniversaryButton::UpdateActiveState() {
    if (!AnniversaryService::CanShowHomeIcon()) {
        gameObject().SetActive(false);
        return false;
    }
    // Under a time-cheat block the icon stays visible with its dot off, and a tap on it is
    // answered with a tooltip.
    if (AnniversaryService::IsBlockedByTimeCheat()) {
        if (platform::GameObject* dot = notiIcon.Get()) dot->SetActive(false);
    } else {
        UpdateState();
    }
    return true;
}

void AnniversaryButton::OnFinishedEvent() { gameObject().SetActive(false); }

void AnniversaryButton::OnClick() {
    if (!AnniversaryService::CanShowHomeIcon()) {
        UpdateState();
        KitTooltipManager::Show(NotActiveText, TooltipSeconds);
        return;
    }
    if (AnniversaryService::IsBlockedByTimeCheat()) {
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(MismatchTimeTerm), TooltipSeconds);
        return;
    }
    AnniversaryAnalytics::Track("home_icon_click");
    AnniversaryService::SetNextFeatureOpenTypeMetricove(FeatureData::OpenTypeEnum::Click);
    FrameManager* frames = FrameManager::Instance();
    AnniversaryPopup* popup = frames ? frames->Push<AnniversaryPopup>() : nullptr;
    if (!popup) return;
    // The popup's hide callback can run after the button is gone, so it holds a Ref and checks it
    // instead of capturing this.
    platform::Ref<AnniversaryButton> self(this);
    popup->SetActionHide([self](FrameBase*) {
        if (AnniversaryButton* shown = self.Get()) shown->UpdateState();
    });
}

bool AnniversaryButton::TryPlayCollectAnimation(const std::function<void()>& onCompleted) {
    const int32_t count = TempData::PreAnniversaryPickaxesCollected;
    if (count <= 0) return false;
    // The count is used up here, so one win plays once: with 5 stored, the label reads "+5", the
    // event carries 5, and a second call finds 0 and returns false.
    TempData::PreAnniversaryPickaxesCollected = 0;
    UpdateState();
    platform::Animator* anim = animator.Get();
    platform::Text* label = txtPickaxes.Get();
    if (!anim || !label || collectAnimationState.empty()) return false;

    if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(EnumAudio::candy_collect);
    // A second animation before the first ended: the first one's completion runs now.
    if (collectRoutine_.IsRunning()) StopCoroutine(collectRoutine_);
    collectRoutine_ = {};
    // Must come before the new hold and completion are stored, or it would release and run those
    // instead of the earlier ones.
    FinishCollect();
    collectFlowHold = HomeAutoPopupGate::Acquire(GateTag);
    pendingCompletion_ = onCompleted;
    label->SetText("+" + std::to_string(count));
    anim->Play(collectAnimationState, 0, 0.f);
    OnCollectAnimationStarted.Invoke(count);
    const float length = anim->GetCurrentAnimatorStateInfo(0).length;
    platform::Ref<AnniversaryButton> self(this);
    collectRoutine_ = CoroutineUtils::WaitInvoke(this, length, [self] {
        if (AnniversaryButton* shown = self.Get()) {
            // Cleared first, so a completion that starts another animation doesn't find this
            // finished wait and try to stop it.
            shown->collectRoutine_ = {};
            shown->FinishCollect();
        }
    });
    // No host to wait on (it cannot happen on a shown button): finish at once rather than hang.
    if (!collectRoutine_.IsRunning() && pendingCompletion_) FinishCollect();
    return true;
}

void AnniversaryButton::FinishCollect() {
    collectFlowHold.Dispose();
    // Moved to a local and the member emptied before the call, so a completion that re-enters here
    // can't run twice and one that sets a new pending completion doesn't lose it. The gate is
    // already released by then. With nothing pending, only the hold is dropped.
    std::function<void()> completion = std::move(pendingCompletion_);
    pendingCompletion_ = nullptr;
    if (completion) completion();
}
