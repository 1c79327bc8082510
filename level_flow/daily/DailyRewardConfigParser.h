#pragma once
// Reads the remote "daily_reward_config": a JSON array of exactly seven objects, one per day in
// any order, each {"day": 1..7, "rewards": [{"type": key, "amount": n}, ...]}. Days 1 to 6 carry
// 1 or 2 rewards, day 7 up to 4; the type is one of the five base reward keys (blanks around it
// and letter case ignored); every number must be a JSON integer fitting 32 bits ("day" 1.5 or an
// "amount" of 1.0 is refused), each amount at least 1. The value is taken whole or not at all:
// any fault gives a copy of the fallback days, so a bad remote value can never leave the calendar
// with fewer days than cells or change the asset it falls back on.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <vector>

#include "level_flow/daily/DailyRewardConfig.h"

class DailyRewardConfigParser {
  public:
    static constexpr int32_t DAY_COUNT = 7;
    static constexpr int32_t MAX_REWARDS_PER_DAY = 2;
    static constexpr int32_t MAX_REWARDS_LAST_DAY = 4;

    // The parsed days (day 1 first), else CloneDays(fallback).
    static std::vector<DailyRewardDay> Resolve(std::string_view text,
                                               const std::vector<DailyRewardDay>* fallback);
    // False (days emptied) for a blank text, bad JSON or any broken rule.
    static bool TryParse(std::string_view text, std::vector<DailyRewardDay>& days);
    // 1..maxRewards objects, each with a known "type" string and an "amount" of at least 1; one bad
    // entry fails the day. The result keeps the array order. None (a missing key) is false.
    static bool TryParseRewards(const nlohmann::json* token, int32_t maxRewards,
                                std::vector<Reward>& rewards);
    // The key holds a JSON integer that fits a 32-bit signed integer; value is 0 otherwise.
    static bool TryGetInt(const nlohmann::json& object, std::string_view key, int32_t& value);
    // 4 for day 7, else 2.
    static int32_t GetMaxRewards(int32_t dayNumber);
    // A deep copy; none gives an empty list.
    static std::vector<DailyRewardDay> CloneDays(const std::vector<DailyRewardDay>* days);
};
