#pragma once
// The rule that produces an event's cycle windows (start inclusive, end exclusive). Each event's
// configuration holds one schedule of one of the six kinds below; the cycle manager asks it where
// the cycle around a time starts, where a cycle ends, where the next one starts, whether a fixed
// period applies, whether it computes in UTC and whether an ended window may be replaced by
// snapping straight to the present. Schedules store nothing; the card-treasure kind only keeps
// the card configuration it loads on first use.
//
// The six kinds share this header so every user of a schedule sees all of them; their code is in
// CycleSchedule.cpp.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

class CycleSchedule {
  public:
    virtual ~CycleSchedule() = default;

    // The id of the configuration that owns the schedule; set when the manager registers it.
    const std::string& EventId() const { return eventId_; }
    void InjectEventId(std::string eventId) { eventId_ = std::move(eventId); }

    // An ended window may be replaced by the window SnapStartAtOrBefore gives for the present.
    virtual bool CanJumpDirectFromNow() const { return false; }
    // The schedule's times are UTC: the event's device clock is UTC and stored windows are
    // converted to UTC before use.
    virtual bool UseUtcTime() const { return false; }
    // Cycles start every `period` and last `duration`; false (both zero) when no fixed period.
    virtual bool TryGetFixedPeriod(platform::TimeSpan& period, platform::TimeSpan& duration) const {
        period = platform::TimeSpan::Zero();
        duration = platform::TimeSpan::Zero();
        return false;
    }
    // Start of the cycle that began at or before now.
    virtual platform::DateTime SnapStartAtOrBefore(platform::DateTime now) const = 0;
    // Exclusive end of the cycle that starts at `start`.
    virtual platform::DateTime GetCycleEnd(platform::DateTime start) const = 0;
    // Start of the cycle after the one that starts at `start`.
    virtual platform::DateTime GetNextCycleStart(platform::DateTime start) const {
        return GetCycleEnd(start);
    }

    // The class name, as saved in the configuration asset's "kind" and shown by the host.
    virtual const char* KindName() const = 0;

  private:
    std::string eventId_;
};

// Every week at a weekday and hour, for `durationHours` (a gap when shorter than a week).
class WeeklyAtSchedule : public CycleSchedule {
  public:
    static constexpr int32_t DaysPerWeek = 7;

    // The weekday and hour are UTC; the answers are the same instants in device-local time.
    bool useUTC = false;
    platform::DayOfWeek startDay = platform::DayOfWeek::Monday;
    int32_t startHour = 8;
    int32_t durationHours = 168;

    bool CanJumpDirectFromNow() const override { return true; }
    bool TryGetFixedPeriod(platform::TimeSpan& period, platform::TimeSpan& duration) const override;
    platform::DateTime SnapStartAtOrBefore(platform::DateTime now) const override;
    platform::DateTime GetCycleEnd(platform::DateTime start) const override;
    platform::DateTime GetNextCycleStart(platform::DateTime start) const override;
    const char* KindName() const override { return "WeeklyAtSchedule"; }
};

// Week after week from a weekday and hour, without a gap: the next start is the end.
class ContinuousIntervalAtWeekdaySchedule : public CycleSchedule {
  public:
    static constexpr int32_t DaysPerWeek = 7;

    platform::DayOfWeek startDay = platform::DayOfWeek::Monday;
    int32_t startHour = 8;

    bool CanJumpDirectFromNow() const override { return true; }
    bool TryGetFixedPeriod(platform::TimeSpan& period, platform::TimeSpan& duration) const override;
    platform::DateTime SnapStartAtOrBefore(platform::DateTime now) const override;
    platform::DateTime GetCycleEnd(platform::DateTime start) const override;
    const char* KindName() const override { return "ContinuousIntervalAtWeekdaySchedule"; }
};

// Calendar months from the first day at midnight (in UTC when `useUtcTime`).
class MonthlyFirstDayAtSchedule : public CycleSchedule {
  public:
    bool useUtcTime = false;

    bool CanJumpDirectFromNow() const override { return true; }
    bool UseUtcTime() const override { return useUtcTime; }
    platform::DateTime SnapStartAtOrBefore(platform::DateTime now) const override;
    platform::DateTime GetCycleEnd(platform::DateTime start) const override;
    const char* KindName() const override { return "MonthlyFirstDayAtSchedule"; }
};

// Back-to-back cycles of `periodDays` days counted from one cycle's start, `anchorTime` (Unix
// seconds), before it as after it: seasons of a fixed length that do not follow the calendar's
// months. The starts are instants, shown in device-local time, so every player's cycle turns at
// the same moment and a change of the zone's offset moves no start.
class FixedPeriodSchedule : public CycleSchedule {
  public:
    int64_t anchorTime = 0;
    int32_t periodDays = 28;

    bool CanJumpDirectFromNow() const override { return true; }
    bool TryGetFixedPeriod(platform::TimeSpan& period, platform::TimeSpan& duration) const override;
    platform::DateTime SnapStartAtOrBefore(platform::DateTime now) const override;
    platform::DateTime GetCycleEnd(platform::DateTime start) const override;
    const char* KindName() const override { return "FixedPeriodSchedule"; }
};

// One window: the remote lifecycle's when one was received for the event, else the configured
// Unix-second times (shown in device-local time).
class SeasonalSchedule : public CycleSchedule {
  public:
    int64_t eventStartTime = 0;
    int64_t eventEndTime = 0;

    bool CanJumpDirectFromNow() const override { return true; }
    platform::DateTime SnapStartAtOrBefore(platform::DateTime now) const override;
    platform::DateTime GetCycleEnd(platform::DateTime start) const override;
    // The next remote repeatable start after `start`, else a calendar year on.
    platform::DateTime GetNextCycleStart(platform::DateTime start) const override;
    const char* KindName() const override { return "SeasonalSchedule"; }
};

// Two-day windows on Wednesdays of the card album's two seasons, in UTC. Without a card
// configuration (or with a season that has no date) every answer is FarFutureUtc, so the event
// never becomes active.
class CardTreasureLocalSchedule : public CycleSchedule {
  public:
    static const std::vector<int32_t>& CycleWeekOffsetsFromWeekOne();  // 0, 1, 3, 5, 7, 9
    static const std::vector<int32_t>& CycleWeekOffsetsFromWeekTwo();  // 0, 2, 4, 6, 8
    static platform::DateTime FarFutureUtc();                          // 9000-01-01 00:00:00 UTC
    // The card album's old and new season starts; false without a card configuration. The card
    // album sets it at boot.
    static inline std::function<bool(platform::DateTime& oldSeasonStart, platform::DateTime& newSeasonStart)>
        seasonStarts;

    bool CanJumpDirectFromNow() const override { return true; }
    bool UseUtcTime() const override { return true; }
    platform::DateTime SnapStartAtOrBefore(platform::DateTime now) const override;
    platform::DateTime GetCycleEnd(platform::DateTime start) const override;
    platform::DateTime GetNextCycleStart(platform::DateTime start) const override;
    const char* KindName() const override { return "CardTreasureLocalSchedule"; }

    // The cycle starts of two season starts, sorted and without repeats; none when either is the
    // maximum date-time (a season without a date).
    static std::vector<platform::DateTime> BuildStarts(platform::DateTime oldSeasonStart,
                                                       platform::DateTime newSeasonStart);

  private:
    static std::vector<platform::DateTime> CycleStarts();
};
