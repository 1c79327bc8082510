#pragma once
// Times of the stamp card. Stored times are UTC ticks (signed 64-bit counts of 100 ns since
// 0001-01-01 00:00:00 UTC); a stored value below 1 means "not set".
#include <cstdint>
#include <string>

#include "platform/time/DateTime.h"

class StampCardTime {
  public:
    // A UTC time unchanged; a local time converted to UTC; a time without a zone keeps its clock
    // reading and is marked UTC.
    static platform::DateTime AsUtc(platform::DateTime value);
    // Below 1: the smallest date-time (which lies before every real moment); else that UTC time.
    // Ticks past the largest date-time give the largest.
    static platform::DateTime FromUtcTicks(int64_t ticks);
};

// A card-album season as the stamp card sees it: start and inclusive end in UTC, and its key.
class StampCardSeasonWindow {
  public:
    StampCardSeasonWindow() = default;
    // Both times pass through AsUtc.
    StampCardSeasonWindow(platform::DateTime startUtc, platform::DateTime endUtc, std::string key);

    platform::DateTime StartUtc() const { return startUtc_; }
    platform::DateTime EndUtc() const { return endUtc_; }
    const std::string& Key() const { return key_; }
    // StartUtc <= AsUtc(utcNow) <= EndUtc.
    bool Contains(platform::DateTime utcNow) const;

  private:
    platform::DateTime startUtc_ = platform::DateTime::SpecifyKind(platform::DateTime(), platform::DateTimeKind::Utc);
    platform::DateTime endUtc_ = startUtc_;
    std::string key_;
};

// The slot of one cycle: start, inclusive end, week number (from 1) and season key. Its key is
// "{season key}:w{week}:{start ticks}".
class StampCardWindow {
  public:
    StampCardWindow() = default;
    StampCardWindow(platform::DateTime startUtc, platform::DateTime endUtc, int32_t weekNumber, std::string seasonKey);

    platform::DateTime StartUtc() const { return startUtc_; }
    platform::DateTime EndUtc() const { return endUtc_; }
    int32_t WeekNumber() const { return weekNumber_; }
    const std::string& SeasonKey() const { return seasonKey_; }
    const std::string& Key() const { return key_; }
    bool Contains(platform::DateTime utcNow) const;
    // The empty window of a failed lookup: no key, week 0.
    bool IsEmpty() const { return key_.empty(); }

  private:
    platform::DateTime startUtc_ = platform::DateTime::SpecifyKind(platform::DateTime(), platform::DateTimeKind::Utc);
    platform::DateTime endUtc_ = startUtc_;
    int32_t weekNumber_ = 0;
    std::string seasonKey_;
    std::string key_;
};
