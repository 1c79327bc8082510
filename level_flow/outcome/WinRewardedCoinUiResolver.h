#pragma once
// Which advertisement controls the win popup shows under its coin reward: the pure decision,
// from the base gate, the remote mode and option and today's allowance.
#include <cstdint>

struct WinRewardedCoinUiState {
    bool ShowNormalAds = false;
    bool ShowGrayAds = false;
    bool ShowMultiBar = false;
    bool UseFixedMultiplier = false;

    // Nothing shows: only the plain Next button.
    static constexpr WinRewardedCoinUiState Hidden() { return {}; }
    friend bool operator==(const WinRewardedCoinUiState&, const WinRewardedCoinUiState&) = default;
};

class WinRewardedCoinUiResolver {
  public:
    // passBaseGate: rewarded ads may be offered now and the player's level is above the show
    // level. coinMultRwMode: 0 disabled, 1 limited per day, 2 unlimited. rwCoinMultOption: 0 the
    // swinging arrow over the bar, 1 off, 2 a fixed x2.
    //  - no base gate, or mode 0: Hidden;
    //  - mode 1 with today's allowance used up: the grey button over the bar;
    //  - option 1: Hidden; option 2: the button with the fixed multiplier; otherwise the button
    //    and the bar.
    static WinRewardedCoinUiState Resolve(bool passBaseGate, int32_t coinMultRwMode,
                                          bool canUseCoinMultRwToday, int32_t rwCoinMultOption);
};
