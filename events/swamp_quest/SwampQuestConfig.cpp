/*
 * Turns the remote JSON text of the swamp quest into a full configuration, starting from a copy of
 * the defaults and overwriting what can be read. Load fetches the text and hands it to Parse,
 * which picks the event object and then runs one reader per field or field group. The low-level
 * readers signal bad input by throwing, and TryRead turns each throw into a warning so the next
 * reader still runs. Warnings and notices travel back to Load, which logs them unless the same
 * text was the last one reported. Apart from that remembered text, the code here keeps no changing
 * state.
 */
#include "events/swamp_quest/SwampQuestConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>
#include <limits>

#include "platform/engine/Debug.h"
#include "platform/localization/TextUtil.h"
#include "platform/text/Unicode.h"
#include "platform/engine/Exceptions.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/TimeSpan.h"
#include "remote_config/CV_Data.h"
#include "remote_config/FirebaseManager.h"

using platform::DayOfWeek;
using platform::JsonDocument;

namespace {

// The cast to unsigned char matters: std::toupper is undefined for negative values, which bytes
// above 127 become where char is signed.
std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool MatchesType(const JsonDocument& element, std::string_view eventType) {
    if (!element.is_object()) return false;
    auto it = element.find(std::string("eventType"));
    return it != element.end() && it->is_string() && platform::EqualsIgnoreCase(it->get_ref<const std::string&>(), eventType);
}

// Null means the key is absent or the holder is not an object. A key present with a JSON null
// gives a non-null pointer, so callers treat it as a value and usually fail on its type. The
// pointer leads into the document and lives only as long as it does.
const JsonDocument* Member(const JsonDocument& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(std::string(key));
    return it == object.end() ? nullptr : &*it;
}

// The text of a day element: strings as they are, numbers as written, null as empty.
std::string ElementText(const JsonDocument& value) {
    if (value.is_string()) return value.get<std::string>();
    // The empty text matches no day, so a null element makes ParseDay throw instead of being
    // skipped.
    if (value.is_null()) return {};
    return platform::CompactText(value);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// yyyy-MM-ddTHH:mm at the start: the form read as a date-time value with its own offset.
bool IsTForm(std::string_view t) {
    // Must come first, since the checks below index up to position 15. "2026-10-26T10:30" has
    // exactly 16 characters and is the shortest match.
    if (t.size() < 16) return false;
    // Only the shape is tested, so month 13 still passes here and is left for the date parser to
    // judge.
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15})
        if (!IsDigit(t[i])) return false;
    return t[4] == '-' && t[7] == '-' && (t[10] == 'T' || t[10] == 't') && t[13] == ':';
}

bool HasOffset(std::string_view tForm) {
    // Skips the date and the "T", because the hyphens of the date would otherwise count as an
    // offset sign. From "2026-10-26T10:30-05:00" this leaves "10:30-05:00". The text must have
    // passed IsTForm, as substr throws when the start lies beyond the end.
    const std::string_view time = tForm.substr(11);
    return time.find_first_of("Zz+-") != std::string_view::npos;
}

}  // namespace

// ---- definitions ---------------------------------------------------------------------------

const std::vector<SwampQuestDefinition>& SwampQuestDefinitions::List() {
    // The initializers are matched by position, and the first four are all strings, so swapping
    // two of them would still compile. The returned reference stays valid for the life of the
    // program.
    static const std::vector<SwampQuestDefinition> list{
        SwampQuestDefinition{EventId, ToggleKey, ConfigKey, EventType, SwampQuestConfig{}, SwampQuestPopupNames{}}};
    return list;
}

// ---- parser --------------------------------------------------------------------------------

int32_t SwampQuestConfigParser::ReadInt(const JsonDocument& value) {
    if (value.is_number_integer()) {
        // Unsigned values are tested in their own type, since one above the int64 range would turn
        // negative if read as int64. Both branches check the range before narrowing: 4294967297
        // would otherwise quietly become 1.
        if (value.is_number_unsigned()) {
            const auto v = value.get<uint64_t>();
            if (v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return static_cast<int32_t>(v);
        } else {
            const auto v = value.get<int64_t>();
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
                return static_cast<int32_t>(v);
        }
        throw platform::OverflowException("value " + platform::CompactText(value) + " is outside the int range");
    }
    if (value.is_string()) {
        const std::string trimmed = platform::Unicode::Trim(value.get_ref<const std::string&>());
        std::string_view text = trimmed;
        // std::from_chars accepts a minus sign but no plus sign, so " +45 " needs this step to
        // give 45.
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        int32_t out = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        // The end check rejects trailing characters such as in "12abc". A text beyond the int
        // range also fails here and is reported as a format error, not as an overflow. Fractional
        // numbers and booleans reach the same throw.
        if (!text.empty() && ec == std::errc() && end == text.data() + text.size()) return out;
    }
    throw platform::FormatException("cannot read " + platform::CompactText(value) + " as an integer");
}

int64_t SwampQuestConfigParser::ReadStartTime(std::string_view raw, bool* localReading) {
    const std::string text = platform::Unicode::Trim(raw);
    // Cleared before parsing, so the caller never sees a stale true, even when a throw follows.
    if (localReading) *localReading = false;
    platform::DateTimeOffset value;
    if (IsTForm(text)) {
        // A date-time value: at its own offset, else on the device's clock.
        if (!platform::DateTimeOffset::TryParse(text, value))
            throw platform::FormatException("'" + std::string(raw) + "' is not a date-time");
        if (localReading && !HasOffset(text)) *localReading = true;
    } else if (!platform::DateTimeOffset::TryParse(text, value, platform::DateTimeStyles::AssumeUniversal)) {
        throw platform::FormatException("'" + std::string(raw) + "' is not a date-time");
    }
    return value.ToUnixTimeSeconds();
}

int32_t SwampQuestConfigParser::ReadStartMinutes(std::string_view text) {
    const platform::TimeSpan span = platform::TimeSpan::Parse(text);
    // "10:30" and "10:30:59" both give 630, and a lone "7" means seven days, or 10080 minutes.
    const int64_t minutes = span.Ticks() / platform::TimeSpan::TicksPerMinute;
    // Clamped while still 64 bits wide, because a large day count exceeds the int range: 2000000
    // days are 2880000000 minutes.
    return static_cast<int32_t>(std::clamp<int64_t>(minutes, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

DayOfWeek SwampQuestConfigParser::ParseDay(std::string_view raw) {
    const std::string text = Upper(platform::Unicode::Trim(raw));
    static constexpr const char* kShort[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    static constexpr const char* kLong[] = {"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                                            "THURSDAY", "FRIDAY", "SATURDAY"};
    // The position in both tables is the enum value, so their order must stay Sunday first.
    // "Wednesday" becomes "WEDNESDAY", matches at index 3 and is cast to that day.
    for (int i = 0; i < 7; ++i)
        if (text == kShort[i] || text == kLong[i]) return static_cast<DayOfWeek>(i);
    int32_t number = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (!text.empty() && ec == std::errc() && end == text.data() + text.size() && number >= 0 && number <= 6)
        return static_cast<DayOfWeek>(number);
    throw platform::FormatException("'" + std::string(raw) + "' is not a day of the week");
}

void SwampQuestConfigParser::TryRead(std::vector<std::string>* warnings, std::string_view field,
                                     const std::function<void()>& read) {
    try {
        read();
    } catch (const std::exception& e) {
        if (warnings) warnings->push_back(std::string(field) + ": " + e.what());
    }
}

// The result points into root, so root must outlive its use. When several events share the type,
// the first one wins.
const JsonDocument* SwampQuestConfigParser::FindEvent(const JsonDocument& root, std::string_view eventType) {
    if (root.is_object()) {
        const JsonDocument* events = Member(root, "swamp_quest_events");
        if (events && events->is_array()) {
            for (const auto& element : *events)
                if (MatchesType(element, eventType)) return &element;
            // An object holding the event array is treated purely as a list, so its own
            // "eventType" is not tried when no element matches. Without such an array the object
            // itself is the candidate.
            return nullptr;
        }
        return MatchesType(root, eventType) ? &root : nullptr;
    }
    if (root.is_array()) {
        for (const auto& element : root)
            if (MatchesType(element, eventType)) return &element;
    }
    return nullptr;
}

const JsonDocument* SwampQuestConfigParser::Find(const JsonDocument& node, const JsonDocument* challenge,
                                                 std::string_view key) {
    // Presence alone decides, not type. A null "unlockLevel" in the challenge object hides a good
    // one in the event object, and the reader then fails on the null.
    if (challenge) {
        if (const JsonDocument* value = Member(*challenge, key)) return value;
    }
    return Member(node, key);
}

std::vector<int32_t> SwampQuestConfigParser::ReadMilestones(const JsonDocument* token,
                                                            const std::vector<int32_t>& fallback) {
    if (!token || !token->is_array() || token->empty()) return fallback;
    // Edits go to a copy, so a throw at a later element discards the earlier overrides too and the
    // caller's list stays whole. The result always has the fallback's length.
    std::vector<int32_t> copy = fallback;
    int32_t position = 0;
    for (const auto& element : *token) {
        // Counted before any skip, so an element without a deadline still uses up a position, and
        // an explicit step does not shift the count. With deadlines 100, then 50 at step 5, then
        // 80, entries 1, 5 and 3 are set.
        ++position;
        if (!element.is_object())
            throw platform::InvalidCastException("element " + std::to_string(position) + " (" +
                                                 platform::CompactText(element) + ") is not an object");
        const JsonDocument* step = Member(element, "step");
        const int32_t target = step ? ReadInt(*step) : position;
        const JsonDocument* minutesValue = Member(element, "deadlineMinutes");
        if (!minutesValue) continue;
        const int32_t minutes = ReadInt(*minutesValue);
        // Steps outside the list, such as 9 of 8, and deadlines of zero or less are passed over
        // without a warning. If a step appears twice, the later element wins.
        if (target >= 1 && static_cast<size_t>(target) <= copy.size() && minutes > 0)
            copy[static_cast<size_t>(target - 1)] = minutes;
    }
    return copy;
}

SwampQuestConfig SwampQuestConfigParser::Parse(std::string_view json, std::string_view eventType,
                                               const SwampQuestConfig* defaults, std::vector<std::string>* warnings,
                                               std::vector<std::string>* notices) {
    SwampQuestConfig config = defaults ? defaults->Clone() : SwampQuestConfig{};
    // Blank text means no remote value, so it returns the defaults without a warning.
    if (platform::Unicode::IsNullOrWhiteSpace(json)) return config;
    auto warn = [&](std::string text) {
        if (warnings) warnings->push_back(std::move(text));
    };
    std::string error;
    const auto root = platform::TryParseJson(json, &error);
    if (!root) {
        warn("invalid json: " + error);
        return config;
    }
    const JsonDocument* found = FindEvent(*root, eventType);
    if (!found) {
        warn("event " + std::string(eventType) + " not found");
        return config;
    }
    // This reference and the pointers taken from it lead into root, which therefore has to stay
    // alive until the last reader has run. The configuration receives copies only.
    const JsonDocument& node = *found;
    const JsonDocument* challengeValue = Member(node, "challengeConfig");
    // A "challengeConfig" that is not an object counts as absent, with no warning, and its keys
    // are then sought in the event object.
    const JsonDocument* challenge = challengeValue && challengeValue->is_object() ? challengeValue : nullptr;

    TryRead(warnings, "realStartTime", [&] {
        const JsonDocument* value = Member(node, "realStartTime");
        if (!value) return;
        if (!value->is_string())
            throw platform::FormatException(platform::CompactText(*value) + " is not a date-time text");
        bool local = false;
        config.realStartTimeUtc = ReadStartTime(value->get_ref<const std::string&>(), &local);
        if (local && notices)
            notices->push_back("realStartTime " + value->get<std::string>() +
                               " has no offset: read as device local time");
    });
    TryRead(warnings, "schedule", [&] {
        const JsonDocument* schedule = Member(node, "schedule");
        if (!schedule || !schedule->is_object()) return;
        const JsonDocument* days = Member(*schedule, "daysOfWeek");
        if (days && days->is_array() && !days->empty()) {
            // Collected aside first, so one bad day keeps the previous list intact. That throw
            // also ends the reader, leaving "startTime" unread, while a bad "startTime" comes
            // after the days have been stored. An empty array keeps the previous days.
            std::vector<DayOfWeek> parsed;
            for (const auto& day : *days) parsed.push_back(ParseDay(ElementText(day)));
            config.scheduleDays = std::move(parsed);
        }
        const JsonDocument* start = Member(*schedule, "startTime");
        if (start && start->is_string() && !start->get_ref<const std::string&>().empty())
            config.scheduleStartMinutes = ReadStartMinutes(start->get_ref<const std::string&>());
    });
    TryRead(warnings, "realDuration", [&] {
        const JsonDocument* duration = Member(node, "realDuration");
        if (!duration) return;
        if (!duration->is_object())
            throw platform::InvalidCastException(platform::CompactText(*duration) + " is not an object");
        // Zero and negative lengths become one day. The limit applies to the remote value, not to
        // the defaults.
        if (const JsonDocument* days = Member(*duration, "days")) config.realDurationDays = std::max(1, ReadInt(*days));
    });
    TryRead(warnings, "unlockLevel", [&] {
        if (const JsonDocument* value = Find(node, challenge, "unlockLevel")) config.unlockLevel = ReadInt(*value);
    });
    // The current list serves as the fallback, so steps the JSON does not mention keep their
    // default minutes.
    TryRead(warnings, "milestones1",
            [&] { config.milestones1 = ReadMilestones(Find(node, challenge, "milestones1"), config.milestones1); });
    TryRead(warnings, "milestones2",
            [&] { config.milestones2 = ReadMilestones(Find(node, challenge, "milestones2"), config.milestones2); });
    TryRead(warnings, "rewardConfig", [&] {
        const JsonDocument* reward = Find(node, challenge, "rewardConfig");
        if (!reward) return;
        if (!reward->is_object())
            throw platform::InvalidCastException(platform::CompactText(*reward) + " is not an object");
        // Stored at once, so a bad stage 2 amount afterwards leaves the new stage 1 amount in
        // place.
        if (const JsonDocument* v = Member(*reward, "totalRewardStage1")) config.totalRewardStage1 = ReadInt(*v);
        if (const JsonDocument* v = Member(*reward, "totalRewardStage2")) config.totalRewardStage2 = ReadInt(*v);
    });
    return config;
}

// ---- remote reader -------------------------------------------------------------------------

CvDataRemoteConfig::CvDataRemoteConfig(std::string toggleKey, std::string configKey, std::string eventType,
                                       const SwampQuestConfig* defaults)
    : _toggleKey(std::move(toggleKey)),
      _configKey(std::move(configKey)),
      _eventType(std::move(eventType)),
      _defaults(defaults ? defaults->Clone() : SwampQuestConfig{}) {}

// The delegated constructor clones the default configuration, so the definition need not outlive
// this object.
CvDataRemoteConfig::CvDataRemoteConfig(const SwampQuestDefinition& definition)
    : CvDataRemoteConfig(definition.rcToggleKey, definition.rcConfigKey, definition.rcEventType,
                         &definition.defaultConfig) {}

bool CvDataRemoteConfig::IsEnabled() {
    FirebaseManager* manager = FirebaseManager::Instance();
    if (!manager) return true;
    // An undeclared switch cannot be turned off remotely: the event is on.
    if (!manager->GetRemoteConfigData(_toggleKey)) return true;
    return CV_Data::GetBoolData(_toggleKey);
}

SwampQuestConfig CvDataRemoteConfig::Load() {
    // Stays empty without a manager or a declared key. Parse then receives blank text and returns
    // the defaults with no messages, so nothing is logged.
    std::optional<std::string> json;
    FirebaseManager* manager = FirebaseManager::Instance();
    if (manager && manager->GetRemoteConfigData(_configKey)) json = CV_Data::GetStringData(_configKey);
    std::vector<std::string> warnings, notices;
    // The temporary string from value_or lives until this statement ends, long enough for the view
    // Parse takes.
    SwampQuestConfig config =
        SwampQuestConfigParser::Parse(json.value_or(""), _eventType, &_defaults, &warnings, &notices);
    // Only the latest text that produced messages is remembered. Bad text A, a clean one, then A
    // again logs once, while bad A, bad B, then A logs three times.
    if ((!warnings.empty() || !notices.empty()) && json != _lastWarnedJson) {
        _lastWarnedJson = json;
        if (!warnings.empty()) {
            std::string joined;
            for (const auto& w : warnings) joined += (joined.empty() ? "" : "; ") + w;
            platform::Debug::LogWarning("[SwampQuest] RC " + _configKey + " fallback to default: " + joined);
        }
        for (const auto& notice : notices) platform::Debug::LogWarning("[SwampQuest] RC " + _configKey + ": " + notice);
    }
    return config;
}
