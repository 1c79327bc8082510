/*
 * Keeps the badge in step with the event by refreshing on enable and on each change notice until
 * disabled; listening_ pairs one Add with one Remove, so a repeated enable cannot register the
 * handler twice.
 */
#include "events/seasonal/ui/ThanksGivingButton.h"

#include "events/TimerEvent.h"
#include "events/seasonal/ThanksGivingService.h"
#include "platform/engine/GameObject.h"

void ThanksGivingButton::OnEnable() {
    if (!listening_) GameConst::OnChangeThanksGiving.Add(this, &ThanksGivingButton::OnChangeThanksGiving);
    listening_ = true;
    Refresh();
}

void ThanksGivingButton::OnDisable() {
    if (listening_) GameConst::OnChangeThanksGiving.Remove(this, &ThanksGivingButton::OnChangeThanksGiving);
    listening_ = false;
}

void ThanksGivingButton::Refresh() {
    const auto payload = ThanksGivingService::FindPayLoad();
    if (!payload) return;
    if (payload->claimedFinalReward)
        if (TimerEvent* timer = timerEvent.Get()) timer->ForceRefreshImmediate();
    // Once the final reward is claimed, only a claimable mission can still light the badge.
    const bool badge = ThanksGivingService::CheckAnyMissionClaimableInCurrentStage() ||
                       (ThanksGivingService::IsAllStageCompleted() && !payload->claimedFinalReward);
    if (platform::GameObject* icon = thanksGivingNotiIcon.Get()) icon->SetActive(badge);
}
