#pragma once
// The Christmas offers (endless, bonus, wishlist) and mini-game: every rule about their stored
// records. Screens, home-flow steps, the home screen and the purchase manager only call it. The
// four switches are fixed off in this version, so no new session starts; records already stored on
// the device are still served (a claimable wishlist chest still shows). The endless and mini-game
// operations are defined in ChristmasIapServiceEndless.cpp. "Now" is the device clock, never
// trusted time. The wishlist copy in the player record (GameData::Ciwpl) is not touched at login:
// only the offers' own payloads are. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "player_data/record/ChristmasIapWishListPayload.h"
#include "shop/offers/christmas/ChristmasIapBonusPayload.h"
#include "shop/offers/christmas/ChristmasIapEndlessPayload.h"
#include "shop/offers/christmas/WinterTrinketsPayload.h"

struct ChristmasIapEndlessStage;
struct ChristmasIapEndlessSnowflakeStage;

class HomeFrame;

// The mini-game's record under its older name, kept for its readers.
using ChristmasMinigamePayload = WinterTrinketsPayload;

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
    // Prepares the mini-game board afresh on the mini-game record: the layout set of the session's
    // lifecycle (then layout 0) when its cycle is found, pickaxes reset to 3, no claimed stage, no
    // block left, no item reward. Without a record: an error, nothing.
    static void SetUpChristmasMinigameData();

    // The stored "christmas_iap_endless" payload, or none; never creates one.
    static std::shared_ptr<ChristmasIapEndlessPayload> FindIapEndlessPayload();
    // The mini-game has started, is neither ended nor finished, and the mini-game switch is on.
    static bool CanShowChristmasMinigame();
    // The event storage's cached mini-game payload, or none.
    static WinterTrinketsPayload* FindMinigamePayload();

    // ---- endless offer and mini-game (ChristmasIapServiceEndless.cpp) ----
    static std::shared_ptr<ChristmasIapEndlessPayload> FindEndlessPayload();
    // The stored endless payload, an empty one created when none is stored.
    static std::shared_ptr<ChristmasIapEndlessPayload> GetChristmasIapEndlessPayload();
    static std::shared_ptr<ChristmasIapEndlessPayload> InitIapEndlessPayload();
    // The stage list entry at currentStage + offset; none off the list.
    static const ChristmasIapEndlessStage* GetCurrentIapEndlessStage(int32_t offset = 0);
    // Claims the stage at currentStage; false (nothing counted) when there is no such stage.
    static bool ClaimEndlessPresentsStage();
    static const ChristmasIapEndlessSnowflakeStage* GetCurrentSnowflakeStage(int32_t offset = 0);
    static int32_t GetChristmasIapEndlessSnowflakesTarget();
    static int32_t GetChristmasIapEndlessSnowflakesProgress();
    static void CheckClaimSnowflakes() {}
    static void SavePayload(const std::shared_ptr<WinterTrinketsPayload>& payload);
    static std::shared_ptr<WinterTrinketsPayload> InitMinigamePayload();
    static bool CheckEndStageMiniGame();
    static bool IsEndStageMinigame();
    static bool IsShowIconChristmasMinigameHome();
    static bool IsEndlessSwitchOn();
    static bool IsMinigameSwitchOn();
    static void OverrideMinigameSwitchForTests(std::optional<bool> on) { minigameSwitchOverride_ = on; }

    // ---- bonus offer ----
    static constexpr int64_t BonusPackageWindowSeconds = 86400;
    // The stored "christmas_iap_bonus" payload, or none; never creates one.
    static std::shared_ptr<ChristmasIapBonusPayload> FindIapBonusPayload();
    static void SavePayload(const std::shared_ptr<ChristmasIapBonusPayload>& payload) { SaveIapBonusPayload(payload); }
    // A new bonus session on the joined cycle of "christmas_iap_bonus": the player's segment fixed,
    // no package yet, then the first package window opened and the session counter raised.
    static std::shared_ptr<ChristmasIapBonusPayload> InitIapBonusPayload();
    // Chooses the package on offer: first by segment; after a purchase the first higher unbought id
    // (else the last unbought other); after a window ran out one down the list. Nothing found, or
    // the last 3 seconds of the session: -1, with the reason logged; a stored id past the list
    // also gives -1, with an error. Only the first pick saves.
    static void PickPriorityPackage(const std::shared_ptr<ChristmasIapBonusPayload>& payload);
    // Raises the login to now inside the session, re-chooses, and opens a one-day window (saved)
    // only for a package other than the one shown: re-choosing the same one never extends it.
    static void SetNewIapBonusPackage(const std::shared_ptr<ChristmasIapBonusPayload>& payload);
    // Closes the bonus offer (closed and ended, so the purchase road records no further package)
    // and saves the payload.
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

    // The stored "christmas_iap_endless" payload's gate: it exists, the endless switch is on, its
    // session is started and not ended, and the configuration holds a ladder of at least three
    // stages (the popup's three cards).
    static bool CanOpenChristmasIapEndless(const ChristmasIapEndlessPayload* payload);
    static void SaveIapEndlessPayload(const std::shared_ptr<ChristmasIapEndlessPayload>& payload);
    static void SaveIapBonusPayload(const std::shared_ptr<ChristmasIapBonusPayload>& payload);

    // The stored "christmas_iap_wishlist" payload, or none; never creates one.
    static std::shared_ptr<ChristmasIapWishListPayload> FindIapWishListPayload();
    static void SavePayload(const std::shared_ptr<ChristmasIapWishListPayload>& payload);
    // A new 72-hour wishlist session from now, stored, and the session counter raised.
    static std::shared_ptr<ChristmasIapWishListPayload> InitIapWishListPayload();
    static constexpr int64_t WishlistDurationHours = 72;
    // The card of three stamps (at most three purchases are stamped).
    static constexpr int32_t WishlistStamps = 3;
    // false without a payload; true when a reward is claimable, or when the session is started, not
    // ended (by flag or by the stored login), the wishlist switch is on and the card not finished.
    static bool CanShowChristmasIapWishlist();
    // The player record's copy when it still holds a claimable card; otherwise the event's payload,
    // which becomes the record's copy (saved). None when neither exists.
    static std::shared_ptr<ChristmasIapWishListPayload> GetInitChristmasIapWishlistPayload();
    // Stamps not shown yet: stampedCount < min(purchases, 3).
    static bool HasPendingStamps(const ChristmasIapWishListPayload& payload);
    // A purchase stamps the wishlist: while it can show, before its end time and with the clock not
    // set back, a product id not stamped yet is recorded; the 1st to 3rd send
    // "christmas_iap_santa_wishlist_{0}"; the 3rd makes the reward claimable. Saves the payload.
    static void UpdateChristmasIapWishlistProgress(const std::string& productId);
    // The action that opens the wishlist popup (placement home_icon_pack) to play new stamps; none
    // without a payload, without stamps to play, while a home flow runs or in the "Gameplay" scene.
    static std::function<void()> ShowChrismasIapWishlistPopup();
    // Hands the purchase presentation the wishlist's follow-up: on hide the home input is blocked;
    // on the splash end the wishlist popup opens when stamps are pending, then the input is
    // unblocked. Neither is set without a payload, with 4 or more purchases, while the home flow
    // runs or in the "Gameplay" scene.
    static void ShowChrismasIapWishlistPopupAfterReward(HomeFrame* home, std::function<void()>& onHide,
                                                        std::function<void()>& onFinishSplash);
    // The wishlist and endless switches are constants off in this version; tests set them here.
    static void OverrideWishlistSwitchForTests(std::optional<bool> on) { wishlistSwitchOverride_ = on; }
    static void OverrideEndlessSwitchForTests(std::optional<bool> on) { endlessSwitchOverride_ = on; }
    static bool IsWishlistSwitchOn();
    static bool IsBonusSwitchOn();

  private:
    static inline std::optional<bool> bonusSwitchOverride_;
    static inline std::optional<bool> wishlistSwitchOverride_;
    static inline std::optional<bool> endlessSwitchOverride_;
    static inline std::optional<bool> minigameSwitchOverride_;
};
