/*
 * Answers the two calendar questions of the birthday card rush and holds the pure yes/no rules
 * built on them. Both lookups fetch a remote text, fall back to a built-in default and let
 * CardRushLifecycleSchedule find the window in UTC days.
 */
#include "events/cards/card_rush/CardRushBirthdayService.h"

#include "events/cards/card_rush/CardRushLifecycleSchedule.h"
#include "remote_config/CV_Data.h"

bool CardRushBirthdayService::TryGetBirthdayActiveWindow(platform::DateTime now, platform::DateTime& start,
                                                         platform::DateTime& end) {
    const std::string json = GetRemoteString(BirthdayLifecycleRemoteKey, DefaultBirthdayLifecycle);
    // The accepted ids also form the schedule's cache slot. This call and the box lookup pass
    // different ids, so their texts do not push each other out of the cache.
    return CardRushLifecycleSchedule::TryGetActiveWindow(json, now, start, end, true, BirthdayEventId,
                                                         BirthdayEventId);
}

bool CardRushBirthdayService::TryIsInsideBirthdayBox(platform::DateTime now) {
    const std::string json = GetRemoteString(BirthdayBoxLifecycleRemoteKey, DefaultBirthdayBoxLifecycle);
    platform::DateTime start;
    platform::DateTime end;
    // Only the yes or no matters here; the box's bounds are dropped.
    return CardRushLifecycleSchedule::TryGetActiveWindow(json, now, start, end, true, BirthdayBoxEventId);
}

bool CardRushBirthdayService::ShouldActivateBirthdaySession(bool isBaseEnabled, bool isBirthdayEnabled,
                                                            bool isCardCollectionEligible, bool isInsideBirthdayBox,
                                                            bool hasActiveBirthdayWindow) {
    return isBaseEnabled && isBirthdayEnabled && isCardCollectionEligible && isInsideBirthdayBox &&
           hasActiveBirthdayWindow;
}

bool CardRushBirthdayService::ShouldOverrideNormalCardRush(bool isBaseEnabled, bool isBirthdayEnabled,
                                                           bool isCardCollectionEligible, bool isInsideBirthdayBox) {
    return isBaseEnabled && isBirthdayEnabled && isCardCollectionEligible && isInsideBirthdayBox;
}

std::string CardRushBirthdayService::GetRemoteString(std::string_view key, std::string_view defaultValue) {
    const std::optional<std::string> value = CV_Data::GetStringData(key);
    // Only a missing or empty value brings in the default. A text that is present but malformed is
    // passed on and gives no window.
    if (!value || value->empty()) return std::string(defaultValue);
    return *value;
}
