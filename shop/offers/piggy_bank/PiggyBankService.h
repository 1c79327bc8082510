#pragma once
// The piggy bank offer. Least form: no piggy-bank payload is stored before the offer's event
// exists, so the session counts as ended, no stage is claimed and a level win has nothing to add
// to. The bank's stages, purchase and popups come with the offer.
#include <cstdint>

class PiggyBankService {
  public:
    // No payload, or its end time is 3 seconds away or past: with no payload, true.
    static bool EndSesion() { return true; }
    // The bank was bought and every stage is claimed: never without a payload.
    static bool IsClaimAllStage() { return false; }
    // Adds to the payload's level-win count and saves: nothing to add to without a payload.
    static void IncrementLevelWinCount(int32_t /*amount*/) {}
};
