#include "devtools/Z80AdsDevPanel.h"

#include <array>

#include "ads/MediationManager.h"
#include "ads/rules/AdsIntervalConfigParser.h"
#include "ads/rules/AdsIntervalResolver.h"
#include "ads/rules/DailyNoAdsService.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "remote_config/CV_Data.h"

namespace {

enum class Kind { Int, Switch, Text };

struct Overridable {
    const char* key;
    Kind kind;
};

constexpr std::array<Overridable, 10> kKeys{{
    {"ads_interval", Kind::Int},
    {"ads_interval_option", Kind::Int},
    {"ads_interval_level_based", Kind::Text},
    {"ads_interval_geo_based", Kind::Text},
    {"geo_tier_list", Kind::Text},
    {"ads_interval_active_day_based", Kind::Text},
    {"inter_no_ads_option", Kind::Switch},
    {"inter_no_ads_daily_count", Kind::Text},
    {"ad_choice_option", Kind::Switch},
    {"lv_no_ads_eligible", Kind::Int},
}};

const Overridable* Find(std::string_view key) {
    for (const Overridable& entry : kKeys)
        if (key == entry.key) return &entry;
    return nullptr;
}

platform::DeviceStore* Store() {
    platform::Engine* engine = platform::Engine::Current();
    return engine ? engine->Store() : nullptr;
}

std::string Shown(const std::optional<std::string>& text) {
    if (!text) return "<no row>";
    return text->empty() ? "<empty>" : *text;
}

}  // namespace

std::string Z80AdsDevPanel::DescribeInterval(int32_t level) const {
    std::string text =
        "ads_interval: " + std::to_string(CV_Data::GetIntData(AdsIntervalResolver::AdsIntervalKey)) + "\n";
    text +=
        "ads_interval_option: " + std::to_string(CV_Data::GetIntData(AdsIntervalResolver::OptionKey)) + "\n";
    for (const char* key : {AdsIntervalResolver::LevelBasedKey, AdsIntervalResolver::GeoBasedKey,
                            AdsIntervalResolver::GeoTierListKey, AdsIntervalResolver::ActiveDayBasedKey})
        text += std::string(key) + ": " + Shown(CV_Data::GetStringData(key)) + "\n";
    const std::string code = AdsIntervalConfigParser::NormalizeCountryCode(MediationManager::GeoCode());
    text += "GeoCode: " + (code.empty() ? std::string("<empty>") : code) + "\n";
    text += "Resolved interval (level " + std::to_string(level) +
            "): " + std::to_string(AdsIntervalResolver::GetCurrentInterval(level)) + " s\n";
    return text;
}

bool Z80AdsDevPanel::OverrideRemoteValue(std::string_view key, std::string_view value) {
    const Overridable* entry = Find(key);
    platform::DeviceStore* store = Store();
    if (!entry || !store) return false;
    int32_t number = 0;
    if (entry->kind != Kind::Text) {
        if (!AdsIntervalConfigParser::TryParseInt(value, number)) return false;
        if (entry->kind == Kind::Switch && number != 0 && number != 1) return false;
    }
    // Remembered in the kind a fetch writes for the key (the store answers a read of another kind
    // with the default).
    if (saved_.find(key) == saved_.end()) {
        std::optional<std::string> before;
        if (store->HasKey(key))
            before = entry->kind == Kind::Text ? store->GetString(key) : std::to_string(store->GetInt(key));
        saved_.emplace(std::string(key), std::move(before));
    }
    if (entry->kind == Kind::Text) {
        store->SetString(key, value);
    } else {
        store->SetInt(key, number);
    }
    AdsIntervalResolver::ResetCache();
    platform::Debug::Log("[Z80AdsDevPanel] override " + std::string(key) + " = " + std::string(value));
    return true;
}

bool Z80AdsDevPanel::ClearOverride(std::string_view key) {
    const auto it = saved_.find(key);
    platform::DeviceStore* store = Store();
    if (it == saved_.end() || !store) return false;
    const Overridable* entry = Find(key);
    if (!it->second) {
        store->DeleteKey(key);
    } else if (entry->kind == Kind::Text) {
        store->SetString(key, *it->second);
    } else {
        int32_t number = 0;
        AdsIntervalConfigParser::TryParseInt(*it->second, number);
        store->SetInt(key, number);
    }
    saved_.erase(it);
    AdsIntervalResolver::ResetCache();
    platform::Debug::Log("[Z80AdsDevPanel] override of " + std::string(key) + " cleared");
    return true;
}

std::string Z80AdsDevPanel::ValidateGeoTierList(std::string_view text) const {
    AdsCountryTiers tiers;
    if (!AdsIntervalConfigParser::TryParseCountryTiers(std::string(text), tiers))
        return "geo_tier_list: nothing readable\n";
    std::string report = std::to_string(tiers.size()) + " countries\n";
    for (const auto& [code, tier] : tiers)
        if (tier.empty()) report += code + ": two tiers\n";
    return report;
}

bool Z80AdsDevPanel::RecordInterstitials(int32_t amount) {
    return DailyNoAdsService::RecordSuccessfulInterstitialsForDev(amount);
}

bool Z80AdsDevPanel::ResetDailyProgress() {
    return DailyNoAdsService::ResetProgressForDev();
}

void Z80AdsDevPanel::ConsumePendingOffer() {
    DailyNoAdsService::ConsumePendingOffer();
}
