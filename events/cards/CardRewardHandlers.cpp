#include "events/cards/CardRewardHandlers.h"

#include <array>

#include "events/cards/CardConfig.h"
#include "events/cards/CardPackReward.h"
#include "level_flow/rewards/RewardTypeHandlers.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"

namespace {

// CASilver to CAGold, in the order of the kinds.
constexpr std::array<Reward::Type, 7> kCardPackTypes{
    Reward::Type::CASilver,  Reward::Type::CAAmethyst, Reward::Type::CARainbow, Reward::Type::CABronze,
    Reward::Type::CAEmerald, Reward::Type::CARuby,     Reward::Type::CAGold};

// One card pack: stores the placement as the record's card-pack claim placement and adds the
// packs to the waiting-to-open list. Without the card configuration: a warning, nothing else.
// Lists the grant itself (a pack below one is not listed).
bool GrantCardPackReward(const Reward& reward, const RewardGrant& grant) {
    if (!grant.doCard) return false;
    // The card service keeps the configuration it loaded on first use for the run.
    if (!CardConfig::Config()) {
        platform::Debug::LogWarning("RewardUtils: missing CardConfigSO, cannot grant card pack reward " +
                                    RewardUtils::RewardTypeName(reward.type));
        return false;
    }
    // The card service reports its earn event under this placement.
    RewardUtils::PlayerRecord().SetPlaceClaimCardPack(grant.placement);
    CardConfig::AddCardPackWaitOpen(ToCardPackType(reward.type), reward.amount, grant.reason,
                                    grant.participatesInStampCard, grant.showStampCardPopup);
    RewardUtils::GrantRecorder::Record(reward);
    return false;
}

}  // namespace

void RegisterCardRewardHandlers() {
    for (Reward::Type type : kCardPackTypes) RewardTypeHandlers().Add(type, RewardTypeHandler{GrantCardPackReward, {}});
}

void UnregisterCardRewardHandlers() {
    for (Reward::Type type : kCardPackTypes) RewardTypeHandlers().Remove(type);
}
