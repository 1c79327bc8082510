#pragma once
// The operations of the two ad-revenue debug tools: the fake revenue typed by a tester (only a
// finite amount above 0 is taken), the switch that makes the mediation callbacks hand it to the
// trackers instead of an impression's own revenue, a test impression or revenue sent with it, and
// the wipe of a tracker's stored state. The switches themselves live beside the callbacks in ads/.
#include <string>
#include <string_view>

#include "analytics/ZidaduConfig.h"

class RevenueDebugTools {
  public:
    // "0.########" in the invariant culture: up to eight decimals, no trailing zeros.
    static std::string Amount(double value);

    // The count-threshold tracker. SetZidaduFakeRevenue parses the text (invariant culture,
    // blanks around allowed); answers whether the amount was taken. Logs
    // "[ZIDADU] Debug fake revenue set: {0}" when taken; an unparsable text logs nothing.
    static bool SetZidaduFakeRevenue(std::string_view text);
    static void ToggleZidaduFakeRevenue();
    // A test impression with the fake revenue ("ZIDADU_DEBUG" network, the mediation's country);
    // nothing but a warning while no amount above 0 is set. Answers whether one was sent.
    static bool SendZidaduTestImpression(ZidaduAdType type);
    // Wipes buckets 1 to the larger of 4 and the configured thresholds (0 without a configuration).
    static void ResetZidaduData();

    // The revenue-sum tracker, the same way ("[VOZE] ..." logs, "VOZE_DEBUG" network).
    static bool SetVozeFakeRevenue(std::string_view text);
    static void ToggleVozeFakeRevenue();
    static bool SendVozeTestRevenue();
    static void ResetVozeData();

    // The count-threshold tracker's status: configuration, per threshold its stored counter,
    // buffer, crossed flag and totals, the analytics backend's readiness, "LAST AD: " + lastAdInfo.
    static std::string ZidaduStatusText(std::string_view lastAdInfo);
    // What the tools show of a paid impression: the real revenue, and the amount the trackers got
    // instead while the fake switch is on.
    static std::string ZidaduLastAd(std::string_view adFormat, double realRevenue);
    static std::string VozeLastRevenue(std::string_view adFormat, double realRevenue);

    // The revenue-sum tracker's status: configuration (at most four revenue buckets), stored
    // sums, fired flags and buffers, the attribution buckets with their threshold for the
    // mediation's country ("-" for none or 0), and "LAST AD: " + lastRevenueInfo.
    static std::string VozeStatusText(std::string_view lastRevenueInfo);

    // Both switches off and both amounts 0 (tests).
    static void ResetForTests();
};
