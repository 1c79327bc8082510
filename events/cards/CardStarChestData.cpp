/*
 * Looks up a star chest by type and hands its rewards one by one to the linked card configuration,
 * which does the granting.
 */
#include "events/cards/CardStarChestData.h"

#include "events/cards/CardConfig.h"
#include "platform/engine/Debug.h"

const StarChestUnit* CardStarChestData::GetStarChestByType(StarChestType type) const {
    for (const StarChestUnit& unit : starChestDatas)
        if (unit.type == type) return &unit;
    platform::Debug::LogError("Không tìm thấy starChest type. Hãy kiểm tra lại config");
    // The fallback may be of another type than the one asked for; a caller can tell by comparing
    // the unit's type.
    return starChestDatas.empty() ? nullptr : &starChestDatas.front();
}

void CardStarChestData::ClaimStarChest(const StarChestUnit& starChestUnit, const std::string& placement) const {
    if (!cardConfig) {
        platform::Debug::LogError("CardStarChestData: not linked to a card configuration, nothing granted");
        return;
    }
    for (const Reward& reward : starChestUnit.rewards) cardConfig->CollectReward(reward, "exchange", placement);
}
