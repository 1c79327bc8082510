#pragma once
// The player's spending segment and payer tier, worked out from the lifetime metrics that
// UserSegmentData keeps. Offers pick packs by tier or segment, the revive and booster popups ask
// whether the rewarded-ad coin threshold applies to the segment, and analytics reports both.
//
// Segment and tier live in memory only: each run starts at NewUser and F until the first update
// (the home screen's start, each purchase and each won level, and every change of the metrics once
// the boot has subscribed the two updates to UserSegmentData::OnChangeData).
#include <cstdint>
#include <string_view>
#include <vector>

enum class UserSegmentType : int32_t {
    Undefined = 0,
    NewUser = 1,
    NonSpend = 2,
    AdAddict = 3,
    PayerMinnow = 4,
    PayerDolphin = 5,
    PayerWhale = 6,
};

enum class UserSegmentTier : int32_t {
    F = 0,
    D = 1,
    C = 2,
    B = 3,
    A = 4,
    S = 5,
    SS = 6,
};

// The declared names ("PayerWhale", "SS"); an unknown value gives its number as text.
std::string_view ToString(UserSegmentType type);
std::string_view ToString(UserSegmentTier tier);

class UserSegmentUtils {
  public:
    // Below this level the player counts as new, whatever was bought.
    static constexpr int32_t LEVEL_START_CHECK_SEGMENT_BACK_HOME = 15;
    // Seconds between two special-deal suggestions: two days, three with the new special-deal logic.
    static constexpr int64_t INTERVAL_SUGGEST_SPECIAL_DEAL = 172800;
    static constexpr int64_t INTERVAL_SUGGEST_SPECIAL_DEAL_72 = 259200;

    // Recompute the segment or the tier and keep it; a change is logged with the old and new names.
    static void UpdateUserSegmentType();
    static void UpdateUserSegmentTier();

    // The rules, computed afresh from the metrics and the player's level (no record: level 0).
    static UserSegmentType GetUserSegment();
    static UserSegmentTier GetUserSegmentTier();

    // The values kept by the last update (NewUser and F before any). The setters are for the
    // callers' tests and the developer panels: nothing in the game sets them but the updates.
    static UserSegmentType CurrentSegmentType();
    static void SetCurrentSegmentType(UserSegmentType type);
    static UserSegmentTier CurrentSegmentTier();
    static void SetCurrentSegmentTier(UserSegmentTier tier);

    // A segment threshold list, read by the game rules' coin-threshold rule (Configs).
    static std::vector<int32_t> ParseThresholdList(std::string_view text);
    // "revive_ad_coin_threshold" / "booster_ad_coin_threshold": false when the list is empty or
    // holds 0; else whether the current segment's number (1..6) is listed; Undefined gives false.
    static bool CanApplyReviveAdThresholdForCurrentUserSegmentType();
    static bool CanApplyBoosterAdThresholdForCurrentUserSegmentType();

    // The average daily coin spend over the last 1, 3 and 7 days (today excluded), from the
    // player record's eight-day history: computed once, then kept until the guard is cleared.
    static void SetUpAvgCoinSpend();
    // Clears the guard and computes the averages again at once (after cloud data was reloaded).
    static void LoadAvgCoinSpendTierData();
    // The guard of SetUpAvgCoinSpend; the record's coin-spend clean-up clears it so the next read
    // computes again.
    static bool IsSetUpAvgCoinSpend();
    static void SetIsSetUpAvgCoinSpend(bool value);
    // The average over the `days` local days before today: the first history entry of each such
    // date summed, divided by `days`, rounded to the nearest integer (halves to even). 0 for
    // `days` below 1 or without a player record.
    static int32_t AverageCoinSpendLastDays(int32_t days);
};
