#pragma once
// The piggy bank offer. Least form: the payload access, the purchase count, the session end and the
// stage claims are here; starting a cycle (which stores the payload), the level-win counting and
// the popups come with the offer, so until then no payload is stored, the session counts as ended,
// no stage is claimed and a level win has nothing to add to.
#include <cstdint>
#include <memory>

#include "shop/offers/piggy_bank/PiggyBankPayload.h"

class PiggyBankService {
  public:
    static constexpr const char* IapCountKey = "piggy_bank_iap_count";

    // No payload, or the device's unix time is at or after the payload's end time less 3 seconds.
    static bool EndSesion();
    // The payload's segment pack id when the payload uses the segment option, else -1 (also
    // without a payload).
    static int32_t GetCurrentSegmentPackId();
    // The payload's claims hold the stage id; false without a payload.
    static bool IsStageClaimed(int32_t stageId);
    // The bank was bought this cycle and every stage in force of the configuration is claimed;
    // false without a payload or a configuration.
    static bool IsClaimAllStage();
    // A stage's level wins are reached and it is unclaimed: never without a payload.
    static bool IsNotice() { return false; }
    // Creates the payload of a new cycle: the cycle's stages come with the offer, nothing yet.
    static void InitPayload() {}
    // Adds to the payload's level-win count and saves: nothing to add to without a payload.
    static void IncrementLevelWinCount(int32_t /*amount*/) {}

    // The stored "piggy_bank" payload, or none; never creates one.
    static std::shared_ptr<PiggyBankPayload> FindPayload();
    // Stores the payload (and flushes it); a null payload is refused with an error.
    static void SavePayLoad(std::shared_ptr<PiggyBankPayload> payload);
    // Counts one piggy-bank purchase on the device ("piggy_bank_iap_count").
    static void PiggyBankPurchased();
    // The device counter of piggy-bank purchases is above 0.
    static bool IsPiggyBankPurchased();
};
