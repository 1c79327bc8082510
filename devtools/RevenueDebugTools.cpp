/*
 * Turns tester input into fake amounts, sends test revenue and renders the state of both trackers
 * as text. Typed text passes through Parse and then the tracker's own check before it reaches the
 * static amount that the send and last-ad functions read. Sends go directly to the tracker, not
 * through a mediation event, and need an acceptable amount set beforehand. Configuration reads are
 * wrapped one by one, so that a throwing one falls back to a default and the reset or status still
 * completes.
 */
#include "devtools/RevenueDebugTools.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>

#include "ads/MediationManager.h"
#include "ads/VozeDebugRevenueTool.h"
#include "ads/ZidaduDebugTool.h"
#include "analytics/DorezeDuduzud.h"
#include "analytics/ViroRazirad.h"
#include "analytics/ViroRaziradConfig.h"
#include "remote_config/CV_Utils.h"
#include "remote_config/FirebaseManager.h"

namespace {

// Trims spaces and tabs, then demands that the rest is one complete number. " +0.05 " gives 0.05,
// while "0,05" stops at the comma and gives none, as does a number too large for a double. Zero,
// negative numbers and "inf" do parse; refusing them is left to the tracker's check.
std::optional<double> Parse(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // from_chars does not accept a leading plus, so one is dropped after the blanks. A blank
    // behind the plus still makes the text unreadable.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A parsed amount the tracker can take; an unparsable text is silent, a refused number says why.
template <class Tool>
bool SetFake(std::string_view text, const char* tag) {
    const std::optional<double> value = Parse(text);
    if (!value) return false;
    // The tracker's tool both checks and stores the amount, so a refusal leaves the earlier one in
    // place.
    if (!Tool::SetFakeRevenue(*value)) {
        CV_Utils::Log(std::string(tag) + " Debug fake revenue refused: only a finite amount above 0",
                      platform::LogType::Warning);
        return false;
    }
    CV_Utils::Log(std::string(tag) + " Debug fake revenue set: " + RevenueDebugTools::Amount(*value));
    return true;
}

}  // namespace

// Rounds to eight decimals and then strips the tail: 0.01 becomes "0.01000000" and then "0.01".
// Amounts too small for eight decimals show as "0".
std::string RevenueDebugTools::Amount(double value) {
    // Named here because printf's spelling of these values has no digits or point for the trimming
    // below to work on. NaN is the one value that differs from itself.
    if (!std::isfinite(value)) return value != value ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.8f", value);
    std::string text = buffer;
    while (!text.empty() && text.back() == '0') text.pop_back();
    // Zeros are stripped only as far as the point, which keeps those of the whole part: 100 goes
    // from "100.00000000" to "100." and then to "100".
    if (!text.empty() && text.back() == '.') text.pop_back();
    // A tiny negative such as -0.000000001 rounds to "-0.00000000" and would otherwise show as
    // "-0".
    if (text == "-0") text = "0";
    return text;
}

bool RevenueDebugTools::SetZidaduFakeRevenue(std::string_view text) {
    return SetFake<ZidaduDebugTool>(text, "[ZIDADU]");
}

void RevenueDebugTools::ToggleZidaduFakeRevenue() {
    ZidaduDebugTool::IsEnabled = !ZidaduDebugTool::IsEnabled;
}

bool RevenueDebugTools::SendZidaduTestImpression(ZidaduAdType type) {
    // Only the amount is checked, not IsEnabled, so a test can be sent while real ads still report
    // their own revenue.
    if (!ZidaduDebugTool::IsAcceptable(ZidaduDebugTool::FakeRevenue)) {
        CV_Utils::Log("[ZIDADU] Apply a fake revenue greater than 0 before sending test impression",
                      platform::LogType::Warning);
        return false;
    }
    DorezeDuduzud::TrackAdImpression(ZidaduDebugTool::FakeRevenue, type, "ZIDADU_DEBUG",
                                     MediationManager::CountryCode);
    return true;
}

void RevenueDebugTools::ResetZidaduData() {
    int configured = 0;
    try {
        if (const auto config = ZidaduConfig::ThresholdConfig()) configured = static_cast<int>(config->thresholds.size());
    } catch (const std::exception&) {
        configured = 0;
    }
    // With 2 thresholds configured, buckets 1 to 4 are wiped; with 6, buckets 1 to 6. A missing or
    // unreadable configuration counts as 0 and therefore also wipes 4.
    ZidaduStorage::ResetForDebug(configured > 4 ? configured : 4);
    CV_Utils::Log("[ZIDADU] Debug state reset");
}

bool RevenueDebugTools::SetVozeFakeRevenue(std::string_view text) {
    return SetFake<VozeDebugRevenueTool>(text, "[VOZE]");
}

void RevenueDebugTools::ToggleVozeFakeRevenue() {
    VozeDebugRevenueTool::IsEnabled = !VozeDebugRevenueTool::IsEnabled;
}

bool RevenueDebugTools::SendVozeTestRevenue() {
    if (!VozeDebugRevenueTool::IsAcceptable(VozeDebugRevenueTool::FakeRevenue)) {
        CV_Utils::Log("[VOZE] Apply a fake revenue greater than 0 before sending test revenue",
                      platform::LogType::Warning);
        return false;
    }
    // The amount is sent as it stands now, whatever the switch says; the log line below is written
    // once the tracker call has returned.
    ViroRazirad::TrackAdRevenue(VozeDebugRevenueTool::FakeRevenue, "DEBUG", "VOZE_DEBUG", "",
                                MediationManager::CountryCode);
    CV_Utils::Log("[VOZE] Debug sent revenue: " + Amount(VozeDebugRevenueTool::FakeRevenue));
    return true;
}

void RevenueDebugTools::ResetVozeData() {
    // Held as a shared pointer through the reset, which gets only a raw pointer to it. After a
    // failed read that pointer is null, and the reset is still called.
    std::shared_ptr<const VozeBucketConfig> config;
    try {
        config = VozeConfig::BucketConfig();
    } catch (const std::exception&) {
        config.reset();
    }
    VozeStorage::ResetForDebug(config.get());
    CV_Utils::Log("[VOZE] Debug state reset");
}

namespace {

// Formats the decimal directly, without a detour through double, in the same pattern that Amount
// produces.
std::string DecimalAmount(const platform::Decimal& value) {
    return value.ToString("0.########");
}

// Asks the given function about buckets 1 to 4, counted from 1. With only 1 and 3 fired the line
// is "b1:Y | b2:N | b3:Y | b4:N".
std::string FlagLine(bool (*fired)(int)) {
    std::string line;
    for (int n = 1; n <= 4; ++n)
        line += (n > 1 ? " | b" : "b") + std::to_string(n) + ":" + (fired(n) ? "Y" : "N");
    return line;
}

// Attribution buckets first..last (1-based positions) as "name threshold Cont:flag", "-" for none.
std::string AfBuckets(const VozeAfBucketConfig* config, int first, int last, const std::string& country) {
    std::string line;
    // A null configuration yields no rounds, and positions past its end are left out, so asking
    // for 3 to 4 of a three-bucket configuration reads just the third.
    for (int n = first; config && n <= last && static_cast<size_t>(n) <= config->buckets.size(); ++n) {
        const VozeAfBucket& bucket = config->buckets[n - 1];
        // A skipped bucket does not shift the numbering: n stays the position in the
        // configuration.
        if (!bucket.present) continue;
        const std::optional<platform::Decimal> threshold = VozeAfBucketConfig::TryGetAfBucketThreshold(bucket, country);
        if (!line.empty()) line += " | ";
        // An unnamed second bucket with threshold 0.5 that is not continuous reads "b2 0.5
        // Cont:F"; without a threshold for the country it reads "b2 - Cont:F".
        line += (bucket.name.empty() ? "b" + std::to_string(n) : bucket.name) + " " +
                (threshold ? DecimalAmount(*threshold) : "-") + " Cont:" + (bucket.continuous ? "T" : "F");
    }
    return line.empty() ? "-" : line;
}

}  // namespace

// The three configuration reads have separate try blocks, so one that throws costs only its own
// value. The rest of the page still shows, with OFF, 0 or "-" in the failed place.
std::string RevenueDebugTools::ZidaduStatusText(std::string_view lastAdInfo) {
    // Copied once, so the minimum and the country printed beside it belong together.
    const std::string country = MediationManager::CountryCode;
    bool enabled = false;
    platform::Decimal minimum = platform::Decimal::Zero;
    std::optional<ZidaduThresholdConfig> config;
    try {
        enabled = ZidaduConfig::IsEnabled();
    } catch (const std::exception&) {
        enabled = false;
    }
    try {
        minimum = DorezeDuduzud::GetMinRevenue(country);
    } catch (const std::exception&) {
        minimum = platform::Decimal::Zero;
    }
    try {
        config = ZidaduConfig::ThresholdConfig();
    } catch (const std::exception&) {
        config.reset();
    }
    // Guards both loops below, which dereference config without a further check.
    const bool none = !config || config->thresholds.empty();

    std::string text = "CONFIG\n";
    text += std::string("Enabled: ") + (enabled ? "ON" : "OFF") + " | Min rev: " + DecimalAmount(minimum) + " (" +
            (country.empty() ? "default" : country) + ")\n";
    if (none) {
        text += "Thresholds: -\n";
    } else {
        for (const ZidaduThreshold& t : config->thresholds)
            text += t.event_name + " count " + std::to_string(t.count) + " | rw:" + (t.rewarded ? "T" : "F") +
                    " inter:" + (t.interstitial ? "T" : "F") + " cont:" + (t.continuous ? "T" : "F") + "\n";
    }
    text += "\n";
    // The cumulative sum comes from storage and not from the configuration, so it is shown even
    // when there are no thresholds.
    text += "DATA | cumulative " + DecimalAmount(ZidaduStorage::Cumulative()) + "\n";
    if (none) {
        text += "Counters: -\n";
    } else {
        for (size_t i = 0; i < config->thresholds.size(); ++i) {
            // The vector counts from 0 and the storage from 1, so thresholds[0] belongs to
            // counter, buffer and flag 1. A first threshold of 5 with 3 counted starts its line
            // with "b1 3/5".
            const int n = static_cast<int>(i) + 1;
            text += "b" + std::to_string(n) + " " + std::to_string(ZidaduStorage::Counter(n)) + "/" +
                    std::to_string(config->thresholds[i].count) + " | buffer " +
                    DecimalAmount(ZidaduStorage::Buffer(n)) + " | crossed " + (ZidaduStorage::IsFired(n) ? "T" : "F") +
                    "\n";
            // The fire count is asked of the tracker and covers this run, unlike the totals beside
            // it, which come from storage.
            text += "   rw " + std::to_string(ZidaduStorage::RewardedTotal(n)) + " | inter " +
                    std::to_string(ZidaduStorage::InterstitialTotal(n)) + " | fired this run: " +
                    std::to_string(DorezeDuduzud::GetSessionFireCount(n)) + "\n";
        }
    }
    text += "\n";
    text += std::string("Firebase: ") + (FirebaseManager::IsReady() ? "ready" : "not ready - events queued") + "\n";
    text += "LAST AD: " + std::string(lastAdInfo);
    return text;
}

std::string RevenueDebugTools::ZidaduLastAd(std::string_view adFormat, double realRevenue) {
    std::string info = std::string(adFormat) + " " + Amount(realRevenue);
    // With the switch on, a real 0.02 and a fake 0.1 end the text in "0.02 -> 0.1"; with it off,
    // only the real amount is shown.
    if (ZidaduDebugTool::IsEnabled) info += " -> " + Amount(ZidaduDebugTool::FakeRevenue);
    return info;
}

std::string RevenueDebugTools::VozeLastRevenue(std::string_view adFormat, double realRevenue) {
    // With the switch off the used amount equals the real one, so both are still printed. The
    // choice is made when this is called, and the returned text keeps it.
    const double used = VozeDebugRevenueTool::IsEnabled ? VozeDebugRevenueTool::FakeRevenue : realRevenue;
    CV_Utils::Log("[VOZE] Debug revenue paid " + std::string(adFormat) + ", real: " + Amount(realRevenue) +
                  ", used: " + Amount(used));
    return std::string(adFormat) + " | real " + Amount(realRevenue) + " | used " + Amount(used);
}

// Gathers four configuration values, each with its own fallback, then prints them with the stored
// data. Fallbacks are OFF, a minimum of 0 and null bucket lists, which show as "-".
std::string RevenueDebugTools::VozeStatusText(std::string_view lastRevenueInfo) {
    const std::string country = MediationManager::CountryCode;
    bool enabled = false;
    platform::Decimal minimum = platform::Decimal::Zero;
    std::shared_ptr<const VozeBucketConfig> buckets;
    std::shared_ptr<const VozeAfBucketConfig> afBuckets;
    try {
        enabled = VozeConfig::IsEnabled();
    } catch (const std::exception&) {
        enabled = false;
    }
    try {
        // A null filter leaves the minimum at 0, the same result as a failed read.
        if (const auto filter = VozeConfig::MinRevenueFilter()) minimum = filter->GetThreshold(country);
    } catch (const std::exception&) {
        minimum = platform::Decimal::Zero;
    }
    try {
        buckets = VozeConfig::BucketConfig();
    } catch (const std::exception&) {
        buckets.reset();
    }
    try {
        afBuckets = VozeConfig::AfBucketConfig();
    } catch (const std::exception&) {
        afBuckets.reset();
    }
    // For display only: the lookups get the country as it is, even when it is empty.
    const std::string shownCountry = country.empty() ? "default" : country;

    std::string bucketLine;
    // Stops at four, the same number of buckets that FlagLine reports. An absent bucket is skipped
    // but keeps its number, so buckets 1 and 3 alone read "b1 0.01 | b3 0.1" for thresholds 0.01
    // and 0.1.
    for (size_t i = 0; buckets && i < buckets->buckets.size() && i < 4; ++i) {
        const VozeBucket& bucket = buckets->buckets[i];
        if (!bucket.present) continue;
        if (!bucketLine.empty()) bucketLine += " | ";
        bucketLine += "b" + std::to_string(i + 1) + " " + Amount(bucket.threshold);
    }

    std::string text = "CONFIG\n";
    text += std::string("Enabled: ") + (enabled ? "ON" : "OFF") + " | Min: " + DecimalAmount(minimum) + " (" +
            shownCountry + ")\n";
    text += "Buckets: " + (bucketLine.empty() ? std::string("-") : bucketLine) + "\n";
    text += "\n";
    text += "DATA\n";
    text += "Lifetime: " + DecimalAmount(VozeStorage::Cumulative()) + "\n";
    text += "Session: impressions " + std::to_string(VozeStorage::SessionImpressionCount()) + " | revenue " +
            DecimalAmount(VozeStorage::SessionRevenue()) + "\n";
    // The flags come from storage for all four positions, whether or not the configuration has a
    // bucket there.
    text += "Fired: " + FlagLine(&VozeStorage::IsBucketFired) + "\n";
    text += "Buffers: b1 " + DecimalAmount(VozeStorage::Buffer(1)) + " | b2 " + DecimalAmount(VozeStorage::Buffer(2)) + "\n";
    text += "\n";
    text += "AF INFO (" + shownCountry + ")\n";
    text += "AF Config: " + AfBuckets(afBuckets.get(), 1, 2, country) + "\n";
    // The 11 blanks are as wide as "AF Config: ", so buckets 3 and 4 begin below 1 and 2.
    text += std::string(11, ' ') + AfBuckets(afBuckets.get(), 3, 4, country) + "\n";
    text += "AF CB Fired: " + FlagLine(&VozeStorage::IsAfBucketFired) + "\n";
    text += "AF Rev First Fired: " + FlagLine(&VozeStorage::IsAfBufferFired) + "\n";
    std::string afBuffers;
    // One stored buffer for each of the four attribution positions, joined like the flag lines:
    // "b1 0.2 | b2 0" and so on.
    for (int n = 1; n <= 4; ++n)
        afBuffers += (n > 1 ? " | b" : "b") + std::to_string(n) + " " + DecimalAmount(VozeStorage::AfBuffer(n));
    text += "AF Buffers: " + afBuffers + "\n";
    text += "\n";
    text += "LAST AD: " + std::string(lastRevenueInfo);
    return text;
}

// The switches and amounts are static, so without this they would carry over from one test to the
// next.
void RevenueDebugTools::ResetForTests() {
    ZidaduDebugTool::Reset();
    VozeDebugRevenueTool::Reset();
}
