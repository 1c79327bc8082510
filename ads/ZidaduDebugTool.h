#pragma once
// A developer switch for the ad-revenue threshold tracker: while it is on, every paid
// interstitial and rewarded impression reaches the tracker with FakeRevenue instead of its real
// revenue. Off at start; the developer tools set it. Nothing stores it. Developer builds only: in
// release the switch does not exist and the trackers always get the real revenue.
#if defined(TANGLORY_DEVTOOLS)
#include <cmath>

struct ZidaduDebugTool {
    static inline bool IsEnabled = false;
    static inline double FakeRevenue = 0;
    // Only a finite amount above 0 can stand for an impression's revenue: one NaN would spoil the
    // tracker's stored sum for good.
    static bool IsAcceptable(double revenue) { return std::isfinite(revenue) && revenue > 0; }
    // Answers whether the amount was taken; a refused one leaves FakeRevenue as it was.
    static bool SetFakeRevenue(double revenue) {
        if (!IsAcceptable(revenue)) return false;
        FakeRevenue = revenue;
        return true;
    }
    static void Reset() {
        IsEnabled = false;
        FakeRevenue = 0;
    }
};
#endif
