#pragma once
// The daily no-ads offer rule: every device day, after a number of ordinary interstitials a
// no-ads offer becomes pending for the next return home. The progress lives in the player record
// (DailyNoAdsProgress), which saves it only when an operation changed it. Device now is the
// device's local clock on purpose: the offer follows the day the player sees. The home-flow step
// NoAdsBundleStepSO shows the offer.
#include <cstdint>

#include "player_data/record/DailyNoAdsSchedule.h"

class DailyNoAdsService {
  public:
    static constexpr const char* ScheduleKey = "inter_no_ads_daily_count";
    static constexpr const char* EnabledKey = "inter_no_ads_option";

    // The daily rule is on (remote "inter_no_ads_option").
    static bool IsEnabled();
    // The schedule from the remote value "inter_no_ads_daily_count", read on every call.
    static DailyNoAdsSchedule GetSchedule();
    // Rolls the player record's daily progress to the device's current date (saved when that
    // changed it). Nothing without a player record. Run at start-up, on every day change and
    // after a cloud reload.
    static void SynchronizeDeviceDate();
    // With a player record and the rule on: one ordinary interstitial counted for today.
    static void RecordInterstitial();
    // Brings the progress up to the device date; true when the rule is on, no-ads is not owned
    // and an offer is pending; otherwise a pending offer is dropped and the answer is false.
    static bool CanShowPendingOffer();
    // Today's pending offer is used (nothing without a player record or pending offer).
    static void ConsumePendingOffer();

    // Developer panel. Records amount interstitials for the current device time even with the
    // rule off; answers whether it did (amount > 0 and a player record).
    static bool RecordSuccessfulInterstitialsForDev(int32_t amount);
    // The fresh-day progress for the device date; answers whether a player record exists.
    static bool ResetProgressForDev();
};
