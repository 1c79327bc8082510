/*
 * Keeps the latest parse and apply results in static fields and uses them when a level loads.
 * CommitForLoad needs an apply result, because it picks the next progression snapshot from the
 * applied ranges; CommitDifficultyForLoad can work without one and takes the mode from the current
 * catalogue. Both write to storage only when the snapshot differs from the stored one. Template
 * answers are cached apart from these results, so a new Set does not discard them.
 */
#include "gameplay/level_data/LevelProgressionOverrideState.h"

#include "gameplay/level_data/GeneralConfig.h"
#include "gameplay/level_data/LevelDifficultySnapshot.h"
#include "gameplay/level_data/LevelPrefabManifest.h"
#include "gameplay/level_data/LevelProgressionOverrideApplier.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/text/Format.h"
#include "player_data/record/GameData.h"

namespace {

// Prefix of the issue lines, so they can be filtered together with the summary line, which spells
// it out itself.
constexpr const char* Tag = "[LevelProgression] ";

}  // namespace

void LevelProgressionOverrideState::Set(std::optional<ProgressionOverrideConfig> config,
                                        std::optional<ProgressionApplyResult> result) {
    config_ = std::move(config);
    current_ = std::move(result);
    // A copy of the config's issues; with no config the list is emptied, so issues of an earlier
    // parse do not linger.
    parseIssues_ = config_ ? config_->Issues : std::vector<std::string>();
    for (const std::string& issue : parseIssues_) platform::Debug::LogWarning(Tag + issue);
    // Parse issues are already logged here, so a config that was never applied still reports its
    // problems.
    if (!current_) return;
    for (const std::string& issue : current_->Issues) platform::Debug::LogWarning(Tag + issue);
    platform::Debug::Log(
        platform::Format("[LevelProgression] set={0} version={1} index={2}", current_->ActiveSet, current_->Version,
                         current_->CurrentIndex) +
        platform::Format(" ranges={0} difficulty={1}", static_cast<int64_t>(current_->AppliedRanges.size()),
                         static_cast<int64_t>(current_->AppliedDifficulty.size())) +
        platform::Format(" snapshotApplied={0}", current_->SnapshotApplied));
}

void LevelProgressionOverrideState::CommitForLoad(int32_t index) {
    GameData* data = GameData::Instance();
    if (!data || !current_) return;
    bool changed = false;
    const std::optional<LevelProgressionSnapshot> next = LevelProgressionOverrideApplier::ResolveSnapshotForLoad(
        &data->levelProgressionSnapshot, index, current_->ActiveSet, current_->Version, current_->AppliedRanges,
        changed);
    if (!changed) return;
    // A change without a next snapshot means the old one has ended. An empty snapshot is stored
    // then, which ResolveSnapshotForLoad later treats as none.
    const LevelProgressionSnapshot stored = next.value_or(LevelProgressionSnapshot{});
    platform::Debug::Log(platform::Format("[LevelProgression] index {0}: snapshot -> {1}", index, stored.ToString()));
    // The record's own setter for the snapshot is not there yet: the field is written and the
    // record saved at once, as that setter does.
    data->levelProgressionSnapshot = stored;
    GameData::Save(true);
}

void LevelProgressionOverrideState::CommitDifficultyForLoad(int32_t orderLevel, int32_t levelId) {
    GeneralConfig* catalogue = GeneralConfig::Current();
    const GeneralConfig::LevelData* level = catalogue ? catalogue->GetLevelData(levelId) : nullptr;
    if (!level) return;
    // No apply result gives no version at all, which stays distinct from an applied config whose
    // version is an empty string.
    const std::optional<std::string> version =
        current_ ? std::optional<std::string>(current_->Version) : std::nullopt;
    bool changed = false;
    const LevelDifficultySnapshot snapshot = LevelDifficultySnapshot::ResolveForLoad(
        LevelDifficultySnapshot::Load(), orderLevel, levelId, level->levelModeType, version, changed);
    if (!changed) return;
    LevelDifficultySnapshot::Save(snapshot);
    platform::Debug::Log("[LevelProgression] difficulty snapshot -> " + snapshot.ToString());
}

bool LevelProgressionOverrideState::PrefabExists(int32_t levelId) {
    // Negative answers are cached too, so a missing template is looked up once. Forgetting the
    // manifest alone does not refresh these answers; Reset does.
    if (auto cached = prefabCache_.find(levelId); cached != prefabCache_.end()) return cached->second;
    // The manifest lists bare names, so id 12 is looked up as "Level12", while the fallback loads
    // by resource path and builds it from the template prefix.
    const bool exists = LevelPrefabManifest::IsAvailable()
                            ? LevelPrefabManifest::Contains("Level" + std::to_string(levelId))
                            : platform::Resources::Load<platform::GameObject>(LevelTemplates::Prefix +
                                                                              std::to_string(levelId)) != nullptr;
    prefabCache_.emplace(levelId, exists);
    return exists;
}

// Clears the memory of this class only; the snapshots saved for the player stay as they are.
void LevelProgressionOverrideState::Reset() {
    config_.reset();
    current_.reset();
    parseIssues_.clear();
    prefabCache_.clear();
}
