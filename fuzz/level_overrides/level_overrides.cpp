// The remote level overrides, "level_balance_overrides" and "level_progression_overrides", with the
// snapshots that keep what a player entered. Input: one byte that picks the text (even: balance,
// odd: progression), then the remote text, then optionally a NUL byte and a stored snapshot text.
//
// Whatever the texts, nothing throws. Every entry kept obeys its rules and its stored text reads
// back to the same entry; a template check only drops entries. The snapshots are the saved state a
// remote text must never change: a retry of the level a balance snapshot was taken at plays that
// snapshot whatever the remote text says, and a load elsewhere stores the live entry; a progression
// snapshot the player is inside keeps its level ids in the order, and a remote text that is refused
// or names no set leaves the order as the snapshots alone make it. A stored snapshot text reads or
// is refused without being changed, and what was read writes a text that reads back to itself.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "gameplay/level_data/GeneralConfig.h"
#include "gameplay/level_data/LevelBalanceOverrideParser.h"
#include "gameplay/level_data/LevelBalanceOverrideService.h"
#include "gameplay/level_data/LevelBalanceOverrideSnapshot.h"
#include "gameplay/level_data/LevelDifficultySnapshot.h"
#include "gameplay/level_data/LevelLookupTable.h"
#include "gameplay/level_data/LevelProgressionOverrideApplier.h"
#include "gameplay/level_data/LevelProgressionOverrideParser.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/json/Record.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/LevelProgressionSnapshot.h"
#include "remote_config/FirebaseManager.h"
#include "support/FuzzCheck.h"
#include "support/Files.h"
#include "support/ScratchEngine.h"

namespace {

// One engine with a store (which the remote values read from) for the whole run.
struct Harness : fuzz::ScratchEngine {
    Harness() : ScratchEngine("level_overrides") {
        platform::GameObject::Create("Remote")->AddComponent<FirebaseManager>();
    }
    ~Harness() {
        LevelBalanceOverrideService::Reset();
        engine.reset();
    }
};

Harness& TheHarness() {
    static Harness harness;
    return harness;
}

platform::DeviceStore& Store() {
    return *TheHarness().engine->Store();
}

// ---------------------------------------------------------------------------------------------
// Balance.

void CheckEntry(const std::string& name, const BalanceOverrideEntry& entry) {
    FUZZ_CHECK(name == entry.PrefabName && !OverrideJson::IsBlank(name));
    if (entry.Thresholds) {
        FUZZ_CHECK(entry.Thresholds->size() == static_cast<size_t>(LevelBalanceOverrideParser::ThresholdCount));
        int64_t sum = 0;
        for (int32_t value : *entry.Thresholds) {
            FUZZ_CHECK(value >= 0);
            sum += value;
        }
        FUZZ_CHECK(sum == LevelBalanceOverrideParser::ThresholdSum);
    }
    if (entry.RandomColors) {
        std::set<RuviColor> seen;
        for (const ColorCountEntry& color : *entry.RandomColors) {
            FUZZ_CHECK(IsRealRuviColor(color.color) && color.count > 0);
            FUZZ_CHECK_MSG(seen.insert(color.color).second, "colour %s twice in %s", RuviColorName(color.color).c_str(),
                           entry.RawJson.c_str());
        }
    }
    // The stored form reads back to the same entry.
    BalanceOverrideEntry again;
    std::string error;
    FUZZ_CHECK_MSG(LevelBalanceOverrideParser::TryParseEntryJson(entry.RawJson, again, error),
                   "an entry's own text does not read: %s (%s)", entry.RawJson.c_str(), error.c_str());
    FUZZ_CHECK(again.RawJson == entry.RawJson && again.PrefabName == entry.PrefabName);
    FUZZ_CHECK(again.Thresholds == entry.Thresholds);
    FUZZ_CHECK(again.RandomColors.has_value() == entry.RandomColors.has_value());
    if (entry.RandomColors) {
        FUZZ_CHECK(again.RandomColors->size() == entry.RandomColors->size());
        for (size_t i = 0; i < entry.RandomColors->size(); ++i)
            FUZZ_CHECK((*again.RandomColors)[i].color == (*entry.RandomColors)[i].color &&
                       (*again.RandomColors)[i].count == (*entry.RandomColors)[i].count);
    }
}

// A template with no pieces: an entry applies when its Random colours, if given, are none.
LevelRuviInfoHolder& Template() {
    return *platform::GameObject::Create("Level12(Clone)")->AddComponent<LevelRuviInfoHolder>();
}

BalanceOverrideStatus ApplyTo(int32_t level, std::vector<int32_t>& thresholds) {
    LevelRuviInfoHolder& holder = Template();
    const std::vector<int32_t> before = holder.boxSpawnThresholds;
    LevelBalanceOverrideService::Apply(&holder, level);
    const BalanceOverrideResult& result = LevelBalanceOverrideService::LastResult();
    FUZZ_CHECK(result.PrefabName == "Level12" && result.OrderLevel == level);
    FUZZ_CHECK(holder.BalanceOverrideApplied == (result.Status == BalanceOverrideStatus::Applied));
    if (result.Status != BalanceOverrideStatus::Applied) FUZZ_CHECK(holder.boxSpawnThresholds == before);
    thresholds = holder.boxSpawnThresholds;
    platform::Object::DestroyImmediate(&holder.gameObject());
    return result.Status;
}

void CheckBalanceSnapshotText(const std::string& text) {
    Store().SetString(LevelBalanceOverrideSnapshot::Key, text);
    const std::optional<LevelBalanceOverrideSnapshot> loaded = LevelBalanceOverrideSnapshot::Load();
    FUZZ_CHECK_MSG(Store().GetString(LevelBalanceOverrideSnapshot::Key) == text, "reading the snapshot changed it");
    bool reads = !text.empty();
    try {
        (void)platform::JsonUtility::FromJson<LevelBalanceOverrideSnapshot>(text);
    } catch (const std::exception&) {
        reads = false;
    }
    FUZZ_CHECK(loaded.has_value() == reads);
    if (!loaded) return;
    const std::string written = platform::JsonUtility::ToJson(*loaded);
    LevelBalanceOverrideSnapshot::Save(*loaded);
    const std::optional<LevelBalanceOverrideSnapshot> again = LevelBalanceOverrideSnapshot::Load();
    FUZZ_CHECK(again && platform::JsonUtility::ToJson(*again) == written);
}

void CheckBalance(std::string_view remote, const std::optional<std::string>& snapshotText) {
    const BalanceOverrideConfig config = LevelBalanceOverrideParser::Parse(remote, nullptr);
    if (config.JsonError) FUZZ_CHECK(!config.Enabled && config.Levels.empty() && config.Issues.size() == 1);
    if (!config.Enabled) FUZZ_CHECK(config.Levels.empty());
    for (const auto& [name, entry] : config.Levels) {
        CheckEntry(name, entry);
        FUZZ_CHECK(config.GetEntry(name) == &entry);
    }
    // A template check drops entries and nothing else.
    auto even = [](const std::string& name) { return name.size() % 2 == 0; };
    const BalanceOverrideConfig checked = LevelBalanceOverrideParser::Parse(remote, even);
    std::vector<std::string> expected, kept;
    for (const auto& [name, entry] : config.Levels)
        if (even(name)) expected.push_back(entry.RawJson);
    for (const auto& [name, entry] : checked.Levels) kept.push_back(entry.RawJson);
    FUZZ_CHECK_MSG(kept == expected, "the template check kept %zu entries, not %zu", kept.size(), expected.size());

    if (snapshotText) CheckBalanceSnapshotText(*snapshotText);

    // The saved snapshot of level 12 holds against whatever the remote text says.
    Store().SetString(LevelBalanceOverrideParser::RemoteKey, std::string(remote));
    LevelBalanceOverrideService::RebuildSessionCache();
    const LevelBalanceOverrideSnapshot known{12, "Level12", true, R"({"prefabName":"Level12","boxSpawnThresholds":[10,20,30,40]})",
                                             "known"};
    LevelBalanceOverrideSnapshot::Save(known);
    const std::string knownText = Store().GetString(LevelBalanceOverrideSnapshot::Key);
    std::vector<int32_t> thresholds;
    FUZZ_CHECK(ApplyTo(12, thresholds) == BalanceOverrideStatus::Applied);
    FUZZ_CHECK(LevelBalanceOverrideService::LastResult().FromSnapshot);
    FUZZ_CHECK((thresholds == std::vector<int32_t>{10, 20, 30, 40}));
    FUZZ_CHECK_MSG(Store().GetString(LevelBalanceOverrideSnapshot::Key) == knownText,
                   "a retry of the snapshot's level changed the snapshot");

    // Another level takes the live entry and keeps it for its own retries.
    const BalanceOverrideEntry* live = LevelBalanceOverrideService::SessionConfig().GetEntry("Level12");
    const std::optional<std::string> liveJson = live ? std::optional(live->RawJson) : std::nullopt;
    std::vector<int32_t> first, retry;
    const BalanceOverrideStatus status = ApplyTo(13, first);
    FUZZ_CHECK(!LevelBalanceOverrideService::LastResult().FromSnapshot);
    const std::optional<LevelBalanceOverrideSnapshot> stored = LevelBalanceOverrideSnapshot::Load();
    FUZZ_CHECK(stored && stored->Matches(13, "Level12"));
    FUZZ_CHECK(stored->hasEntry == liveJson.has_value());
    FUZZ_CHECK(stored->entryJson == liveJson.value_or(std::string()));
    FUZZ_CHECK(stored->version == LevelBalanceOverrideService::SessionConfig().Version);
    const BalanceOverrideStatus retried = ApplyTo(13, retry);
    FUZZ_CHECK(LevelBalanceOverrideService::LastResult().FromSnapshot);
    if (liveJson) FUZZ_CHECK(retried == status);
    FUZZ_CHECK(retry == first);
}

// ---------------------------------------------------------------------------------------------
// Progression.

constexpr int32_t kPositions = 20;
constexpr int32_t kUntemplated = 99;

class TwentyPositions : public IProgressionSetData {
  public:
    int32_t TotalLevel() const override { return kPositions; }
    bool HasLevel(int32_t id) const override { return id >= 1 && id <= 100; }
};

ProgressionOverrideConfig ParseProgression(std::string_view text, bool checkDifficultyPrefab) {
    static const TwentyPositions setData;
    static const std::vector<std::string> known{"Default", "H", "K"};
    return LevelProgressionOverrideParser::Parse(
        text,
        [](const std::string& name) -> const IProgressionSetData* { return name == "Default" ? &setData : nullptr; },
        [](int32_t id) { return id != kUntemplated; }, checkDifficultyPrefab, &known);
}

using OrderTable = LevelLookupTable<GeneralConfig::LevelOrder>;
using LevelTable = LevelLookupTable<GeneralConfig::LevelData>;

struct Tables {
    OrderTable order;
    LevelTable levels;
    Tables() {
        for (int32_t p = 1; p <= kPositions; ++p) order.Put(p, {p, p});
        for (int32_t id = 1; id <= 100; ++id) levels.Put(id, {id, 0});
    }
    std::vector<int32_t> Ids() const {
        std::vector<int32_t> ids;
        for (int32_t p = 1; p <= kPositions; ++p) ids.push_back(order.Find(p)->levelId);
        return ids;
    }
    std::vector<int32_t> Modes() const {
        std::vector<int32_t> modes;
        for (const auto& level : levels) modes.push_back(level.levelModeType);
        return modes;
    }
};

void CheckSet(const ProgressionSetOverride& set) {
    int32_t lastTo = 0;
    for (const ProgressionOrderRange& range : set.Ranges) {
        FUZZ_CHECK(1 <= range.From() && range.From() <= range.To() && range.To() <= kPositions);
        FUZZ_CHECK_MSG(range.From() > lastTo, "range %s overlaps or precedes the one before", range.ToString().c_str());
        lastTo = range.To();
        FUZZ_CHECK(range.LevelIds().size() == static_cast<size_t>(range.To() - range.From() + 1));
        std::set<int32_t> ids;
        for (int32_t id : range.LevelIds()) {
            FUZZ_CHECK(id >= 1 && id <= 100 && id != kUntemplated);
            FUZZ_CHECK(ids.insert(id).second);
        }
    }
    std::set<int32_t> ids;
    for (const auto& [id, mode] : set.Difficulty) {
        FUZZ_CHECK(id >= 1 && id <= 100);
        FUZZ_CHECK(TryParseLevelModeType(LevelModeTypeName(mode)) == mode);
        FUZZ_CHECK(ids.insert(id).second);
    }
}

void CheckProgression(std::string_view remote, const std::optional<std::string>& snapshotText) {
    const ProgressionOverrideConfig config = ParseProgression(remote, false);
    if (!config.Enabled) FUZZ_CHECK(config.Sets.empty());
    for (const auto& [name, set] : config.Sets) {
        FUZZ_CHECK(name == "Default" && set.TargetSet == name);
        CheckSet(set);
    }
    // The template check on difficulty entries drops the untemplated id and nothing else.
    const ProgressionOverrideConfig checked = ParseProgression(remote, true);
    FUZZ_CHECK(checked.Sets.size() == config.Sets.size());
    if (const ProgressionSetOverride* set = config.GetSet("Default")) {
        ProgressionDifficultyList expected;
        for (const auto& pair : set->Difficulty)
            if (pair.first != kUntemplated) expected.push_back(pair);
        FUZZ_CHECK(checked.GetSet("Default")->Difficulty == expected);
        FUZZ_CHECK(checked.GetSet("Default")->Ranges.size() == set->Ranges.size());
    }

    // The player entered positions 6 to 8 (at 7 now) with their ids, and level 7 with its mode.
    LevelProgressionSnapshot snapshot{"Default", 6, 8, {30, 31, 32}, "v0"};
    if (snapshotText) {
        try {
            const auto stored = platform::JsonUtility::FromJson<LevelProgressionSnapshot>(*snapshotText);
            const std::string written = platform::JsonUtility::ToJson(stored);
            FUZZ_CHECK(platform::JsonUtility::ToJson(platform::JsonUtility::FromJson<LevelProgressionSnapshot>(written)) ==
                       written);
            snapshot = stored;
        } catch (const std::exception&) {
            // Refused: the player record keeps the known snapshot.
        }
    }
    constexpr int32_t current = 7;
    const LevelDifficultySnapshot difficulty{current, snapshot.Contains(current) ? snapshot.LevelIdAt(current) : current,
                                             2, "v0"};
    const LevelProgressionSnapshot held = snapshot;
    auto prefab = [](int32_t id) { return id != kUntemplated; };

    Tables untouched;
    const ProgressionApplyResult alone = LevelProgressionOverrideApplier::Apply(
        "Default", nullptr, untouched.order, untouched.levels, &snapshot, current, prefab, &difficulty);
    Tables tables;
    const ProgressionApplyResult result = LevelProgressionOverrideApplier::Apply(
        "Default", &config, tables.order, tables.levels, &snapshot, current, prefab, &difficulty);
    FUZZ_CHECK(platform::JsonUtility::ToJson(snapshot) == platform::JsonUtility::ToJson(held));

    const Tables original;
    const bool inside = snapshot.targetSet == "Default" && snapshot.Contains(current);
    FUZZ_CHECK(result.SnapshotApplied == inside);
    std::vector<bool> written(kPositions + 1, false);
    if (inside) {
        for (int32_t p = snapshot.from; p <= std::min(snapshot.to, kPositions); ++p) {
            written[static_cast<size_t>(p)] = true;
            const int32_t id = snapshot.LevelIdAt(p);
            const bool usable = tables.levels.Contains(id) && id != kUntemplated;
            FUZZ_CHECK_MSG(tables.order.Find(p)->levelId == (usable ? id : p),
                           "position %d holds %d, not the snapshot's %d", p, tables.order.Find(p)->levelId, id);
        }
    }
    for (const ProgressionOrderRange& range : result.AppliedRanges) {
        if (inside) FUZZ_CHECK(!range.Overlaps(snapshot.from, snapshot.to));
        if (!inside) FUZZ_CHECK(!(range.From() < current && current <= range.To()));
        for (int32_t p = range.From(); p <= range.To(); ++p) {
            written[static_cast<size_t>(p)] = true;
            FUZZ_CHECK(tables.order.Find(p)->levelId == range.LevelIdAt(p));
        }
    }
    for (int32_t p = 1; p <= kPositions; ++p)
        if (!written[static_cast<size_t>(p)]) FUZZ_CHECK(tables.order.Find(p)->levelId == p);
    for (const auto& [position, id] : result.OriginalLevelIds) FUZZ_CHECK(original.order.Find(position)->levelId == id);

    // The level the player is on keeps the mode it was entered with.
    const int32_t onLevel = tables.order.Find(current)->levelId;
    if (onLevel == difficulty.levelId) FUZZ_CHECK(tables.levels.Find(onLevel)->levelModeType == difficulty.mode);

    // A text that changes nothing for the set leaves the tables as the snapshots alone make them.
    if (!config.GetSet("Default")) {
        FUZZ_CHECK(tables.Ids() == untouched.Ids());
        FUZZ_CHECK(tables.Modes() == untouched.Modes());
        FUZZ_CHECK(result.AppliedRanges.empty() && result.AppliedDifficulty.empty());
    }
    (void)alone;

    // The snapshot the player is inside stays for the next load.
    bool changed = true;
    const auto next = LevelProgressionOverrideApplier::ResolveSnapshotForLoad(&snapshot, current, "Default",
                                                                              result.Version, result.AppliedRanges, changed);
    if (inside) {
        FUZZ_CHECK(!changed && next && platform::JsonUtility::ToJson(*next) == platform::JsonUtility::ToJson(snapshot));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Debug::SetLogEnabled(false);  // every rejected part logs a warning
    TheHarness();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 64 * 1024) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t split = input.find('\0');
    const std::string_view remote = input.substr(0, split);
    const std::optional<std::string> snapshot =
        split == std::string_view::npos ? std::nullopt : std::optional(std::string(input.substr(split + 1)));
    Store().DeleteAll();
    if (data[0] % 2 == 0)
        CheckBalance(remote, snapshot);
    else
        CheckProgression(remote, snapshot);
    return 0;
}
