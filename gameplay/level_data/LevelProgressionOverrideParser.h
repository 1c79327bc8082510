#pragma once
// Reads the remote text "level_progression_overrides": per order set, ranges of order positions
// with the level id for each, and the difficulty mode of single level ids. Every part is checked
// on its own and only valid parts are kept; each rejection adds one issue text (the texts are
// kept as the live team reads them in the logs). A broken whole text turns the override off.
//
//   {"enabled": true, "version": "v3", "sets": [
//     {"targetSet": "Default",
//      "order": [{"range": [5, 7], "levelIds": [12, 40, 9]}],
//      "difficulty": [{"levelId": 40, "mode": "Hard"}]}]}
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/level_data/IProgressionSetData.h"
#include "gameplay/level_data/ProgressionOverrideConfig.h"

class LevelProgressionOverrideParser {
  public:
    static constexpr const char* RemoteKey = "level_progression_overrides";
    // The text of an override that is off; the remote default table holds it for the key.
    static constexpr const char* DefaultValue = R"({"enabled":false,"version":"","sets":[]})";

    // The set data of a set name, or none for a set that cannot be changed now.
    using SetDataProvider = std::function<const IProgressionSetData*(const std::string& setName)>;
    // Whether the level template of the id exists.
    using PrefabExists = std::function<bool(int32_t levelId)>;

    // Never fails: problems land in the config's Issues. `prefabExists` may be empty (no
    // template check); `checkDifficultyPrefab` passes it on to difficulty entries too (order
    // ranges always get it); `knownSets` may be none: ProgressionTargetSets::All then.
    static ProgressionOverrideConfig Parse(std::string_view raw, const SetDataProvider& setDataProvider,
                                           const PrefabExists& prefabExists, bool checkDifficultyPrefab,
                                           const std::vector<std::string>* knownSets);
};
