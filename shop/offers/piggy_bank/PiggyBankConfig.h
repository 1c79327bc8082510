#pragma once
// The piggy bank's configuration ("Configs/PiggyBankConfig"): the default stage list, one stage
// list per spending segment, and the counts the shop item and the popups read off them against
// the current cycle's payload. Stages are authored in ascending order of stage id and of the level
// wins they need; a stage's first reward is its coin amount. Read-only at run time; main thread.
#include <cstdint>
#include <string>
#include <vector>

#include "ui_kit/rewards/RewardPreview.h"
#include "framework/bases/SingletonSO.h"

struct PiggyBankStage {
    std::string name;  // authoring label
    int32_t stage = 0;
    // Level wins needed to finish the stage.
    int32_t requiredLevelWin = 0;
    RewardPreview reward;
};

struct SegmentPiggyBank {
    std::string name;
    std::vector<PiggyBankStage> stages;
};

class PiggyBankConfig : public Quickfen::SingletonSO<PiggyBankConfig> {
  public:
    static constexpr const char* OptionKey = "recurring_piggy_bank_option";
    static constexpr const char* RECURRING_PIGGY_BANK_OPTION = OptionKey;

    // The default stage list, and one list per spending segment (addressed by position).
    std::vector<PiggyBankStage> stages;
    std::vector<SegmentPiggyBank> segments;

    // The shared asset, or none (logged) when the resource folder has none.
    static PiggyBankConfig* Instance();
    static void EnsureRegistered();

    // The remote integer "recurring_piggy_bank_option": 1 opens the bank only for players whose
    // segment tier and coin spend match (see the home entry); other values open it for all.
    static int32_t GetPiggyBankOption();

    // The list in force: the segment's list for a segment pack id inside `segments`, else (the
    // option off gives -1, or an id past the list) the default list.
    const std::vector<PiggyBankStage>& GetStages() const;
    // The default list's entry at the position clamped into it; none for an empty list.
    const PiggyBankStage* GetStage(int32_t position) const;
    // The stage id of the last stage in force; 0 for an empty list.
    int32_t GetMaxStage() const;
    // The coin amounts (the first reward of each stage in force) added up.
    int32_t GetTotalCoinReward() const;
    // Stages in force whose level wins the payload's levelWinCount reaches; 0 without a payload.
    int32_t GetNumberOfFinishStage() const;
    // The same count against preLevelWinCount when asked for the pre-level count.
    int32_t GetAllStageFinishCount(bool preLevel) const;
    // The id of the first stage in force, in list order, not yet claimed; GetMaxStage when all
    // are claimed; 0 without a payload.
    int32_t GetSmallestStageIdNotClaim() const;
};
