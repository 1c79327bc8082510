#pragma once
// The anniversary one-plus-two deal's saved record (event "anniversary_1plus2", key
// "event_anniversary_1plus2"), kept by the event payload storage. Field order is the stored JSON's
// order. The session start is a round-trip ("O") text of the device's local time; empty, unreadable
// or the minimum date means no session. Only Anniversary1Plus2Service changes it.
#include <cstdint>
#include <string>
#include <utility>

#include "platform/json/Record.h"
#include "platform/time/DateTime.h"

struct Anniversary1Plus2Payload {
    std::string startShowPopupTime;
    // Fixed when the record is created for a cycle; picks the configuration's strategy.
    int32_t segmentType = 2;
    bool paidBought = false;
    // Bit n = gift n (0 = Free1, 1 = Free2).
    int32_t unlockedFreeMask = 0;
    int32_t claimedFreeMask = 0;
    // The offer waits to be settled as a last chance (the purchase sets it too).
    bool pendingExpiredLastChance = false;
    // The cycle's offer is closed: no further session until a new cycle replaces the record.
    bool finalized = false;
    // Session key of the purchase already granted.
    std::string processedSessionKey;
    // Latest device time (unix seconds) seen while the clock was valid; moves forward only.
    int64_t lastValidLoginUnixTime = 0;

    Anniversary1Plus2Payload() = default;
    explicit Anniversary1Plus2Payload(int32_t segment) : segmentType(segment) {}

    // The parsed start; DateTime::MinValue() when the text is empty or does not parse.
    platform::DateTime StartShowPopupTime() const;
    // Stores the round-trip text (the minimum date as "0001-01-01T00:00:00.0000000").
    void SetStartShowPopupTime(platform::DateTime value);
    bool HasSessionStart() const { return StartShowPopupTime() != platform::DateTime::MinValue(); }
    // Anniversary1Plus2Service::IsValidLoginTime for this record.
    bool IsValidLoginTime() const;

    int32_t SegmentType() const { return segmentType; }
    void SetSegmentType(int32_t value) { segmentType = value; }
    bool PaidBought() const { return paidBought; }
    void SetPaidBought(bool value) { paidBought = value; }
    int32_t UnlockedFreeMask() const { return unlockedFreeMask; }
    void SetUnlockedFreeMask(int32_t value) { unlockedFreeMask = value; }
    int32_t ClaimedFreeMask() const { return claimedFreeMask; }
    void SetClaimedFreeMask(int32_t value) { claimedFreeMask = value; }
    bool PendingExpiredLastChance() const { return pendingExpiredLastChance; }
    void SetPendingExpiredLastChance(bool value) { pendingExpiredLastChance = value; }
    bool Finalized() const { return finalized; }
    void SetFinalized(bool value) { finalized = value; }
    const std::string& ProcessedSessionKey() const { return processedSessionKey; }
    void SetProcessedSessionKey(std::string value) { processedSessionKey = std::move(value); }
    int64_t LastValidLoginUnixTime() const { return lastValidLoginUnixTime; }
    void SetLastValidLoginUnixTime(int64_t value) { lastValidLoginUnixTime = value; }
};
PLATFORM_RECORD(Anniversary1Plus2Payload, startShowPopupTime, segmentType, paidBought, unlockedFreeMask,
                claimedFreeMask, pendingExpiredLastChance, finalized, processedSessionKey, lastValidLoginUnixTime)
