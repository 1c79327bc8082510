#pragma once
// Decides, when the game goes to the background, which local notifications the player gets over
// the coming weeks and when. Slots lie 8 hours apart inside the daily window 08:00-22:00 of the
// local clock; every slot gets exactly one notification: the most important eligible candidate,
// else a filler text of the catalogue. A better candidate whose short window falls between two
// slots pulls the slot forward to the start of that window. A pure function of its input: same
// input and seed, same plan. Main thread only.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "notifications/NotificationRecords.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

struct PlannerInput {
    // The moment the game went to the background (local wall-clock time).
    platform::DateTime Exit;
    // The latest delivered fire time; none when nothing was delivered.
    std::optional<platform::DateTime> LastSent;
    // Every offered candidate, in the order the sources added them.
    std::vector<NotificationCandidate> Candidates;
    // The tier of the last delivered notification of each local calendar date, keyed by the
    // date at midnight (DateTime::Date()).
    std::map<platform::DateTime, NotificationTier> LastTierByDay;
    std::unordered_set<std::string> DeliveredOnceKeys;
    // The last delivered Random filler; an empty text counts as none.
    std::optional<std::string> LastRandomId;
    // Picks the fillers allowed on that platform; this game plans for Android.
    bool IsIos = false;
    int32_t Seed = 0;
};

class NotificationPlanner {
  public:
    static constexpr int32_t MaxPlanned = 60;
    static constexpr int32_t AllowedStartHour = 8;
    // 22:00 itself is outside the daily window.
    static constexpr int32_t QuietStartHour = 22;
    static constexpr platform::TimeSpan FirstDelay = platform::TimeSpan(platform::TimeSpan::TicksPerHour);
    static constexpr platform::TimeSpan MinGap = platform::TimeSpan(8 * platform::TimeSpan::TicksPerHour);
    static constexpr platform::TimeSpan Horizon = platform::TimeSpan(181 * platform::TimeSpan::TicksPerDay);

    // The plan in increasing fire time: at most MaxPlanned items, none at or after
    // Exit + Horizon. A candidate without a title or body whose id the catalogue lacks is skipped
    // with a warning; the rest of the plan stands.
    static std::vector<PlannedNotification> Plan(const PlannerInput& input);

    // The choice for the slot at t. `used` runs parallel to `all` (true: already planned or
    // skipped); `tierSentToday` is the tier last sent on t's date, if any. Always finds a tier
    // (Random is always a choice); `picked` is the winning candidate of that tier, or null when
    // the slot takes a filler.
    static bool TryPick(const std::vector<NotificationCandidate>& all, platform::DateTime t,
                        const std::vector<bool>& used, const std::unordered_set<std::string>& usedOnceKeys,
                        std::optional<NotificationTier> tierSentToday, const NotificationCandidate*& picked,
                        NotificationTier& pickedTier);

    // Before 08:00: 08:00 the same day; 08:00 to 21:59: unchanged; 22:00 or later: 08:00 the next
    // day.
    static platform::DateTime Normalize(platform::DateTime t);
};
