/*
 * Turns the gate, mode, allowance and option into one set of flags by testing them in a fixed
 * order, where the first match returns.
 */
#include "level_flow/outcome/WinRewardedCoinUiResolver.h"

WinRewardedCoinUiState WinRewardedCoinUiResolver::Resolve(bool passBaseGate, int32_t coinMultRwMode,
                                                          bool canUseCoinMultRwToday,
                                                          int32_t rwCoinMultOption) {
    if (!passBaseGate || coinMultRwMode == 0) return WinRewardedCoinUiState::Hidden();
    // Comes before the option is read, so mode 1 with no allowance left shows the grey button even
    // for option 1 or 2.
    if (coinMultRwMode == 1 && !canUseCoinMultRwToday) {
        WinRewardedCoinUiState grey;
        grey.ShowGrayAds = true;
        grey.ShowMultiBar = true;
        return grey;
    }
    WinRewardedCoinUiState state;
    switch (rwCoinMultOption) {
        case 1:
            return WinRewardedCoinUiState::Hidden();
        case 2:
            state.ShowNormalAds = true;
            state.UseFixedMultiplier = true;
            return state;
        default:
            state.ShowNormalAds = true;
            state.ShowMultiBar = true;
            return state;
    }
}
