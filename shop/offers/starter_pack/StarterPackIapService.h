#pragma once
// The starter pack: a 48-hour offer for players who never bought anything, once the special deal
// has run its course. Only the checks the start-up and the out-of-coin chain run are here; the
// offer, its payload (kept by the event framework) and its popup come with the offer events.
#include <cstdint>

class HomeFrame;

// Which of the starter pack's three packs was bought.
enum class StarterPackType : int32_t { FirstPack = 0, SecondPack = 1, ThirdPack = 2 };

#include <functional>

class StarterPackIapService {
  public:
    // The login check: a new local day re-arms the payload's daily reminder. Nothing without a
    // payload, and payloads come with the event framework.
    static void TriggerLoginGame() {}
    // Whether the player qualifies for a session. The event switch "starterpack_option" is one
    // of the conditions and stays off until the event framework exists, so no player qualifies
    // yet.
    static bool CanInitStarterPack() { return false; }
    // Uses up the last chance after the 48 hours and closes the session. Nothing without a
    // payload.
    static void CheckEndSession(bool /*initSpecialDeal*/) {}

    // Prepares the session payload before an out-of-coin road. No player qualifies yet (see
    // CanInitStarterPack), so there is nothing to prepare.
    static void TryInitPayload() {}
    // Whether the offer may show now: never without a session payload.
    static bool CanShow() { return false; }
    // The starter-pack popup shown before the out-of-coin flow, then onHide (which may be empty).
    // Nothing is due without a session: answers false, shows nothing and never runs onHide.
    static bool ShowBeforeOutOfCoin(const std::function<void()>& /*onHide*/) { return false; }
    // Whether the pack was bought in this session: no session, no purchase.
    static bool IsPurchase() { return false; }

    // Finishes the purchase of that pack (the session's state and screens). The session payload
    // and screens come with the offer: until then it only logs the purchase and changes nothing;
    // the purchase manager has granted the pack already. homeScreen may be null.
    static void OnPurchaseComplete(HomeFrame* homeScreen, StarterPackType pack);
};
