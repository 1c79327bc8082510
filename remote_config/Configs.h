#pragma once
// Game rules read from remote values (through CV_Data) and the constants that go with them.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class Configs {
  public:
    // ---- hearts (ConfigsHearts.cpp) ----
    static constexpr int32_t BaseMaxHeart = 5;
    static constexpr int32_t SeasonPassMaxHeart = 8;
    // 8 while the season pass's max-lives benefit holds now (device UTC) and the pass is not
    // blocked for clock manipulation; else 5.
    static int32_t GetMaxHeart();

    // ---- rewarded advertisements and the win reward (ConfigsRewards.cpp) ----
    // Whether a rewarded advertisement may be offered now. The placement is not consulted. With
    // "show_rw_rrday_based": the active days reach "show_rw_rrday". Otherwise true until trusted
    // time has arrived, while the first start lies ahead of the trusted or the device clock, and
    // from "rw_grace_period" hours after the first start on.
    static bool CanShowRewarded(std::string_view placement);
    // Win reward factor by LevelModeType (Normal, Hard, VeryHard).
    static constexpr std::array<int32_t, 3> LIST_WIN_REWARD_MULTI{1, 2, 3};
    // "coin_reward_endgame"; a value below 1 means 20.
    static int32_t COIN_REWARD_ENDGAME();
    // "level_show_reward_endgame".
    static int32_t LEVEL_SHOW_REWARD_ENDGAME();
    // "coin_mult_rw": 0 disabled, 1 limited per day, 2 unlimited; any other value counts as 2.
    static int32_t COIN_MULT_RW_MODE();
    // "coin_mult_rw_limit", at least 0.
    static int32_t COIN_MULT_RW_LIMIT();
    // "rw_coin_multiplier": exactly five positive numbers, else 2, 3, 5, 3, 2.
    static std::vector<float> RW_COIN_MULTIPLIERS();
    // "rw_coin_mult_option": 0 slider, 1 off, 2 fixed x2; any other value counts as 0.
    static int32_t RW_COIN_MULT_OPTION();
    // Mode 2 always, mode 1 while today's uses are below the limit, mode 0 never.
    static bool CanUseCoinMultRwToday();
    // "x" and the number with at most two decimals, invariant culture (x2, x1.5).
    static std::string FormatMultiplier(float multiplier);

    // ---- interstitials and switches (ConfigsAds.cpp) ----
    static constexpr const char* INTER_PLACEMENT_REMOTE = "inter_placement";
    static constexpr const char* DAILY_REWARD_REMOTE = "daily_reward";
    // Whether "inter_placement" (a JSON object of placement -> bool) allows an interstitial at the
    // placement. "win_level" and "lose_level" are allowed unless switched off; "retry_level" and
    // "quit_level" only when switched on; any other placement is allowed. A value that is no JSON
    // object, and entries that are no JSON booleans, leave the defaults.
    static bool CanShowInterPlacement(std::string_view placement);
    // The remote switch of the daily reward.
    static bool ENABLE_DAILY_REWARD();
    // The level at which each booster unlocks, by BoosterType (AddSlot, Clean, MagicBox,
    // KnitPicker, PaintBrush).
    static constexpr std::array<int32_t, 5> LIST_BOOSTER_UNLOCK{3, 8, 5, 3, 12};

    // ---- revive and in-level advertisement offers (ConfigsRevive.cpp) ----
    // The cost rises for the first MAX_REVIVE_INCREASE revives of a level, then stays.
    static constexpr int32_t MAX_REVIVE_INCREASE = 2;
    // Coin cost of the next revive. Normal level: "revive_cost" + min(TempData.TotalRevive, 2) x
    // "revive_coin_increment" (negative values count as 0). Nightmare level: the event's cost list
    // at TotalRevive, its last entry past the end.
    static int32_t REVIVE_COST();
    // The full (undiscounted) cost of a Nightmare revive, shown as the old price; the normal cost
    // on other levels.
    static int32_t REVIVE_FULL_COST();
    // Player level >= max(1, "level_show_rw_revive"), CanShowRewarded("revive_level"), and today's
    // advertisement revives below "revive_rw_daily_limit".
    static bool CanShowRwRevive();
    // Player level >= max(1, "level_show_rw_booster") and CanShowRewarded("buy_booster").
    static bool CanShowRwBooster();

    // ---- booster prices and bundles (ConfigsBoosters.cpp) ----
    // Keys of the booster price table, by BoosterType (AddSlot, Clean, MagicBox, KnitPicker,
    // PaintBrush); MagicBox is priced under "scissors_new" while the new scissors are on.
    static constexpr std::array<const char*, 5> BOOSTER_PRICE_KEYS_BY_INDEX{"hammer", "broom", "scissors",
                                                                            "knit_picker", "paint_brush"};
    // The default coin prices in the same order.
    static constexpr std::array<int32_t, 5> LIST_BOOSTER_COST{160, 240, 120, 80, 320};
    static constexpr int32_t DEFAULT_SCISSORS_NEW_COST = 240;
    static constexpr int32_t DEFAULT_ADD_BOX_COST = 380;
    // "booster_price_config" (a JSON object of key -> coins) over the defaults "hammer" 160,
    // "broom" 240, "scissors" 120, "scissors_new" 240, "knit_picker" 80, "paint_brush" 320,
    // "add_box" 380. A key is taken only when it holds an integer from 1 to 2147483647; other
    // keys are ignored, and a text that is no JSON object gives the defaults.
    static std::map<std::string, int32_t, std::less<>> BOOSTER_PRICES();
    static std::map<std::string, int32_t, std::less<>> ParseBoosterPrices(std::string_view json);
    // The coin price of one booster of the type (index into the lists above); an index outside
    // them takes the default price at the nearest valid index.
    static int32_t GetBoosterCost(int32_t boosterType);
    // The "add_box" price.
    static int32_t MORE_BASKET_COST();
    // "booster_bundling", values below 2 as 1.
    static int32_t BOOSTER_BUNDLING_COUNT();
    // Boosters per normal coin purchase: 1 with useImmediately; else the segment count for a
    // segment-bundle user, else the remote count (either below 2 as 1).
    static int32_t GetMoreBoosterPurchaseCount(bool useImmediately, bool isSegmentBundleUser,
                                               int32_t remoteBundlingCount, int32_t segmentBundlingCount);
};
