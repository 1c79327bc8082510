#pragma once
// The packages a rotating boost pack cycles through, the two art concepts of each, and what one
// package offers each group of spending tiers.
#include <cstdint>
#include <string>
#include <vector>

#include "ui_kit/rewards/RewardPreview.h"
#include "remote_config/UserSegmentUtils.h"

enum class ERotationIAPPackage : int32_t {
    LuckyChance = 0,
    SamePriceBiggerPrize = 1,
    SurpriseBoost = 2,
    HappyHour = 3
};
enum class EConcept : int32_t { CC1 = 0, CC2 = 1 };

// One variant the pack's popup offers.
struct RewardRotationPackage {
    RewardPreview rewards;
    // The figures the popups print (the lucky-chance popup prints both values).
    float dollarValue = 0;
    float trueValue = 0;
    float discountPercent = 0;
    std::string productIapId;

    // The catalogue's pack name of productIapId; the empty text with a warning when the product
    // is not in the catalogue (or no catalogue is up yet).
    std::string GetPackageName() const;
    // The figures in en-US's shortest general form ("19.99", "5"), whatever the device language.
    std::string GetDollarValueString() const;
    std::string GetTrueValueString() const;
};

// What a package gives the tiers of tiersGroup.
struct UserSegmentRewardRotationPackage {
    std::string packageName;  // authoring label
    // Purchases allowed while the package is active.
    int32_t availabilitiesForBuy = 0;
    double eventDurationHours = 0;
    double eventResetDurationHours = 0;
    std::vector<UserSegmentTier> tiersGroup;
    std::vector<RewardRotationPackage> rewards;

    double EventDurationHours() const { return eventDurationHours; }
    double EventResetDurationHours() const { return eventResetDurationHours; }
    bool IsContainTier(UserSegmentTier tier) const;
};

struct RotationIAPPackage {
    ERotationIAPPackage packageType = ERotationIAPPackage::LuckyChance;
    EConcept iapConcept = EConcept::CC1;  // "concept" is a keyword
    std::vector<UserSegmentRewardRotationPackage> rewardsByTier;

    ERotationIAPPackage PackageType() const { return packageType; }
    EConcept Concept() const { return iapConcept; }
    // The first entry, in list order, serving the tier; none when no entry does.
    const UserSegmentRewardRotationPackage* GetRewardByUserSegment(UserSegmentTier tier) const;
};
