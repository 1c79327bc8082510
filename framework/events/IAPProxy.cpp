#include "framework/events/IAPProxy.h"

#include <utility>

#include "platform/engine/Debug.h"

namespace {

bool GrantThrough(IAPProxy::Grant kind, int32_t amount, const std::string& placement, const std::string& reason) {
    if (!IAPProxy::grant) {
        platform::Debug::LogError("[IAPProxy] no grants wired, nothing granted");
        return false;
    }
    return IAPProxy::grant(kind, amount, placement, reason);
}

// A bought pack always counts for the stamp card and may show its popup (the grant hook does both).
void AddPack(IAPProxy::Grant kind, int32_t amount, const std::string& reason) {
    if (amount <= 0) return;
    GrantThrough(kind, amount, std::string(), reason);
}

}  // namespace

void IAPProxy::AddCoin(int32_t amount, const std::string& placement, const std::string& reason,
                       bool pauseUpdateCoinBar) const {
    // Nothing granted, so the coin bar is not held either: a held bar would wait for coins that
    // never fly.
    if (amount <= 0) return;
    if (!GrantThrough(Grant::Coins, amount, placement, reason)) return;
    if (holdCoinBar) holdCoinBar(pauseUpdateCoinBar);
}

void IAPProxy::AddHeartBonus(int32_t amount, const std::string& placement, const std::string& reason) const {
    if (amount <= 0) return;
    GrantThrough(Grant::HeartBonus, amount, placement, reason);
}

void IAPProxy::AddHole(int32_t amount, const std::string& placement, const std::string& reason) const {
    if (amount <= 0) return;
    GrantThrough(Grant::AddSlot, amount, placement, reason);
}
void IAPProxy::AddClean(int32_t amount, const std::string& placement, const std::string& reason) const {
    if (amount <= 0) return;
    GrantThrough(Grant::Clean, amount, placement, reason);
}
void IAPProxy::AddBasket(int32_t amount, const std::string& placement, const std::string& reason) const {
    if (amount <= 0) return;
    GrantThrough(Grant::MagicBox, amount, placement, reason);
}

void IAPProxy::AddBronzeCard(int32_t amount, const std::string& reason) const {
    AddPack(Grant::BronzeCard, amount, reason);
}
void IAPProxy::AddEmerald(int32_t amount, const std::string& reason) const {
    AddPack(Grant::Emerald, amount, reason);
}
void IAPProxy::AddSilver(int32_t amount, const std::string& reason) const {
    AddPack(Grant::Silver, amount, reason);
}
void IAPProxy::AddAmethyst(int32_t amount, const std::string& reason) const {
    AddPack(Grant::Amethyst, amount, reason);
}
void IAPProxy::AddRuby(int32_t amount, const std::string& reason) const {
    AddPack(Grant::Ruby, amount, reason);
}
void IAPProxy::AddGoldCard(int32_t amount, const std::string& reason) const {
    AddPack(Grant::GoldCard, amount, reason);
}
void IAPProxy::AddRainbowCard(int32_t amount, const std::string& reason) const {
    AddPack(Grant::RainbowCard, amount, reason);
}

void IAPProxy::ShowPurchaseSuccessPopup(BigRewardType bigRewardType, int32_t noAds, int32_t coin,
                                        int32_t infiHeart, int32_t hole, int32_t clean, int32_t basket,
                                        int32_t heartBonus, std::function<void()> onHide,
                                        std::function<void()> onFinishSplash, int32_t caBronze,
                                        int32_t caEmerald, int32_t caSilver, int32_t caAmethyst,
                                        int32_t caRuby, int32_t caGold, int32_t caRainbow) const {
    if (!_showPurchaseSuccessPopup) {
        platform::Debug::LogError("[IAPProxy] no success popup to show");
        return;
    }
    _showPurchaseSuccessPopup(bigRewardType, noAds, coin, infiHeart, hole, clean, basket, heartBonus,
                             std::move(onHide), std::move(onFinishSplash), caBronze, caEmerald, caSilver,
                             caAmethyst, caRuby, caGold, caRainbow);
}
