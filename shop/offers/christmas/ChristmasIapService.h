#pragma once
// The Christmas offers (endless, bonus, wishlist) and mini-game. Here: the login check the start-up
// runs, the session counters, the mini-game's board set-up and availability, the purchase-bonus
// payload operations the purchase road calls and the bonus offer's open test (read by its shop
// item); starting the sessions (which stores the payloads and counts them) and the popups come
// with the offer events. The wishlist copy in the player record (GameData::Ciwpl) is not touched
// at login: only the offers' own payloads are.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shop/offers/ChristmasIapWishListPayload.h"
#include "shop/offers/christmas/ChristmasIapBonusPayload.h"
#include "shop/offers/christmas/ChristmasIapEndlessPayload.h"

class HomeFrame;

// The winter-trinket mini-game's saved session flags.
struct ChristmasMinigamePayload {
    bool startedSession = false;
    bool endedSession = false;
    bool finishSession = false;
};

class ChristmasIapService {
  public:
    // Device counters of the sessions started (synced with the cloud save); the mini-game's also
    // counts its finished tutorial.
    static constexpr const char* EndlessCountKey = "christmas_iap_endless_count";
    static constexpr const char* WishlistCountKey = "christmas_iap_wishlist_count";
    static constexpr const char* BonusCountKey = "christmas_iap_bonus_count";
    static constexpr const char* MinigameCountKey = "christmas_minigame_count";
    static int32_t EndlessCount();
    static int32_t WishlistCount();
    static int32_t BonusCount();
    static int32_t MinigameCount();
    static void IncrementEndlessCount();
    static void IncrementWishlistCount();
    static void IncrementBonusCount();
    // The mini-game's first session is the one before its tutorial was done.
    static bool IsFirstTimeChristmasMinigame() { return MinigameCount() < 2; }
    static void DoneFristTimeChristmasMiniGame();

    // The login check at start-up, after a cloud reload and at a day change: for the endless, the
    // bonus and the wishlist payload, each only when stored, a last login on another local day
    // that lies before now clears its daily popup flag and saves it. The last login is not moved.
    static void TriggerLoginGame();
    // Prepares the mini-game board afresh on the mini-game record: layout 0, pickaxes reset to 3,
    // no claimed stage, no block left, no item reward. Without a record: an error, nothing.
    static void SetUpChristmasMinigameData();

    // The stored "christmas_iap_endless" payload, or none; never creates one.
    static std::shared_ptr<ChristmasIapEndlessPayload> FindIapEndlessPayload();
    // The mini-game has started, is neither ended nor finished, and the mini-game switch is on.
    // The switch is a constant off, so never.
    static bool CanShowChristmasMinigame() { return false; }
    // The mini-game's payload; none is stored before the event framework keeps payloads.
    static ChristmasMinigamePayload* FindMinigamePayload() { return nullptr; }

    // The stored "christmas_iap_bonus" payload, or none; never creates one.
    static std::shared_ptr<ChristmasIapBonusPayload> FindIapBonusPayload();
    // Moves the offer on to the first configured package not bought yet (-1 when every one was
    // bought) and saves the payload.
    static void SetNewIapBonusPackage(const std::shared_ptr<ChristmasIapBonusPayload>& payload);
    // Ends the bonus run early (closed and ended) and saves the payload.
    static void CloseIapBonusEvent(const std::shared_ptr<ChristmasIapBonusPayload>& payload);
    // The bonus offer may show: the payload exists, the bonus switch is on, its run has started,
    // has not ended and is not closed, and the last login is before the offer's expiry.
    static bool CanOpenChristmasIapBonus(const ChristmasIapBonusPayload* payload);
    static bool CanOpenChristmasIapBonus(const std::shared_ptr<ChristmasIapBonusPayload>& payload) {
        return CanOpenChristmasIapBonus(payload.get());
    }
    // The same for the stored payload.
    static bool CanOpenChristmasIapBonus();
    // The bonus switch (EventService::IsChristmasIapBonus) is fixed off in this version of the
    // game; tests set it here to run the offer as it works when switched on. Cleared with nullopt.
    static void OverrideBonusSwitchForTests(std::optional<bool> on) { bonusSwitchOverride_ = on; }

    // The stored "christmas_iap_wishlist" payload, or none; never creates one.
    static std::shared_ptr<ChristmasIapWishListPayload> FindIapWishListPayload();
    // A reward is claimable, or the wishlist is switched on, started and not ended.
    static bool CanShowChristmasIapWishlist();
    // A purchase stamps the wishlist: while it can show, before its end time, a product id not
    // stamped yet is recorded; the 1st to 3rd send "christmas_iap_santa_wishlist_{0}"; the 3rd
    // makes the reward claimable. Saves the payload.
    static void UpdateChristmasIapWishlistProgress(const std::string& productId);
    // Hands the purchase presentation the wishlist's follow-up actions. The wishlist popup comes
    // with the Christmas offers, so there is no follow-up yet and both callbacks are left as they
    // are (a line says so).
    // The action that opens the wishlist popup, or none without a wishlist payload. The Christmas
    // events are switched off in this version, so no wishlist payload opens: always none.
    static std::function<void()> ShowChrismasIapWishlistPopup() { return {}; }
    static void ShowChrismasIapWishlistPopupAfterReward(HomeFrame* home, std::function<void()>& onHide,
                                                        std::function<void()>& onFinishSplash);

  private:
    static inline std::optional<bool> bonusSwitchOverride_;
};
