#pragma once
// The Valentine offer's packages ("Configs/ValentineIapConfig"): each a paid pack and two bonus
// packs that come with it. The popup shows one package by the index its service chose; the
// purchase grants the three lists totalled together. Read-only at run time; main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"
#include "framework/bases/SingletonSO.h"

struct ValentineIapPackage {
    // Authoring label; nothing reads it.
    std::string packageName;
    std::vector<RewardPreview> iapPack;
    std::vector<RewardPreview> firstBonusPack;
    std::vector<RewardPreview> secondBonusPack;
};

class ValentineIapConfig : public Quickfen::SingletonSO<ValentineIapConfig> {
  public:
    static constexpr const char* Path = "Configs/ValentineIapConfig";

    static ValentineIapConfig* Instance();
    static void EnsureRegistered();

    std::vector<ValentineIapPackage> Packages;

    // The package at that position; none for a negative index or one past the list.
    const ValentineIapPackage* GetPackage(int32_t packageId) const;
    // The paid pack and both bonus packs totalled into the six offer kinds, then one debug line
    // with the five totals the popup shows; none without the package.
    std::optional<std::vector<Reward>> GetFullPackageReward(int32_t packageId) const;
};
