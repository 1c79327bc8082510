#pragma once
// The starter pack: a 48-hour offer for players who never bought anything, once the special deal
// has run its course. Here: the payload access, the eligibility rule, the login and end-of-session
// checks, and whether the special deal may show. Opening a session (which stores the payload) and
// the popup come with the offer events, so until then no session opens and the offer never shows.
#include <cstdint>
#include <functional>
#include <memory>

#include "shop/offers/starter_pack/StarterPackIapPayload.h"

class HomeFrame;

// Which of the starter pack's three packs was bought.
enum class StarterPackType : int32_t { FirstPack = 0, SecondPack = 1, ThirdPack = 2 };

class StarterPackIapService {
  public:
    // The login check at start-up, after a cloud reload and at each day change: a stored payload
    // last seen on an earlier local day gets its daily reminder re-armed (dailyOpenPopup cleared)
    // and is saved; then the cached last login is raised to now (not saved by itself).
    static void TriggerLoginGame();
    // The player qualifies for a session: the level at which this rule was first consulted is
    // 20 or less, the "starterpack_option" switch is on, the player never bought anything, and
    // the special deal has ended with its last chance.
    static bool CanInitStarterPack();
    // With a payload: back from a level with initSpecialDeal and the 48 hours over, the last
    // chance is spent (saved); then a session whose 48 hours are over without a last chance left
    // is closed (saved). Nothing without a payload.
    static void CheckEndSession(bool initSpecialDeal);
    // Whether the special deal may show: false for a payer once the deal has ended in its last
    // chance; true while the starter pack is switched off or the player does not qualify for it;
    // else only once a starter pack ran out unsold (payload stored, not purchased, closed).
    static bool CanShowSpecialDeal();

    // Prepares the session payload before an out-of-coin road. Opening a session comes with the
    // offer, so there is nothing to prepare yet.
    static void TryInitPayload() {}
    // Whether the offer may show now. Its popup comes with the offer, so never yet.
    static bool CanShow() { return false; }
    // The starter-pack popup shown before the out-of-coin flow, then onHide (which may be empty).
    // No popup yet: answers false, shows nothing and never runs onHide.
    static bool ShowBeforeOutOfCoin(const std::function<void()>& /*onHide*/) { return false; }
    // A payload exists and one of its packs was bought.
    static bool IsPurchase();
    // Joins the starter-pack event (only while its switch is on). Least form: the event's cycle
    // comes with the offer events, so there is nothing to join yet.
    static void EnsureJoinEvent() {}
    // The device time is not earlier than the payload's last login; false without a payload.
    static bool IsValidLoginTime();

    // The stored "starterpack_option" payload, or none; never creates one.
    static std::shared_ptr<StarterPackIapPayload> FindPayload();
    // Stores the payload; a null payload is refused with an error.
    static void SavePayload(std::shared_ptr<StarterPackIapPayload> payload);

    // Finishes the purchase of that pack (the session's state and screens). The session payload
    // and screens come with the offer: until then it only logs the purchase and changes nothing;
    // the purchase manager has granted the pack already. homeScreen may be null.
    static void OnPurchaseComplete(HomeFrame* homeScreen, StarterPackType pack);
};
