/*
 * Decides which set, tier and product the bonus shows, and traces a purchased product back to the
 * reward stage that sells it. ResolveOffer layers three sources: an override beats the session's
 * pin, and the pin beats the live values. TryResolveStage goes from product to stage, using
 * FindStrategyBySet and TryGetStage for the expected place before it scans every candidate.
 * BuildSessionKey and IsSameSessionKey are a pair and must agree on the key's layout.
 */
#include "shop/deals/purchase_bonus/PurchaseBonusOfferResolver.h"

#include <algorithm>

#include "shop/deals/purchase_bonus/PurchaseBonusConfigs.h"

std::string PurchaseBonusOffer::ToString() const {
    return "set=" + std::to_string(Set) + ", tier=" + std::to_string(Tier) + ", productId=" + ProductId +
           ", pinned=" + (IsPinned ? "True" : "False");
}

PurchaseBonusOffer PurchaseBonusOfferResolver::ResolveOffer(int32_t overrideSet, int32_t overrideTier,
                                                            bool hasLiveSession, int32_t pinnedSet,
                                                            int32_t pinnedTier, const std::string& pinnedProductId,
                                                            int32_t liveSet, int32_t liveTier) {
    const bool usePinned = hasLiveSession && pinnedSet > 0;
    const int32_t baseSet = usePinned ? pinnedSet : liveSet;
    // A pin can hold a set without a tier; the set then still comes from the pin while the tier
    // follows the live value.
    const int32_t baseTier = usePinned && pinnedTier >= 1 ? pinnedTier : liveTier;
    // An override that repeats the base value is no mismatch and leaves the pin intact. With a
    // live pin of set 3, tier 2, an override of set 5 gives set 5, tier 2, no product and IsPinned
    // false.
    const bool mismatch = (overrideSet != NoOverride && overrideSet != baseSet) ||
                          (overrideTier != NoOverride && overrideTier != baseTier);
    PurchaseBonusOffer offer;
    // Raising both values to at least 1 makes the returned offer pass IsValid whatever came in.
    offer.Set = std::max(FallbackSet, overrideSet != NoOverride ? overrideSet : baseSet);
    offer.Tier = std::max(FallbackTier, overrideTier != NoOverride ? overrideTier : baseTier);
    if (usePinned && pinnedTier >= 1 && !mismatch) offer.ProductId = pinnedProductId;
    offer.IsPinned = usePinned && !mismatch;
    return offer;
}

bool PurchaseBonusOfferResolver::TryGetStage(const PurchaseBonusStrategy* strategy, int32_t tier,
                                             const PurchaseBonusRewardStage*& stage) {
    stage = nullptr;
    if (!strategy) return false;
    const PurchaseBonusStrategy::TierTable<PurchaseBonusRewardStage>* table = nullptr;
    if (!strategy->TryGetRewardStages(table) || !table) return false;
    const auto it = table->find(tier);
    if (it == table->end() || !it->second) return false;
    stage = it->second;
    return true;
}

PurchaseBonusStrategy* PurchaseBonusOfferResolver::FindStrategyBySet(
    const std::vector<PurchaseBonusStrategy*>* candidates, int32_t set) {
    if (!candidates) return nullptr;
    for (PurchaseBonusStrategy* candidate : *candidates)
        if (candidate && candidate->Set() == set) return candidate;
    return nullptr;
}

bool PurchaseBonusOfferResolver::TryResolveStage(const std::vector<PurchaseBonusStrategy*>* candidates,
                                                 int32_t preferredSet, int32_t preferredTier,
                                                 const std::string& purchasedProductId,
                                                 const PurchaseBonusRewardStage*& stage, int32_t& resolvedSet,
                                                 int32_t& resolvedTier) {
    stage = nullptr;
    resolvedSet = 0;
    resolvedTier = 0;
    if (!candidates || candidates->empty() || purchasedProductId.empty()) return false;

    // If several stages sell the same product, the expected one has to win; the scan below would
    // return whichever comes first.
    if (PurchaseBonusStrategy* preferred = FindStrategyBySet(candidates, preferredSet)) {
        const PurchaseBonusRewardStage* found = nullptr;
        if (TryGetStage(preferred, preferredTier, found) && found->ProductId() == purchasedProductId) {
            stage = found;
            resolvedSet = preferred->Set();
            resolvedTier = preferredTier;
            return true;
        }
    }
    for (const PurchaseBonusStrategy* candidate : *candidates) {
        if (!candidate) continue;
        const PurchaseBonusStrategy::TierTable<PurchaseBonusRewardStage>* table = nullptr;
        // The table only shows that stages exist; the walk uses the ordered list, so the first
        // match does not depend on the table's iteration order.
        if (!candidate->TryGetRewardStages(table) || !table) continue;
        for (const PurchaseBonusRewardStage* entry : candidate->RewardStagesInOrder()) {
            if (entry->ProductId() != purchasedProductId) continue;
            stage = entry;
            resolvedSet = candidate->Set();
            resolvedTier = entry->Tier();
            return true;
        }
    }
    return false;
}

bool PurchaseBonusOfferResolver::IsSameProduct(const PurchaseBonusRewardStage* stage, const std::string& productId) {
    return stage && stage->ProductId() == productId;
}

int32_t PurchaseBonusOfferResolver::ResolveLifetimeHours(bool isCardAlbumSession, int32_t normalHours,
                                                         int32_t cardAlbumHours) {
    return isCardAlbumSession ? cardAlbumHours : normalHours;
}

std::string PurchaseBonusOfferResolver::BuildSessionKey(int32_t set, int32_t tier, const std::string& startText) {
    if (startText.empty()) return {};
    return std::to_string(set) + ":" + std::to_string(tier) + ":" + startText;
}

bool PurchaseBonusOfferResolver::IsSameSessionKey(const std::string& storedKey, const std::string& candidateKey) {
    if (storedKey.empty() || candidateKey.empty()) return false;
    if (storedKey == candidateKey) return true;
    // The leading colon makes the match start at a whole field: stored 2:3:T accepts candidate
    // 3:T, while stored 12:3:T rejects 2:3:T. The size test must come first, since the unsigned
    // subtraction would wrap for a shorter stored key.
    const std::string suffix = ":" + candidateKey;
    return storedKey.size() >= suffix.size() &&
           storedKey.compare(storedKey.size() - suffix.size(), suffix.size(), suffix) == 0;
}
