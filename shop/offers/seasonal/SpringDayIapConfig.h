#pragma once
// The spring-day gift's packages ("Configs/SpringDayIapConfig"): each a first and a second pack
// that are sold, and a bonus pack; and the chest picture the gift's popup shows. Read-only at run
// time; main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"
#include "framework/bases/SingletonSO.h"
#include "shop/offers/seasonal/SpringDayIapService.h"

struct SpringDayIapPackage {
    // Authoring label; nothing reads it.
    std::string packageName;
    std::vector<RewardPreview> firstPack;
    std::vector<RewardPreview> secondPack;
    std::vector<RewardPreview> bonusPack;
};

class SpringDayIapConfig : public Quickfen::SingletonSO<SpringDayIapConfig> {
  public:
    static constexpr const char* Path = "Configs/SpringDayIapConfig";

    static SpringDayIapConfig* Instance();
    static void EnsureRegistered();

    std::vector<SpringDayIapPackage> Packages;
    // The chest picture (a sprite name) of the gift's popup.
    std::string chestSprite;

    // The package at that position; none for a negative index or one past the list.
    const SpringDayIapPackage* GetPackage(int32_t packageId) const;
    // That pack of the package totalled into the six offer kinds: none without the package, six
    // zeros for a pack type outside MinorPackType.
    std::optional<std::vector<Reward>> GetEachPackReward(int32_t packageId, MinorPackType pack) const;
};
