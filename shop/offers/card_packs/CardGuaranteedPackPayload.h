#pragma once
// One guaranteed card pack's saved state, under "event_" + the pack's event id. The cycle key and
// season anchor outlive the window, so a used cycle day stays used for the rest of its season.
#include <cstdint>
#include <string>

#include "platform/json/Record.h"

struct CardGuaranteedPackPayload {
    bool isActive = false;
    // The window, unix seconds of the handler's local time; end exclusive; both 0 while inactive.
    int64_t activeStartUnixTime = 0;
    int64_t activeEndUnixTime = 0;
    // UserSegmentTier frozen at activation; -1 while not fixed.
    int32_t packageUserSegment = -1;
    std::string lastActivatedCycleKey;
    // Ticks of the season-month anchor of the season the cycle day was used in.
    int64_t lastActivatedSeasonAnchorTicks = 0;
    int32_t currentNumberShowPopUp = 0;
    bool purchasedInCurrentCycle = false;
    bool hasShownPopUpEver = false;
    // "<cycle key>|<transaction id>" of the last granted purchase: a store answer delivered twice
    // (the popup and the purchase manager, or a restore) grants once.
    std::string lastGrantedPurchaseKey;

    bool IsActive() const { return isActive; }
    void IsActive(bool value) { isActive = value; }
    int64_t ActiveStartUnixTime() const { return activeStartUnixTime; }
    void ActiveStartUnixTime(int64_t value) { activeStartUnixTime = value; }
    int64_t ActiveEndUnixTime() const { return activeEndUnixTime; }
    void ActiveEndUnixTime(int64_t value) { activeEndUnixTime = value; }
    int32_t PackageUserSegment() const { return packageUserSegment; }
    void PackageUserSegment(int32_t value) { packageUserSegment = value; }
    const std::string& LastActivatedCycleKey() const { return lastActivatedCycleKey; }
    void LastActivatedCycleKey(std::string value) { lastActivatedCycleKey = std::move(value); }
    int64_t LastActivatedSeasonAnchorTicks() const { return lastActivatedSeasonAnchorTicks; }
    void LastActivatedSeasonAnchorTicks(int64_t value) { lastActivatedSeasonAnchorTicks = value; }
    int32_t CurrentNumberShowPopUp() const { return currentNumberShowPopUp; }
    void CurrentNumberShowPopUp(int32_t value) { currentNumberShowPopUp = value; }
    bool PurchasedInCurrentCycle() const { return purchasedInCurrentCycle; }
    void PurchasedInCurrentCycle(bool value) { purchasedInCurrentCycle = value; }
    bool HasShownPopUpEver() const { return hasShownPopUpEver; }
    void HasShownPopUpEver(bool value) { hasShownPopUpEver = value; }
};
PLATFORM_RECORD(CardGuaranteedPackPayload, isActive, activeStartUnixTime, activeEndUnixTime,
                packageUserSegment, lastActivatedCycleKey, lastActivatedSeasonAnchorTicks,
                currentNumberShowPopUp, purchasedInCurrentCycle, hasShownPopUpEver, lastGrantedPurchaseKey)
