#pragma once
// The birthday card rush's calendar: its single days (remote "card_rush_bd_lifecycle", by default
// June 18, 20 and 22) and the birthday box period they belong to (the box event's own remote
// "birthday_box_lifecycle", by default June 16 to 23). Both are UTC days. While the box period
// runs and both card rush variants are switched on, the birthday variant replaces the normal one.
#include <string>
#include <string_view>

#include "platform/time/DateTime.h"

class CardRushBirthdayService {
  public:
    static constexpr const char* BirthdayLifecycleRemoteKey = "card_rush_bd_lifecycle";
    static constexpr const char* BirthdayBoxLifecycleRemoteKey = "birthday_box_lifecycle";
    static constexpr const char* BirthdayEventId = "card_rush_bd";
    static constexpr const char* BirthdayBoxEventId = "birthday_box";
    static constexpr const char* DefaultBirthdayLifecycle =
        R"({"eventId":"card_rush_bd","cycles":[{"startEventTime":"6-18","endEventTime":"6-18"},)"
        R"({"startEventTime":"6-20","endEventTime":"6-20"},{"startEventTime":"6-22","endEventTime":"6-22"}],)"
        R"("startEventTime":"","endEventTime":""})";
    static constexpr const char* DefaultBirthdayBoxLifecycle =
        R"({"eventId":"birthday_box","cycles":[{"startEventTime":"6-16","endEventTime":"6-23"}],)"
        R"("startEventTime":"","endEventTime":""})";

    // The birthday day holding now (as device-local date-times), or false.
    static bool TryGetBirthdayActiveWindow(platform::DateTime now, platform::DateTime& start, platform::DateTime& end);
    static bool TryIsInsideBirthdayBox(platform::DateTime now);
    // All five.
    static bool ShouldActivateBirthdaySession(bool isBaseEnabled, bool isBirthdayEnabled, bool isCardCollectionEligible,
                                              bool isInsideBirthdayBox, bool hasActiveBirthdayWindow);
    // All four.
    static bool ShouldOverrideNormalCardRush(bool isBaseEnabled, bool isBirthdayEnabled, bool isCardCollectionEligible,
                                             bool isInsideBirthdayBox);
    // The remote text, or defaultValue when it is empty or has no row.
    static std::string GetRemoteString(std::string_view key, std::string_view defaultValue);
};
