#pragma once
// What a purchase handler of the special deals receives with a bought product: the card
// collection that card-pack grants go to and the purchase manager's success popup. The grant
// operations grant only amounts above 0, each through the player record with its own save, so a
// handler that takes a purchase over grants exactly what it names.
#include <cstdint>
#include <string>
#include <utility>

#include "framework/events/CommonHook.h"

class IAPProxy {
  public:
    IAPProxy() = default;
    IAPProxy(CardConfig* cardConfig, CommonHook::ShowPurchaseSuccessPopupDelegate showPurchaseSuccessPopup)
        : cardConfig(cardConfig), showPurchaseSuccessPopup(std::move(showPurchaseSuccessPopup)) {}

    CardConfig* cardConfig = nullptr;
    CommonHook::ShowPurchaseSuccessPopupDelegate showPurchaseSuccessPopup;

    // Coins to the player record, then the coin bar holds (or not) for the flying coins.
    void AddCoin(int32_t amount, const std::string& placement, const std::string& reason,
                 bool pauseUpdateCoinBar) const;
    // Hearts (not from a win), capped at the current maximum by the record.
    void AddHeartBonus(int32_t amount, const std::string& reason, const std::string& placement) const;
    // Boosters: AddSlot, Clean, MagicBox.
    void AddHole(int32_t amount, const std::string& reason, const std::string& placement) const;
    void AddClean(int32_t amount, const std::string& reason, const std::string& placement) const;
    void AddBasket(int32_t amount, const std::string& reason, const std::string& placement) const;
    // Card packs, waiting to be opened, counted for the stamp card.
    void AddCABronze(int32_t amount, const std::string& reason) const;
    void AddCAEmerald(int32_t amount, const std::string& reason) const;
    void AddCASilver(int32_t amount, const std::string& reason) const;
    void AddCAAmethyst(int32_t amount, const std::string& reason) const;
    void AddCARuby(int32_t amount, const std::string& reason) const;
    void AddCAGold(int32_t amount, const std::string& reason) const;
    void AddCARainbow(int32_t amount, const std::string& reason) const;

    // The success popup through the delegate; nothing (and an error logged) without one.
    void ShowPurchaseSuccessPopup(BigRewardType bigRewardType, int32_t noAds, int32_t coin, int32_t infiHeart,
                                  int32_t hole, int32_t clean, int32_t basket, int32_t heartBonus,
                                  std::function<void()> onHide, std::function<void()> onFinishSplash,
                                  int32_t caBronze, int32_t caEmerald, int32_t caSilver, int32_t caAmethyst,
                                  int32_t caRuby, int32_t caGold, int32_t caRainbow) const;
};
