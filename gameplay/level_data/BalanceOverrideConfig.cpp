/*
 * Looks up a level template's override and turns the load status into text.
 */
#include "gameplay/level_data/BalanceOverrideConfig.h"

const BalanceOverrideEntry* BalanceOverrideConfig::GetEntry(const std::string& prefabName) const {
    // An entry handed out points into Levels, so it must not be kept beyond the config.
    if (!Enabled || prefabName.empty()) return nullptr;
    auto found = Levels.find(prefabName);
    return found == Levels.end() ? nullptr : &found->second;
}

std::string BalanceOverrideStatusName(BalanceOverrideStatus status) {
    switch (status) {
        case BalanceOverrideStatus::NotLoaded:
            return "NotLoaded";
        case BalanceOverrideStatus::Applied:
            return "Applied";
        case BalanceOverrideStatus::NoEntry:
            return "NoEntry";
        case BalanceOverrideStatus::Disabled:
            return "Disabled";
        case BalanceOverrideStatus::Invalid:
            return "Invalid";
        case BalanceOverrideStatus::JsonError:
            return "JsonError";
    }
    // Reached only by a number outside the enum: 9 gives "9".
    return std::to_string(static_cast<int32_t>(status));
}
