#pragma once
// Reads the remote text "level_balance_overrides": per level template (by the name it loads
// under), replacement box-spawn percentages and / or the colours dealt to its Random inner
// layers. Each entry is checked on its own; a broken or duplicated entry is dropped with one
// issue text, a broken whole text turns the override off (JsonError).
//
//   {"enabled": true, "version": "b2", "levels": [
//     {"prefabName": "Level12", "boxSpawnThresholds": [25, 25, 25, 25],
//      "randomColorEntries": [{"color": "Blue", "count": 3}]}]}
//
// A template name is only ever a key compared with the loaded template's name: nothing here
// builds a resource path from it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "gameplay/level_data/BalanceOverrideConfig.h"
#include "gameplay/level_data/OverrideJson.h"

class LevelBalanceOverrideParser {
  public:
    static constexpr const char* RemoteKey = "level_balance_overrides";
    // The text of an override that is off; the remote default table holds it for the key.
    static constexpr const char* DefaultValue = R"({"enabled":false,"version":"","levels":[]})";
    static constexpr int32_t ThresholdCount = 4;
    static constexpr int32_t ThresholdSum = 100;

    // Whether a template of that name exists; may be empty (no check), as in the game's own parse.
    // A check looks the name up in LevelPrefabManifest: a remote name never becomes a path.
    using PrefabExists = std::function<bool(const std::string& prefabName)>;

    static BalanceOverrideConfig Parse(std::string_view raw, const PrefabExists& prefabExists);
    // One stored entry text (a snapshot's), checked as a remote entry is.
    static bool TryParseEntryJson(std::string_view json, BalanceOverrideEntry& entry, std::string& error);
    static bool TryParseEntry(const OverrideJson::Json& token, BalanceOverrideEntry& entry, std::string& error);
    // The names of the real colours ("None" and "Rainbow" are no colours here), compared exactly.
    static const std::unordered_map<std::string, RuviColor>& ColorNames();
    static std::optional<RuviColor> TryParseColorName(const std::string& name);
};
