#pragma once
// The player's segment type and tier. Least form: the player segment data is not in the game yet
// (the boot's segment login is empty too), so there is nothing to recompute; these keep the call
// sites of the level flow in place.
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

class UserSegmentUtils {
  public:
    static void UpdateUserSegmentType() {}
    static void UpdateUserSegmentTier() {}

    // The player's segment. Nothing computes it yet, so it is Undefined unless set (tests, and the
    // segment login once it exists). Defined in ConfigsRevive.cpp.
    static UserSegmentType CurrentSegmentType();
    static void SetCurrentSegmentType(UserSegmentType type);

    // A segment threshold list: square brackets removed, split at commas, non-numbers skipped.
    static std::vector<int32_t> ParseThresholdList(std::string_view text);
    // "revive_ad_coin_threshold": false when empty or holding 0; else whether the current segment
    // (1..6) is listed; another segment logs "revive ads logic undefined" and gives false.
    static bool CanApplyReviveAdThresholdForCurrentUserSegmentType();
    // "booster_ad_coin_threshold": false when empty or holding 0; else whether the current segment
    // (1..6) is listed (logs "booster ads logic: {0} : {1}").
    static bool CanApplyBoosterAdThresholdForCurrentUserSegmentType();
};
