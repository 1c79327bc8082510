#pragma once
// The rewarded-advertisement offer of the two in-level purchase popups (buy-booster and add-box):
// whether advertisements may be offered, which advertisement button shows, where the coin button
// goes, and the daily counter both popups share (GameData.totalBoosterUsed, reset with the other
// daily counters). All advertisements of both popups use the placement "buy_booster".
#include <cstdint>

class BoosterAdOffer {
  public:
    static constexpr const char* Placement = "buy_booster";
    // "booster_rw": 0 none, 1 limited per day by "booster_rw_limit", 2 unlimited; other values none.
    static constexpr const char* ModeKey = "booster_rw";
    static constexpr const char* LimitKey = "booster_rw_limit";

    enum class CoinPosition { Template, Centre };
    struct Layout {
        bool showAds = false;       // the unlimited button
        bool showAdsCount = false;  // the limited button, with `left` of `limit`
        bool showAdsGray = false;   // the used-up button, with 0 of `limit`
        int32_t left = 0;
        int32_t limit = 0;
        CoinPosition coin = CoinPosition::Centre;
    };

    // The buttons for the given state. thresholdApplies: the player's segment is in
    // "booster_ad_coin_threshold"; canAfford: the player holds the coin price. A segment in the
    // threshold that can pay in coins sees only the coin button, centred.
    static Layout Resolve(bool adsAllowed, int32_t mode, int32_t limit, int32_t usedToday, bool thresholdApplies,
                          bool canAfford);
    // The same from the remote values, the player record and the player's coins against price.
    static Layout Current(int64_t price);

    // Rewarded advertisements may be offered in these popups: Configs::CanShowRwBooster and the
    // in-level master switch "show_all_reward_gameplay".
    static bool CanOfferAds();
    static int32_t Mode();
    static int32_t Limit();
    // Today's advertisement purchases of both popups; 0 without a player record.
    static int32_t UsedToday();
    // One more advertisement purchase today (saved).
    static void CountUse();
};
