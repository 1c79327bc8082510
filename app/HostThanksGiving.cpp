/*
 * Turns a won level into one printed line of the running event's mission counters; a loss, an
 * inactive event or an absent payload prints nothing.
 */
#include "HostThanksGiving.h"

#include <fmt/format.h>

#include "HostSupport.h"
#include "events/seasonal/ThanksGivingService.h"

namespace tanglory {

void ThanksGivingLevelLines::LevelEnded(bool won) {
    if (!won || !ThanksGivingService::IsActiveNow()) return;
    const auto payload = ThanksGivingService::FindPayLoad();
    if (!payload) return;
    Print(fmt::format("thanksgiving: level {}, first_try {}, coin {}", payload->hardLevelsCompleted,
                      payload->winLevelFirstTryCount, payload->coinsCollected));
}

}  // namespace tanglory
