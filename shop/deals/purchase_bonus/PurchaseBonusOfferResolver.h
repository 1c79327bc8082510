#pragma once
// The pure rules that pick the purchase bonus's offer shown now and match a purchased product back
// to a configured reward stage; also the session keys that keep a purchase to one grant per
// session. No state.
#include <cstdint>
#include <string>
#include <vector>

#include "shop/deals/purchase_bonus/PurchaseBonusOffer.h"

class PurchaseBonusStrategy;
class PurchaseBonusRewardStage;

class PurchaseBonusOfferResolver {
  public:
    static constexpr int32_t NoOverride = -1;
    static constexpr int32_t FallbackSet = 1;
    static constexpr int32_t FallbackTier = 1;

    static PurchaseBonusOffer ResolveOffer(int32_t overrideSet, int32_t overrideTier, bool hasLiveSession,
                                           int32_t pinnedSet, int32_t pinnedTier, const std::string& pinnedProductId,
                                           int32_t liveSet, int32_t liveTier);

    // The strategy's reward stage of the tier; false (stage null) for no strategy, no table or no entry.
    static bool TryGetStage(const PurchaseBonusStrategy* strategy, int32_t tier,
                            const PurchaseBonusRewardStage*& stage);
    // The first non-null candidate whose Set is the set; null otherwise.
    static PurchaseBonusStrategy* FindStrategyBySet(const std::vector<PurchaseBonusStrategy*>* candidates,
                                                    int32_t set);
    // The reward stage selling the purchased product: the preferred set and tier first, then every
    // candidate in order, each stage in configuration order. Outputs start as null, 0, 0.
    static bool TryResolveStage(const std::vector<PurchaseBonusStrategy*>* candidates, int32_t preferredSet,
                                int32_t preferredTier, const std::string& purchasedProductId,
                                const PurchaseBonusRewardStage*& stage, int32_t& resolvedSet,
                                int32_t& resolvedTier);

    static bool IsSameProduct(const PurchaseBonusRewardStage* stage, const std::string& productId);
    static int32_t ResolveLifetimeHours(bool isCardAlbumSession, int32_t normalHours, int32_t cardAlbumHours);

    // "{set}:{tier}:{startText}"; empty when the start text is empty.
    static std::string BuildSessionKey(int32_t set, int32_t tier, const std::string& startText);
    // Equal keys, or a stored key ending in ":" + the candidate; false when either is empty.
    static bool IsSameSessionKey(const std::string& storedKey, const std::string& candidateKey);
};
