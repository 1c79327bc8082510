#pragma once
// Tells the game that the local calendar day changed, so daily counters reset and daily screens
// refresh without a restart. It watches the device's local date (not trusted time): it fires at
// local midnight while the game runs, and when the game regains focus on another date than the
// one it last saw. Each change runs, in this order: the player record's two daily checks, the
// OnDayChanged list, then GameEvent::DayChanged on the global bus.
//
// One component of the entry scene for the whole run: the first one created claims the instance
// and is kept across scene loads; a later duplicate destroys its own object. Nothing happens
// before Init (no midnight wait, focus ignored); after it exactly one midnight wait runs at a
// time, restarted after each change and each focus regain.
#include <functional>

#include "platform/bus/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/time/DateTime.h"

class DayChangeService : public platform::Behaviour {
  public:
    // The live instance, or none before the entry scene made one (or after it was destroyed).
    static DayChangeService* Instance() { return instance_.Get(); }

    // Raised on every day change, after the player record's daily checks.
    platform::Event<> OnDayChanged;

    // The player record's daily checks, first on every day change; the boot sets them (the record
    // lies above the framework). None: the change goes on without them.
    static inline std::function<void()> recordDailyChecks;

    void Awake() override;
    void OnDestroy() override;
    // Regaining focus on another date changes the day; in every case the midnight wait restarts
    // (the device clock may have moved while the game was away). Losing focus does nothing.
    void OnApplicationFocus(bool focused) override;

    // Takes today's local date as the last seen one and starts the midnight wait. Called once by
    // start-up, after the player record is loaded.
    void Init();
    // Performs a day change now: today becomes the last seen date, the record's daily checks run,
    // then OnDayChanged and the bus message.
    void TriggerDayChanged();
    // Starts the wait for the next local midnight (in real seconds, unaffected by the game's time
    // scale); a wait already running is replaced, so there is never more than one.
    void ScheduleMidnight();
    // Stops the running wait, if any, and starts a new one.
    void RestartMidnightSchedule();

    bool HasInit() const { return hasInit; }
    platform::DateTime LastDate() const { return _lastDate; }
    bool IsWaitingForMidnight() const { return midnightRoutine_.IsRunning(); }

  private:
    platform::Routine WaitForMidnight(float seconds);
    void StopMidnightWait();
    // A subscriber that throws must not end the day changes of the run: the failure is logged
    // and the next midnight is still awaited.
    void TriggerDayChangedGuarded();

    static inline platform::Ref<DayChangeService> instance_;

    platform::DateTime _lastDate;
    platform::RoutineHandle midnightRoutine_;
    bool hasInit = false;
};
