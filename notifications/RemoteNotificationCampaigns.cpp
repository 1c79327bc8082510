/*
 * Turns the remotely configured JSON campaigns into candidates for the notification planner.
 * ParseOne checks one campaign, ties it to a catalogue entry where there is one and yields one
 * Parsed per send window; ExpandWindows works those windows out from the schedule. ToCandidates
 * collects the results of all campaigns, lets PairEventWindows join start and end notifications of
 * the same event, and only then drops what is over, already present or above the player's level.
 * Schedules are read in UTC, but windows leave the parsing helpers as local clock times, which is
 * what the planner compares. Bad input costs a campaign or a single window, mostly with a warning,
 * and the others go on.
 */
#include "notifications/RemoteNotificationCampaigns.h"

#include <algorithm>
#include <map>
#include <string>

#include "notifications/LocalNotificationOpenTracking.h"
#include "platform/engine/Debug.h"
#include "platform/localization/TextUtil.h"  // ASCII case: every word compared here is ASCII
#include "platform/text/Unicode.h"
#include "platform/engine/Exceptions.h"
#include "platform/time/TimeSpan.h"
#include "remote_config/CV_Data.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;
using Window = std::pair<DateTime, DateTime>;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool Contains(const std::vector<std::string>& set, std::string_view value) {
    return std::find(set.begin(), set.end(), value) != set.end();
}

// What every warning names the campaign by: the texts exactly as they came.
std::string Named(const RemoteNotificationCampaign& campaign) {
    return "[LocalNotification] campaign '" + campaign.noti_category + "' / '" + campaign.noti_id + "'";
}

// Reads exactly `count` decimal digits at `at`.
bool Digits(std::string_view text, size_t& at, size_t count, int32_t& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    at += count;
    return true;
}

bool Next(std::string_view text, size_t& at, char expected) {
    if (at >= text.size() || text[at] != expected) return false;
    ++at;
    return true;
}

// "yyyy-MM-dd" at `at`, as the ticks of that day's midnight.
bool ReadDate(std::string_view text, size_t& at, int64_t& ticks) {
    int32_t year = 0, month = 0, day = 0;
    if (!Digits(text, at, 4, year) || !Next(text, at, '-') || !Digits(text, at, 2, month) ||
        !Next(text, at, '-') || !Digits(text, at, 2, day)) {
        return false;
    }
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DateTime::DaysInMonth(year, month))
        return false;
    ticks = DateTime(year, month, day).Ticks();
    return true;
}

// UTC ticks to a local clock reading.
DateTime LocalOfUtc(int64_t utcTicks) {
    return DateTime(utcTicks, DateTimeKind::Utc).ToLocalTime();
}

int64_t UtcTicksOf(DateTime local) {
    return local.ToUniversalTime().Ticks();
}

}  // namespace

const std::vector<std::string>& RemoteNotificationCampaigns::LiveOpsCategories() {
    static const std::vector<std::string> categories = {"Winter Trinkets", "Pumpkin Smash",  "Puffer Bubble",
                                                        "Vampire Bubble",  "Key Collection", "Card Album",
                                                        "Halloween Pass"};
    return categories;
}

const std::vector<std::string>& RemoteNotificationCampaigns::IapCategories() {
    static const std::vector<std::string> categories = {"Piggy Bank", "1 + 1 Deal", "1 or All Last Chance",
                                                        "Chain Offer Last Chance"};
    return categories;
}

// The names must stay lower-case, because TryParseTier lowers the campaign's text before it
// compares. Tiers without a row here cannot be chosen by a campaign.
const std::vector<std::pair<std::string, NotificationTier>>& RemoteNotificationCampaigns::TierNames() {
    static const std::vector<std::pair<std::string, NotificationTier>> names = {
        {"liveops", NotificationTier::LiveOpsPush},
        {"iap deal", NotificationTier::IapDeal},
        {"new level", NotificationTier::LevelPush},
    };
    return names;
}

const std::vector<RemoteNotificationCampaigns::Parsed>& RemoteNotificationCampaigns::None() {
    static const std::vector<Parsed> none;
    return none;
}

// Empty text is the normal "no campaigns" case and gives no warning. Text that fails to parse
// loses the whole list, since there is no telling which campaigns were intact.
std::vector<RemoteNotificationCampaign> RemoteNotificationCampaigns::Parse(std::string_view json) {
    if (json.empty()) return {};
    try {
        return platform::JsonUtility::FromJson<RemoteNotificationCampaignList>(json).campaigns;
    } catch (const platform::ArgumentException&) {
        platform::Debug::LogWarning("[LocalNotification] local_push_campaigns is not valid JSON");
        return {};
    }
}

std::vector<RemoteNotificationCampaign> RemoteNotificationCampaigns::ParseRemote() {
    return Parse(CV_Data::GetStringData(RcKey).value_or(""));
}

// Splits an id into base and suffix. Runs of whitespace become one space first, so EventStartsId
// followed by two spaces and "2" gives {EventStartsId, "2"}. Only the start and end ids are split;
// anything else comes back whole with an empty suffix.
std::pair<std::string, std::string> RemoteNotificationCampaigns::SplitNotiId(std::string_view raw) {
    std::string collapsed;
    collapsed.reserve(raw.size());
    for (const char c : platform::Unicode::Trim(raw)) {
        if (IsSpace(c)) {
            // back() needs a non-empty string: it relies on the trim above having removed leading
            // whitespace, so that a non-space character is appended first.
            if (collapsed.back() != ' ') collapsed += ' ';
        } else {
            collapsed += c;
        }
    }
    for (const std::string_view prefix : {std::string_view(EventStartsId), std::string_view(EventEndId)}) {
        if (collapsed == prefix) return {std::string(prefix), ""};
        // The character after the prefix must be a space, otherwise a longer word that merely
        // begins with the prefix would be cut in two.
        if (collapsed.size() > prefix.size() && collapsed.compare(0, prefix.size(), prefix) == 0 &&
            collapsed[prefix.size()] == ' ') {
            return {std::string(prefix),
                    std::string(platform::Unicode::Trim(std::string_view(collapsed).substr(prefix.size())))};
        }
    }
    return {collapsed, ""};
}

// Blank and unknown texts both give none; ParseOne decides whether that is a fallback or a
// rejection. " LiveOps " gives LiveOpsPush, but the enum's own spelling "LevelPush" gives none, as
// the accepted word is "new level".
std::optional<NotificationTier> RemoteNotificationCampaigns::TryParseTier(std::string_view value) {
    if (platform::Unicode::IsNullOrWhiteSpace(value)) return std::nullopt;
    const std::string key = platform::ToLowerAscii(platform::Unicode::Trim(value));
    for (const auto& [name, tier] : TierNames()) {
        if (name == key) return tier;
    }
    return std::nullopt;
}

// Decides from a catalogue entry whether a campaign may use it at all: its id must have one of
// three bases and its category must be in one of the two lists. The category match is exact,
// including case.
std::optional<NotificationTier> RemoteNotificationCampaigns::TryGetPushTier(const NotificationEntry* entry) {
    if (entry == nullptr) return std::nullopt;
    const std::string base = SplitNotiId(entry->CsvId).first;
    if (base != EventStartsId && base != EventEndId && base != MidSeasonId) return std::nullopt;
    if (Contains(LiveOpsCategories(), entry->Category)) return NotificationTier::LiveOpsPush;
    if (Contains(IapCategories(), entry->Category)) return NotificationTier::IapDeal;
    return std::nullopt;
}

// Returns one Parsed per send window, or an empty list when the campaign is unusable. Everything
// but the times is the same in each of them.
std::vector<RemoteNotificationCampaigns::Parsed> RemoteNotificationCampaigns::ParseOne(
    const RemoteNotificationCampaign& campaign, DateTime exit) {
    const auto [base, suffix] = SplitNotiId(campaign.noti_id);
    const std::string category(platform::Unicode::Trim(campaign.noti_category));
    if (category.empty() || base.empty()) return None();
    // The payload of an open and the pairing key join texts with "|": a campaign carrying one could
    // never be told apart from another, nor its opens decoded.
    if (category.find(LocalNotificationOpenTracking::Separator) != std::string::npos ||
        base.find(LocalNotificationOpenTracking::Separator) != std::string::npos ||
        suffix.find(LocalNotificationOpenTracking::Separator) != std::string::npos) {
        platform::Debug::LogWarning(Named(campaign) + " has a '|' in its category or id");
        return None();
    }

    // Title and body count only as a pair. With just one of them set, a catalogued campaign falls
    // back to the entry's texts and an uncatalogued one is rejected.
    const bool hasText = !campaign.title.empty() && !campaign.body.empty();
    const std::optional<NotificationTier> parsedTier = TryParseTier(campaign.noti_tier);
    const std::string csvKey = suffix.empty() ? base : base + " " + suffix;

    // The id with its suffix is tried first, so a numbered event can have its own texts; without
    // such a row the plain base id serves for every suffix.
    const NotificationEntry* entry = NotificationCatalog::TryGetByCsv(category, csvKey);
    if (entry == nullptr) entry = NotificationCatalog::TryGetByCsv(category, base);

    NotificationTier tier;
    if (entry != nullptr) {
        // An entry without a push tier rejects the campaign even if noti_tier is valid. Otherwise
        // a valid noti_tier wins over the tier derived from the entry.
        const std::optional<NotificationTier> pushTier = TryGetPushTier(entry);
        if (!pushTier) return None();
        tier = parsedTier.value_or(*pushTier);
        if (!parsedTier && !campaign.noti_tier.empty()) {
            platform::Debug::LogWarning("[LocalNotification] campaign noti_tier '" + campaign.noti_tier +
                                        "' unknown, using " + ToString(*pushTier));
        }
    } else {
        // Without an entry nothing can supply the texts or the tier, so the campaign must bring
        // all three itself.
        if (!hasText || !parsedTier) {
            platform::Debug::LogWarning(Named(campaign) + " not in catalog and missing title/body/noti_tier");
            return None();
        }
        tier = *parsedTier;
    }

    // None means a broken schedule and is warned about. An empty list is valid: a recurring
    // campaign may have no occurrence near the exit, and then the result is simply empty.
    const auto windows = ExpandWindows(campaign, exit);
    if (!windows) {
        platform::Debug::LogWarning(Named(campaign) + " has an invalid schedule");
        return None();
    }

    const std::string trackingName = LocalNotificationOpenTracking::NotiName(category, csvKey);
    // An open reports the tracking name only when it is sendable: a campaign whose name is not
    // would be shown and never counted.
    if (!LocalNotificationOpenTracking::IsSendableTrackingName(trackingName)) {
        platform::Debug::LogWarning(Named(campaign) + " has a tracking name over " +
                                    std::to_string(LocalNotificationOpenTracking::MaxTrackingNameLength) +
                                    " characters or with a control character: dropped");
        return None();
    }
    std::vector<Parsed> parsed;
    parsed.reserve(windows->size());
    for (const auto& [from, until] : *windows) {
        Parsed p;
        p.Entry = entry;
        // Windows of one campaign share this id; the OnceKey built in ToCandidates is what tells
        // them apart.
        p.Id = entry != nullptr ? entry->Id : NewCampaignIdPrefix + trackingName;
        p.Category = category;
        p.BaseId = base;
        p.Tier = tier;
        p.From = from;
        p.Until = until;
        p.SendUntil = PendQuietHoursEnd(until);
        // The event is taken to be the send window itself until PairEventWindows finds the
        // matching start or end. EventEnd keeps the real end, not the extended SendUntil.
        p.EventStart = from;
        p.EventEnd = until;
        p.Suffix = suffix;
        p.LevelStart = campaign.level_start;
        p.TrackingName = trackingName;
        if (hasText) {
            p.Title = campaign.title;
            p.Body = campaign.body;
        }
        parsed.push_back(std::move(p));
    }
    return parsed;
}

// A blank schedule type means a single window; an unknown type gives none, which ParseOne reports
// as an invalid schedule.
std::optional<std::vector<Window>> RemoteNotificationCampaigns::ExpandWindows(
    const RemoteNotificationCampaign& campaign, DateTime exit) {
    const std::string type =
        platform::Unicode::IsNullOrWhiteSpace(campaign.schedule_type) ? ScheduleOnce : platform::ToLowerAscii(platform::Unicode::Trim(campaign.schedule_type));
    if (type == ScheduleOnce) {
        const auto window = TryWindow(campaign.send_from_utc, campaign.send_until_utc);
        if (!window) return std::nullopt;
        return std::vector<Window>{*window};
    }
    if (type == ScheduleDates) {
        if (campaign.sends.empty()) return std::nullopt;
        std::vector<Window> windows;
        // A bad entry costs only its own window. The campaign fails as a whole only when no entry
        // is usable.
        for (const RemoteNotificationSend& send : campaign.sends) {
            const auto window = TryWindow(send.send_from_utc, send.send_until_utc);
            if (!window) {
                platform::Debug::LogWarning(Named(campaign) + " has an invalid send window");
                continue;
            }
            windows.push_back(*window);
        }
        if (windows.empty()) return std::nullopt;
        return windows;
    }
    if (type == ScheduleRecurring) return ExpandRecurring(campaign, exit);
    return std::nullopt;
}

std::optional<Window> RemoteNotificationCampaigns::TryWindow(std::string_view fromText,
                                                             std::string_view untilText) {
    const auto from = TryParseUtc(fromText);
    const auto until = TryParseUtc(untilText);
    // An empty window is refused as well: the end must be strictly later than the start.
    if (!from || !until || !(*until > *from)) return std::nullopt;
    return Window{*from, *until};
}

std::optional<std::vector<Window>> RemoteNotificationCampaigns::ExpandRecurring(
    const RemoteNotificationCampaign& campaign, DateTime exit) {
    // Written as a negated comparison so that a NaN length would be refused along with zero and
    // negative ones.
    if (campaign.weekdays.empty() || !(campaign.window_hours > 0)) return std::nullopt;

    bool days[7] = {};
    for (const std::string& name : campaign.weekdays) {
        const auto day = TryParseWeekday(name);
        // One unreadable weekday rejects the whole schedule instead of quietly sending on fewer
        // days.
        if (!day) return std::nullopt;
        days[static_cast<int>(*day)] = true;
    }

    // "h:mm" or "hh:mm", below 24:00.
    const std::string time = platform::Unicode::Trim(campaign.time_utc);
    const size_t colon = time.find(':');
    // The colon's position is also the number of hour digits read below: "9:05" has it at 1,
    // "19:05" at 2. A missing colon gives npos and fails here too.
    if (colon != 1 && colon != 2) return std::nullopt;
    size_t at = 0;
    int32_t hours = 0, minutes = 0;
    if (!Digits(time, at, colon, hours) || !Next(time, at, ':') || !Digits(time, at, 2, minutes) ||
        at != time.size() || hours >= 24 || minutes >= 60) {
        return std::nullopt;
    }
    const int64_t timeOfDay = hours * TimeSpan::TicksPerHour + minutes * TimeSpan::TicksPerMinute;

    const auto start = TryParseUtcDate(campaign.start_date_utc);
    if (!start) return std::nullopt;
    std::optional<DateTime> end;
    if (!platform::Unicode::IsNullOrWhiteSpace(campaign.end_date_utc)) {
        end = TryParseUtcDate(campaign.end_date_utc);
        if (!end || *end < *start) return std::nullopt;
    }

    // Zero or a negative value counts as every week, which also keeps the modulo below from
    // dividing by zero.
    const int64_t every = std::max<int64_t>(1, campaign.every_weeks);
    // A window longer than the calendar reaches its end.
    const double windowTicks = static_cast<double>(campaign.window_hours) * TimeSpan::TicksPerHour;
    const int64_t window = windowTicks >= static_cast<double>(DateTime::MaxTicks)
                               ? DateTime::MaxTicks
                               : TimeSpan::FromHours(campaign.window_hours).Ticks();

    const int64_t nowUtc = UtcTicksOf(exit);
    const int64_t lookBack = RecurringLookBack.Ticks();
    const int64_t lookAhead = RecurringLookAhead.Ticks();
    const auto dayOf = [](int64_t ticks) { return ticks - ticks % TimeSpan::TicksPerDay; };
    // Looking back from the exit keeps occurrences that began earlier but may still be open. The
    // clamp to 0 comes before dayOf, whose remainder would round a negative count up instead of
    // down. Starting no earlier than the start date also keeps `weeks` from going negative.
    const int64_t firstDay = std::max(start->Ticks(), dayOf(std::max<int64_t>(0, nowUtc - lookBack)));
    int64_t lastDay = dayOf(std::min(DateTime::MaxTicks, nowUtc + lookAhead));
    // The end date is inclusive: an occurrence beginning on that day keeps its full length, even
    // past midnight.
    if (end) lastDay = std::min(lastDay, end->Ticks());

    const int64_t startMonday = MondayOf(*start).Ticks();
    std::vector<Window> windows;
    for (int64_t day = firstDay; day <= lastDay; day += TimeSpan::TicksPerDay) {
        const DateTime utcDay(day, DateTimeKind::Utc);
        if (!days[static_cast<int>(utcDay.DayOfWeek())]) continue;
        // Weeks are counted from Monday to Monday, not in steps of seven days from the start date.
        // With a start on Wednesday 2024-01-03 and every_weeks 2, the base is Monday 01-01: Monday
        // 01-08 is week 1 and skipped, Monday 01-15 is week 2 and kept.
        const int64_t weeks = (MondayOf(utcDay).Ticks() - startMonday) / (7 * TimeSpan::TicksPerDay);
        if (weeks % every != 0) continue;
        const int64_t from = day + timeOfDay;
        // Compared by subtraction because from + window could overflow when the window is as long
        // as the calendar.
        const int64_t until = from > DateTime::MaxTicks - window ? DateTime::MaxTicks : from + window;
        // Each end converted on its own: a daylight-saving change may fall inside the window.
        windows.emplace_back(LocalOfUtc(from), LocalOfUtc(until));
    }
    return windows;
}

// Accepts the full name or its first three letters in any case, so "mon" and "Monday" match while
// "Tues" matches neither form.
std::optional<platform::DayOfWeek> RemoteNotificationCampaigns::TryParseWeekday(std::string_view text) {
    const std::string trimmed = platform::Unicode::Trim(text);
    if (trimmed.size() <= 2) return std::nullopt;
    for (int day = 0; day < 7; ++day) {
        const std::string_view name = platform::DayOfWeekName(static_cast<platform::DayOfWeek>(day));
        if (platform::EqualsIgnoreCase(trimmed, name) || platform::EqualsIgnoreCase(trimmed, name.substr(0, 3))) {
            return static_cast<platform::DayOfWeek>(day);
        }
    }
    return std::nullopt;
}

// Reads a date with optional time, fraction and offset, and returns it on the local clock. A text
// without an offset is taken as UTC, and a bare date as midnight. Anything left over at the end
// makes the whole text invalid.
std::optional<DateTime> RemoteNotificationCampaigns::TryParseUtc(std::string_view text) {
    const std::string s = platform::Unicode::Trim(text);
    size_t at = 0;
    int64_t ticks = 0;
    if (!ReadDate(s, at, ticks)) return std::nullopt;
    if (at < s.size() && (s[at] == 'T' || s[at] == ' ')) {
        ++at;
        int32_t hour = 0, minute = 0, second = 0;
        if (!Digits(s, at, 2, hour) || !Next(s, at, ':') || !Digits(s, at, 2, minute)) return std::nullopt;
        if (at < s.size() && s[at] == ':') {
            ++at;
            if (!Digits(s, at, 2, second)) return std::nullopt;
            if (at < s.size() && s[at] == '.') {
                ++at;
                int64_t fraction = 0;
                size_t digits = 0;
                while (at < s.size() && s[at] >= '0' && s[at] <= '9' && digits < 7) {
                    fraction = fraction * 10 + (s[at++] - '0');
                    ++digits;
                }
                if (digits == 0 || (at < s.size() && s[at] >= '0' && s[at] <= '9')) return std::nullopt;
                // Pads the fraction to seven digits, the resolution of a tick: ".5" becomes
                // 5000000 ticks, half a second. An eighth digit was refused above.
                for (size_t i = digits; i < 7; ++i) fraction *= 10;
                ticks += fraction;
            }
        }
        if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
        ticks += hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                 second * TimeSpan::TicksPerSecond;
    }
    int64_t offset = 0;
    if (at < s.size() && (s[at] == 'Z' || s[at] == 'z')) {
        ++at;
    } else if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
        const bool negative = s[at++] == '-';
        int32_t hours = 0, minutes = 0;
        if (!Digits(s, at, 2, hours) || !Next(s, at, ':') || !Digits(s, at, 2, minutes)) return std::nullopt;
        // The minutes are part of the limit: 14:00 is accepted, 14:01 is not.
        if (minutes > 59 || hours * 60 + minutes > 14 * 60) return std::nullopt;
        offset = (negative ? -1 : 1) * (hours * TimeSpan::TicksPerHour + minutes * TimeSpan::TicksPerMinute);
    }
    if (at != s.size()) return std::nullopt;
    // The offset says how far the written time is ahead of UTC, so it is subtracted: 10:00+02:00
    // is 08:00 UTC. Near the ends of the calendar this can leave the valid range, hence the check
    // that follows.
    const int64_t utc = ticks - offset;
    if (utc < 0 || utc > DateTime::MaxTicks) return std::nullopt;
    return LocalOfUtc(utc);
}

// Unlike TryParseUtc, the result stays in UTC, since ExpandRecurring counts weekdays and weeks in
// UTC days. A time of day after the date is refused.
std::optional<DateTime> RemoteNotificationCampaigns::TryParseUtcDate(std::string_view text) {
    const std::string s = platform::Unicode::Trim(text);
    size_t at = 0;
    int64_t ticks = 0;
    if (!ReadDate(s, at, ticks) || at != s.size()) return std::nullopt;
    return DateTime(ticks, DateTimeKind::Utc);
}

// A window that closes during the quiet hours is extended to 22:00 of the daytime that follows, so
// the planner still has slots for it. 23:30 on the 5th and 03:00 on the 6th both become 22:00 on
// the 6th; 15:00 stays as it is. 22:00 sharp already counts as quiet and moves to the next day.
DateTime RemoteNotificationCampaigns::PendQuietHoursEnd(DateTime until) {
    const int64_t tenPm = 22 * TimeSpan::TicksPerHour;
    const int32_t hour = until.Hour();
    if (hour >= 22) {
        const int64_t next = until.Date().Ticks() + TimeSpan::TicksPerDay + tenPm;
        return next > DateTime::MaxTicks ? DateTime::SpecifyKind(DateTime::MaxValue(), until.Kind())
                                         : DateTime::SpecifyKind(DateTime(next), until.Kind());
    }
    if (hour < 8) return until.Date() + TimeSpan(tenPm);
    return until;
}

// Gives a start and an end notification of one event the same EventStart and EventEnd; their send
// windows stay untouched. The groups hold pointers into `parsed`, so the vector must not grow or
// be reordered while this runs.
void RemoteNotificationCampaigns::PairEventWindows(std::vector<Parsed>& parsed) {
    std::vector<std::string> order;
    std::map<std::string, std::vector<Parsed*>> groups;
    for (Parsed& p : parsed) {
        // Category and suffix together name one event, which keeps "2" of a category apart from
        // "3". The joined key is unambiguous because ParseOne refuses texts containing the
        // separator.
        const std::string key = p.Category + "|" + p.Suffix;
        auto [it, added] = groups.try_emplace(key);
        if (added) order.push_back(key);
        it->second.push_back(&p);
    }
    for (const std::string& key : order) {
        std::vector<Parsed*> starts, ends;
        for (Parsed* p : groups[key]) {
            if (p->BaseId == EventStartsId) starts.push_back(p);
            if (p->BaseId == EventEndId) ends.push_back(p);
        }
        std::stable_sort(starts.begin(), starts.end(),
                         [](const Parsed* a, const Parsed* b) { return a->From < b->From; });
        std::stable_sort(ends.begin(), ends.end(),
                         [](const Parsed* a, const Parsed* b) { return a->Until < b->Until; });
        std::vector<bool> used(ends.size(), false);
        // Each start, earliest first, takes the first unused end that closes after the start
        // opens. Starts on days 1 and 8 with ends closing on days 7 and 14 pair as 1 to 7 and 8 to
        // 14. Whatever finds no partner keeps its own window as the event.
        for (Parsed* start : starts) {
            for (size_t i = 0; i < ends.size(); ++i) {
                if (used[i] || !(ends[i]->Until > start->From)) continue;
                used[i] = true;
                const DateTime eventStart = start->From;
                const DateTime eventEnd = ends[i]->Until;
                start->EventStart = ends[i]->EventStart = eventStart;
                start->EventEnd = ends[i]->EventEnd = eventEnd;
                break;
            }
        }
    }
}

DateTime RemoteNotificationCampaigns::MondayOf(DateTime date) {
    // With Sunday as 0, this is the number of days since Monday: Monday 1 gives 0, Wednesday 3
    // gives 2, Sunday 0 gives 6.
    const int back = (static_cast<int>(date.DayOfWeek()) + 6) % 7;
    return date.Date() - TimeSpan(back * TimeSpan::TicksPerDay);
}

std::vector<NotificationCandidate> RemoteNotificationCampaigns::ToCandidates(
    const std::vector<RemoteNotificationCampaign>& campaigns, DateTime exit,
    const std::unordered_set<std::string>& existingIds, int32_t playerLevel) {
    std::vector<Parsed> parsed;
    for (const RemoteNotificationCampaign& campaign : campaigns) {
        std::vector<Parsed> windows = ParseOne(campaign, exit);
        std::move(windows.begin(), windows.end(), std::back_inserter(parsed));
    }
    // Must see all campaigns at once and run before the filter below: a start whose window has
    // passed still tells its end notification when the event began.
    PairEventWindows(parsed);

    std::vector<NotificationCandidate> candidates;
    for (Parsed& p : parsed) {
        // SendUntil is compared, not Until, so a window that closed overnight stays a candidate
        // for the day after. An id in existingIds drops every window of the campaign.
        if (!(p.SendUntil > exit) || existingIds.count(p.Id) != 0 || playerLevel < p.LevelStart) continue;
        NotificationCandidate c;
        c.Id = p.Id;
        c.Tier = p.Tier;
        c.EligibleFrom = p.From;
        c.EligibleUntil = p.SendUntil;
        c.EventEnd = p.EventEnd;
        // For a paired event this is the length of the whole event: a start opening Monday 10:00
        // and an end closing Sunday 10:00 give both candidates six days.
        c.Duration = p.EventEnd - p.EventStart;
        // The start of the window makes each occurrence of a recurring campaign deliverable once.
        // It is written in UTC ticks so that a change of the device's time zone between two plans
        // does not give the same window a new key.
        c.OnceKey = std::string(OnceKeyPrefix) + p.TrackingName + "_" + std::to_string(UtcTicksOf(p.From));
        c.TrackingName = p.TrackingName;
        c.Title = p.Title;
        c.Body = p.Body;
        candidates.push_back(std::move(c));
    }
    return candidates;
}
