#pragma once
// The Christmas offers' home-flow steps besides the bonus one: the endless presents offer, the
// wishlist card and the wishlist follow-up, which pays a full card left unclaimed when its session
// ended (from the player record's copy, which outlives the event's own payload).
#include <cstdint>

#include "home/flow/HomeFlowStepSO.h"

class ChristmasIapEndlessStepSO : public HomeFlowStepSO {
  public:
    enum class Reason : int32_t { FirstTime = 1, Daily = 2 };
    static constexpr const char* PopupName = "ChristmasIapEndlessPopup";
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};

class ChristmasIapWishlistStepSO : public HomeFlowStepSO {
  public:
    enum class Reason : int32_t { FirstTime = 1, Daily = 2, ShowStampUpdate = 3 };
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};

class ChristmasWishlistFollowUpStepSO : public HomeFlowStepSO {
  public:
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
