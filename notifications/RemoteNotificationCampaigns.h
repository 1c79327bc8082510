#pragma once
// Local notifications that live-ops staff add without an app update, through the remote value
// "local_push_campaigns" (a JSON text). A campaign points at a catalogue entry by its category and
// CSV id (taking its texts unless it brings its own) or is a free campaign with its own title, body
// and tier. Each send window (once, a list of dates, a weekly recurrence) becomes one candidate the
// planner may place inside that window. Stateless: every planning run parses the text again.
// Main thread only.
//
// Date-times ("send_from_utc", "send_until_utc") are read in this subset of ISO 8601, with white
// space around allowed:
//   yyyy-MM-dd
//   yyyy-MM-dd(T| )HH:mm[:ss[.f...f]]   (one to seven fraction digits)
// optionally followed by "Z" or an offset "+hh:mm" / "-hh:mm" (up to 14:00). A text without a zone
// is UTC; an offset is converted to UTC. The instant is then read on the device's local clock, and
// every later rule works on local times.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "notifications/NotificationCatalog.h"
#include "notifications/NotificationRecords.h"
#include "platform/json/Record.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

// One send window of a "dates" campaign.
struct RemoteNotificationSend {
    std::string send_from_utc;
    std::string send_until_utc;
};
PLATFORM_RECORD(RemoteNotificationSend, send_from_utc, send_until_utc)

// One campaign as the remote text gives it; a missing key leaves the field empty (absent and
// empty count alike).
struct RemoteNotificationCampaign {
    std::string noti_category;
    std::string noti_id;
    std::string noti_tier;
    std::string title;
    std::string body;
    int32_t level_start = 0;
    std::string schedule_type;
    std::string send_from_utc;
    std::string send_until_utc;
    std::vector<RemoteNotificationSend> sends;
    std::vector<std::string> weekdays;
    std::string time_utc;
    float window_hours = 0;
    int32_t every_weeks = 0;
    std::string start_date_utc;
    std::string end_date_utc;
};
PLATFORM_RECORD(RemoteNotificationCampaign, noti_category, noti_id, noti_tier, title, body, level_start,
                schedule_type, send_from_utc, send_until_utc, sends, weekdays, time_utc, window_hours,
                every_weeks, start_date_utc, end_date_utc)

struct RemoteNotificationCampaignList {
    int32_t version = 0;  // carried, not interpreted
    std::vector<RemoteNotificationCampaign> campaigns;
};
PLATFORM_RECORD(RemoteNotificationCampaignList, version, campaigns)

class RemoteNotificationCampaigns {
  public:
    static constexpr const char* RcKey = "local_push_campaigns";
    static constexpr const char* OnceKeyPrefix = "rc_";
    static constexpr const char* NewCampaignIdPrefix = "rc_";
    static constexpr const char* EventStartsId = "Event starts";
    static constexpr const char* EventEndId = "Event end";
    static constexpr const char* MidSeasonId = "Mid-season";
    static constexpr const char* ScheduleOnce = "once";
    static constexpr const char* ScheduleDates = "dates";
    static constexpr const char* ScheduleRecurring = "recurring";
    // How far a recurring campaign is expanded around the exit (in UTC days).
    static constexpr platform::TimeSpan RecurringLookBack =
        platform::TimeSpan::FromTicks(35 * platform::TimeSpan::TicksPerDay);
    static constexpr platform::TimeSpan RecurringLookAhead =
        platform::TimeSpan::FromTicks(35 * platform::TimeSpan::TicksPerDay);

    static const std::vector<std::string>& LiveOpsCategories();
    static const std::vector<std::string>& IapCategories();
    // "liveops", "iap deal", "new level" and their tiers.
    static const std::vector<std::pair<std::string, NotificationTier>>& TierNames();

    // One expanded window of one campaign (local times).
    struct Parsed {
        const NotificationEntry* Entry = nullptr;  // null for a free campaign
        std::string Id;
        std::string Category;
        std::string BaseId;
        NotificationTier Tier = NotificationTier::ChurnLong;
        platform::DateTime From;
        platform::DateTime Until;
        // Until moved out of the quiet hours: the last moment the notification may still be sent.
        platform::DateTime SendUntil;
        platform::DateTime EventStart;
        platform::DateTime EventEnd;
        std::string Suffix;
        int32_t LevelStart = 0;
        std::string TrackingName;
        std::optional<std::string> Title;
        std::optional<std::string> Body;
    };

    // The campaigns of the remote text; empty when there are none or the text is no JSON object.
    static std::vector<RemoteNotificationCampaign> Parse(std::string_view json);
    // Parse of the remote value under RcKey.
    static std::vector<RemoteNotificationCampaign> ParseRemote();
    // The candidates of every campaign's windows that may still be sent after exit, for a player
    // of playerLevel, leaving out ids the other sources already offer.
    static std::vector<NotificationCandidate> ToCandidates(
        const std::vector<RemoteNotificationCampaign>& campaigns, platform::DateTime exit,
        const std::unordered_set<std::string>& existingIds, int32_t playerLevel);

    // The steps, open for tests and the developer tools.
    // The expanded windows of one campaign; empty (None) for a dropped one.
    static std::vector<Parsed> ParseOne(const RemoteNotificationCampaign& campaign, platform::DateTime exit);
    // The shared empty result of a dropped campaign; never changed.
    static const std::vector<Parsed>& None();
    // (base, suffix): white space collapsed; "Event starts" / "Event end" followed by a space
    // split off a suffix.
    static std::pair<std::string, std::string> SplitNotiId(std::string_view raw);
    static std::optional<NotificationTier> TryParseTier(std::string_view value);
    static std::optional<NotificationTier> TryGetPushTier(const NotificationEntry* entry);
    // No value when the schedule is invalid; an empty list is a valid schedule with no window.
    static std::optional<std::vector<std::pair<platform::DateTime, platform::DateTime>>> ExpandWindows(
        const RemoteNotificationCampaign& campaign, platform::DateTime exit);
    static std::optional<std::pair<platform::DateTime, platform::DateTime>> TryWindow(
        std::string_view fromText, std::string_view untilText);
    static std::optional<std::vector<std::pair<platform::DateTime, platform::DateTime>>> ExpandRecurring(
        const RemoteNotificationCampaign& campaign, platform::DateTime exit);
    static std::optional<platform::DayOfWeek> TryParseWeekday(std::string_view text);
    // The instant on the local clock (kind Local); see the subset above.
    static std::optional<platform::DateTime> TryParseUtc(std::string_view text);
    // Exactly "yyyy-MM-dd" (trimmed): that day at 00:00 UTC.
    static std::optional<platform::DateTime> TryParseUtcDate(std::string_view text);
    // Windows that close at night stay usable to the end of the next sending hours.
    static platform::DateTime PendQuietHoursEnd(platform::DateTime until);
    // Gives the start and end notifications of one event (same category and suffix) the event's span.
    static void PairEventWindows(std::vector<Parsed>& parsed);
    static platform::DateTime MondayOf(platform::DateTime date);
    static platform::DateTime Max(platform::DateTime a, platform::DateTime b) { return a < b ? b : a; }
};
