#pragma once
// How a reward's kind and amount read on the widgets that show it: the card-pack kinds and the
// amount texts. Kept with the reward type, below every widget and popup that shows an amount;
// the level flow's RewardUtils answers with the same functions.
#include <cstdint>
#include <string>

#include "ui_kit/rewards/Reward.h"

class RewardAmountText {
  public:
    static constexpr int32_t MinutesPerDay = 1440;

    // The seven card-pack kinds, CASilver to CAGold.
    static bool IsRewardCardPack(Reward::Type type);
    // The display text of an amount of that reward kind: the plain number, "x3", a minutes text
    // or a no-ads time text.
    static std::string FormatAmount(Reward::Type type, int32_t amount);
    // Below a day the minutes text; else the days text, then a blank and the minutes text of the
    // remainder when there is one.
    static std::string FormatNoAdTime(int32_t minutes);
    // Whole hours "2h" (0 gives "0h"), below an hour "45m", else "1h30m".
    static std::string FormatMinutes(int32_t minutes);
    // "1 Day" / "N Days" in the current language.
    static std::string FormatDays(int32_t days);
};
