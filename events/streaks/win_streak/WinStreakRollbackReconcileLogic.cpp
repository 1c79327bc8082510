#include "events/streaks/win_streak/WinStreakRollbackReconcileLogic.h"

#include "events/streaks/win_streak/WinStreakService.h"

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
    // A valid target that starts at or after a valid source's end differs from it, so the capture
    // rule's time test is the whole of the rest.
    if (!hasCachedPayload || !cachedIdentity.IsValid() || !(cachedIdentity == sourceIdentity)) return false;
    return WinStreakRollbackCaptureLogic::IsLaterBegunCycle(sourceIdentity, targetIdentity, trustedNow);
}
