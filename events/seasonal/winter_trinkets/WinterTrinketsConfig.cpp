#include "events/seasonal/winter_trinkets/WinterTrinketsConfig.h"

#include <stdexcept>

// Placeholder: the stages and the catch-up claim come with their owner.
WinterTrinketsConfig* WinterTrinketsConfig::Instance() { return override_; }
void WinterTrinketsConfig::EnsureRegistered() {}
const WinterTrinketsStageEntry& WinterTrinketsConfig::GetWinterTrinketsStageEntry(int32_t index) const {
    return stages.at(static_cast<size_t>(index));
}
int32_t WinterTrinketsConfig::GetMaxStage() { return 0; }
bool WinterTrinketsConfig::FinishedClaimAllStageAvailable() { return true; }
void WinterTrinketsConfig::ShowRewardSuccessAllStage(std::function<void()>) {}
std::string WinterTrinketsConfig::StagePlacement(int32_t index) {
    return std::string(StagePlacementPrefix) + std::to_string(index);
}
