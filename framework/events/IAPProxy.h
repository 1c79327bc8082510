#pragma once
// What a purchase handler receives with a bought product: the card collection that card-pack
// grants go to and the purchase manager's success popup. The purchase manager builds it only for
// a purchase it has verified and not handled before, so a handler grants through it at most once
// per store transaction. Every grant operation grants only amounts above 0 (anything else is
// ignored, silently and without side effects), each through the player record with its own save.
// The player record, the card collection and the purchase's grant report lie above the
// framework: the grants reach them through the hooks the boot sets.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "framework/events/CommonHook.h"

class IAPProxy {
  public:
    // The kinds the proxy hands out: coins, unlimited-heart minutes, the three shop boosters and
    // the seven card packs.
    enum class Grant : int32_t {
        Coins,
        HeartBonus,
        AddSlot,
        Clean,
        MagicBox,
        BronzeCard,
        Emerald,
        Silver,
        Amethyst,
        Ruby,
        GoldCard,
        RainbowCard
    };
    // Grants amount (above 0) of a kind and tells the purchase's grant report; false when nothing
    // was granted (an error is logged then).
    using GrantHook = std::function<bool(Grant kind, int32_t amount, const std::string& resourceEarnPlacement,
                                         const std::string& reason)>;
    static inline GrantHook grant;
    // Whether the coin bar holds for the flying coins, after a coin grant.
    static inline std::function<void(bool)> holdCoinBar;

    IAPProxy() = default;
    IAPProxy(CardConfig* cardConfig, CommonHook::ShowPurchaseSuccessPopupDelegate showPurchaseSuccessPopup)
        : _cardConfig(cardConfig), _showPurchaseSuccessPopup(std::move(showPurchaseSuccessPopup)) {}

    CardConfig* _cardConfig = nullptr;
    // The purchase manager's success presentation; ShowPurchaseSuccessPopup calls it.
    CommonHook::ShowPurchaseSuccessPopupDelegate _showPurchaseSuccessPopup;

    // Coins to the player record, then the coin bar holds (or not) for the flying coins.
    void AddCoin(int32_t amount, const std::string& resourceEarnPlacement, const std::string& reason,
                 bool pauseUpdateCoinBar) const;
    // Minutes of unlimited hearts.
    void AddHeartBonus(int32_t amount, const std::string& resourceEarnPlacement, const std::string& reason) const;
    // Boosters: AddSlot, Clean, MagicBox.
    void AddHole(int32_t amount, const std::string& resourceEarnPlacement, const std::string& reason) const;
    void AddClean(int32_t amount, const std::string& resourceEarnPlacement, const std::string& reason) const;
    void AddBasket(int32_t amount, const std::string& resourceEarnPlacement, const std::string& reason) const;
    // Card packs waiting to be opened; a bought pack always counts for the stamp card and may
    // show its popup.
    void AddBronzeCard(int32_t amount, const std::string& reason) const;
    void AddEmerald(int32_t amount, const std::string& reason) const;
    void AddSilver(int32_t amount, const std::string& reason) const;
    void AddAmethyst(int32_t amount, const std::string& reason) const;
    void AddRuby(int32_t amount, const std::string& reason) const;
    void AddGoldCard(int32_t amount, const std::string& reason) const;
    void AddRainbowCard(int32_t amount, const std::string& reason) const;

    // The success popup through the delegate; nothing (and an error logged) without one.
    void ShowPurchaseSuccessPopup(BigRewardType bigRewardType, int32_t noAds, int32_t coin, int32_t infiHeart,
                                  int32_t hole, int32_t clean, int32_t basket, int32_t heartBonus,
                                  std::function<void()> onHide, std::function<void()> onFinishSplash,
                                  int32_t caBronze, int32_t caEmerald, int32_t caSilver, int32_t caAmethyst,
                                  int32_t caRuby, int32_t caGold, int32_t caRainbow) const;
};
