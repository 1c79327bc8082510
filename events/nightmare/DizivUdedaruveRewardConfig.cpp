#include "events/nightmare/DizivUdedaruveRewardConfig.h"

// Placeholder: the reward asset.
DizivUdedaruveRewardConfig* DizivUdedaruveRewardConfig::Instance() { return override_; }
void DizivUdedaruveRewardConfig::EnsureRegistered() {}
std::vector<int32_t> DizivUdedaruveRewardConfig::UncoveredRanks(const std::vector<RankTier>&) { return {}; }
std::string DizivUdedaruveRewardConfig::GetRewardPopupFrameSprite(FrameType) const { return {}; }
std::string DizivUdedaruveRewardConfig::GetRewardPopupAvatarSprite(AvatarType) const { return {}; }
