// Placeholder bodies so every branch links; the configuration's own change replaces this file.
#include "events/seasonal/ThanksGivingConfig.h"

std::string ThanksGivingMission::GetMissionTitle() const { return {}; }
std::string ThanksGivingMission::GetDescription() const { return {}; }
ThanksGivingConfig* ThanksGivingConfig::Instance() { return nullptr; }
bool ThanksGivingConfig::IsCardCollectionFeatureActive() const { return false; }
std::optional<ThanksGivingStage> ThanksGivingConfig::GetStage(int32_t) const { return std::nullopt; }
std::optional<ThanksGivingStage> ThanksGivingConfig::GetStage(const ThanksGivingPayload*, int32_t) const {
    return std::nullopt;
}
std::optional<ThanksGivingStage> ThanksGivingConfig::GetStage(const ThanksGivingPayload*, int32_t, bool) const {
    return std::nullopt;
}
bool ThanksGivingConfig::HasCardAlbumRewardForStage(int32_t) const { return false; }
RewardPreview ThanksGivingConfig::GetFinalReward() const { return finalReward; }
RewardPreview ThanksGivingConfig::GetFinalReward(const ThanksGivingPayload*) const { return finalReward; }
RewardPreview ThanksGivingConfig::GetFinalReward(const ThanksGivingPayload*, bool) const { return finalReward; }
bool ThanksGivingConfig::HasCardAlbumFinalReward() const { return false; }
const ThanksGivingStage* ThanksGivingConfig::GetStageFromMission(const ThanksGivingMission*) const { return nullptr; }
