/*
 * Shows or hides the button's dot by asking the service for reached, unclaimed stages, which also
 * reports the current stage to analytics.
 */
#include "events/streaks/season_pass/HalloweenNotify.h"

#include "events/streaks/season_pass/HalloweenService.h"
#include "gameplay/TempData.h"

bool HalloweenNotify::ShouldShow() {
    if (!HalloweenService::FindPayload()) return false;
    return HalloweenService::IsUnlockFeature() && !HalloweenService::_isTimeSkipper &&
           !HalloweenService::IsEventTimeOver() && !HalloweenService::GetUnclaimedStages().empty();
}

void HalloweenNotify::Refresh() {
    hasRefreshed = true;
    // Without a record nothing waits to be claimed: the dot hides.
    if (dot) dot->SetActive(ShouldShow());
}

void HalloweenNotify::OnEnable() {
    if (dot) dot->SetActive(false);
    // During a level start the dot stays hidden until something calls Refresh directly.
    if (!TempData::IsStartGame || hasRefreshed) Refresh();
}
