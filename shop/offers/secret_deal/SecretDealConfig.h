#pragma once
// The secret deal's packages ("Configs/SecretDealConfig"): the offer's popup shows one package by the index
// its service chose, and the service grants that package's totals when the purchase completes. Read-only at
// run time; main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"
#include "framework/bases/SingletonSO.h"

struct SecretDealPackage {
    // Authoring label; nothing reads it.
    std::string packageName;
    std::vector<RewardPreview> pack;
};

class SecretDealConfig : public Quickfen::SingletonSO<SecretDealConfig> {
  public:
    static constexpr const char* Path = "Configs/SecretDealConfig";
    // Declared for the offer's screens; the record itself does not read it.
    static constexpr int32_t AVAILABLE_PACK = 1;

    static SecretDealConfig* Instance();
    static void EnsureRegistered();

    std::vector<SecretDealPackage> Packages;

    // The package at that position; none for a negative index or one past the list.
    const SecretDealPackage* GetPackage(int32_t packageId) const;
    // The package's `pack` totalled into the six offer kinds; none without the package.
    std::optional<std::vector<Reward>> GetEachPackReward(int32_t packageId) const;
};
