#pragma once
// The card-treasures catalogue (asset "BirthdayIap2/BirthdayIap2Config"): five offer sets, one per
// spender-tier group, each with its store packages in display order. Searched in list order, so a
// product standing in two sets is found in the earlier one. Without the asset the manager builds
// the same shape from the built-in default offers. Read-only at run time; main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "platform/engine/ScriptableObject.h"
#include "shop/deals/card_treasures/BirthdayIap2SessionLogic.h"

class BirthdayIap2Package {
  public:
    std::string productId;
    std::string priceDisplay;
    std::string packName;
    float discountPercent = 0;
    std::vector<Reward> rewards;

    BirthdayIap2Package() = default;
    // Copies the rewards into a new list.
    BirthdayIap2Package(std::string productId, std::string priceDisplay, std::string packName, float discountPercent,
                        const std::vector<Reward>& rewards);

    // A product id that is not blank.
    bool IsPurchasable() const;
    // The pack name, or the product id when the name is empty.
    const std::string& PackName() const;
    const std::string& ProductId() const { return productId; }
    const std::string& PriceDisplay() const { return priceDisplay; }
    float DiscountPercent() const { return discountPercent; }
    const std::vector<Reward>& Rewards() const { return rewards; }
};

class BirthdayIap2OfferSetConfig {
  public:
    BirthdayIap2OfferSet offerSet = BirthdayIap2OfferSet::C_D_F;
    std::vector<BirthdayIap2Package> packages;

    // The first package with exactly this product id; null and false for a blank id.
    bool TryFindPackage(std::string_view productId, const BirthdayIap2Package*& package) const;
};

class BirthdayIap2Config : public platform::ScriptableObject {
  public:
    static constexpr const char* Path = "BirthdayIap2/BirthdayIap2Config";

    // The asset's reader for Resources::Load (idempotent).
    static void EnsureRegistered();
    // Resources::Load of Path; null (with a warning) when the asset is missing.
    static BirthdayIap2Config* Load();
    // A new in-memory catalogue holding the default offers.
    static std::unique_ptr<BirthdayIap2Config> CreateDefaultRuntimeConfig();

    std::vector<BirthdayIap2OfferSetConfig> offerSets;

    const std::vector<BirthdayIap2OfferSetConfig>& OfferSets() const { return offerSets; }
    // The first set in list order with this value; null and false when none.
    bool TryGetOfferSet(BirthdayIap2OfferSet offerSet, const BirthdayIap2OfferSetConfig*& config) const;
    // The first set in list order holding the product, with its package; both null and false for
    // a blank id or an unknown product.
    bool TryFindPackage(std::string_view productId, const BirthdayIap2OfferSetConfig*& offerSetConfig,
                        const BirthdayIap2Package*& package) const;
};
