#pragma once
// Remote lifecycle overrides: the operators set the windows of seasonal events through eight
// remote values holding month-day texts, one window (single form) or a list of windows
// (repeatable form). After every fetch notification the eight values are parsed into two
// process-wide tables keyed by the event id inside the JSON; the look-ups below answer an event's
// window now, the next start after a given one, and whether a lifecycle was received at all.
//
// The cycle manager derives from this class, so callers write EventCycleManager::FindCycleRemote.
// The tables are empty until the first notification of the process: every query answers false.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Record.h"
#include "platform/time/DateTime.h"

// One remote window: month-day texts (first and last day, inclusive) and the parsed times.
struct EventCycleRemoteSingleData {
    std::string eventId;
    std::string startEventTime;
    std::string endEventTime;
    bool isValid = false;

    platform::DateTime StartTimeEvent;
    platform::DateTime EndTimeEvent;

    // The record of the JSON text with its window in the year of the event's clock (set back a
    // year while the present lies in the part of a year-end window that began last year). Any
    // fault (not such an object, no "eventId", a bad or impossible month-day) answers the empty
    // record with isValid false.
    static EventCycleRemoteSingleData Parse(std::string_view text);
};
PLATFORM_RECORD(EventCycleRemoteSingleData, eventId, startEventTime, endEventTime, isValid)

// A list of remote windows, in any order, all in the device-local current year.
struct EventCycleRemoteRepeatableData {
    struct Cycle {
        std::string startEventTime;
        std::string endEventTime;

        platform::DateTime StartTimeEvent;
        platform::DateTime EndTimeEvent;

        PLATFORM_RECORD_FRIEND(Cycle, startEventTime, endEventTime)
    };

    std::string eventId;
    std::vector<Cycle> cycles;
    bool isValid = false;

    // As the single form, without the step back a year; a record without "eventId" is refused.
    static EventCycleRemoteRepeatableData Parse(std::string_view text);
};
PLATFORM_RECORD(EventCycleRemoteRepeatableData, eventId, cycles, isValid)

class EventCycleRemoteLifecycles {
  public:
    // The remote keys, parsed in this order on every fetch notification.
    static constexpr std::array<const char*, 8> LifecycleRemoteKeys = {
        "party_duties_lifecycle",  "birthday_box_lifecycle",       "summer_offer1_lifecycle",
        "summer_offer2_lifecycle", "anniversary_1plus2_lifecycle", "thanksgiving_lifecycle",
        "halloween_iap_lifecycle", "halloween_lifecycle",
    };
    // Which keys hold the single form (the others hold the repeatable form).
    static bool IsSingleFormKey(std::string_view key);

    // Parses the eight keys into the tables; the manager runs it on every fetch notification,
    // successful or not (the values read are then the last stored ones or the defaults).
    static void UpdateEventCycleFromServer();

    // The event's remote window: a single entry answers its window whatever the time; a
    // repeatable entry the running cycle on the event's clock, else the coming one. False (zero
    // times) when there is none.
    static bool FindCycleRemote(const std::string& eventId, platform::DateTime& start,
                                platform::DateTime& end);
    // The smallest repeatable cycle start later than currentStart; false (zero) when none.
    static bool FindNextCycleStartRemote(const std::string& eventId, platform::DateTime currentStart,
                                         platform::DateTime& next);
    // The array position of the first repeatable cycle whose start..end (both ends included, in
    // Unix seconds) holds the time; false with index 0 when none.
    static bool FindIndexOfLifeCycleEvent(const std::string& eventId, int64_t unixSeconds, int32_t& index);

    static bool HasGetRemoteDataThanksGiving();
    static bool HasGetRemoteDataUmbrella();
    static bool HasGetRemoteDataAnniversary();
    static bool HasGetRemoteDataHalloween();
    static bool HasGetRemoteDataHalloweenIap();
    static bool HasGetRemoteDataDazzlingDrop();
    static bool HasGetRemoteDataValentineIap();
    static bool HasGetRemoteDataWomenDayIap();
    static bool HasGetRemoteDataSpringDayIap();
    static bool HasGetRemoteDataLaborDayIap();
    static bool HasGetRemoteDataAnniversary1Plus2();
    static bool HasGetRemoteDataChristmasEndless();
    static bool HasGetRemoteDataChristmasWishList();
    static bool HasGetRemoteDataChristmasBonus();
    static bool HasGetRemoteDataChristmasMiniGame();
    static bool HasGetRemoteDataSummerOffer1();
    static bool HasGetRemoteDataSummerOffer2();

    // Empties both tables, as at process start; tests call it before and after each case.
    static void ResetRemoteLifecycles();

    // The tables, keyed by the JSON eventId; an entry is replaced by a later successful parse of
    // the same id and never removed.
    static inline std::map<std::string, EventCycleRemoteSingleData> singleEventCycle;
    static inline std::map<std::string, EventCycleRemoteRepeatableData> repeatableEventCycle;

  protected:
    static bool TryParseSingleEventCycleRemoteConfig(const std::string& key);
    static bool TryParseRepeatEventCycleRemoteConfig(const std::string& key);
};
