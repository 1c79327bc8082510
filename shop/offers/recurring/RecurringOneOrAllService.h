#pragma once
// The weekly one-or-all offer ("recurring_1_or_all"): three packs bought singly or all together;
// the first purchase closes the offer. It owns the even UTC weeks (the one-plus-one offer the odd
// ones) and may take an odd week only while that offer is switched off and has not run that week.
// A session starts on the offer's cycle at a home entry, keeps its purchase window for 24 hours
// and ends at the first home entry after the cycle's end.
//
// Device clock in unix seconds throughout (never trusted time); the stored lastLoginUnixTime is
// only raised, so a clock set back reopens nothing. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "remote_config/UserSegmentUtils.h"
#include "shop/offers/recurring/RecurringOneOrAllConfig.h"

class HomeFrame;
struct RecurringOneOrAllPayload;

class RecurringOneOrAllService {
  public:
    static constexpr int64_t PACKAGE_DURATION_HOURS = 24;
    static constexpr const char* LogTag = "recurring_one_or_all: ";

    // The saved session ("recurring_1_or_all"), or none.
    static std::shared_ptr<RecurringOneOrAllPayload> FindPayload();
    static void SavePayload(std::shared_ptr<RecurringOneOrAllPayload> payload);

    // Set when a session start flips the look; the popup clears it once it has redrawn.
    static inline bool IsUpdateVisual = false;
    // The price level for a tier: the tier minus 1 for tiers 2 to 6, else 0.
    static int32_t PackIdForTier(UserSegmentTier tier);
    // The price level of a new session, from the player's kept tier.
    static int32_t GetPackID();
    // The look in force: the player record's flag, 0 or 1 (any other stored value reads as 1; no
    // record: 1).
    static int32_t GetVisualId();
    // Flips the stored look between 0 and 1 and sets IsUpdateVisual.
    static void UpdateVisual();
    // "recurring_1orall_{code}_{packNumber}" ("_1" after it for card-album packages); code by
    // package index 1 to 5: "c", "b", "a", "s", "splus" (card-album "bc", "bc", "a", "ss", "ss"),
    // any other index "df".
    static std::string GetPackName(int32_t packageIndex, int32_t packNumber, bool cardAlbum);
    // The same name for a pack type (first "1" .. full "4").
    static std::string GetPackName(int32_t packageIndex, OneOrAllPackType type, bool cardAlbum);

    // Allows one reminder showing per app launch: set at every login, cleared by the home-flow step.
    static inline bool NewSessionOpenPopup = false;
    static void TriggerLoginGame() { NewSessionOpenPopup = true; }

    // The week allows a session: not (the week is odd and the one-plus-one offer is enabled or
    // started this week).
    static bool CanInitPayload();
    // A payload exists, its session started, and it started in the current UTC week.
    static bool HasEventStartedThisWeek();
    // The session initialiser run by the cycle manager: a new session over the joined cycle of
    // "recurring_1_or_all" (nothing without that cycle), saved; the look flips and the week pivot
    // moves to last Monday, so this week reads even.
    static void InitPayload();
    static bool HasPayload();
    static bool IsPayloadAbsentOrEnded();
    static void OnFirstOpenPopup();

    // A payload, the purchase window still open by the current clock, and CanInteractButton.
    static bool CanShow();
    // Started, not ended, not closed, switched on, and the stored login as it was before this call
    // below the window's end. Raises the in-memory login to now (not saved).
    static bool CanInteractButton();
    // The device clock is not before the stored login; false without a payload.
    static bool IsValidLoginTime();
    // The end-of-session check of every home entry (see the .cpp for its steps).
    static void CheckEndSession();
    // Starts the next session at once when the offer is on, the week allows it and its cycle runs.
    static void TryStartNextCycleImmediately();

    // The purchase manager's hand-over of a verified one-or-all product: grants and presents the
    // pack the product buys, closes the session, refreshes the home button. homeScreen may be null.
    // Without a payload the pack is resolved from the product id alone (the player paid).
    static void PurchaseSuccess(HomeFrame* homeScreen, const std::string& productId);
    static void PurchaseSuccess(HomeFrame* homeScreen, OneOrAllPackType type);
};
