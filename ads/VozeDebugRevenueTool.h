#pragma once
// A developer switch for the revenue bucket tracker: while it is on, every paid interstitial and
// rewarded impression reaches the tracker with FakeRevenue instead of its real revenue, so the
// buckets can be crossed on purpose. Off at start; the developer panel sets it. Nothing stores it.
struct VozeDebugRevenueTool {
    static inline bool IsEnabled = false;
    static inline double FakeRevenue = 0;
    static void Reset() {
        IsEnabled = false;
        FakeRevenue = 0;
    }
};
