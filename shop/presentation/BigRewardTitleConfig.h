#pragma once
// The title the purchase-success popup shows for one occasion; the popup's template holds a list.
#include <string>

#include "shop/BigRewardType.h"

struct BigRewardTitleConfig {
    BigRewardType rewardType = BigRewardType::Iap;
    // May hold numbered placeholders ({0}, {1}, ...) filled from the popup's title arguments.
    std::string titleText;
};
