#include "ads/rules/AdsIntervalResolver.h"

#include <string>

#include "ads/MediationManager.h"
#include "analytics/Metricove.h"
#include "remote_config/CV_Data.h"
#include "remote_config/CV_Utils.h"

namespace {

// The raw texts last parsed, then the parsed tables; all absent until first needed.
std::optional<std::string> cachedLevelRaw;
std::optional<std::string> cachedGeoIntervalRaw;
std::optional<std::string> cachedGeoTierRaw;
std::optional<std::string> cachedActiveDayRaw;
std::optional<AdsIntervalRanges> levelRanges;
std::optional<AdsTierIntervals> geoIntervals;
std::optional<AdsCountryTiers> countryTiers;
std::optional<AdsIntervalRanges> activeDayRanges;
uint64_t parseCount = 0;

template <typename Table, typename Parse>
void Ensure(const std::optional<std::string>& raw, std::optional<std::string>& cachedRaw,
            std::optional<Table>& table, Parse parse) {
    if (table && cachedRaw == raw) return;
    cachedRaw = raw;
    table.emplace();
    ++parseCount;
    parse(raw, *table);  // a failed parse leaves the table empty
}

int32_t ReadFallback() {
    // Only a row of the default table makes the value readable (the integer read of a key
    // without one answers 0, which would mean no spacing at all).
    if (!CV_Data::GetStringData(AdsIntervalResolver::AdsIntervalKey)) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            CV_Utils::Log("Fetching Remote Config Data Key " +
                              std::string(AdsIntervalResolver::AdsIntervalKey) + " not found! Interval " +
                              std::to_string(AdsIntervalResolver::DefaultIntervalSeconds) + " s",
                          platform::LogType::Warning);
        }
        return AdsIntervalResolver::DefaultIntervalSeconds;
    }
    return CV_Data::GetIntData(AdsIntervalResolver::AdsIntervalKey);
}

template <typename Table>
const Table* View(const std::optional<Table>& table) {
    return table ? &*table : nullptr;
}

}  // namespace

int32_t AdsIntervalResolver::GetCurrentInterval(int32_t currentLevel) {
    const int32_t fallback = ReadFallback();
    switch (static_cast<AdsIntervalOption>(CV_Data::GetIntData(OptionKey))) {
        case AdsIntervalOption::ActiveDay: {
            EnsureActiveDayRanges(CV_Data::GetStringData(ActiveDayBasedKey));
            const int32_t activeDay = Metricove::Exists() ? Metricove::Data().ActiveDay : -1;
            return ResolveRange(activeDay, View(activeDayRanges), fallback);
        }
        case AdsIntervalOption::Geography:
            EnsureGeoIntervals(CV_Data::GetStringData(GeoBasedKey));
            EnsureCountryTiers(CV_Data::GetStringData(GeoTierListKey));
            return ResolveGeography(MediationManager::GeoCode(), View(geoIntervals), View(countryTiers),
                                    fallback);
        case AdsIntervalOption::Level:
            EnsureLevelRanges(CV_Data::GetStringData(LevelBasedKey));
            return ResolveRange(currentLevel, View(levelRanges), fallback);
        default:
            return fallback;
    }
}

void AdsIntervalResolver::EnsureLevelRanges(const std::optional<std::string>& raw) {
    Ensure(raw, cachedLevelRaw, levelRanges, AdsIntervalConfigParser::TryParseRanges);
}
void AdsIntervalResolver::EnsureGeoIntervals(const std::optional<std::string>& raw) {
    Ensure(raw, cachedGeoIntervalRaw, geoIntervals, AdsIntervalConfigParser::TryParseTierIntervals);
}
void AdsIntervalResolver::EnsureCountryTiers(const std::optional<std::string>& raw) {
    Ensure(raw, cachedGeoTierRaw, countryTiers, AdsIntervalConfigParser::TryParseCountryTiers);
}
void AdsIntervalResolver::EnsureActiveDayRanges(const std::optional<std::string>& raw) {
    Ensure(raw, cachedActiveDayRaw, activeDayRanges, AdsIntervalConfigParser::TryParseRanges);
}

int32_t AdsIntervalResolver::ResolveRange(int32_t value, const AdsIntervalRanges* ranges, int32_t fallback) {
    if (ranges == nullptr) return fallback;
    const AdsIntervalRange* winner = nullptr;
    for (const AdsIntervalRange& range : *ranges) {
        if (!range.Contains(value)) continue;
        // Strictly greater only, so the earliest of equal ranges stays the winner.
        if (winner == nullptr || range.Min > winner->Min ||
            (range.Min == winner->Min && range.Max > winner->Max))
            winner = &range;
    }
    return winner ? winner->Interval : fallback;
}

int32_t AdsIntervalResolver::ResolveGeography(std::string_view countryCode,
                                              const AdsTierIntervals* tierIntervals,
                                              const AdsCountryTiers* countryTiers, int32_t fallback) {
    if (tierIntervals == nullptr || countryTiers == nullptr) return fallback;
    const std::string code = AdsIntervalConfigParser::NormalizeCountryCode(countryCode);
    if (code.empty()) return fallback;
    const auto country = countryTiers->find(code);
    if (country == countryTiers->end() || country->second.empty()) return fallback;
    const auto tier = tierIntervals->find(AdsIntervalConfigParser::NormalizeTier(country->second));
    return tier == tierIntervals->end() ? fallback : tier->second;
}

void AdsIntervalResolver::ResetCache() {
    cachedLevelRaw.reset();
    cachedGeoIntervalRaw.reset();
    cachedGeoTierRaw.reset();
    cachedActiveDayRaw.reset();
    levelRanges.reset();
    geoIntervals.reset();
    countryTiers.reset();
    activeDayRanges.reset();
}

const AdsIntervalRanges* AdsIntervalResolver::LevelRanges() {
    return View(levelRanges);
}
const AdsTierIntervals* AdsIntervalResolver::GeoIntervals() {
    return View(geoIntervals);
}
const AdsCountryTiers* AdsIntervalResolver::CountryTiers() {
    return View(countryTiers);
}
const AdsIntervalRanges* AdsIntervalResolver::ActiveDayRanges() {
    return View(activeDayRanges);
}
uint64_t AdsIntervalResolver::ParseCount() {
    return parseCount;
}
