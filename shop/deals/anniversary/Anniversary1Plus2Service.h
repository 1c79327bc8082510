#pragma once
// The anniversary one-plus-two deal's data layer ("anniversary_1plus2"): its saved record and the
// static operations on it: payload access, joining, the record of a new cycle with the player's
// segment, the clock-rollback guard (300 s of tolerance, last valid time moved forward only), the
// session start, purchase, claim and finalize marks, the purchase de-duplication key, and the
// deal's flags in the player record. Nothing else writes the record. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

struct Anniversary1Plus2Payload;
struct UserEventCycleSnapshot;

class Anniversary1Plus2Service {
  public:
    static constexpr const char* EventId = "anniversary_1plus2";
    static constexpr int64_t ClockRollbackToleranceSeconds = 300;

    // ---- payload access ----
    // The held payload (cached or stored), or null.
    static std::shared_ptr<Anniversary1Plus2Payload> FindPayload();
    // Never null: a default record (segment 2) when none is held, cached in memory (later finds
    // return it) but not stored until saved.
    static std::shared_ptr<Anniversary1Plus2Payload> GetPayload();
    static void SavePayload(std::shared_ptr<Anniversary1Plus2Payload> payload);

    // ---- joining and cycles ----
    // The event cycle framework's init callback: a new record with CalculateSegment, saved.
    static void InitPayload();
    // Joins through the cycle manager when the deal is switched on and not joined yet.
    static void EnsureJoinEvent();
    // The snapshot is cleared first; true when the cycle manager exists, the joined snapshot reads
    // and its window is active now.
    static bool TryGetActiveJoinedSnapshot(UserEventCycleSnapshot& snapshot);
    // Anniversary1Plus2UserSegmenter::CalculateSegment; 2 on any failure.
    static int32_t CalculateSegment();

    // ---- clock guard (device clock, whole seconds) ----
    // True without a payload or a recorded time; else now + 300 >= the last valid time.
    static bool IsValidLoginTime(const Anniversary1Plus2Payload* payload);
    static bool IsValidLoginTime(const Anniversary1Plus2Payload& payload) { return IsValidLoginTime(&payload); }
    // The same for the stored payload; true when there is none.
    static bool IsValidLoginTime();
    // Raises the last valid time to now when the clock is valid and now is later. Does not save;
    // answers whether it moved.
    static bool TouchLastSeenLocalTime(Anniversary1Plus2Payload& payload);
    // The same on the stored payload (none: nothing), saved when it moved.
    static bool TouchLastSeenLocalTime();

    // ---- purchase de-duplication ----
    // "anniversary_1plus2:{segment}:{start in O form}"; empty when there is no session start.
    static std::string BuildCurrentSessionKey();
    // False for an empty key; else the stored key equals it (ordinal).
    static bool IsSessionPurchaseProcessed(const std::string& key);
    // Nothing for an empty key; else stored and saved.
    static void MarkSessionPurchaseProcessed(const std::string& key);

    // ---- marks (each on GetPayload, saved; a missing record is created with segment 2) ----
    // Paid, both gifts unlocked, claims cleared, processed key cleared, last chance pending.
    static void MarkPaidBought();
    // Gift 0 or 1 claimed; another index throws platform::ArgumentOutOfRangeException ("freeIndex").
    static void MarkFreeClaimed(int32_t freeIndex);
    // Session start = local now, processed key cleared, not pending, last valid time touched.
    static void MarkStartShowPopup();
    // Finalized, start = the minimum date, not pending, processed key cleared.
    static void MarkFinalized();
    static void MarkPendingExpiredLastChance(bool pending);

    // ---- session timing ----
    // The session start; DateTime::MinValue() without a payload or a start.
    static platform::DateTime GetStartShowTime();
    // local now − start (zero first); false without a payload, without a start, or when the start
    // lies ahead of the clock.
    static bool TryGetSpanFromStart(platform::TimeSpan& span);

    // ---- player-record flags (each setter saves the record; no record: false, nothing written) ----
    static void SetJustStartedSession(bool value);
    static bool IsJustStartedSession();
    static void ConsumeJustStartedFlag();
};
