#pragma once
// Game rules read from remote values (through CV_Data) and the constants that go with them.
#include <array>
#include <cstdint>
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
    // Whether a rewarded advertisement may be offered now. The placement is not consulted.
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
};
