#pragma once
// The weekly one-or-all offer. Only the login check the start-up runs and the home screen's calls (least
// forms) are here; the offer comes with the offer events.
#include <cstdint>
#include <memory>
#include <string>

#include "remote_config/UserSegmentUtils.h"

class HomeFrame;
struct RecurringOneOrAllPayload;

class RecurringOneOrAllService {
  public:
    // The saved cycle ("recurring_1_or_all"), or none.
    static std::shared_ptr<RecurringOneOrAllPayload> FindPayload();
    static void SavePayload(std::shared_ptr<RecurringOneOrAllPayload> payload);

    // Set when a cycle start flips the design flag; the popup clears it once it has redrawn.
    static inline bool IsUpdateVisual = false;
    // The package index a new cycle sells: the tier minus 1 for tiers C to SS, else 0.
    static int32_t PackIdForTier(UserSegmentTier tier);
    // The design in force: the player record's flag, 0 or 1 (any other stored value reads as 1;
    // no record: 1). Flipped at each cycle start.
    static int32_t GetVisualId();
    // The analytics pack name "recurring_1orall_{segment}_{packNumber}" ("..._1" after it for
    // card-album packages); segment by package index 1 to 5: "c", "b", "a", "s", "splus"
    // (card-album "bc", "bc", "a", "ss", "ss"), any other index "df".
    static std::string GetPackName(int32_t packageIndex, int32_t packNumber, bool cardAlbum);
    // Starts a cycle ending at expiredOfferUnixTime: a new payload (replacing any) with the
    // package of the player's tier and the card-album choice fixed for the cycle, saved; the
    // player record's design flag flips and IsUpdateVisual is set. When and how long a cycle runs
    // belongs to the offer's weekly alternation, which comes with the offer events (CanInitPayload).
    static std::shared_ptr<RecurringOneOrAllPayload> BeginCycle(int64_t expiredOfferUnixTime);

    // Allows one reminder showing of the offer per app launch: set at every login, cleared by
    // the offer's home-flow step when it opens the popup.
    static inline bool NewSessionOpenPopup = false;

    // The login check at start-up and after a cloud reload: sets the launch flag.
    static void TriggerLoginGame() { NewSessionOpenPopup = true; }

    // What the home screen asks. Least form: the offer's weekly alternation with the one-plus-one
    // offer, its payload and popup come with the offer events; until then no session opens, no
    // payload exists, the button is not shown, a tap finds nothing and nothing ends.
    static bool CanInitPayload() { return false; }
    static void InitPayload() {}
    static bool HasPayload() { return false; }
    static bool IsPayloadAbsentOrEnded() { return true; }
    static bool CanShow() { return false; }
    static bool CanInteractButton() { return false; }
    // No payload, no login to compare with: the clock is refused.
    static bool IsValidLoginTime() { return false; }
    static void CheckEndSession() {}

    // Finishes the offer's purchase of that product (state and screens). The offer's payload and
    // popup come with the offer: until then it only logs the purchase and changes nothing; the
    // purchase manager has granted the pack already. homeScreen may be null.
    static void PurchaseSuccess(HomeFrame* homeScreen, const std::string& productId);
};
