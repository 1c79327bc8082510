#pragma once
// The starter pack's three packs ("Configs/StarterPackIapConfig"). Unlike the other offers it has
// no package list: the record holds the three reward lists itself. Read-only at run time; main
// thread only.
#include <optional>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"
#include "framework/bases/SingletonSO.h"
#include "shop/offers/starter_pack/StarterPackIapService.h"

class StarterPackIapConfig : public Quickfen::SingletonSO<StarterPackIapConfig> {
  public:
    static constexpr const char* Path = "Configs/StarterPackIapConfig";

    static StarterPackIapConfig* Instance();
    static void EnsureRegistered();

    std::vector<RewardPreview> firstPack;
    std::vector<RewardPreview> secondPack;
    std::vector<RewardPreview> thirdPack;

    // That pack totalled into the six offer kinds; six zeros for a pack type outside
    // StarterPackType. Never none: the lists are the record's own. (Optional only to read like
    // the other offers' reward operations.)
    std::optional<std::vector<Reward>> GetEachPackReward(StarterPackType pack) const;
};
