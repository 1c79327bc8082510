#pragma once
// Swamp Quest's configuration: the schedule, unlock level, milestone deadlines and prizes, built in
// and overridden field by field by the remote JSON under "swamp_quest" (switched by
// "timed_swamp_quest_option"). A bad or partial remote value never stops the event: each field that
// cannot be read keeps its built-in value, with one warning per distinct text.
//
// The remote JSON: an object {"swamp_quest_events": [event, ...]}, an array of events, or one event
// object; the event is the one whose "eventType" equals "timed_swamp_quest" ignoring case:
//   {"eventType": "timed_swamp_quest",
//    "realStartTime": "2026-10-26 00:00:00",
//    "schedule": {"daysOfWeek": ["MON", "Wednesday", "5"], "startTime": "10:30"},
//    "realDuration": {"days": 1},
//    "challengeConfig": {"unlockLevel": 12,
//                        "milestones1": [{"step": 1, "deadlineMinutes": 120}, ...],
//                        "milestones2": [...],
//                        "rewardConfig": {"totalRewardStage1": 2000, "totalRewardStage2": 4000}}}
// "unlockLevel", "milestones1", "milestones2" and "rewardConfig" are looked up in "challengeConfig"
// first, then in the event object; the other keys only in the event object.
//
// "realStartTime": a text with a space between date and time is UTC unless it carries an offset
// ("2026-10-26 00:00:00" is midnight UTC). A text with a "T" is taken at its offset, and without one
// as device local time, so its instant differs per zone. Remote authors rely on that reading, so it
// is kept, but every such text is reported once; the shipped defaults use the space form.
//
// Main thread only (the remote reader remembers the last text it warned about).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "events/swamp_quest/SwampQuestTables.h"
#include "platform/json/Json.h"
#include "platform/time/DateTime.h"

// A plain record; copying it (Clone) copies every array and the table configuration.
struct SwampQuestConfig {
    static constexpr int32_t MilestoneCount = 8;
    // 2026-10-26 00:00:00 UTC, a Monday.
    static constexpr int64_t DefaultRealStartTimeUtc = 1'792'972'800;

    // No window starts before this (Unix seconds).
    int64_t realStartTimeUtc = DefaultRealStartTimeUtc;
    // Days on which a window starts.
    std::vector<platform::DayOfWeek> scheduleDays{platform::DayOfWeek::Monday, platform::DayOfWeek::Wednesday,
                                                  platform::DayOfWeek::Friday, platform::DayOfWeek::Sunday};
    // Window start, minutes after 00:00 UTC.
    int32_t scheduleStartMinutes = 0;
    // Window length in days (the schedule uses at least 1).
    int32_t realDurationDays = 1;
    // The event needs a current level above this.
    int32_t unlockLevel = 12;
    // Minutes of milestones 1 to 8 at stage 1 and at stage 2.
    std::vector<int32_t> milestones1{120, 120, 120, 60, 60, 45, 45, 30};
    std::vector<int32_t> milestones2{90, 90, 90, 120, 60, 45, 45, 60};
    // Milestones (from 1) that need two wins at stage 2. Not remote.
    std::vector<int32_t> stage2DoubleMilestones{4, 8};
    // Coins shared by the winners of a stage-1 and of a stage-2 run.
    int32_t totalRewardStage1 = 2000;
    int32_t totalRewardStage2 = 4000;
    // Cooldowns after an elimination (from the elimination) and after a win (from the run end). Not remote.
    int32_t cooldownLoseMinutes = 30;
    int32_t cooldownWinMinutes = 60;
    // Not remote.
    SwampQuestTableConfig tableConfig;

    SwampQuestConfig Clone() const { return *this; }
    bool operator==(const SwampQuestConfig&) const = default;
};

// Template names of the event's screens.
struct SwampQuestPopupNames {
    std::string start = "SwampQuestStartPopup";
    std::string matchmaking = "SwampQuestMatchmakingPopup";
    std::string main = "SwampQuestMainScreen";
    std::string reward = "SwampQuestRewardPopup";
    std::string end = "SwampQuestEndPopup";
    std::string tutorial = "SwampQuestTutorialPopup";
};

struct SwampQuestDefinition {
    std::string eventId;
    std::string rcToggleKey;  // remote switch
    std::string rcConfigKey;  // remote JSON
    std::string rcEventType;  // the "eventType" selected in the JSON
    SwampQuestConfig defaultConfig;
    SwampQuestPopupNames popupTemplateNames;
};

class SwampQuestDefinitions {
  public:
    static constexpr const char* EventId = "swamp_quest";
    static constexpr const char* ToggleKey = "timed_swamp_quest_option";
    static constexpr const char* ConfigKey = "swamp_quest";
    static constexpr const char* EventType = "timed_swamp_quest";

    // Built once; exactly one definition.
    static const std::vector<SwampQuestDefinition>& List();
};

class ISwampQuestRemoteConfig {
  public:
    virtual ~ISwampQuestRemoteConfig() = default;
    virtual bool IsEnabled() = 0;
    virtual SwampQuestConfig Load() = 0;
};

// Reads the switch and the JSON through the game's remote values.
class CvDataRemoteConfig : public ISwampQuestRemoteConfig {
  public:
    // Missing defaults stand for the built-in configuration.
    CvDataRemoteConfig(std::string toggleKey, std::string configKey, std::string eventType,
                       const SwampQuestConfig* defaults = nullptr);
    explicit CvDataRemoteConfig(const SwampQuestDefinition& definition);

    // On when there is no remote-configuration manager or the default table does not declare the
    // switch; else the remote boolean.
    bool IsEnabled() override;
    // The defaults with the readable remote fields applied. Warnings (and the notice of a zone-less
    // "T" start time) are logged once per distinct text: the same text again logs nothing, a
    // changed one logs again.
    SwampQuestConfig Load() override;

  private:
    std::string _toggleKey;
    std::string _configKey;
    std::string _eventType;
    SwampQuestConfig _defaults;
    std::optional<std::string> _lastWarnedJson;
};

class SwampQuestConfigParser {
  public:
    // Always a configuration: a clone of the defaults (built-in when missing) with every readable
    // remote field applied. Failures are appended to `warnings` as "field: message" (or
    // "invalid json: ..." / "event <type> not found"); a reader that fails keeps what it had
    // assigned and the readers after it still run. Texts read but worth a word (a "T" start time
    // without an offset) go to `notices`.
    static SwampQuestConfig Parse(std::string_view json, std::string_view eventType,
                                  const SwampQuestConfig* defaults = nullptr,
                                  std::vector<std::string>* warnings = nullptr,
                                  std::vector<std::string>* notices = nullptr);

    // The selected event object, or null.
    static const platform::JsonDocument* FindEvent(const platform::JsonDocument& root, std::string_view eventType);
    // challenge[key] when the challenge object has the key, else node[key]; null when neither.
    static const platform::JsonDocument* Find(const platform::JsonDocument& node,
                                              const platform::JsonDocument* challenge, std::string_view key);
    // Deadline overrides on a copy of the fallback: {"step", "deadlineMinutes"} objects, the step
    // defaulting to the element's position from 1; only steps inside the array and minutes above 0
    // apply. A missing, non-array or empty token gives the fallback. A non-object element throws.
    static std::vector<int32_t> ReadMilestones(const platform::JsonDocument* token,
                                               const std::vector<int32_t>& fallback);
    // "MON" … "SAT"/"SUN", a full English name or a number 0 (Sunday) to 6, trimmed, any letter
    // case. Anything else throws platform::FormatException.
    static platform::DayOfWeek ParseDay(std::string_view raw);
    // Runs one reader; a failure becomes "field: message" in `warnings` (when given).
    static void TryRead(std::vector<std::string>* warnings, std::string_view field, const std::function<void()>& read);

    // A JSON integer, or a text holding one; anything else (or outside the int range) throws.
    static int32_t ReadInt(const platform::JsonDocument& value);
    // The Unix seconds of a "realStartTime" text by the rules in the file comment; `localReading`
    // says the text had a "T" and no offset. Throws on a text that is no date-time.
    static int64_t ReadStartTime(std::string_view text, bool* localReading = nullptr);
    // Whole minutes (truncated) of a [d.]hh:mm[:ss[.fffffff]] text or a lone number of days.
    static int32_t ReadStartMinutes(std::string_view text);
};
