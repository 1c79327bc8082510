#pragma once
// The built-in card-treasures catalogue, used when no configuration asset is placed: five offer
// sets (SPlus, S, A, B, C_D_F) of three packages each.
#include <cstdint>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "shop/deals/card_treasures/BirthdayIap2Config.h"

class BirthdayIap2DefaultOffers {
  public:
    static constexpr const char* ProductPrefix = "puzzle.tanglory.mirthwind.ca_cardtreasures_";

    static Reward R(Reward::Type type, int32_t amount);
    // Product id ProductPrefix + tier + "_" + suffix.
    static BirthdayIap2Package ProductPack(const std::string& tier, const std::string& suffix,
                                           const std::string& priceDisplay, const std::string& packName,
                                           float discount, const std::vector<Reward>& rewards);
    static std::vector<BirthdayIap2OfferSetConfig> Create();
};
