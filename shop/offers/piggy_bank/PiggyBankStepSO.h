#pragma once
// The piggy bank's home-flow steps.
//
// PiggyBankStepSO opens the piggy-bank popup while a joined session runs and the chain offer does not
// (the two take turns): under the segment option once per launch, then again whenever more stages
// have filled than at its last showing; under the classic option once per calendar day.
//
// PiggyBankFollowUpStepSO settles a session whose cycle is over: a bought bank pays every reached
// stage it has not paid yet (each granted apart under "<pack>_stage_<n>", one presentation, five
// coins flown home); an unbought bank with progress gets a last-chance showing under the segment
// option; otherwise the bank is closed at once. A closed bank is never looked at again, and it is
// closed before anything is paid, so a quit during the presentation cannot pay twice.
#include <cstdint>

#include "home/flow/HomeFlowStepSO.h"

class PiggyBankStepSO : public HomeFlowStepSO {
  public:
    enum class Reason : int32_t { EachDay = 0, EachSession = 1, NewFinishedStage = 2 };

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};

class PiggyBankFollowUpStepSO : public HomeFlowStepSO {
  public:
    static constexpr const char* StagePlacementFormat = "{0}_stage_{1}";
    static constexpr int32_t CoinsFlown = 5;

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
