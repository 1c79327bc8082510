#include "framework/events/IAPProxy.h"

#include <utility>

#include "events/cards/CardConfig.h"
#include "events/cards/CardPackType.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"
#include "player_data/record/GameDataRecords.h"

namespace {

GameData* Record(const char* what) {
    GameData* record = GameData::Instance();
    if (!record)
        platform::Debug::LogError(std::string("[IAPProxy] ") + what + ": no player record, nothing granted");
    return record;
}

void AddBooster(BoosterType type, int32_t amount, const std::string& reason, const std::string& placement) {
    if (amount <= 0) return;
    if (GameData* record = Record("booster")) record->AddCount(type, amount, reason, placement);
}

void AddPack(CardPackType type, int32_t amount, const std::string& reason) {
    if (amount <= 0) return;
    CardConfig::AddCardPackWaitOpen(type, amount, reason, true, true);
}

}  // namespace

void IAPProxy::AddCoin(int32_t amount, const std::string& placement, const std::string& reason,
                       bool pauseUpdateCoinBar) const {
    if (amount <= 0) return;
    GameData* record = Record("coins");
    if (!record) return;
    record->AddCoin(amount, reason, placement);
    TempData::IsPauseUpdateCoinBar = pauseUpdateCoinBar;
}

void IAPProxy::AddHeartBonus(int32_t amount, const std::string& reason, const std::string& placement) const {
    if (amount <= 0) return;
    if (GameData* record = Record("hearts")) record->AddHeart(amount, false, reason, placement);
}

void IAPProxy::AddHole(int32_t amount, const std::string& reason, const std::string& placement) const {
    AddBooster(BoosterType::AddSlot, amount, reason, placement);
}
void IAPProxy::AddClean(int32_t amount, const std::string& reason, const std::string& placement) const {
    AddBooster(BoosterType::Clean, amount, reason, placement);
}
void IAPProxy::AddBasket(int32_t amount, const std::string& reason, const std::string& placement) const {
    AddBooster(BoosterType::MagicBox, amount, reason, placement);
}

void IAPProxy::AddCABronze(int32_t amount, const std::string& reason) const {
    AddPack(CardPackType::Bronze, amount, reason);
}
void IAPProxy::AddCAEmerald(int32_t amount, const std::string& reason) const {
    AddPack(CardPackType::Emerald, amount, reason);
}
void IAPProxy::AddCASilver(int32_t amount, const std::string& reason) const {
    AddPack(CardPackType::Silver, amount, reason);
}
void IAPProxy::AddCAAmethyst(int32_t amount, const std::string& reason) const {
    AddPack(CardPackType::Amethyst, amount, reason);
}
void IAPProxy::AddCARuby(int32_t amount, const std::string& reason) const {
    AddPack(CardPackType::Ruby, amount, reason);
}
void IAPProxy::AddCAGold(int32_t amount, const std::string& reason) const {
    AddPack(CardPackType::Gold, amount, reason);
}
void IAPProxy::AddCARainbow(int32_t amount, const std::string& reason) const {
    AddPack(CardPackType::Rainbow, amount, reason);
}

void IAPProxy::ShowPurchaseSuccessPopup(BigRewardType bigRewardType, int32_t noAds, int32_t coin,
                                        int32_t infiHeart, int32_t hole, int32_t clean, int32_t basket,
                                        int32_t heartBonus, std::function<void()> onHide,
                                        std::function<void()> onFinishSplash, int32_t caBronze,
                                        int32_t caEmerald, int32_t caSilver, int32_t caAmethyst,
                                        int32_t caRuby, int32_t caGold, int32_t caRainbow) const {
    if (!showPurchaseSuccessPopup) {
        platform::Debug::LogError("[IAPProxy] no success popup to show");
        return;
    }
    showPurchaseSuccessPopup(bigRewardType, noAds, coin, infiHeart, hole, clean, basket, heartBonus,
                             std::move(onHide), std::move(onFinishSplash), caBronze, caEmerald, caSilver,
                             caAmethyst, caRuby, caGold, caRainbow);
}
