#pragma once
// The Black Friday deals: the massive deal (bought once, then one free reward) and the streak deal
// (bought up to three times). Their state is the event's payload (BlackFridayPayload); windows run
// 48 h and 24 h from the payload's creation and are judged on the latest device time seen before
// the call. The deal popups belong to the offer events, which bind their openers here
// (SetDealPopups); until then the out-of-coin chain shows no deal and tells its caller so.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "analytics/Metricove.h"
#include "shop/BlackFridayPayload.h"

class BlackFridayService {
  public:
    // The placement the deal popups report their purchases under; the openers set it before they
    // open one (the out-of-coin road: out_of_coin_ingame).
    static inline IAPPlacement CurrentIAPPlacementType = IAPPlacement::none;
    // Set at payload creation and on the first start of a new local day; the deals' home-flow
    // steps clear them after their daily reminder.
    static inline bool IsNewDayForBlackFridayDealPopup = false;
    static inline bool IsNewDayForSamePriceBiggerPrizePopup = false;

    // The deal popups as the offer events open them; each answers whether it opened.
    struct DealPopups {
        // (close action, update-locked-state flag, purchase action)
        std::function<bool(std::function<void()>, bool, std::function<void()>)> showMassiveDeal;
        // (close action)
        std::function<bool(std::function<void()>)> showStreakDeal;
    };
    static void SetDealPopups(DealPopups popups);

    // A fresh payload with both windows from now; saved.
    static void InitPayload();
    // The new-day check at start-up and after a cloud reload; the payload is not changed.
    static void TriggerLoginGame();

    static std::shared_ptr<BlackFridayPayload> FindPayload();
    static std::shared_ptr<BlackFridayPayload> GetPayload();
    static void SavePayload();

    static bool IsUnlockBlackFridayIAP();
    static bool IsUnlockSamePriceBiggerPrizeIAP();
    // The same on a given payload, device time and deal switch; raises the payload's latest seen
    // time in memory (saved with its next save).
    static bool IsUnlockBlackFridayIAP(BlackFridayPayload& payload, int64_t now, bool massiveDealEnabled);
    static bool IsUnlockSamePriceBiggerPrizeIAP(BlackFridayPayload& payload, int64_t now, bool streakDealEnabled);

    // The deal popups after an out-of-coin popup that closed without a purchase, then onHide.
    // Answers whether a popup opened; when none did, onHide is not run and the caller goes on.
    static bool ShowBlackFridayPopupChainBeforeOutOfCoin(const std::function<void()>& onHide);

    static void CheckFirstOpenBlackFridayDealPopup();
    static void CheckFirstSamePriceBiggerPrizePopup();
    static void CheckBlackFridayOpenPopup();
    static bool IsSamePriceBiggerPrizeFinished();

    // A tracking text of the deal popups, to the game log only.
    static void Log(std::string_view text);

    // The run's state back to its start (flags, placement, popup openers); tests and a new run.
    static void ResetState();

  private:
    // The shared first steps of the unlock checks: the latest seen time before this call, after
    // raising the stored one to now. None when the deals are not running.
    static bool TakePreviousLogin(BlackFridayPayload& payload, int64_t now, int64_t& previous);
    static int64_t DeviceNow();

    static inline DealPopups popups_;
};
