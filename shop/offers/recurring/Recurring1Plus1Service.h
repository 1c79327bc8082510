#pragma once
// The weekly one-plus-one offer ("recurring_1plus1"; inside the Labor Day window it runs on the
// "laborday_1plus1" cycle with the same payload): a paid pack and a free pack that becomes
// claimable once the paid pack is bought. It owns the odd UTC weeks, taking an even week only while
// the one-or-all offer is switched off and has not run that week. A session keeps its purchase
// window for 24 hours; a bought but unclaimed free pack keeps the session alive past its cycle.
//
// Device clock in unix seconds throughout (never trusted time); the stored lastLoginUnixTime is
// only raised. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

class HomeFrame;
struct Recurring1Plus1Payload;

class Recurring1Plus1Service {
  public:
    static constexpr int64_t PACKAGE_DURATION_HOURS = 24;
    static constexpr const char* LogTag = "recurring_1plus1: ";

    // The saved session ("recurring_1plus1"), or none.
    static std::shared_ptr<Recurring1Plus1Payload> FindPayload();
    static void SavePayload(std::shared_ptr<Recurring1Plus1Payload> payload);
    // Sets the payload's isPurchasePack and saves it; nothing without a payload.
    static void MarkPurchasePack();
    // The session's stored card-album choice (cardAlbumPackOption == 1); without a payload, whether
    // the configuration would use the card-album packages now.
    static bool IsUsingCardAlbumPack();
    // No payload, or both packs done (bought and claimed).
    static bool IsFinishClaim();

    // The price level for an average purchase revenue: above 25 gives 5, from 15 gives 4, from 10
    // gives 3, from 5 gives 2, from 3 gives 1, else 0.
    static int32_t PackIdForRevenue(float averageRevenue);
    static int32_t GetPackID();
    // The look in force: the player record's flag, 0 or 1 (any other stored value reads as 1;
    // no record: 1).
    static int32_t GetVisualId();
    // Flips the stored look between 0 and 1.
    static void UpdateVisual();
    // The current package's discount label: "35%" without a payload; card-album packages 1 to 5
    // "30%", "30%", "30%", "40%", "40%" (other indexes "35%"); else "30%", "30%", "30%", "40%",
    // "45%" (other indexes "40%").
    static std::string GetDiscountPercent();

    // Allows one reminder showing per app launch: set at every login, cleared by the home-flow step.
    static inline bool NewSessionOpenPopup = false;
    static void TriggerLoginGame() { NewSessionOpenPopup = true; }

    // The week allows a session: it is odd, or the one-or-all offer is neither enabled nor started
    // this week.
    static bool CanInitPayload();
    // Enabled, and the "recurring_1plus1" cycle window holds the current time (ends included).
    static bool IsTriggerRecurring1Plus1();
    // A payload exists, its session started, and it started in the current UTC week.
    static bool HasEventStartedThisWeek();
    // The session initialiser run by the cycle manager: a new session over the joined cycle of
    // "laborday_1plus1" while Labor Day is on, else of "recurring_1plus1" (nothing without that
    // cycle), saved; the look flips and the week pivot moves to this Monday, so this week reads odd.
    static void InitRecurring1Plus1Payload();
    static bool HasPayload();
    static bool IsPayloadAbsentOrEnded();
    static void OnFirstOpenPopup();

    // A payload, CanInteractButton, the window open by the current clock, and not both packs done.
    static bool CanShow();
    // Started, not ended, not closed, switched on, and the stored login as it was before this call
    // below the window's end. Raises the in-memory login to now (not saved).
    static bool CanInteractButton();
    // The device clock is not before the stored login; false without a payload.
    static bool IsValidLoginTime();
    // The end-of-session check of every home entry (see the .cpp for its steps).
    static void CheckEndSession();
    // Starts the next session at once when the offer is on, the week allows it and a cycle runs.
    static void TryStartNextCycleImmediately();

    // Grants and presents the free pack of a bought session and marks it claimed (the follow-up
    // step once the purchase window is over); the flow waits at the asking step until the splash
    // ends. False when there is nothing to claim.
    static bool ClaimFreePack(HomeFrame* homeScreen, bool fromFollowUpStep = false);
    // The purchase manager's hand-over of a verified one-plus-one product that no open popup took:
    // the paid pack of the session is marked bought, granted and presented; the free pack becomes
    // claimable. A product that is not the session's paid pack, or no open session, is logged as an
    // error and false is returned (the purchase manager then leaves it unconfirmed).
    static bool PurchaseSuccess(HomeFrame* homeScreen, const std::string& productId);
};
