#pragma once
// One present stage of the Christmas endless offer: the snowflakes its claim earns, free or paid
// (with the store product of a paid one) and what it gives.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui_kit/rewards/RewardPreview.h"
#include "shop/offers/christmas/ChristmasItemType.h"

struct ChristmasIapEndlessStage {
    // Product ids carry the store prefix; the pack name the showing reports is what follows it.
    static constexpr size_t PackNameOffset = 47;

    int32_t id = 0;
    int32_t tokenBonus = 0;
    ChristmasItemType itemType = ChristmasItemType::Free;
    std::string iapProductId;
    std::vector<RewardPreview> rewardInfo;
};
