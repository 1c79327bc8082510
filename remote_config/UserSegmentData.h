#pragma once
// The lifetime metrics the player segment is worked out from: ads watched, login days and store
// purchases, each a persistent kit value in the device store (all of them cloud-synced keys), and
// the recent coin-spend averages, which live in memory only.
//
// The two time texts hold the seconds from 1970-01-01 00:00 to the device's local wall-clock time,
// both read as plain date-times without any zone conversion (GetUnixTime). They are compared only
// with each other and with the local clock, so the zone offset cancels out.
#include <cstdint>

#include "platform/bus/Event.h"
#include "platform/time/DateTime.h"

class UserSegmentData {
  public:
    static constexpr const char* LastSuggestPopupKey = "user_segment_last_suggest_popup";
    static constexpr const char* LastPlayingKey = "user_segment_last_playing";
    static constexpr const char* CountAdRewardKey = "user_segment_count_ad_reward";
    static constexpr const char* CountAdInterKey = "user_segment_count_ad_inter";
    static constexpr const char* CountDayKey = "user_segment_count_day";
    static constexpr const char* TotalIapKey = "user_segment_total_iap";
    static constexpr const char* HighestIapKey = "user_segment_highest_iap";
    static constexpr const char* LastIapKey = "user_segment_last_iap";
    static constexpr const char* CountIapKey = "user_segment_count_iap";
    static constexpr const char* LastPurchasedDateKey = "user_segment_last_purchased_date";

    // Raised after each change of an ad, login-day or purchase count.
    static inline platform::Event<> OnChangeData;

    // One more rewarded ad or interstitial shown.
    static void LogWatchAdReward();
    static void LogWatchAdInter();
    // Counts a new login day when the last counted one is not today's local date. A stored time
    // that does not read as a whole number is logged and treated as absent.
    static void LoginGame();
    // One more login day.
    static void NewDay();
    // A purchase, new or restored, at the catalogue item's list price for the Android store. A
    // price that is negative or not a number counts as 0 (and is logged) so it cannot poison the
    // totals for good.
    static void LogPurchase(float androidListPrice);
    // Today's local date as "yyyy-MM-dd" (new purchases only).
    static void UpdateLastPurchasedDate();
    // The stored purchase date; unreadable: the smallest date when nothing was bought, else today
    // (which is stored).
    static platform::DateTime LastPurchasedDate();
    // Remembers now as the last special-deal suggestion.
    static void TriggerSuggestSpecialDeal();
    // True when no suggestion is stored (or the stored time is unreadable, which is logged);
    // otherwise whether more than two days (three with the record's new special-deal logic) passed.
    static bool CanTriggerSuggestSpecialDeal();

    static int32_t TotalAdRewardWatched();
    static int32_t TotalAdInterWatched();
    static int32_t TotalDayLogin();
    // Rewarded ads per login day; 0 before the first login day.
    static float AvgAdRewardPerDay();
    static float TotalRevenueIAP();
    static float HighestRevenueIAP();
    static float LastestRevenueIAP();
    static int32_t TotalPurchaseIAP();
    // Total price per purchase; 0 before the first purchase.
    static float AvgRevenueIAP();
    static bool IsNotPurchaseIAP();
    // Each first makes sure the averages were computed (UserSegmentUtils::SetUpAvgCoinSpend).
    static int32_t AvgCoinSpendLast1Day();
    static int32_t AvgCoinSpendLast3Days();
    static int32_t AvgCoinSpendLast7Days();

    // Kept for the callers of the metrics' debug dump; it writes nothing.
    static void Log() {}

    // The local wall clock as whole seconds since 1970-01-01 00:00, no zone conversion, held to
    // the 32-bit range.
    static int32_t GetUnixTime();

  private:
    friend class UserSegmentUtils;
    static inline int32_t avgCoinSpendLast1Day = 0;
    static inline int32_t avgCoinSpendLast3Days = 0;
    static inline int32_t avgCoinSpendLast7Days = 0;
};
