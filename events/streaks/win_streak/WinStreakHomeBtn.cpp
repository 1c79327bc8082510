#include "events/streaks/win_streak/WinStreakHomeBtn.h"

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/streaks/win_streak/WinStreakPopupNames.h"
#include "events/streaks/win_streak/WinStreakService.h"
#include "events/streaks/win_streak/ui/WinStreakPopup.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"

void WinStreakHomeBtn::Init() {
    hookClick_.Bind(gameObject().GetComponent<KitButton>(), this, &WinStreakHomeBtn::OnClick);
}

void WinStreakHomeBtn::OnDestroy() { hookClick_.Unbind(); }

void WinStreakHomeBtn::UpdateProgression(bool /*getGate*/) {
    // No ring or badge to animate yet, so the gate is never held.
}

bool WinStreakHomeBtn::HasStreakPayload() { return WinStreakService::FindPayLoad() != nullptr; }

void WinStreakHomeBtn::CheckShowButton() {
    gameObject().SetActive(HasStreakPayload());
}

void WinStreakHomeBtn::OnClick() {
    if (!WinStreakService::ValidateInteractionTime()) return;
    platform::Debug::Log("[WinStreakHomeBtn] OnClick Win Streak Button");
    if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::win_streak))
        feature->SetOpenType(FeatureData::OpenTypeEnum::Click);
    FrameManager* frames = FrameManager::Instance();
    if (!frames) return;
    frames->Push<WinStreakPopup>(WinStreakPopupNames::CurrentBoard());
}

void WinStreakHomeBtn::ResetProgressionCache() {
    // No progression is cached before the real button: nothing to forget.
}

void WinStreakHomeBtn::ReconcileRuntimeAfterRollback() {
    // No animation runs and no gate is held before the real button: nothing to clear.
}
