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

namespace {

std::optional<double> Parse(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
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
    if (!Tool::SetFakeRevenue(*value)) {
        CV_Utils::Log(std::string(tag) + " Debug fake revenue refused: only a finite amount above 0",
                      platform::LogType::Warning);
        return false;
    }
    CV_Utils::Log(std::string(tag) + " Debug fake revenue set: " + RevenueDebugTools::Amount(*value));
    return true;
}

}  // namespace

std::string RevenueDebugTools::Amount(double value) {
    if (!std::isfinite(value)) return value != value ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.8f", value);
    std::string text = buffer;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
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
    ViroRazirad::TrackAdRevenue(VozeDebugRevenueTool::FakeRevenue, "DEBUG", "VOZE_DEBUG", "",
                                MediationManager::CountryCode);
    CV_Utils::Log("[VOZE] Debug sent revenue: " + Amount(VozeDebugRevenueTool::FakeRevenue));
    return true;
}

void RevenueDebugTools::ResetVozeData() {
    std::shared_ptr<const VozeBucketConfig> config;
    try {
        config = VozeConfig::BucketConfig();
    } catch (const std::exception&) {
        config.reset();
    }
    VozeStorage::ResetForDebug(config.get());
    CV_Utils::Log("[VOZE] Debug state reset");
}

void RevenueDebugTools::ResetForTests() {
    ZidaduDebugTool::Reset();
    VozeDebugRevenueTool::Reset();
}
