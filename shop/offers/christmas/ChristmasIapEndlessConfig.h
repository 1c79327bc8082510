#pragma once
// The Christmas endless offer's configuration ("Configs/ChristmasIapEndlessConfig"): the present
// stages and the snowflake milestones, in milestone order. Milestone k is reached when the
// collected snowflakes are at least the sum of the first k requirements (reaching a sum exactly
// counts). Read-only at run time; main thread only.
//
// The popup always shows three cards and stages are claimed strictly in order, so the asset's
// ladder is checked when it loads: an IAP stage whose product id is too short to carry a pack name
// ends the ladder before it (the stages after it could never be reached), and a ladder left with
// fewer than three stages is dropped, so the offer is unavailable. Each is logged as an error.
#include <cstdint>
#include <vector>

#include "framework/bases/SingletonSO.h"
#include "shop/offers/christmas/ChristmasIapEndlessSnowflakeStage.h"
#include "shop/offers/christmas/ChristmasIapEndlessStage.h"

class ChristmasIapEndlessConfig : public Quickfen::SingletonSO<ChristmasIapEndlessConfig> {
  public:
    static constexpr const char* Path = "Configs/ChristmasIapEndlessConfig";
    static constexpr const char* PickaxeResourceName = "christmas_trinkets_pickaxes";
    static constexpr const char* Placement = "endless_present";
    // The popup's ladder: the fewest stages the offer can be shown with.
    static constexpr int32_t MinStages = 3;

    static ChristmasIapEndlessConfig* Instance();
    static void EnsureRegistered();

    std::vector<ChristmasIapEndlessStage> stages;
    std::vector<ChristmasIapEndlessSnowflakeStage> snowflakes;

    int32_t GetMaxStage() const { return static_cast<int32_t>(stages.size()); }

    // The milestone the count works toward; the last one once every milestone is reached; none
    // without milestones.
    const ChristmasIapEndlessSnowflakeStage* GetSnowflakeStage(int32_t snowflakeCount) const;
    // Snowflakes gathered toward the current milestone, its requirement and their ratio (0 … 1);
    // progress and target are 0 once every milestone is reached or without milestones, and the
    // ratio is then a full bar.
    int32_t GetSnowflakeCurrentStageProgress(int32_t snowflakeCount) const;
    int32_t GetSnowflakeCurrentStageTarget(int32_t snowflakeCount) const;
    float GetSnowflakeProgressFill(int32_t snowflakeCount) const;

    // Grants, in milestone order, every milestone whose sum lies above `before` and at most at
    // `after` (crossed by one claim). A milestone whose first reward is an Event reward pays that
    // amount as mini-game pickaxes and reports the pickaxe earn (only when the pickaxes were
    // added); its other rewards then go through the common grant, which never pays the first one
    // again.
    void CheckClaimSnowflakesBonusReward(int32_t before, int32_t after) const;

  private:
    struct Walk {
        const ChristmasIapEndlessSnowflakeStage* stage = nullptr;  // none without milestones
        int32_t progress = 0;
        int32_t target = 0;
    };
    Walk WalkMilestones(int32_t snowflakeCount) const;
};
