#pragma once
// The rules both card rush variants share, their clocks, and the More card-pack flag they keep in
// step.
//
// Clocks. The normal variant reads the trusted current time on the device's local clock: its days,
// its season comparisons, its saved window and every later comparison with that window all use
// device-local time, so a time source answering in another offset than the device's cannot move
// the day. The birthday variant works in UTC days. The clock guard reads the trusted time once it
// is established, the device's clock before.
//
// More flag. While a session of either variant is live and its announcement has been shown, card
// packs with a More variant are granted as that variant. A session that has just opened (its
// announcement not shown yet) leaves the flag off; the announcement's Continue turns it on.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "events/cards/card_rush/CardRushTypes.h"
#include "platform/engine/Routine.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/TimeSpan.h"

class CardConfigSO;
class TrustTimeProvider;

class CardRushService {
  public:
    // Either manager exists, is switched on and has an active state.
    static bool ShouldEnableMoreCardPack();
    static bool ShouldEnableMoreCardPack(bool isNormalAvailable, bool isBirthdayAvailable) {
        return isNormalAvailable || isBirthdayAvailable;
    }
    // Sets the More flag to ShouldEnableMoreCardPack (the announcement's Continue).
    static void ActivateMoreCardPack();
    // The home-start rule from the two managers' current state and records.
    static bool ShouldEnableMoreCardPackAtHomeStart();
    static bool ShouldEnableMoreCardPackAtHomeStart(bool normalAvailable, bool normalJustStarted, bool birthdayAvailable,
                                                    bool birthdayJustStarted);
    // Sets the More flag to the home-start rule; writes only a change.
    static void SyncMoreCardPackState();
    static bool ShouldShowHomePopupSession(bool isSessionJustStarted, bool isEntryToHome, bool isAvailable,
                                           bool hasActiveSession, bool isValidLoginTime) {
        return isAvailable && hasActiveSession && isValidLoginTime && (isSessionJustStarted || isEntryToHome);
    }

    // The normal state at NormalNow (false without a configuration, outside the card collection,
    // or on a day that is not a card rush day).
    static bool TryGetActiveState(const CardConfigSO* cardConfig, CardRushState& state);
    static bool TryGetActiveStateAt(const CardConfigSO* cardConfig, platform::DateTime now, CardRushState& state);

    static bool IsSameSessionWindow(int64_t savedStartUtcTicks, int64_t savedEndUtcTicks, platform::DateTime start,
                                    platform::DateTime end);
    static std::string BuildSessionKey(std::string_view eventId, platform::DateTime start, platform::DateTime end);
    static std::string GetSessionKey(const CardRushState& state);
    static bool IsSessionWindowActive(bool sessionActive, int64_t startUtcTicks, int64_t endUtcTicks,
                                      platform::DateTime now);
    static bool TryGetSessionTimeRemaining(bool sessionActive, int64_t endUtcTicks, platform::DateTime now,
                                           platform::TimeSpan& remaining);

    // Clock guard: no guard yet (last < 1), or now (Unix seconds) not before it.
    static bool IsValidLoginTime(int64_t lastValidLoginUnixTime, platform::DateTime now);
    // Trusted: the guard follows the trusted clock, down as well as up. Answers whether it changed.
    static bool RefreshLastValidLoginTimeWhenTrusted(int64_t& lastValidLoginUnixTime, bool isTrusted,
                                                     platform::DateTimeOffset trustedNow);
    // Untrusted: the guard only moves forward with the device clock.
    static bool TouchLastSeenLocalTime(int64_t& lastValidLoginUnixTime, platform::DateTime now);
    // The guard's update by whichever clock applies now.
    static bool UpdateLastValidLoginTime(int64_t& lastValidLoginUnixTime);

    // ---- clocks ----
    // The run's trusted time provider, or nullptr while the boot has not made one.
    static TrustTimeProvider* FindTrustTimeProvider();
    // The trusted time provider's now; the device's UTC now while no provider exists.
    static platform::DateTimeOffset TrustedNow();
    static bool IsTrusted();
    // The normal variant's now: the trusted now on the device's local clock (kind Local).
    static platform::DateTime NormalNow();
    // The birthday variant's now: the trusted now in UTC (kind Utc).
    static platform::DateTime BirthdayNow();
    // The trusted now once trusted time is established, else the device's now.
    static platform::DateTime LoginValidationNow();
    // UTC ticks of a date-time; a plain (unspecified) one is read as device-local time.
    static int64_t ToUtcTicks(platform::DateTime value);

    // What a manager's session timer does each tick (CardRushManagerBase). The routine lives here,
    // outside the manager's template, so both managers share one compiled coroutine.
    struct SessionTimerSteps {
        std::function<bool()> isValidLoginTime;
        std::function<bool()> shouldKeepSession;
        std::function<void()> endSession;  // the session is over; the routine ends after it
        std::function<void()> touchLastSeen;
        std::function<void()> tick;
    };
    // Every waitSeconds: while the clock is not behind the guard, ends the session (and itself) once
    // it should not be kept, else moves the guard; then ticks.
    static platform::Routine SessionTimer(SessionTimerSteps steps, float waitSeconds);
};
