#pragma once
// The Halloween candy event's configuration asset ("Configs/HalloweenConfig"): the stage table
// (stage 0 needs 0 candies, stage numbers without gaps) and a second table for a card-album
// season. Loaded on first use and kept for the run; start-up calls Init once.
//
// Each stage above 0 is a pumpkin whose rewards (rewardPreview) the player claims. While the card
// collection named by cardConfig runs a season for the player, the card-album table is the active
// one; the thresholds follow on their next read.
#include <cstdint>
#include <string>
#include <vector>

#include "events/StageRewardPreview.h"
#include "framework/bases/SingletonSO.h"
#include "platform/json/Record.h"

struct HalloweenStageEntry {
    int32_t stage = 0;
    int32_t tokenRequired = 0;  // candies needed from the previous stage to this one
    StageRewardPreview rewardPreview;  // the pumpkin's rewards
};
PLATFORM_RECORD(HalloweenStageEntry, stage, tokenRequired, rewardPreview)

class HalloweenConfig : public Quickfen::SingletonSO<HalloweenConfig> {
  public:
    static constexpr const char* Path = "Configs/HalloweenConfig";

    // The shared asset; registers the type first, so the first caller needs no set-up.
    static HalloweenConfig* Instance();
    static void EnsureRegistered();

    // Sorts the active table by stage and rebuilds the thresholds from it.
    void Init();

    // cardConfig is set, the card-album table has entries and the card collection is active for
    // the player now.
    bool IsUsingCardAlbumStages() const;
    const std::vector<HalloweenStageEntry>& ActiveStages() const;
    // The table of a card season, whichever table is active.
    const std::vector<HalloweenStageEntry>& CardAlbumStages() const { return stageWhenStartCardAlbum; }
    // Threshold i: the candies needed to reach stage i (running total over entries 0..i); rebuilt
    // first when missing or when the active table changed since the last build.
    const std::vector<int32_t>& Thresholds();
    // The stage number of the last active entry; 0 without entries.
    int32_t GetMaxStage() const;
    // The candies the stage needs from the previous one (the active entry of that stage), at
    // least 1 so that a progress division never divides by zero.
    int32_t GetTokenRequiredAt(int32_t stage) const;
    // A copy of the active entry at the stage clamped into the table; an empty entry (logged as
    // an error) when the table has none.
    HalloweenStageEntry GetStage(int32_t stage) const;

    PLATFORM_RECORD_FRIEND(HalloweenConfig, cardConfig, stages, stageWhenStartCardAlbum)

  private:
    void BuildThresholds();

    // The card collection's asset path; empty: the card-album table is never used.
    std::string cardConfig;
    std::vector<HalloweenStageEntry> stages;
    std::vector<HalloweenStageEntry> stageWhenStartCardAlbum;

    std::vector<int32_t> thresholds_;
    bool thresholdsBuilt_ = false;
    bool thresholdsUseCardAlbumStages_ = false;
};
