#pragma once
// The special deal's packs ("Configs/SpecialDealConfig"): the three price tiers of the deal's
// newer form (small, medium, big) and the one pack of the older form. Which applies is the player
// record's: a window started under the newer logic sells the tiers, else every tier reads the
// default pack. Read-only at run time; main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"
#include "framework/bases/SingletonSO.h"

struct SpecialDealPackage {
    // Authoring label; nothing reads it.
    std::string packageName;
    std::vector<RewardPreview> reward;
};

class SpecialDealConfig : public Quickfen::SingletonSO<SpecialDealConfig> {
  public:
    static constexpr const char* Path = "Configs/SpecialDealConfig";

    static SpecialDealConfig* Instance();
    static void EnsureRegistered();

    // By price tier: index = price id - 1.
    std::vector<SpecialDealPackage> NewPackages;
    // The older form's pack; none when the asset has none.
    std::optional<SpecialDealPackage> DefaultPackage;

    // None without a default pack; the default pack whatever the index while the record's window
    // is not under the newer logic (or there is no record); else the tier at that index, none
    // for a negative index or one past the list.
    const SpecialDealPackage* GetPackage(int32_t packageId) const;
    // The package's `reward` totalled into the six offer kinds; none without the package.
    std::optional<std::vector<Reward>> GetEachPackReward(int32_t packageId) const;
};
