#pragma once
// The cycle calendar. A season is cut into weeks counted from its first Saturday (00:00 UTC on or
// after the season start); in each configured week a three-day window opens on that Saturday.
// A window that would end after the season's inclusive end is not offered, nor any later one.
#include <cstdint>
#include <iterator>
#include <vector>

#include "events/cards/stamp_card/StampCardTime.h"
#include "platform/time/TimeSpan.h"

class StampCardCollectionExtensions {
  public:
    static bool Contains(const std::vector<int32_t>& values, int32_t value);
};

// The windows of one season in calendar order, produced one at a time as the range is walked
// (lookups stop at the first match without building the rest). It holds its own copies of the
// season and the week list, so it may outlive both arguments; its iterators point into it.
class StampCardWindowRange {
  public:
    class iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = StampCardWindow;
        using difference_type = std::ptrdiff_t;
        using pointer = const StampCardWindow*;
        using reference = const StampCardWindow&;

        iterator() = default;
        reference operator*() const { return current_; }
        pointer operator->() const { return &current_; }
        iterator& operator++();
        void operator++(int) { ++*this; }
        bool operator==(const iterator& other) const { return done_ == other.done_ && (done_ || week_ == other.week_); }

      private:
        friend class StampCardWindowRange;
        iterator(const StampCardWindowRange* range, bool done);
        // Moves to the next active week that fits, or ends.
        void Advance();

        const StampCardWindowRange* range_ = nullptr;
        int32_t week_ = 0;
        bool done_ = true;
        StampCardWindow current_;
    };

    StampCardWindowRange(StampCardSeasonWindow season, std::vector<int32_t> activeWeeks);
    iterator begin() const { return iterator(this, false); }
    iterator end() const { return iterator(this, true); }

  private:
    StampCardSeasonWindow season_;
    std::vector<int32_t> activeWeeks_;
    platform::DateTime first_;
    int32_t lastActiveWeek_ = 0;  // no week after the largest configured one can open
    bool empty_ = true;
};

class StampCardSchedule {
  public:
    static constexpr int64_t CycleDurationTicks = 3 * platform::TimeSpan::TicksPerDay;
    static platform::TimeSpan CycleDuration() { return platform::TimeSpan(CycleDurationTicks); }

    // 00:00 UTC of the first Saturday on or after the season start (a season starting after
    // midnight on a Saturday gets the next Saturday), marked UTC.
    static platform::DateTime GetFirstSaturdayOnOrAfter(platform::DateTime utcSeasonStart);
    // Nothing for an empty week list or a season that ends before it starts.
    static StampCardWindowRange EnumerateWindows(const StampCardSeasonWindow& season,
                                                 const std::vector<int32_t>& activeWeeks);
    // The first window holding utcNow; false and an empty window when none does.
    static bool TryGetActiveWindow(const StampCardSeasonWindow& season, const std::vector<int32_t>& activeWeeks,
                                   platform::DateTime utcNow, StampCardWindow& window);
    // The first window starting after utcAfter; false and an empty window when none does.
    static bool TryGetNextWindow(const StampCardSeasonWindow& season, const std::vector<int32_t>& activeWeeks,
                                 platform::DateTime utcAfter, StampCardWindow& window);
    // Some window starts strictly between the two moments.
    static bool HasScheduledWindowBetween(const StampCardSeasonWindow& season, const std::vector<int32_t>& activeWeeks,
                                          platform::DateTime exclusiveStartUtc, platform::DateTime exclusiveEndUtc);
};
