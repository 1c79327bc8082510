#pragma once
// What the deals' countdowns share: the small clock icon whose cycle is aligned to the countdown's
// whole seconds, and the fallback that keeps a countdown moving while the device clock is behind
// the last valid login (the recorded session's time left, else the full lifetime counted down from
// a start shared by the deal's countdowns, on a local one-second ticker). A deal's countdown derives
// from it and keeps its texts, its session handling and its finished look. The alignment and the
// ticker run on real time, so a paused game (time scale 0) keeps them going. Main thread only.
#include <cstdint>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

namespace platform {
class Animator;
}  // namespace platform

class DealCountdownClock : public platform::Behaviour {
  public:
    static constexpr const char* ClockStateName = "Icon_Clock";
    static constexpr const char* IsFinishedParameter = "IsFinished";
    static constexpr float RunSpeed = 1.f;
    // The normalized time the clock's normal run starts from.
    static constexpr float NormalRunStartTime = 0.25f;
    static int32_t IsFinishedHash();

    // ---- template data ----
    // Taken from the children at creation when not set (and enableClockAnim is on); none found
    // switches enableClockAnim off.
    platform::Ref<platform::Animator> clockAnim;
    bool enableClockAnim = true;

    void Awake() override;

    // The tick handler: recomputes and shows the remaining time. The local rollback ticker calls it.
    virtual void UpdateTimer() = 0;

    // ---- state, for the screens that hold it and for tests ----
    bool IsInitialAligned() const { return _initialAligned; }
    float InitialFracDelay() const { return _initialFracDelay; }
    double BaseRemainSeconds() const { return _baseRemainSec; }
    bool IsAligning() const { return _clockAlign.IsRunning(); }
    bool IsLocalRollbackTickerRunning() const { return _localRollbackTicker.IsRunning(); }

  protected:
    // The speed the clock runs at once aligned; none leaves the clock as it stands (finished, or
    // stopped by a rolled-back clock where the deal keeps it still).
    virtual std::optional<float> NormalRunSpeed() const = 0;

    // Aligns the clock's cycle to the fraction of a second left in _baseRemainSec: one fast cycle of
    // that fraction, then the normal run. An inactive countdown aligns at once and again when shown.
    void AlignClockAnimation();
    void StopAlignment();

    static bool IsRecorded(const platform::DateTime& start) {
        return start != platform::DateTime::MinValue();
    }
    // What a countdown shows while the device clock is behind: the time left of the session that
    // started at `recordedStart` when one is recorded and not yet over (the shared fallback start is
    // then dropped); else `lifetime` counted down from `sharedFallbackStart` (now, on first use),
    // never below zero, with the local ticker calling UpdateTimer each second while `stillNeeded`.
    platform::TimeSpan RollbackDisplayTime(const platform::DateTime& recordedStart,
                                           platform::TimeSpan lifetime,
                                           std::optional<platform::DateTime>& sharedFallbackStart,
                                           bool (*stillNeeded)());
    void StopLocalRollbackTicker();

    bool _initialAligned = false;
    float _initialFracDelay = 0.f;
    double _baseRemainSec = 0;

  private:
    void StartNormalRun();
    platform::Routine FastAlign(float frac);
    platform::Routine LocalRollbackTicker(bool (*stillNeeded)());

    platform::RoutineHandle _clockAlign;
    platform::RoutineHandle _localRollbackTicker;
};
