#include "events/seasonal/ThanksGivingService.h"

void ThanksGivingService::OnCollectCoins(int32_t amount) {
    OnCollectCoinsCalled.Invoke(amount);
    // The payload update, the tracking event and the hub raise come with the event itself; until
    // then CanTrackProgress() is false and there is nothing to count.
}

bool ThanksGivingService::CanTrackProgress() {
    return false;
}

// No counter to add to before the event's payload exists (CanTrackProgress is false).
void ThanksGivingService::OnCompleteHardLevel(int32_t /*amount*/) {}
void ThanksGivingService::OnWinLevelFirstTry(int32_t /*amount*/) {}
void ThanksGivingService::OnUseBooster(int32_t /*amount*/) {}
