#pragma once
// The one persistent record of local notifications: the plan last handed to the system, what is
// taken to have been delivered (the system never says what it really showed, so a planned
// notification counts as delivered once its fire time has passed at the next reconciliation), the
// once keys used up, and the id of the last random filler. Stored under
// "local_notification_history" as compact JSON. Times are local wall-clock tick counts.
// Main thread only.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "notifications/NotificationRecords.h"
#include "platform/json/Record.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

// One notification taken as delivered. An empty once key stands for none.
struct DeliveredRecord {
    int64_t fireTimeTicks = 0;
    int32_t tier = 0;
    std::string id;
    std::string onceKey;

    // The local wall-clock time of fireTimeTicks (ticks outside the calendar pinned to its ends).
    platform::DateTime FireTime() const;
    bool operator==(const DeliveredRecord&) const = default;
};
PLATFORM_RECORD(DeliveredRecord, fireTimeTicks, tier, id, onceKey)

class LocalNotificationHistory {
  public:
    static constexpr const char* PrefKey = "local_notification_history";
    // Delivered records older than this (before now) are pruned; their once keys stay.
    static constexpr platform::TimeSpan KeepDelivered = platform::TimeSpan(14 * platform::TimeSpan::TicksPerDay);

    // The plan last handed to the system, in fire-time order; empty after every reconciliation.
    std::vector<PlannedNotification> planned;
    // In the order added; only the last KeepDelivered remain.
    std::vector<DeliveredRecord> delivered;
    // Each at most once, in the order first delivered; never pruned by age.
    std::vector<std::string> onceKeys;
    // The id of the last delivered Random filler; empty: none.
    std::string lastRandomId;

    // An empty, unreadable or non-object text gives a new, empty history (the error is logged
    // and swallowed: the history starts over).
    static LocalNotificationHistory FromJson(std::string_view text);
    // {"planned":[...],"delivered":[...],"onceKeys":[...],"lastRandomId":"..."}, no white space.
    std::string ToJson() const;

    // The lists always exist here (a missing or null list reads as empty), so nothing is replaced;
    // kept so every caller states the same precondition as the stored form's readers.
    void EnsureLists() {}

    // The reconciliation: undo deliveries after now, take every planned item due at or before now
    // as delivered, empty the plan, prune records older than now - KeepDelivered.
    void MergeDelivered(platform::DateTime now);
    // After the clock was set back: withdraws the deliveries after now with their once keys
    // (unless a remaining record holds the key); the last random id falls back to the latest
    // remaining Random record.
    void DropFutureDelivered(platform::DateTime now);
    // The new plan; none gives an empty one.
    void SetPlanned(std::optional<std::vector<PlannedNotification>> plan);

    // The latest delivered fire time; none without deliveries.
    std::optional<platform::DateTime> LastSent() const;
    // Local calendar date (time of day zero) -> tier of the last delivery of that date.
    std::map<platform::DateTime, NotificationTier> LastTierByDay() const;
    std::unordered_set<std::string> DeliveredOnceKeys() const;
    const std::string& LastRandomId() const { return lastRandomId; }

    bool operator==(const LocalNotificationHistory&) const = default;
};
PLATFORM_RECORD(LocalNotificationHistory, planned, delivered, onceKeys, lastRandomId)
