#pragma once
// The purchase bonus's saved record (event "purchase_bonus", key "event_purchase_bonus"), kept by
// the event payload storage. Field order is the stored JSON's order. Local times are stored as
// round-trip ("O") texts; an empty or unreadable text reads as DateTime::MinValue().
#include <cstdint>
#include <string>

#include "platform/json/Record.h"
#include "platform/time/DateTime.h"

struct PurchaseBonusPayload {
    std::string startShowPopupTime;
    // Stored, never changed by the feature.
    int32_t step = 0;
    int32_t segmentType = 0;
    // The current progression step; 0 = completed.
    int32_t progression = 1;
    int32_t sessionSet = 0;
    int32_t sessionTier = 0;
    std::string sessionProductId;
    std::string lastSeenLocalTimeIso;
    int64_t lastValidLoginUnixTime = 0;
    std::string processedSessionKey;
    bool pendingExpiredLastChance = false;
    bool isShowRewardCardAlbum = false;
    int64_t endLastPackageTime = 0;
    int64_t firstTimeShowPackage = 0;
    bool hasStartedSessionInCycle = false;

    PurchaseBonusPayload() = default;
    PurchaseBonusPayload(int32_t segment, bool showRewardCardAlbum)
        : segmentType(segment), isShowRewardCardAlbum(showRewardCardAlbum) {}

    platform::DateTime StartShowPopupTime() const;
    void SetStartShowPopupTime(platform::DateTime value);
    platform::DateTime LastSeenLocalTime() const;
    void SetLastSeenLocalTime(platform::DateTime value);
    // The stored unix time when set, else the last-seen local time in unix seconds (0 when none).
    int64_t LastValidLoginUnixTime() const;
    void SetLastValidLoginUnixTime(int64_t value) { lastValidLoginUnixTime = value; }
    // No guard yet, or the device clock at or after the last valid login time. No tolerance.
    bool IsValidLoginTime() const;
    bool HasPinnedOffer() const { return sessionSet >= 1 && sessionTier > 0; }
    bool HasStartedSessionInCycle() const { return hasStartedSessionInCycle || sessionSet != 0; }
    void SetHasStartedSessionInCycle(bool value) { hasStartedSessionInCycle = value; }
    int32_t SegmentType() const { return segmentType; }
};
PLATFORM_RECORD(PurchaseBonusPayload, startShowPopupTime, step, segmentType, progression, sessionSet, sessionTier,
                sessionProductId, lastSeenLocalTimeIso, lastValidLoginUnixTime, processedSessionKey,
                pendingExpiredLastChance, isShowRewardCardAlbum, endLastPackageTime, firstTimeShowPackage,
                hasStartedSessionInCycle)
