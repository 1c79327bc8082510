#pragma once
// The survey's fixed numbers, its reward list and the remote switch that names the survey.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui_kit/rewards/Reward.h"

class SurveyConfig {
  public:
    static constexpr const char* RemoteConfigKey = "survey_popup";
    static constexpr int32_t MinLevel = 21;
    static constexpr const char* RewardReason = "reward";
    static constexpr const char* RewardPlacement = "survey_reward";
    static constexpr int32_t RewardCoin = 300;
    static constexpr int32_t RewardInfiHeartMinutes = 60;
    static constexpr int32_t RewardBoosterSetAmount = 1;
    static constexpr std::array<Reward::Type, 3> BoosterSetOrder{Reward::Type::MagicBox, Reward::Type::AddSlot,
                                                                 Reward::Type::Clean};

    // A new list on each call: coins, unlimited-heart minutes, then the booster set.
    static std::vector<Reward> CreateRewards();
    // The place of the type in BoosterSetOrder, or -1.
    static int GetBoosterSetIndex(Reward::Type type);
};

// The remote switch "survey_popup": {"enable": true, "survey_id": "...", "link": "https://..."}.
struct SurveyRemoteConfig {
    bool Enabled = false;
    std::string SurveyId;
    std::string Link;

    // Blank, non-JSON or non-object text gives the default (off) record. "enable" counts only as
    // a JSON boolean; id and link only as a JSON string or integer, trimmed.
    static SurveyRemoteConfig Parse(std::string_view text);
    // An absolute http or https address with a host.
    static bool IsValidLink(std::string_view link);
    bool CanShow() const { return Enabled && !SurveyId.empty() && IsValidLink(Link); }
};
