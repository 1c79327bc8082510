#pragma once
// The piggy bank event ("piggy_bank"): level wins fill locked stages of coins, which the player can
// claim once the bank is bought this session. The service keeps the session payload and answers
// the home screen, the shop, the home-flow steps, the level-win hook and the countdowns.
//
// Without a payload every test answers false (EndSesion answers true, IsUsingSegmentOption follows
// the remote option) and every write is skipped. Device clock, unix seconds; main thread only.
#include <cstdint>
#include <memory>

#include "platform/time/DateTime.h"
#include "shop/offers/piggy_bank/PiggyBankPayload.h"

enum class UserSegmentTier : int32_t;

class PiggyBankService {
  public:
    static constexpr const char* IapCountKey = "piggy_bank_iap_count";
    static constexpr const char* LogTag = "piggy_bank: ";

    // ---- session ----
    // Starts a session on the joined "piggy_bank" snapshot: the stage set by segment (with the
    // option), counts at 0, the smallest show date, login now, end = the cycle end; saved. Without a
    // snapshot nothing is stored (logged).
    static void InitPayload();
    // The stage set of a segment session: tier 0-1 below 1000 coins a day -> 0; tier 2-4 from 500 to
    // 3000 (both included) -> 1; tier 5-6 above 3000 -> 2; anything else -> -1 (the default set).
    static int32_t SegmentPackIdFor(UserSegmentTier tier, float averageCoinSpend);

    // The stored "piggy_bank" payload, or none; never creates one.
    static std::shared_ptr<PiggyBankPayload> FindPayload();
    // Stores the payload (and flushes it); a null payload is refused with an error.
    static void SavePayLoad(std::shared_ptr<PiggyBankPayload> payload);

    // ---- wins and claims ----
    // With a payload: levelWinCount += amount, saved.
    static void IncrementLevelWinCount(int32_t amount);
    // With a payload: appends the stage id to the claims when it is not there yet, saved; then,
    // once every stage is claimed, sends CycleWindowUpdatedEvent for "piggy_bank".
    static void ClaimStage(int32_t stageId);
    // The payload's claims hold the stage id; false without a payload.
    static bool IsStageClaimed(int32_t stageId);
    // Bought this session and every stage of the set in force claimed.
    static bool IsClaimAllStage();
    // Bought this session and some stage is reached and unclaimed.
    static bool IsNotice();
    // Not bought this session and some stage is reached.
    static bool HasUnpurchasedProgress();

    // ---- the cycle's end ----
    // No payload, or now >= endEventUnixTime - 3.
    static bool EndSesion();
    // The joined snapshot is finished by time and either no next cycle start is known or now is
    // before it.
    static bool IsInLastChanceWindow();
    // A payload, not bought this session, and IsInLastChanceWindow.
    static bool CanPurchaseInLastChanceWindow();

    // ---- purchases ----
    // The device counter "piggy_bank_iap_count" is above 0 (any earlier session counts): the repeat
    // price applies.
    static bool IsPiggyBankPurchased();
    // Adds 1 to that counter.
    static void PiggyBankPurchased();

    // ---- segments ----
    // The payload's flag, or without payload the remote option "recurring_piggy_bank_option" == 1.
    static bool IsUsingSegmentOption();
    // currentSegmentPackId of a payload under the segment option, else -1.
    static int32_t GetCurrentSegmentPackId();

    // ---- popup marks ----
    // The parsed lastShowPopupDate; an empty text is first replaced by the smallest date (saved); an
    // unreadable one reads as the smallest date (logged); without payload the smallest date.
    static platform::DateTime GetLastShowPopupDate();
    // Stores the date in the "o" form and saves.
    static void SetLastShowDate(platform::DateTime date);
    // Stores PiggyBankConfig.GetNumberOfFinishStage and saves.
    static void UpdateNumberOfFinisedStagesShowLastTime();
    // In memory for the run: the home-flow step showed the popup in this run.
    static void TriggerShowInNewSession() { isShowInNewSession_ = true; }
    static bool IsShowInNewSession() { return isShowInNewSession_; }
    static void ResetForTests() { isShowInNewSession_ = false; }

  private:
    static inline bool isShowInNewSession_ = false;
};
