#pragma once
// The starter pack: a 48-hour offer of three packs (a small pack at one of three price points, a
// medium and a big pack) for players who never bought anything, once the special deal has run its
// course. It has no cycle window: a session opens the first time the player qualifies at a home
// entry above level 4 or at a heart refill or revive short of coins. It shows by itself the first
// time, once per local day, and once more as a last chance after its 48 hours; one purchase of any
// pack ends it for good (a closed starter pack stays closed, its payload is never removed).
//
// Device time in unix seconds throughout (never trusted time). Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "shop/offers/starter_pack/StarterPackIapPayload.h"

class HomeFrame;

// Which of the starter pack's three packs was bought.
enum class StarterPackType : int32_t { FirstPack = 0, SecondPack = 1, ThirdPack = 2 };

class StarterPackIapService {
  public:
    static constexpr int64_t EVENT_DURATION_HOURS = 48;
    // Players at or below this level when the rule is first consulted may qualify.
    static constexpr int32_t MaxQualifyingLevel = 20;
    // A home entry opens a session only above this level.
    static constexpr int32_t MinHomeEntryLevel = 4;
    // The remote int that picks the small pack's price point at opening.
    static constexpr const char* PriceKey = "starterpack_price";
    static constexpr const char* LogTag = "[StarterPackIapService] ";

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

    // With a payload: once the special deal was bought or is in its last chance, its forced-popup
    // mark is cleared. Without one: opens a session when the player qualifies.
    static void TryInitPayload();
    // Writes a new 48-hour session (small pack price point from "starterpack_price", last chance
    // owed) and clears the special deal's forced-popup mark.
    static void InitPayload();
    // The home entry's join: TryInitPayload when the player's level is above 4.
    static void EnsureJoinEvent();
    // The icon, the step and the out-of-coin callers may show the offer: a payload that is not
    // closed, with the last chance still owed or (switch on and the stored login before the end
    // less 3 s). The last chance keeps it visible after the 48 hours until it is used.
    static bool CanShow();
    // The step's showing: marks the first and today's automatic showings, saves.
    static void OnOpenPopup();
    // Shows the popup in place of the out-of-coin road (placement out_of_coin_ingame), marked as
    // shown from out-of-coin; onHide (may be empty) runs once when it hides. False, and onHide not
    // run, when the popup could not be pushed.
    static bool ShowBeforeOutOfCoin(const std::function<void()>& onHide);
    // A payload exists and one of its packs was bought.
    static bool IsPurchase();
    // The device time is not earlier than the payload's last login; false without a payload.
    static bool IsValidLoginTime();

    // The stored "starterpack_option" payload, or none; never creates one.
    static std::shared_ptr<StarterPackIapPayload> FindPayload();
    // Stores the payload; a null payload is refused with an error.
    static void SavePayload(std::shared_ptr<StarterPackIapPayload> payload);

    // Grants and presents the bought pack (reason "reward", its pack name), then ends the offer
    // (bought, closed, no last chance). Called by the purchase manager after the store confirmed
    // the purchase; homeScreen may be null. Without a payload the pack is still the player's: it
    // is granted and presented by its type, and nothing else changes.
    static void OnPurchaseComplete(HomeFrame* homeScreen, StarterPackType pack);
    // "starterpacksmall1" .. "starterpacksmall3" by price point (any value other than 1 and 2
    // names the first), "starterpackmedium", "starterpackbig".
    static std::string GetPackName(int32_t packId, StarterPackType type);
};
