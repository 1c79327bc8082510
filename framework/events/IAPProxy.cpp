/*
 * Turns the contents of a bought product into grants: coins, heart time and boosters go to the
 * player record, card packs to CardConfig as packs waiting to be opened. Coins and hearts are
 * granted in place, while the booster and pack methods only pick a type and hand over to
 * AddBooster or AddPack. Each path checks the amount, makes the grant and then reports the same
 * amount to the grant recorder, so a grant stopped by a check is not reported. The success popup
 * is separate: it passes on the numbers it is given and grants nothing.
 */
#include "framework/events/IAPProxy.h"

#include <utility>

#include "events/cards/CardConfig.h"
#include "events/cards/CardPackType.h"
#include "gameplay/TempData.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"
#include "player_data/record/GameDataRecords.h"

namespace {

// On null the error names the lost item through what, so a caller only has to skip both the grant
// and its report.
GameData* Record(const char* what) {
    GameData* record = GameData::Instance();
    if (!record)
        platform::Debug::LogError(std::string("[IAPProxy] ") + what + ": no player record, nothing granted");
    return record;
}

// These grants write the player record themselves, so they tell the purchase's grant recorder
// what they granted (the purchase report lists it).
// The proxy grants only the three shop boosters.
Reward::Type RewardOf(BoosterType type) {
    switch (type) {
        case BoosterType::AddSlot:
            return Reward::Type::AddSlot;
        case BoosterType::Clean:
            return Reward::Type::Clean;
        // Shares the default, so a booster type without its own case would be reported as MagicBox
        // while AddBooster still gives the record the real type.
        case BoosterType::MagicBox:
        default:
            return Reward::Type::MagicBox;
    }
}

Reward::Type RewardOf(CardPackType type) {
    switch (type) {
        case CardPackType::Bronze:
            return Reward::Type::CABronze;
        case CardPackType::Emerald:
            return Reward::Type::CAEmerald;
        case CardPackType::Silver:
            return Reward::Type::CASilver;
        case CardPackType::Amethyst:
            return Reward::Type::CAAmethyst;
        case CardPackType::Ruby:
            return Reward::Type::CARuby;
        case CardPackType::Gold:
            return Reward::Type::CAGold;
        // Same rule as for boosters: a pack type without a case is reported as CARainbow, whatever
        // pack was added.
        case CardPackType::Rainbow:
        default:
            return Reward::Type::CARainbow;
    }
}

// For 3 of Clean the record gains 3 under BoosterType::Clean and the recorder gets
// Reward::Type::Clean with 3; without a player record neither happens.
void AddBooster(BoosterType type, int32_t amount, const std::string& placement, const std::string& reason) {
    if (amount <= 0) return;
    if (GameData* record = Record("booster")) {
        // The record takes reason before placement, the reverse of the parameters here. Both are
        // strings, so a swap would compile and mislabel the grant.
        record->AddCount(type, amount, reason, placement);
        RewardUtils::GrantRecorder::Record(Reward(RewardOf(type), amount));
    }
}

// A bought pack always counts for the stamp card and may show its popup.
void AddPack(CardPackType type, int32_t amount, const std::string& reason) {
    if (amount <= 0) return;
    // Packs do not pass through the player record here, hence no Record check and no placement.
    CardConfig::AddCardPackWaitOpen(type, amount, reason, /*participatesInStampCard=*/true,
                                    /*showStampCardPopup=*/true);
    RewardUtils::GrantRecorder::Record(Reward(RewardOf(type), amount));
}

}  // namespace

void IAPProxy::AddCoin(int32_t amount, const std::string& placement, const std::string& reason,
                       bool pauseUpdateCoinBar) const {
    // Nothing granted, so the coin bar is not held either: a held bar would wait for coins that
    // never fly.
    if (amount <= 0) return;
    GameData* record = Record("coins");
    if (!record) return;
    record->AddCoin(amount, reason, placement);
    RewardUtils::GrantRecorder::Record(Reward(Reward::Type::Coins, amount));
    // Set last, and only after a grant: true holds the bar, false ends a hold left by an earlier
    // grant. Both early returns leave the flag as it was.
    TempData::IsPauseUpdateCoinBar = pauseUpdateCoinBar;
}

// The amount is a length of time, not a number of hearts, which is why it is reported as
// HeartTime.
void IAPProxy::AddHeartBonus(int32_t amount, const std::string& placement, const std::string& reason) const {
    if (amount <= 0) return;
    if (GameData* record = Record("unlimited hearts")) {
        record->AddInfiHeart(amount, reason, placement);
        RewardUtils::GrantRecorder::Record(Reward(Reward::Type::HeartTime, amount));
    }
}

// A hole is the AddSlot booster, in the record as well as in the report.
void IAPProxy::AddHole(int32_t amount, const std::string& placement, const std::string& reason) const {
    AddBooster(BoosterType::AddSlot, amount, placement, reason);
}
void IAPProxy::AddClean(int32_t amount, const std::string& placement, const std::string& reason) const {
    AddBooster(BoosterType::Clean, amount, placement, reason);
}
// A basket is the MagicBox booster.
void IAPProxy::AddBasket(int32_t amount, const std::string& placement, const std::string& reason) const {
    AddBooster(BoosterType::MagicBox, amount, placement, reason);
}

void IAPProxy::AddBronzeCard(int32_t amount, const std::string& reason) const {
    AddPack(CardPackType::Bronze, amount, reason);
}
void IAPProxy::AddEmerald(int32_t amount, const std::string& reason) const {
    AddPack(CardPackType::Emerald, amount, reason);
}
void IAPProxy::AddSilver(int32_t amount, const std::string& reason) const {
    AddPack(CardPackType::Silver, amount, reason);
}
void IAPProxy::AddAmethyst(int32_t amount, const std::string& reason) const {
    AddPack(CardPackType::Amethyst, amount, reason);
}
void IAPProxy::AddRuby(int32_t amount, const std::string& reason) const {
    AddPack(CardPackType::Ruby, amount, reason);
}
void IAPProxy::AddGoldCard(int32_t amount, const std::string& reason) const {
    AddPack(CardPackType::Gold, amount, reason);
}
void IAPProxy::AddRainbowCard(int32_t amount, const std::string& reason) const {
    AddPack(CardPackType::Rainbow, amount, reason);
}

void IAPProxy::ShowPurchaseSuccessPopup(BigRewardType bigRewardType, int32_t noAds, int32_t coin,
                                        int32_t infiHeart, int32_t hole, int32_t clean, int32_t basket,
                                        int32_t heartBonus, std::function<void()> onHide,
                                        std::function<void()> onFinishSplash, int32_t caBronze,
                                        int32_t caEmerald, int32_t caSilver, int32_t caAmethyst,
                                        int32_t caRuby, int32_t caGold, int32_t caRainbow) const {
    // Without a delegate neither onHide nor onFinishSplash is called from here, so a caller must
    // not count on them to continue its flow.
    if (!_showPurchaseSuccessPopup) {
        platform::Debug::LogError("[IAPProxy] no success popup to show");
        return;
    }
    // The counts are all int32_t and go by position: a changed order would still compile and put
    // an amount under the wrong item.
    _showPurchaseSuccessPopup(bigRewardType, noAds, coin, infiHeart, hole, clean, basket, heartBonus,
                             std::move(onHide), std::move(onFinishSplash), caBronze, caEmerald, caSilver,
                             caAmethyst, caRuby, caGold, caRainbow);
}
