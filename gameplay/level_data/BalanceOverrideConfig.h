#pragma once
// The values of the remote balance overrides: one entry per level template, the parsed whole, and
// what the last level load did with it.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/model/RuviColor.h"

// A template's replacement box-spawn percentages and / or Random-layer colours.
struct BalanceOverrideEntry {
    std::string PrefabName;
    std::optional<std::vector<int32_t>> Thresholds;  // exactly 4, summing to 100
    std::optional<std::vector<ColorCountEntry>> RandomColors;
    // The entry as compact JSON, keys always in this order: "prefabName", "boxSpawnThresholds"
    // (when given), "randomColorEntries" (when given, each as "color" name and "count").
    std::string RawJson;
};

struct BalanceOverrideConfig {
    bool Enabled = false;
    // The whole text was rejected.
    bool JsonError = false;
    std::string Version;
    std::map<std::string, BalanceOverrideEntry> Levels;
    std::vector<std::string> Issues;

    static BalanceOverrideConfig Disabled() { return {}; }
    // The entry of the template while the override is on; none otherwise.
    const BalanceOverrideEntry* GetEntry(const std::string& prefabName) const;
};

enum class BalanceOverrideStatus : int32_t {
    NotLoaded = 0,
    Applied = 1,
    NoEntry = 2,
    Disabled = 3,
    Invalid = 4,
    JsonError = 5,
};
std::string BalanceOverrideStatusName(BalanceOverrideStatus status);

struct BalanceOverrideResult {
    std::string Version;
    std::string PrefabName;
    int32_t OrderLevel = 0;
    BalanceOverrideStatus Status = BalanceOverrideStatus::NotLoaded;
    std::string Reason;
    bool FromSnapshot = false;
    bool ColorsFromRemote = false;
};
