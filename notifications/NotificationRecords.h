#pragma once
// The records every part of local notifications shares: the tier of a notification, one offered
// notification (a candidate) and one planned notification. Times are local wall-clock times of
// the device (no zone attached); a stored time is a tick count of that clock.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/Record.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

// A lower number is a more important notification.
enum class NotificationTier : int32_t {
    ChurnLong = 0,     // churn reminders 168 hours or more after the exit
    LiveOpsPush = 1,   // event pushes (Swamp Quest start and prize, remote campaigns of this tier)
    LevelPush = 2,     // new levels released
    LiveOpsLocal = 3,  // progress reminders of running events
    IapDeal = 4,       // purchase-deal reminders
    LevelLocal = 5,    // the level milestone reminder
    ChurnShort = 6,    // churn reminders less than 168 hours after the exit
    Morning = 7,       // filler: a morning text of the catalogue
    Random = 8,        // filler: a random text of the catalogue
};

inline const char* ToString(NotificationTier tier) {
    switch (tier) {
        case NotificationTier::ChurnLong: return "ChurnLong";
        case NotificationTier::LiveOpsPush: return "LiveOpsPush";
        case NotificationTier::LevelPush: return "LevelPush";
        case NotificationTier::LiveOpsLocal: return "LiveOpsLocal";
        case NotificationTier::IapDeal: return "IapDeal";
        case NotificationTier::LevelLocal: return "LevelLocal";
        case NotificationTier::ChurnShort: return "ChurnShort";
        case NotificationTier::Morning: return "Morning";
        case NotificationTier::Random: return "Random";
    }
    return "Unknown";
}

struct NotificationTiers {
    // Churn rows from this many hours after the exit on are ChurnLong.
    static constexpr int32_t ChurnLongFromHours = 168;
    static constexpr bool IsFiller(NotificationTier tier) {
        return tier == NotificationTier::Morning || tier == NotificationTier::Random;
    }
    // Tiers whose candidates belong to an event with an end.
    static constexpr bool IsTimeBoxed(NotificationTier tier) {
        return tier == NotificationTier::LiveOpsPush || tier == NotificationTier::LiveOpsLocal ||
               tier == NotificationTier::IapDeal;
    }
    static constexpr bool IsChurn(NotificationTier tier) {
        return tier == NotificationTier::ChurnLong || tier == NotificationTier::ChurnShort;
    }
    // One of the nine defined values.
    static constexpr bool IsDefined(int64_t value) { return value >= 0 && value <= 8; }
};

// One offered notification. The planner tells candidates apart by their place in its list, not
// by their values: two equal candidates are two offers.
struct NotificationCandidate {
    // A catalogue id, unless the candidate carries both texts.
    std::string Id;
    NotificationTier Tier = NotificationTier::ChurnLong;
    // May be sent from this moment, strictly before EligibleUntil (the window is half-open).
    platform::DateTime EligibleFrom;
    platform::DateTime EligibleUntil;
    // The end and the length of the event the candidate belongs to (none: the maximum).
    platform::DateTime EventEnd = platform::DateTime::MaxValue();
    platform::TimeSpan Duration = platform::TimeSpan::MaxValue();
    // At most one notification with this key is ever delivered.
    std::optional<std::string> OnceKey;
    // The last tie-break within a tier.
    int32_t Order = 0;
    // The "noti_name" to report when the player opens it; none: the catalogue's rule.
    std::optional<std::string> TrackingName;
    // None: the catalogue entry's texts.
    std::optional<std::string> Title;
    std::optional<std::string> Body;
};

// One entry of a plan, stored with these member names in this order. An empty text stands for
// none (onceKey and trackingName of a filler).
struct PlannedNotification {
    std::string id;
    int32_t tier = 0;
    int64_t fireTimeTicks = 0;
    std::string onceKey;
    std::string title;
    std::string body;
    std::string trackingName;

    // The local wall-clock time of fireTimeTicks (ticks outside the calendar pinned to its ends).
    platform::DateTime FireTime() const {
        const int64_t ticks = fireTimeTicks < 0 ? 0 : fireTimeTicks > platform::DateTime::MaxTicks ? platform::DateTime::MaxTicks : fireTimeTicks;
        return platform::DateTime(ticks, platform::DateTimeKind::Local);
    }
    bool operator==(const PlannedNotification&) const = default;
};
PLATFORM_RECORD(PlannedNotification, id, tier, fireTimeTicks, onceKey, title, body, trackingName)
