#pragma once
// At which running counts of displayed rewarded videos a milestone event goes to the
// install-attribution service, and its name: count 1, every 5th up to 30, every 10th up to 200
// (24 milestones in all); none outside 1 to 200.
#include <cstdint>
#include <string>

class AppsFlyerRewardedDisplayedEventPolicy {
  public:
    static constexpr const char* EventPrefix = "af_rewarded_displayed_";
    static constexpr int32_t FirstMilestone = 1;
    static constexpr int32_t FiveStepLastMilestone = 30;
    static constexpr int32_t LastMilestone = 200;

    static bool ShouldSend(int32_t displayedCount) {
        if (displayedCount < FirstMilestone || displayedCount > LastMilestone) return false;
        if (displayedCount == FirstMilestone) return true;
        if (displayedCount <= FiveStepLastMilestone) return displayedCount % 5 == 0;
        return displayedCount % 10 == 0;
    }
    // "af_rewarded_displayed_" followed by the count in decimal.
    static std::string GetEventName(int32_t displayedCount) { return EventPrefix + std::to_string(displayedCount); }
};
