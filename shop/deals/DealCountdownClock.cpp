/*
 * Runs two real-time routines for a deal's countdown: one brings the clock icon into step with
 * whole seconds, the other refreshes the display each second during a clock rollback. The derived
 * countdown supplies NormalRunSpeed and UpdateTimer, and _baseRemainSec must be current before
 * AlignClockAnimation reads it. Each routine's handle is cleared when it ends or is stopped.
 */
#include "shop/deals/DealCountdownClock.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"

using platform::DateTime;
using platform::TimeSpan;

int32_t DealCountdownClock::IsFinishedHash() {
    static const int32_t hash = platform::Animator::StringToHash(IsFinishedParameter);
    return hash;
}

void DealCountdownClock::Awake() {
    if (!clockAnim && enableClockAnim) clockAnim = GetComponentInChildren<platform::Animator>(true);
    if (!clockAnim) enableClockAnim = false;
}

// ---------------------------------------------------------------- the clock icon

void DealCountdownClock::StopAlignment() {
    if (_clockAlign) StopCoroutine(_clockAlign);
    _clockAlign = {};
}

void DealCountdownClock::AlignClockAnimation() {
    StopAlignment();
    // With 12.25 seconds left this is 0.25, so FastAlign plays at speed 4 and hands over at 12
    // seconds left. With exactly 12 left it is 0 and the normal run starts at once, which also
    // keeps FastAlign from dividing by zero.
    const float frac = static_cast<float>(_baseRemainSec - std::floor(_baseRemainSec));
    _initialFracDelay = frac > 0.f ? frac : 0.f;
    // A routine needs an active host.
    if (frac > 0.f && isActiveAndEnabled()) {
        _clockAlign = StartCoroutine(FastAlign(frac));
        return;
    }
    StartNormalRun();
}

platform::Routine DealCountdownClock::FastAlign(float frac) {
    // One quick cycle that ends exactly when the countdown reaches a whole second.
    if (platform::Animator* animator = clockAnim.Get()) {
        animator->SetBool(IsFinishedHash(), false);
        animator->Play(ClockStateName, 0, 0.f);
        animator->SetSpeed(RunSpeed / frac);
    }
    co_await platform::WaitForSecondsRealtime{frac};
    _clockAlign = {};
    StartNormalRun();
}

void DealCountdownClock::StartNormalRun() {
    if (enableClockAnim)
        if (const std::optional<float> speed = NormalRunSpeed())
            if (platform::Animator* animator = clockAnim.Get()) {
                animator->Play(ClockStateName, 0, NormalRunStartTime);
                animator->SetSpeed(*speed);
            }
    // Set even when the animation is off or no speed is given: it tells that the alignment is
    // over, not that the clock moves.
    _initialAligned = true;
}

// ---------------------------------------------------------------- clock rollback

TimeSpan DealCountdownClock::RollbackDisplayTime(const DateTime& recordedStart, TimeSpan lifetime,
                                                 std::optional<DateTime>& sharedFallbackStart,
                                                 bool (*stillNeeded)()) {
    const DateTime now = DateTime::Now();
    if (IsRecorded(recordedStart)) {
        const TimeSpan left = recordedStart + lifetime - now;
        if (left > TimeSpan::Zero()) {
            // Dropping the start makes a later fallback count from the full lifetime again.
            sharedFallbackStart.reset();
            return left;
        }
    }
    // The ticker's own UpdateTimer may lead back here; the running check keeps it from starting a
    // second ticker.
    if (!_localRollbackTicker.IsRunning() && isActiveAndEnabled())
        _localRollbackTicker = StartCoroutine(LocalRollbackTicker(stillNeeded));
    if (!sharedFallbackStart) sharedFallbackStart = now;
    // A lifetime of 3600 seconds with a fallback start five seconds ago leaves 3595.
    const TimeSpan left = lifetime - (now - *sharedFallbackStart);
    return left > TimeSpan::Zero() ? left : TimeSpan::Zero();
}

void DealCountdownClock::StopLocalRollbackTicker() {
    if (_localRollbackTicker) StopCoroutine(_localRollbackTicker);
    _localRollbackTicker = {};
}

platform::Routine DealCountdownClock::LocalRollbackTicker(bool (*stillNeeded)()) {
    for (;;) {
        co_await platform::WaitForSecondsRealtime{1.f};
        // Tested after the wait, so a countdown that was hidden or no longer needs the fallback
        // gets no further update. stillNeeded is called without a null test, so a real function
        // must be passed.
        if (!isActiveAndEnabled() || !stillNeeded()) {
            _localRollbackTicker = {};
            co_return;
        }
        UpdateTimer();
    }
}
