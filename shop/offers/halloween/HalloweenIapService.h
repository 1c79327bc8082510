#pragma once
// The Halloween treats offer ("halloween_iap"): four candy packs sold once per cycle beside the
// candy event. Its cycle, clock and rollback rule follow the candy event's; the packs' candies go
// to the candy event. Times come from the trusted clock, with the device clock as fallback.
//
// The offer sells only while the candy event can take candies. A purchase that arrives when the
// candy event has no live record keeps the candies it paid for in the offer's record
// (`owedCandies`) and the offer's home entry credits them once the candy event can take them.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "shop/offers/halloween/HalloweenIapPayload.h"

class HalloweenIapService {
  public:
    static constexpr const char* EventId = "halloween_iap";
    // The candy event's joining level.
    static constexpr int32_t JoinLevel = 13;
    // Seconds the device clock may lie behind the stored check before it counts as turned back.
    static constexpr int64_t TimeCheatToleranceSeconds = 60;
    // The placement the owed candies are credited under.
    static constexpr const char* OwedCandiesPlacement = "halloween_iap_owed";

    // Set while the offer is blocked for a clock turned back (RefreshTimeCheatState).
    static inline bool _isTimeSkipper = false;

    // ---- record
    // The stored "halloween_iap" payload, or none; never creates one.
    static std::shared_ptr<HalloweenIapPayload> FindPayload();
    // Stores the payload; a null payload is refused with an error.
    static void SavePayload(std::shared_ptr<HalloweenIapPayload> payload);

    // ---- time (the candy event's: these forward to HalloweenService)
    // The trust-time provider's now when one runs, else the device's local time.
    static platform::DateTimeOffset TrustedNowOffset();
    static platform::DateTime TrustedNow(bool useUtcTime);
    static int64_t TrustedNowUnix();
    // A provider runs and reports trusted time.
    static bool IsTrustedTime();
    // Not trusted and min(trusted, device) + 60 s lies before the stored check.
    static bool IsLoginTimeRolledBack(int64_t lastLoginUnixTime, int64_t trustedNowUnix, int64_t deviceNowUnix,
                                      bool isTrustedTime);
    static bool IsLoginTimeRolledBack(int64_t lastLoginUnixTime, int64_t nowUnix, bool isTrustedTime);
    // The rollback check: true when the clock went back (the record is then left unchanged and the
    // block raised); otherwise clears the block and stores the trusted now as the last check.
    // A missing or uninitialised payload answers the present block.
    static bool RefreshTimeCheatState(HalloweenIapPayload* payload);
    static bool IsBlockedByTimeCheat() { return _isTimeSkipper; }

    // ---- the daily showing
    // True when never stamped (below 1), or the stamp's local date lies before nowLocal's.
    static bool IsNewDayForDailyPopup(int64_t lastDailyPopupUnixTime, platform::DateTime nowLocal);
    // The same by the trusted clock; false without a payload.
    static bool IsNewDayForDailyPopup(const HalloweenIapPayload* payload);
    // Stamps the trusted now as the day's showing and saves the payload (nothing without one).
    static void MarkDailyPopupShown(std::shared_ptr<HalloweenIapPayload> payload);

    // ---- cycle
    // At every home entry: joins from level 13, resyncs a persisted window the remote moved,
    // processes the cycle (a new cycle makes a new payload, carrying candies still owed) and
    // makes the payload late inside a window persisted before the offer opened.
    static void TryInitCycleOnHomeEnter();
    // A new live record: joined, started, nothing bought, ending with the joined cycle. None
    // without a joined cycle (warned), as the candy event does.
    static void InitPayload();
    static void TryInitPayloadInsidePersistedWindow();
    // Persists the remote lifecycle's window when it differs from the persisted one (in UTC).
    static void ResyncPendingWindowWithRemote(const std::string& eventId);
    static bool ShouldResyncPendingWindow(platform::DateTime persistedStart, platform::DateTime persistedEnd,
                                          platform::DateTime remoteStart, platform::DateTime remoteEnd);
    // Closes the cycle once it is over by trusted time and starts the next one at once.
    static void CheckEndSession();
    static void EndSession(std::shared_ptr<HalloweenIapPayload> payload);

    // ---- selling
    // The offer can be bought now: started, not ended, switched on, nothing bought, its time not
    // over and the candy event able to take candies.
    static bool IsUnlockIAP();
    // A pack's purchase can be taken: a live record of this cycle with nothing bought. A purchase
    // arriving otherwise (a second pack, no offer) is left unresolved, so the store refunds it.
    static bool CanTakePurchase();
    // Credits candies still owed through the candy event once it can take them; what it did not
    // take stays owed. Run on the offer's home entry, after the candy event's.
    static void CreditOwedCandies();
};
