#pragma once
// The second summer offer's packages ("Configs/SummerOffer2Config"): the offer's popup shows one package by
// the index its service chose, and the service grants that package's totals when the purchase completes.
// Read-only at run time; main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"
#include "framework/bases/SingletonSO.h"

struct SummerOffer2Package {
    // Authoring label; nothing reads it.
    std::string packageName;
    std::vector<RewardPreview> pack;
};

class SummerOffer2Config : public Quickfen::SingletonSO<SummerOffer2Config> {
  public:
    static constexpr const char* Path = "Configs/SummerOffer2Config";
    // Declared for the offer's screens; the record itself does not read it.
    static constexpr int32_t AVAILABLE_PACK = 2;

    static SummerOffer2Config* Instance();
    static void EnsureRegistered();

    std::vector<SummerOffer2Package> Packages;

    // The package at that position; none for a negative index or one past the list.
    const SummerOffer2Package* GetPackage(int32_t packageId) const;
    // The package's `pack` totalled into the six offer kinds; none without the package.
    std::optional<std::vector<Reward>> GetEachPackReward(int32_t packageId) const;
};
