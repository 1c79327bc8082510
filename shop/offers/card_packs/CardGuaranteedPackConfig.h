#pragma once
// The guaranteed card packs' configuration ("Configs/CardGuaranteedPackServiceConfig"): one record
// per pack (gold, rainbow), each with its variants per group of spending tiers, and the texts the
// popup and the shop item print from a variant. Read-only at run time; main thread only.
#include <string>
#include <vector>

#include "ui_kit/rewards/RewardPreview.h"
#include "framework/bases/SingletonSO.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/offers/card_packs/ECardGuaranteedPackType.h"

struct UserSegmentRewardCardGuaranteedPack {
    // Shown when the product is not in the catalogue or none is set.
    std::string packageName;
    std::string productIapId;
    // A product whose store price the popup shows struck through; empty: the popup shows trueValue.
    std::string strikeThroughProductIapId;
    float dollarValue = 0;
    float trueValue = 0;
    float discountPercent = 0;
    // The tiers this variant serves; an empty (or missing) group serves none.
    std::vector<UserSegmentTier> tiersGroup;
    RewardPreview rewards;

    bool IsContainTier(UserSegmentTier tier) const;
    // The figures in en-US's shortest general form ("9.5", "10"), whatever the device language.
    std::string GetDollarValueString() const;
    std::string GetTrueValueString() const;
    // The catalogue's pack name of productIapId; packageName with a warning when the product is not
    // in the catalogue, and without one when no product is set.
    std::string GetPackageDisplayName() const;
};

// One pack. Kept inside the service asset rather than as an asset of its own.
struct CardGuaranteedPackConfig {
    ECardGuaranteedPackType packType = ECardGuaranteedPackType::Gold;
    // The popup template the pack's handler opens.
    std::string popupTemplateName;
    std::vector<UserSegmentRewardCardGuaranteedPack> rewardsByTier;

    ECardGuaranteedPackType PackType() const { return packType; }
    const std::string& PopupTemplateName() const { return popupTemplateName; }
    const std::vector<UserSegmentRewardCardGuaranteedPack>& RewardsByTier() const { return rewardsByTier; }
    // The first variant, in list order, serving the tier; none (with the error
    // "[CardGuaranteedPack] {pack}: thiếu data cho tier {tier}") when no variant does.
    const UserSegmentRewardCardGuaranteedPack* GetRewardByUserSegment(UserSegmentTier tier) const;
};

class CardGuaranteedPackServiceConfig : public Quickfen::SingletonSO<CardGuaranteedPackServiceConfig> {
  public:
    static constexpr const char* Path = "Configs/CardGuaranteedPackServiceConfig";

    static CardGuaranteedPackServiceConfig* Instance();
    static void EnsureRegistered();

    CardGuaranteedPackConfig goldPackConfig;
    CardGuaranteedPackConfig rainbowPackConfig;

    const CardGuaranteedPackConfig& Get(ECardGuaranteedPackType type) const {
        return type == ECardGuaranteedPackType::Rainbow ? rainbowPackConfig : goldPackConfig;
    }
};
