#pragma once
// The survey's home-flow step: offers the survey after a won level (the survey popup, then the
// wait for the player's return from the page), and presents the reward of an opened link, also
// one left pending from an earlier visit.
#include <cstdint>
#include <string>

#include "home/flow/HomeFlowStepSO.h"

class SurveyStepSO : public HomeFlowStepSO {
  public:
    enum class Reason : int32_t { PendingReward = 0, Survey = 1 };

    // The chest picture of the reward presentation (a sprite name; empty: the popup's own).
    std::string giftBoxSprite;
    float giftBoxScale = 0.4f;

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;

  private:
    platform::Routine ShowReward();
};
