#pragma once
// The purchase bonus's saved record ("purchase_bonus") and the static operations on it: payload
// access, joining and the cycle counter, the clock-rollback guard every purchase-bonus timing
// relies on, the pack's start and end marks and the purchase de-duplication keys. Nothing else
// writes the record. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

struct PurchaseBonusPayload;

class PurchaseBonusService {
  public:
    static constexpr const char* EventId = "purchase_bonus";
    // Kept for the tolerant rollback query only: the guard itself has no tolerance.
    static constexpr int64_t ClockRollbackToleranceSeconds = 5 * 60;
    static platform::TimeSpan ClockRollbackTolerance() { return platform::TimeSpan::FromMinutes(5); }

    // ---- payload access ----
    static std::shared_ptr<PurchaseBonusPayload> FindPayLoad();
    // Never null: a default record when none is stored (cached, not saved).
    static std::shared_ptr<PurchaseBonusPayload> GetPayLoad();
    static void SavePayLoad(std::shared_ptr<PurchaseBonusPayload> payload);

    // ---- joining and cycles ----
    static void EnsureJoinEvent();
    static void JoinEvent();
    // The cycle framework's initializer for a new window: a fresh record with the manager's
    // segment, saved, then the manager's SetupProgression.
    static void InitPayload();
    static void SetupProgression();
    // GameData's counter, plus 1 between cycles (not joined or no active cycle now).
    static int32_t GetEventCycleCounter();
    static void IncrementEventCycleCounter();

    // ---- clock guard ----
    // Moves the last valid login time (and the last-seen local time) to now when unset or now is
    // strictly later. Does not save; answers whether it moved.
    static bool TouchLastSeenLocalTime(PurchaseBonusPayload& payload);
    // The same on GetPayLoad, saved when it moved.
    static bool TouchLastSeenLocalTime();
    static bool IsValidLoginTime();
    static bool IsClockRollbackDetected() { return !IsValidLoginTime(); }
    static bool IsClockRollbackBeyondTolerance();

    // ---- pack timing ----
    static platform::DateTime GetStartShowTime();
    // now − start; false (zero) when the start is unset or in the future.
    static bool TryGetSpanFromStart(platform::TimeSpan& span);
    static void MarkStartShowPopup();
    static void MarkBought();
    // These three do not save: the caller's next save persists them.
    static void SetStartShowPackage(platform::DateTime time);
    static void SetEndTimeLastPackage(platform::DateTime time);
    static void SetEndTimeLastPackage(int64_t unixSeconds);
    static void MarkPendingExpiredLastChance(bool pending);
    static bool HasPendingExpiredLastChance();
    static void ClearPinnedOffer();

    // ---- progression and segment ----
    static int32_t Segment();
    static int32_t Progression();
    static void SetProgression(int32_t value);

    // ---- purchase de-duplication ----
    // "{set}:{tier}:{start in O form}"; empty when the pack has no start.
    static std::string BuildSessionKey(int32_t set, int32_t tier);
    static std::string BuildCurrentSessionKey();
    static bool IsSessionPurchaseProcessed(const std::string& key);
    static void MarkSessionPurchaseProcessed(const std::string& key);
};
