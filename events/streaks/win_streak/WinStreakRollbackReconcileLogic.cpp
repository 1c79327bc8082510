#include "events/streaks/win_streak/WinStreakRollbackReconcileLogic.h"

bool WinStreakRollbackReconcileLogic::IsTargetActive(const EventCycleRollbackCycleIdentity& targetIdentity,
                                                     platform::DateTimeOffset trustedNow) {
    if (!targetIdentity.IsValid()) return false;
    const int64_t t = trustedNow.UtcTicks();
    return targetIdentity.startUtcTicks <= t && t < targetIdentity.endUtcTicks;
}

bool WinStreakRollbackReconcileLogic::ShouldPreserveOldPayload(bool hasCachedPayload,
                                                               const EventCycleRollbackCycleIdentity& cachedIdentity,
                                                               const EventCycleRollbackCycleIdentity& sourceIdentity,
                                                               const EventCycleRollbackCycleIdentity& targetIdentity,
                                                               platform::DateTimeOffset trustedNow) {
    if (!hasCachedPayload || !cachedIdentity.IsValid() || !sourceIdentity.IsValid() || !targetIdentity.IsValid())
        return false;
    if (!(cachedIdentity == sourceIdentity)) return false;
    const int64_t t = trustedNow.UtcTicks();
    return t >= sourceIdentity.endUtcTicks && t >= targetIdentity.startUtcTicks &&
           targetIdentity.startUtcTicks >= sourceIdentity.endUtcTicks;
}
