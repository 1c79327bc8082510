#pragma once
// The Winter Trinkets mini-game's stages ("Configs/WinterTrinketsConfig"): stage i belongs to
// layout i of the session's layout set and grants its reward preview's rewards. Also the end
// step's catch-up claim of stages completed but never claimed. Read-only at run time; the
// accessors do not clamp (the board checks its indexes against the counts first).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/bases/SingletonSO.h"
#include "ui_kit/rewards/RewardPreview.h"

struct WinterTrinketsStageEntry {
    std::string name;
    int32_t stage = 0;
    RewardPreview rewardPreview;
};

class WinterTrinketsConfig : public Quickfen::SingletonSO<WinterTrinketsConfig> {
  public:
    static constexpr const char* Path = "Configs/WinterTrinketsConfig";
    static constexpr const char* StagePlacementPrefix = "christmas_trinket_stage_";

    // The shared asset; null (with the singleton's log line) when it cannot be loaded.
    static WinterTrinketsConfig* Instance();
    static void EnsureRegistered();
    // Installs a configuration in place of the shared asset (tests); null restores the asset.
    static void SetOverride(WinterTrinketsConfig* config) { override_ = config; }

    std::vector<WinterTrinketsStageEntry> stages;

    // The entry at that list index (no clamping).
    const WinterTrinketsStageEntry& GetWinterTrinketsStageEntry(int32_t index) const;
    // The number of stages of the shared asset (0 without one).
    static int32_t GetMaxStage();
    // Every stage below both the stage count and the mini-game record's current layout is claimed.
    static bool FinishedClaimAllStageAvailable();
    // Claims every unclaimed stage below the current layout (saved), grants them in one list under
    // "christmas_trinket_stage_" + the last claimed index and shows them; when that popup hides,
    // runs hideAction and resumes the end step's home flow. Nothing due: nothing, hideAction not run.
    static void ShowRewardSuccessAllStage(std::function<void()> hideAction);
    // "christmas_trinket_stage_" + index.
    static std::string StagePlacement(int32_t index);

  private:
    static inline WinterTrinketsConfig* override_ = nullptr;
};
