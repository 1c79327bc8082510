/*
 * Changes the two lookup tables in a fixed order: the held progression snapshot, then the remote
 * ranges and modes, then the held difficulty mode. The result is filled on the way and also read
 * back: the snapshot step leaves SnapshotRange for the range step to keep clear of, and the last
 * step corrects AppliedDifficulty. Before each table write, the entry about to be replaced is
 * recorded as the original. At a level load, ResolveSnapshotForLoad turns the applied ranges into
 * the snapshot that the next apply re-imposes.
 */
#include "gameplay/level_data/LevelProgressionOverrideApplier.h"

#include <algorithm>

#include "platform/text/Format.h"

namespace {

using OrderTable = LevelLookupTable<GeneralConfig::LevelOrder>;
using LevelTable = LevelLookupTable<GeneralConfig::LevelData>;

// Must run before the Put at the same position, since it reads the entry that Put replaces. A
// position without an entry records nothing.
void RecordOriginalId(ProgressionApplyResult& result, const OrderTable& order, int32_t position) {
    if (const GeneralConfig::LevelOrder* entry = order.Find(position))
        result.OriginalLevelIds.emplace(position, entry->levelId);  // emplace keeps the first
}

// A level can be written twice in one apply, by the remote set and then by the difficulty
// snapshot. With table mode 0, remote mode 2 and snapshot mode 1, the recorded original stays 0.
void RecordOriginalMode(ProgressionApplyResult& result, const LevelTable& levels, int32_t levelId) {
    if (const GeneralConfig::LevelData* entry = levels.Find(levelId))
        result.OriginalDifficulty.emplace(levelId, entry->levelModeType);
}

// The snapshot's ids go back where they were, each only while its level and template still exist.
void ReimposeSnapshot(const LevelProgressionSnapshot& snapshot, OrderTable& order, const LevelTable& levels,
                      const LevelProgressionOverrideApplier::PrefabExists& prefabExists,
                      ProgressionApplyResult& result) {
    for (int32_t position = snapshot.from; position <= snapshot.to; ++position) {
        if (!order.Contains(position)) continue;
        // levelIds is indexed by distance from the range start: in a snapshot of 5-7, position 6
        // reads levelIds[1].
        const int32_t id = snapshot.levelIds[static_cast<size_t>(position - snapshot.from)];
        if (levels.Contains(id) && (!prefabExists || prefabExists(id))) {
            RecordOriginalId(result, order, position);
            order.Put(position, {position, id});
        } else {
            result.Issues.push_back(platform::Format(
                "snapshot index {0}: levelId {1} không còn trong bảng / prefab, dùng levelId gốc", position, id));
        }
    }
    result.SnapshotApplied = true;
    // The whole range is marked as held, even when some of its positions fell back to their
    // original ids, so remote ranges stay out of those positions too.
    result.SnapshotRange = ProgressionOrderRange(snapshot.from, snapshot.to, snapshot.levelIds);
}

// Writes without checking ids or templates; the ranges reach it already validated by the parser.
// Only what is written here enters AppliedRanges, which later decides where a new snapshot may
// start.
void WriteRange(const ProgressionOrderRange& range, OrderTable& order, ProgressionApplyResult& result) {
    for (int32_t position = range.From(); position <= range.To(); ++position) {
        RecordOriginalId(result, order, position);
        order.Put(position, {position, range.LevelIdAt(position)});
    }
    result.AppliedRanges.push_back(range);
}

// A range against the snapshot the player is inside: the snapshot's part stays as entered, and
// only the tail after it is written.
void ApplyRangeBesideSnapshot(const std::string& set, const ProgressionOrderRange& range,
                              const ProgressionOrderRange& held, OrderTable& order, ProgressionApplyResult& result) {
    if (!range.Overlaps(held.From(), held.To())) {
        WriteRange(range, order, result);
        return;
    }
    if (range.To() <= held.To()) {
        result.Issues.push_back(platform::Format("[{0}] order {1}: nằm trong snapshot {2}-{3}, snapshot được ưu tiên",
                                                 set, range.ToString(), held.From(), held.To()));
        return;
    }
    // Only positions after the held range are written, even if the range also starts before it.
    // With 5-7 held and a range of 4-9, start is max(4, 8) = 8, the first 8 - 4 = 4 ids are
    // skipped, and the tail 8-9 is recorded as a range of its own. A snapshot can then start at 8.
    const int32_t start = std::max(range.From(), held.To() + 1);
    std::vector<int32_t> tail(range.LevelIds().begin() + (start - range.From()), range.LevelIds().end());
    WriteRange(ProgressionOrderRange(start, range.To(), std::move(tail)), order, result);
    result.Issues.push_back(
        platform::Format("[{0}] order {1}: chồng snapshot, chỉ áp dụng từ {2}", set, range.ToString(), start));
}

void ApplyRemoteSet(const std::string& set, const ProgressionSetOverride& remote, OrderTable& order,
                    LevelTable& levels, int32_t currentIndex, ProgressionApplyResult& result) {
    for (const ProgressionOrderRange& range : remote.Ranges) {
        if (result.SnapshotRange) {
            // The range must be weighed against the held range instead of currentIndex: the player
            // is inside the snapshot, so the test below would drop a whole range whose tail can
            // still be used.
            ApplyRangeBesideSnapshot(set, range, *result.SnapshotRange, order, result);
        } else if (range.From() < currentIndex && currentIndex <= range.To()) {
            // The player is past its start: the range would change under the player's feet.
            result.Issues.push_back(
                platform::Format("[{0}] order {1}: người chơi đang ở index {2} trong khoảng, bỏ khoảng này", set,
                                 range.ToString(), currentIndex));
        } else {
            WriteRange(range, order, result);
        }
    }
    for (const auto& [id, mode] : remote.Difficulty) {
        // Skipped ids are not listed in AppliedDifficulty, so that list holds only modes that were
        // really written.
        if (!levels.Contains(id)) continue;
        RecordOriginalMode(result, levels, id);
        levels.Put(id, {id, static_cast<int32_t>(mode)});
        result.AppliedDifficulty.emplace_back(id, mode);
    }
}

void ReimposeDifficulty(const std::string& set, const LevelDifficultySnapshot& snapshot, const OrderTable& order,
                        LevelTable& levels, int32_t currentIndex, ProgressionApplyResult& result) {
    // Read after the ranges are written, so this is the id the player's position has now. If the
    // position leads to another level than the snapshot's, the held mode no longer applies. A
    // position without an entry gives 0.
    const GeneralConfig::LevelOrder* atPosition = order.Find(currentIndex);
    const int32_t id = atPosition ? atPosition->levelId : 0;
    if (id != snapshot.levelId || !levels.Contains(id)) return;
    RecordOriginalMode(result, levels, id);
    auto applied = std::find_if(result.AppliedDifficulty.begin(), result.AppliedDifficulty.end(),
                                [id](const auto& pair) { return pair.first == id; });
    // The remote mode was written but is about to be overwritten, so it must leave the applied
    // list. When both modes are equal the entry stays and no issue is raised.
    if (applied != result.AppliedDifficulty.end() && static_cast<int32_t>(applied->second) != snapshot.mode) {
        // Copied out first, because erase invalidates the iterator and the issue text still needs
        // the mode.
        const LevelModeType remoteMode = applied->second;
        result.AppliedDifficulty.erase(applied);
        result.Issues.push_back(
            platform::Format("[{0}] difficulty levelId {1}: giữ {2} đã dùng lúc vào level,", set, id,
                             LevelModeTypeName(snapshot.mode)) +
            platform::Format(" remote {0} áp dụng từ level sau", LevelModeTypeName(remoteMode)));
    }
    levels.Put(id, {id, snapshot.mode});
    result.DifficultySnapshot = snapshot;
}

}  // namespace

ProgressionApplyResult LevelProgressionOverrideApplier::Apply(const std::string& activeSet,
                                                              const ProgressionOverrideConfig* config,
                                                              OrderTable& order, LevelTable& levels,
                                                              const LevelProgressionSnapshot* snapshot,
                                                              int32_t currentIndex, const PrefabExists& prefabExists,
                                                              const LevelDifficultySnapshot* difficultySnapshot) {
    ProgressionApplyResult result;
    result.ActiveSet = activeSet;
    result.Version = config ? config->Version : std::string();
    result.CurrentIndex = currentIndex;

    // Snapshots hold whether or not the remote override is on: the player entered with them.
    if (snapshot && !snapshot->IsEmpty() && snapshot->targetSet == activeSet && snapshot->Contains(currentIndex))
        ReimposeSnapshot(*snapshot, order, levels, prefabExists, result);
    // Runs after the snapshot step, whose SnapshotRange it depends on, and before the difficulty
    // step, which needs the final order and the list of applied modes. With no config or no entry
    // for the active set, the tables keep just what the snapshots put there.
    if (const ProgressionSetOverride* remote = config ? config->GetSet(activeSet) : nullptr)
        ApplyRemoteSet(activeSet, *remote, order, levels, currentIndex, result);
    if (difficultySnapshot) ReimposeDifficulty(activeSet, *difficultySnapshot, order, levels, currentIndex, result);
    return result;
}

std::optional<LevelProgressionSnapshot> LevelProgressionOverrideApplier::ResolveSnapshotForLoad(
    const LevelProgressionSnapshot* current, int32_t index, const std::string& activeSet, const std::string& version,
    const std::vector<ProgressionOrderRange>& appliedRanges, bool& changed) {
    changed = false;
    if (current && !current->IsEmpty()) {
        if (current->targetSet == activeSet && current->Contains(index)) return *current;
        // The stored snapshot is of another set or the player has left its range. This counts as a
        // change even if no range below matches: returning none with `changed` true tells the
        // caller to clear it.
        changed = true;
    }
    for (const ProgressionOrderRange& range : appliedRanges) {
        // Only an exact start counts. With 5-7 applied, loading index 5 takes the snapshot;
        // loading 6 without one does not, so a range is entered from its first position.
        if (range.From() != index) continue;
        changed = true;
        return LevelProgressionSnapshot{activeSet, range.From(), range.To(), range.LevelIds(), version};
    }
    return std::nullopt;
}
