#pragma once
// What the purchase pipeline asks of the features and of the layers above it around a purchase.
// Each hook is filled at boot by whoever owns the answer; an empty hook answers as the pipeline
// does without that feature (no pass product, no chain offer stage, no no-ads pass, nothing to
// record). Tests fill the hooks they need and empty them when they end.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/events/IapLogicId.h"
#include "shop/BigRewardType.h"
#include "shop/IAPManager.h"
#include "ui_kit/rewards/Reward.h"

class HomeFrame;
struct MasterPassPayload;

struct IAPPurchaseHooks {
    // ---- before the grant ----
    // The season pass: sets isPassProduct, passPayload and resolution when the product is one of
    // the pass's own.
    static inline std::function<void(IAPManager::PurchaseContext&)> ClaimPassProduct;
    // The analytics placement of a pass purchase's rewards ("master_pass", ...).
    static inline std::function<std::string(const MasterPassPayload*)> PassRewardPlacement;
    // The chain offer: the rewards of the stage that sells the product; false when none does.
    static inline std::function<bool(const std::string& productId, std::vector<Reward>& rewards)>
        ChainOfferStageRewards;
    // The player's scoring record takes the latest purchase revenue (once the user segment has it).
    static inline std::function<void()> UpdateScoring;

    // ---- the grant ----
    // The no-ads pass: whether the logic id is one of its packs (their grants are credited to the
    // pack), and recording a bought pack (true when recorded).
    static inline std::function<bool(IapLogicId)> IsVipPassLogicId;
    static inline std::function<bool(IapLogicId)> RecordVipPass;
    // Card packs granted to the album (a CA reward type and its amount), left to be opened.
    static inline std::function<void(Reward::Type pack, int32_t amount, const std::string& reason)>
        GrantCardPack;
    // The coin bar holds still for the flying coins of a coin grant.
    static inline std::function<void()> HoldCoinBar;

    // ---- after the grant ----
    // The home screen on show, or null.
    static inline std::function<HomeFrame*()> FindHomeScreen;
    // Runs once the purchase is granted, before the purchase handlers and the route (the Christmas
    // wishlist counts the product and may show its popup).
    static inline std::function<void(const std::string& productId, IAPManager::PurchaseContext&)> AfterGrant;
    // Starts hearing the grants made through the game's reward path; what it answers stops the
    // hearing and answers what was heard, in grant order.
    static inline std::function<std::function<std::vector<Reward>()>()> HearGrants;
    // The card-pack placement of a plain purchase is left alone once when a screen asked for it.
    static inline std::function<bool()> ConsumeCardPlacementOverride;
    // The presentation type of a chain offer stage's purchase.
    static inline std::function<BigRewardType()> ChainOfferRewardType;

    // Empties every hook.
    static void Clear();
};
