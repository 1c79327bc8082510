#pragma once
// The first summer offer's packages ("Configs/SummerOffer1Config"): the offer's popup shows one package by
// the index its service chose, and the service grants that package's totals when the purchase completes.
// Read-only at run time; main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"
#include "framework/bases/SingletonSO.h"

struct SummerOffer1Package {
    // Authoring label; nothing reads it.
    std::string packageName;
    std::vector<RewardPreview> pack;
};

class SummerOffer1Config : public Quickfen::SingletonSO<SummerOffer1Config> {
  public:
    static constexpr const char* Path = "Configs/SummerOffer1Config";
    // Declared for the offer's screens; the record itself does not read it.
    static constexpr int32_t AVAILABLE_PACK = 1;

    static SummerOffer1Config* Instance();
    static void EnsureRegistered();

    std::vector<SummerOffer1Package> Packages;

    // The package at that position; none for a negative index or one past the list.
    const SummerOffer1Package* GetPackage(int32_t packageId) const;
    // The package's `pack` totalled into the six offer kinds; none without the package.
    std::optional<std::vector<Reward>> GetEachPackReward(int32_t packageId) const;
};
