#pragma once
// The pure decisions the win streak takes after a clock-rollback transaction of its cycle window.
// Times are compared as UTC ticks; an identity's end is exclusive.
#include "events/rollback/EventCycleRollbackTypes.h"
#include "platform/time/DateTimeOffset.h"

class WinStreakRollbackReconcileLogic {
  public:
    // The target window holds trusted now: start <= t < end. False for an invalid identity.
    static bool IsTargetActive(const EventCycleRollbackCycleIdentity& targetIdentity, platform::DateTimeOffset trustedNow);
    // The cached pending-end copy still pays out: it is the source cycle's (all three parts
    // equal), the source is over by trusted time, and the target is a later cycle that has begun.
    static bool ShouldPreserveOldPayload(bool hasCachedPayload, const EventCycleRollbackCycleIdentity& cachedIdentity,
                                         const EventCycleRollbackCycleIdentity& sourceIdentity,
                                         const EventCycleRollbackCycleIdentity& targetIdentity,
                                         platform::DateTimeOffset trustedNow);
};
