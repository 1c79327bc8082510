#pragma once
// Game rules read from remote values (through CV_Data) and the constants that go with them.
// Every rule reads its remote values afresh on each call: a fetch takes effect at the next call,
// and nothing here caches a value.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/time/DateTime.h"

// The payer tier (F, D, C, B, A, S, SS = 0 .. 6); defined with the player segment.
enum class UserSegmentTier : int32_t;

class Configs {
  public:
    // ---- remote key names the features read ----
    static constexpr const char* REVIVE_COST_REMOTE = "revive_cost";
    static constexpr const char* REVIVE_COINT_INCREMENT_REMOTE = "revive_coin_increment";
    static constexpr const char* REVIVE_AD_COIN_THRESHOLD = "revive_ad_coin_threshold";
    static constexpr const char* BOOSTER_AD_COIN_THRESHOLD = "booster_ad_coin_threshold";
    static constexpr const char* BOOSTER_BUNDLING_REMOTE = "booster_bundling";
    static constexpr const char* LEVEL_SHOW_RW_BOOSTER_REMOTE = "level_show_rw_booster";
    static constexpr const char* LEVEL_SHOW_RW_REVIVE_REMOTE = "level_show_rw_revive";
    static constexpr const char* BANNER_GAMEPLAY_REMOTE = "banner_gameplay";
    static constexpr const char* DAILY_REWARD_REMOTE = "daily_reward";
    static constexpr const char* REWARD_GAMEPLAY_REMOTE = "show_all_reward_gameplay";
    static constexpr const char* INTER_PLACEMENT_REMOTE = "inter_placement";
    static constexpr const char* TUT_BOOSTER_REMOTE = "tut_booster";
    static constexpr const char* BOOSTER_PRICE_CONFIG_REMOTE = "booster_price_config";
    static constexpr const char* COIN_MULT_RW_REMOTE = "coin_mult_rw";
    static constexpr const char* COIN_MULT_RW_LIMIT_REMOTE = "coin_mult_rw_limit";
    static constexpr const char* RW_COIN_MULTIPLIER_REMOTE = "rw_coin_multiplier";
    static constexpr const char* RW_COIN_MULT_OPTION_REMOTE = "rw_coin_mult_option";
    static constexpr const char* DAILY_REWARD_CONFIG_REMOTE = "daily_reward_config";
    static constexpr const char* HALLOWEEN_EVENT_CYCLE_REMOTE = "halloween_lifecycle";
    static constexpr const char* HALLOWEEN_IAP_EVENT_CYCLE_REMOTE = "halloween_iap_lifecycle";
    static constexpr const char* SUMMER_OFFER_1_EVENT_CYCLE_REMOTE = "summer_offer1_lifecycle";
    static constexpr const char* SUMMER_OFFER_2_EVENT_CYCLE_REMOTE = "summer_offer2_lifecycle";
    static constexpr const char* LABOR_DAY_IAP_EVENT_CYCLE_REMOTE = "laborday_1plus1_lifecycle";
    static constexpr const char* ANNIVERSARY_1PLUS2_EVENT_CYCLE_REMOTE = "anniversary_1plus2_lifecycle";
    static constexpr const char* UMBRELLA_EVENT_CYCLE_REMOTE = "party_duties_lifecycle";
    static constexpr const char* ANNIVERSARY_EVENT_CYCLE_REMOTE = "birthday_box_lifecycle";

    // ---- placement and price names ----
    static constexpr const char* INTER_PLACEMENT_WIN_LEVEL = "win_level";
    static constexpr const char* INTER_PLACEMENT_LOSE_LEVEL = "lose_level";
    static constexpr const char* INTER_PLACEMENT_RETRY_LEVEL = "retry_level";
    static constexpr const char* INTER_PLACEMENT_QUIT_LEVEL = "quit_level";
    static constexpr const char* BOOSTER_PRICE_HAMMER = "hammer";
    static constexpr const char* BOOSTER_PRICE_BROOM = "broom";
    static constexpr const char* BOOSTER_PRICE_SCISSORS = "scissors";
    static constexpr const char* BOOSTER_PRICE_ADD_BOX = "add_box";
    static constexpr const char* BOOSTER_PRICE_KNIT_PICKER = "knit_picker";
    static constexpr const char* BOOSTER_PRICE_SCISSORS_NEW = "scissors_new";
    static constexpr const char* BOOSTER_PRICE_PAINT_BRUSH = "paint_brush";

    // ---- economy ----
    static constexpr int32_t COMMUNITY_COIN = 100;
    static constexpr int32_t OUT_OF_COIN_COST = 380;
    static constexpr int32_t REFILL_HEART_COST = 300;
    static constexpr int32_t DEFAULT_SCISSORS_NEW_COST = 240;
    static constexpr int32_t DEFAULT_MORE_BASKET_COST = 380;
    static constexpr int32_t DEFAULT_ADD_BOX_COST = DEFAULT_MORE_BASKET_COST;
    static constexpr int32_t WIN_REWARD = 20;
    static constexpr int32_t FREE_COIN_ADS = 50;
    static constexpr int32_t COIN_COLLECTION_EACH_10_KEY_FOR_BONUS_BANK = 150;
    static constexpr int32_t BOOSTER_COUNT_DOLPHIN = 3;
    static constexpr int32_t LIMIT_BUY_WONMEN_DAY_IAP = 2;
    static constexpr int32_t MASTER_PASS_TOKEN_RECEIVE_COIN_REQUIRE = 10;
    static constexpr int32_t FREE_STAGE_PURCHASE_ULTIMATE_PASS = 5;
    static constexpr int32_t ULTIMATE_PASS_SKIP_STAGE_COUNT = 10;

    // ---- times ----
    static constexpr int32_t TIME_HEART_COUNTDOWN = 1800;  // seconds
    static constexpr float TIME_RESET_CLICKED = 1.0f;
    static constexpr int32_t SPECIALDEAL_DURATION = 120;
    static constexpr int32_t COIN_OFFER_DURATION = 5;
    static constexpr int32_t DAYS_PER_WEEK = 7;
    // Reference dates of the week parity: the chain offer and the piggy bank alternate by the
    // first, the purchase bonus by the second.
    static platform::DateTime BASE_WEEK_ODD_DATE();
    static platform::DateTime PURCHASE_BONUS_BASE_WEEK_EVEN_DATE();

    // ---- per-level collection amounts (normal, hard, very hard level) ----
    static constexpr int32_t KEY_COLLECTION_AT_NORMAL_LEVEL_FEATURE_HALLOWEEN = 1;
    static constexpr int32_t KEY_COLLECTION_AT_HARD_LEVEL_FEATURE_HALLOWEEN = 2;
    static constexpr int32_t KEY_COLLECTION_AT_VERY_HARD_LEVEL_FEATURE_HALLOWEEN = 3;
    static constexpr int32_t KEY_COLLECTION_AT_NORMAL_LEVEL_FEATURE_MASTER_PASS = 1;
    static constexpr int32_t KEY_COLLECTION_AT_HARD_LEVEL_FEATURE_MASTER_PASS = 2;
    static constexpr int32_t KEY_COLLECTION_AT_VERY_HARD_LEVEL_FEATURE_MASTER_PASS = 3;
    static constexpr int32_t PICKAXES_AT_NORMAL_LEVEL_FEATURE_WINTER_TRINKETS = 1;
    static constexpr int32_t PICKAXES_AT_HARD_LEVEL_FEATURE_WINTER_TRINKETS = 2;
    static constexpr int32_t PICKAXES_AT_VERY_HARD_LEVEL_FEATURE_WINTER_TRINKETS = 3;
    static constexpr int32_t PICKAXES_AT_NORMAL_LEVEL_FEATURE_ANNIVERSARY = 1;
    static constexpr int32_t PICKAXES_AT_HARD_LEVEL_FEATURE_ANNIVERSARY = 2;
    static constexpr int32_t PICKAXES_AT_VERY_HARD_LEVEL_FEATURE_ANNIVERSARY = 3;

    // ---- level thresholds ----
    static constexpr int32_t LEVEL_START_UNLOCK_CHRISTMAS_ENDLESS = 20;
    static constexpr int32_t LEVEL_START_UNLOCK_CHRISTMAS_WISHLIST = 20;
    static constexpr int32_t LEVEL_START_UNLOCK_CHRISTMAS_BONUS = 20;
    static constexpr int32_t LEVEL_START_UNLOCK_CHRISTMAS_MINIGAME = 20;
    static constexpr int32_t LEVEL_START_UNLOCK_HALLOWEEN = 13;
    static constexpr int32_t LEVEL_START_UNLOCK_HALLOWEEN_IAP = 13;
    static constexpr int32_t LEVEL_START_UNLOCK_BLACK_FRIDAY = 20;
    static constexpr int32_t LEVEL_START_UNLOCK_DAZZLING_DROP = 0;
    static constexpr int32_t LEVEL_START_UNLOCK_VALENTINE_IAP = 20;
    static constexpr int32_t LEVEL_START_UNLOCK_WONMEN_DAY_IAP = 20;
    static constexpr int32_t LEVEL_START_UNLOCK_SPRING_DAY = 20;
    static constexpr int32_t LEVEL_START_UNLOCK_STARTER_PACK_IAP = 5;
    static constexpr int32_t LEVEL_END_UNLOCK_STARTER_PACK_IAP = 21;
    static constexpr int32_t LEVEL_START_UNLOCK_RECURRING_1PLUS1 = 20;
    static constexpr int32_t LEVEL_START_UNLOCK_RECURRING_ONE_OR_ALL = 20;
    static constexpr int32_t LEVEL_START_UNLOCK_SUMMER_OFFER_1 = 20;
    static constexpr int32_t LEVEL_START_UNLOCK_SUMMER_OFFER_2 = 20;
    static constexpr int32_t LEVEL_START_UNLOCK_ANNIVERSARY_1PLUS2 = 0;
    static constexpr int32_t LEVEL_START_HINT_MASTER_PASS = 10;
    static constexpr int32_t LEVEL_START_UNLOCK_MASTER_PASS = 20;
    static constexpr int32_t LEVEL_BACK_HOME = 9;
    static constexpr int32_t LEVEL_SHOW_RATE_US = 5;
    static constexpr int32_t LEVEL_START_SHOW_DAILY = 5;
    static constexpr int32_t LEVEL_START_UNLOCK_DAILY = 10;
    static constexpr int32_t LEVEL_START_SHOW_PACK_SHOP = 10;
    static constexpr int32_t LEVEL_START_LOOP = 50;
    static constexpr int32_t SPECIALDEAL_LEVEL_SHOW = 4;
    static constexpr int32_t ASSIST_OFFER_FIRST_LEVEL_SHOW = 8;
    static constexpr int32_t DECORATED_POUCH_LEVEL_SHOW = 10;
    static constexpr int32_t LEVEL_START_HINT_TOKEN = 10;
    static constexpr int32_t LEVEL_START_UNLOCK_TOKEN_COLLECTION = 15;
    static constexpr int32_t LEVEL_START_CHAIN_OFFER = 25;
    static constexpr int32_t LEVEL_START_THANKS_GIVING = 18;
    static constexpr int32_t LEVEL_START_UMBRELLA = 30;
    static constexpr int32_t LEVEL_START_ANNIVERSARY = 20;
    static constexpr int32_t LEVEL_START_PIGGY_BANK = 25;
    static constexpr int32_t LEVEL_START_SHOW_NO_AD = 12;
    static constexpr int32_t LEVEL_START_SHOW_OUT_OF_COIN = 20;
    static constexpr int32_t LEVEL_START_CARD_ALBUM = 30;

    // ---- other ----
    static constexpr int32_t USE_HOME_VER = 2;
    // The social pages the settings popup opens.
    static constexpr const char* FACEBOOK_FANPAGE_URL = "https://www.facebook.com/tanglorygame";
    static constexpr const char* FACEBOOK_GROUP_URL = "https://www.facebook.com/groups/tanglorygame";

    // ---- plain switches and counts (ConfigsAds.cpp) ----
    // "show_all_reward_gameplay": the booster, extra-box and continue popups offer rewards.
    static bool SHOW_ALL_REWARD();
    // The remote switch of the daily reward.
    static bool ENABLE_DAILY_REWARD();
    // "show_ads_rrday_based" / "show_ads_rrday": banners and interstitials gated by active days.
    static bool ENABLE_SHOW_ADS_BY_RRDAY();
    static int32_t TARGET_RRDAY_SHOW_ADS();
    // "show_rw_rrday_based" / "show_rw_rrday": rewarded ads gated by active days.
    static bool ENABLE_SHOW_RW_BY_RRDAY();
    static int32_t TARGET_RRDAY_SHOW_RW();
    // "in_grace_period", "bn_grace_period", "rw_grace_period": hours after the first start.
    static int32_t PERIOD_TIME_SHOW_INTER_ADS();
    static int32_t PERIOD_TIME_SHOW_BANNER_ADS();
    static int32_t PERIOD_TIME_SHOW_REWARD_ADS();
    // "daily_reward_config", handed unparsed to the daily reward popup (empty when unset).
    static std::string DAILY_REWARD_CONFIG_JSON();

    // ---- banners and interstitials (ConfigsAds.cpp) ----
    // Active-day mode: active days reach "show_ads_rrday". Otherwise the level is above
    // "lv_show_banner" and the banner grace period is over.
    static bool CanShowBanner();
    // True when an interstitial is barred at the level. Active-day mode: active days below
    // "show_ads_rrday". Otherwise barred up to "level_show_inter", and above it while the
    // interstitial grace period runs.
    static bool CanNotShowInter(int32_t currentLevel);
    // Whether "inter_placement" (a JSON object of placement -> bool) allows an interstitial at the
    // placement. "win_level" and "lose_level" are allowed unless switched off; "retry_level" and
    // "quit_level" only when switched on; any other placement is allowed. A value that is no JSON
    // object, and entries that are no JSON booleans, leave the defaults.
    static bool CanShowInterPlacement(std::string_view placement);
    // The level at which each booster unlocks, by BoosterType (AddSlot, Clean, MagicBox,
    // KnitPicker, PaintBrush).
    static constexpr std::array<int32_t, 5> LIST_BOOSTER_UNLOCK{3, 8, 5, 3, 12};

    // ---- grace periods (ConfigsGrace.cpp) ----
    // Each is over (allowed) when trusted time is not known yet, when the recorded first start
    // lies ahead of the trusted or the device clock (or cannot be read), and from its key's hours
    // after the first start on, by trusted time.
    static bool CanShowBannerPeriod();
    static bool CanShowInterPeriod();
    static bool CanShowRewardPeriod();

    // ---- hearts (ConfigsHearts.cpp) ----
    static constexpr int32_t BaseMaxHeart = 5;
    static constexpr int32_t SeasonPassMaxHeart = 8;
    // 8 while the season pass's max-lives benefit holds now (device UTC) and the pass is not
    // blocked for clock manipulation; else 5.
    static int32_t GetMaxHeart();

    // ---- rewarded advertisements and the win reward (ConfigsRewards.cpp) ----
    // Whether a rewarded advertisement may be offered now. The placement is not consulted. With
    // "show_rw_rrday_based": the active days reach "show_rw_rrday"; otherwise the rewarded grace
    // period is over.
    static bool CanShowRewarded(std::string_view placement);
    // Win reward factor by LevelModeType (Normal, Hard, VeryHard).
    static constexpr std::array<int32_t, 3> LIST_WIN_REWARD_MULTI{1, 2, 3};
    // "coin_reward_endgame"; a value below 1 means 20.
    static int32_t COIN_REWARD_ENDGAME();
    // "level_show_reward_endgame".
    static int32_t LEVEL_SHOW_REWARD_ENDGAME();
    static constexpr int32_t COIN_MULT_RW_DISABLED = 0;
    static constexpr int32_t COIN_MULT_RW_LIMITED = 1;
    static constexpr int32_t COIN_MULT_RW_UNLIMITED = 2;
    static constexpr int32_t RW_COIN_MULTIPLIER_COUNT = 5;
    static constexpr int32_t RW_COIN_MULT_OPTION_SLIDER = 0;
    static constexpr int32_t RW_COIN_MULT_OPTION_OFF = 1;
    static constexpr int32_t RW_COIN_MULT_OPTION_FIXED_X2 = 2;
    static constexpr float RW_COIN_MULT_FIXED_X2_VALUE = 2.0f;
    static constexpr std::array<float, 5> DEFAULT_RW_COIN_MULTIPLIERS{2.f, 3.f, 5.f, 3.f, 2.f};
    // "coin_mult_rw" normalised.
    static int32_t COIN_MULT_RW_MODE();
    // 0 disabled, 1 limited; anything else (negative numbers too) unlimited = 2.
    static int32_t NormalizeCoinMultRwMode(int32_t mode);
    // "coin_mult_rw_limit", at least 0.
    static int32_t COIN_MULT_RW_LIMIT();
    // "rw_coin_multiplier": exactly five positive numbers, else a copy of 2, 3, 5, 3, 2.
    static std::vector<float> RW_COIN_MULTIPLIERS();
    // "rw_coin_mult_option" normalised.
    static int32_t RW_COIN_MULT_OPTION();
    // 0 slider, 1 off, 2 fixed x2; anything else (negative numbers too) counts as 0.
    static int32_t NormalizeRwCoinMultOption(int32_t option);
    // Mode 0 never; mode 1 while the uses (negative as 0) are below the limit (negative as 0);
    // any other mode always.
    static bool CanUseCoinMultRwToday(int32_t mode, int32_t limit, int32_t usedToday);
    // The same with the remote mode and limit and the record's uses today.
    static bool CanUseCoinMultRwToday();
    // "x" and the number with at most two decimals, invariant culture (x2, x1.5).
    static std::string FormatMultiplier(float multiplier);
    // Boosters a booster tutorial grants: "tut_booster" (negative as 0) + 1.
    static int32_t TUT_BOOSTER_AFTER_TUTORIAL_COUNT();
    static int32_t TUT_BOOSTER_GRANT_COUNT();
    // Seconds of the hard-level kit: pack 1, 2, 3 -> 300, 600, 900, any other -> 1200; tier C ->
    // 600, B and A -> 900, S and SS -> 1200, F, D and any other -> 300.
    static int32_t HardLevelKitDuration(int32_t packIndex);
    static int32_t HardLevelKitDuration(UserSegmentTier tier);

    // ---- revive and in-level advertisement offers (ConfigsRevive.cpp) ----
    // The cost rises for the first MAX_REVIVE_INCREASE revives of a level, then stays.
    static constexpr int32_t MAX_REVIVE_INCREASE = 2;
    // "revive_coin_increment".
    static int32_t REVIVE_INCREASE_COST();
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
    // The same without the daily count.
    static bool CanShowRwReviveUnlimitDay();
    // Player level >= max(1, "level_show_rw_booster") and CanShowRewarded("buy_booster").
    static bool CanShowRwBooster();
    // The coin thresholds of the segment rules: "revive_ad_coin_threshold" and
    // "booster_ad_coin_threshold" through ParseCoinThresholds.
    static std::vector<int32_t> ArrayReviveAdCoinThreshold();
    static std::vector<int32_t> ArrayBoosterAdCoinThreshold();
    // "[" and "]" stripped from both ends, split at ",", empty pieces dropped, and each piece that
    // reads whole as a 32-bit integer (blanks around it allowed) kept in order.
    static std::vector<int32_t> ParseCoinThresholds(std::string_view text);

    // ---- booster prices and bundles (ConfigsBoosters.cpp) ----
    // Keys of the booster price table, by BoosterType (AddSlot, Clean, MagicBox, KnitPicker,
    // PaintBrush); MagicBox is priced under "scissors_new" while the new scissors are on. The
    // add-slot booster is the hammer and the clean booster the broom throughout the game (its
    // buttons, reward keys and pictures), so their prices follow those names.
    static constexpr std::array<const char*, 5> BOOSTER_PRICE_KEYS_BY_INDEX{"hammer", "broom", "scissors",
                                                                            "knit_picker", "paint_brush"};
    // The fallback prices by position, for an index outside the lists.
    static constexpr std::array<int32_t, 5> LIST_BOOSTER_COST{160, 240, 120, 80, 320};
    // "booster_price_config" (a JSON object of key -> coins) over the defaults "hammer" 160,
    // "broom" 240, "scissors" 120, "scissors_new" 240, "knit_picker" 80, "paint_brush" 320,
    // "add_box" 380. A key is taken only when it holds an integer from 1 to 2147483647; other
    // keys are ignored, and a text that is no JSON object gives the defaults. Rebuilt per call.
    static std::map<std::string, int32_t, std::less<>> BOOSTER_PRICES();
    static std::map<std::string, int32_t, std::less<>> ParseBoosterPrices(std::string_view json);
    // The coin price of one booster of the type (index into the lists above); an index outside
    // them takes the fallback price at the nearest valid index.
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
