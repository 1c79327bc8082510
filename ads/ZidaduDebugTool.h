#pragma once
// A developer switch for the ad-revenue threshold tracker: while it is on, every paid
// interstitial and rewarded impression reaches the tracker with FakeRevenue instead of its real
// revenue. Off at start; the developer panel sets it. Nothing stores it.
struct ZidaduDebugTool {
    static inline bool IsEnabled = false;
    static inline double FakeRevenue = 0;
    static void Reset() {
        IsEnabled = false;
        FakeRevenue = 0;
    }
};
