#pragma once
// The packs of the no-ads VIP pass, a configuration asset under "Configs/NoAdsVipPassConfig".
// A pack's position in `packs` is the index the player record stores: append new packs, never
// reorder them.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/events/IapLogicId.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"
#include "ui_kit/rewards/Reward.h"

class NoAdsVipPassConfigSO : public platform::ScriptableObject {
  public:
    static constexpr const char* ResourcePath = "Configs/NoAdsVipPassConfig";

    struct Pack {
        int32_t days = 0;
        IapLogicId logicId{};
        std::string productId;
        std::string fallbackPrice;
        int32_t valueMultiplier = 0;
        bool bestValue = false;
        // Resource path of the pack picture.
        std::string icon;
        // The gift of each day after the first (days 2 to N).
        std::vector<Reward> dailyRewards{Reward(Reward::Type::Coins, 100), Reward(Reward::Type::RvTicket, 3)};

        // The product id after its last "." (the whole id without one): the placement the
        // pack's rewards are granted and reported under.
        std::string PackName() const;
    };

    std::vector<Pack> packs;
    // Resource path of the template placed on the pass's home icon (every state).
    std::string homeIcon;

    // The first pack with that logic id, or -1.
    int32_t IndexOf(IapLogicId logicId) const;
    // What the pack's reward-catalogue entry is to hold: the no-ads minutes of the whole pass
    // first, then the daily gift merged by type (the purchase carries the first day's gift).
    // Empty for an index outside the packs.
    std::vector<Reward> ExpectedIapRewards(int32_t pack) const;

    static void EnsureRegistered();
    // The shipped asset, cached by the resource folder; none when it is missing.
    static NoAdsVipPassConfigSO* Load(const std::string& path = ResourcePath);

    PLATFORM_RECORD_FRIEND(NoAdsVipPassConfigSO, packs, homeIcon)
};

PLATFORM_RECORD(NoAdsVipPassConfigSO::Pack, days, logicId, productId, fallbackPrice, valueMultiplier, bestValue,
                icon, dailyRewards)
