#pragma once
// The secret deal: a one-pack store offer for players who have paid before but not in the last
// seven local days. A session lasts 24 hours and offers one pack chosen by the spender tier;
// buying it closes the session, and a new one may start 48 hours after the previous one ended.
// There is no cycle window: the offer's own home-flow step opens a session and the popup (first
// showing) and reminds once per app launch while the session runs.
//
// Device time in unix seconds throughout (never trusted time). Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/time/DateTime.h"
#include "shop/offers/secret_deal/SecretDealPayload.h"

class HomeFrame;

class SecretDealService {
  public:
    static constexpr int64_t EVENT_DURATION_HOURS = 24;
    static constexpr int32_t PURCHASE_COOLDOWN_DAYS = 7;
    static constexpr int64_t OFFER_COOLDOWN_HOURS = 48;
    static constexpr const char* LogTag = "[SecretDealService] ";

    // Allows one reminder showing of the offer per app launch: set at every login and by a new
    // session, cleared by the offer's home-flow step when it opens the popup.
    static inline bool NewSessionOpenPopup = false;

    // The login check at start-up and after a cloud reload: a stored payload last seen on an
    // earlier local day has its last login raised to now and is saved; then the launch flag is set.
    static void TriggerLoginGame();

    // The stored "secret_deal" payload, or none; never creates one.
    static std::shared_ptr<SecretDealPayload> FindPayload();
    // Stores the payload; a null payload is refused with an error.
    static void SavePayload(std::shared_ptr<SecretDealPayload> payload);

    // A session may start: the player has paid before, the "secret_deal" switch is on, and
    // CanInitOffer holds at the local now.
    static bool CanInitPayload();
    // The cool-downs at that local time: at least 7 local calendar days since the last purchase;
    // then, with a previous session, at least 48 hours since its end (compared in unix seconds, so
    // the device's zone neither shortens nor lengthens the wait).
    static bool CanInitOffer(const platform::DateTime& localNow);
    // A new 24-hour session replacing the previous one (its firstOpenPopup carried over), with the
    // pack of the player's tier; sets NewSessionOpenPopup.
    static void InitPayload();
    // The pack for the player's spender tier: F, D, C 0; B 1; A 2; S and SS 3.
    static int32_t GetPackID();
    // "secret_deal1" .. "secret_deal4" for pack 0 .. 3.
    static std::string GetPackName(int32_t packId);
    // Sets firstOpenPopup and saves, once.
    static void OnFirstOpenPopup();

    // The session can be opened and bought now: not closed, switch on, and the stored login (as it
    // was before this call raises the cached one to now) more than 3 s before the end.
    static bool CanInteractButton();
    // The icon and the reminder may show: a payload, the end not reached on the current clock, and
    // CanInteractButton.
    static bool CanShow();
    // The device time is not earlier than the payload's last login; false without a payload.
    static bool IsValidLoginTime();
    // A session not yet closed whose end the current clock has reached is closed (saved).
    static void CheckEndSession();

    // Grants and presents the pack (reason "reward", its pack name, banner SecretDeal), closes the
    // session and resumes the flow at the splash end. Called by the purchase manager after the
    // store confirmed the purchase; homeScreen may be null. Without a payload the pack of the
    // player's tier is granted and presented, and nothing else changes.
    static void OnPurchaseComplete(HomeFrame* homeScreen);
};
