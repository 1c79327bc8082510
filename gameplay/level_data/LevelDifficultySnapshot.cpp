/*
 * Keeps on the device the mode a level was entered with, and decides whether a load reuses it.
 * Load reads and checks the record, ResolveForLoad returns it or builds a new one from the mode
 * now in force, and Save writes it or removes the key. ResolveForLoad does not touch the store, so
 * a new snapshot outlives the session only if the caller saves it when changed is set.
 */
#include "gameplay/level_data/LevelDifficultySnapshot.h"

#include <exception>

#include "gameplay/level_data/ProgressionOverrideConfig.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/store/DeviceStore.h"
#include "platform/text/Format.h"

std::optional<LevelDifficultySnapshot> LevelDifficultySnapshot::Load() {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) return std::nullopt;
    const std::string text = store->GetString(Key, "");
    if (text.empty()) return std::nullopt;
    LevelDifficultySnapshot snapshot;
    try {
        snapshot = platform::JsonUtility::FromJson<LevelDifficultySnapshot>(text);
    } catch (...) {
        // Treated as absent: the next level load writes a fresh one over it.
        platform::Debug::LogWarning("[LevelProgression] stored difficulty snapshot is unreadable (" +
                                    platform::ExceptionMessage(std::current_exception()) + "), ignored");
        return std::nullopt;
    }
    // A mode the catalogue cannot hold must not be re-imposed on a level.
    if (snapshot.mode < static_cast<int32_t>(LevelModeType::Normal) ||
        snapshot.mode > static_cast<int32_t>(LevelModeType::VeryHard)) {
        platform::Debug::LogWarning("[LevelProgression] stored difficulty snapshot has mode " +
                                    std::to_string(snapshot.mode) + ", ignored");
        return std::nullopt;
    }
    return snapshot;
}

void LevelDifficultySnapshot::Save(const std::optional<LevelDifficultySnapshot>& snapshot) {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) return;
    if (snapshot)
        store->SetString(Key, platform::JsonUtility::ToJson(*snapshot));
    else
        store->DeleteKey(Key);
    // A retry after a restart must find the mode of the first entry.
    store->Flush();
}

std::optional<LevelDifficultySnapshot> LevelDifficultySnapshot::ForOrderLevel(
    const std::optional<LevelDifficultySnapshot>& snapshot, int32_t level) {
    // A record with level number 0, the field's default, must not match a query for level 0. The
    // level id is not compared here, unlike in Matches.
    if (!snapshot || snapshot->orderLevel <= 0 || snapshot->orderLevel != level) return std::nullopt;
    return snapshot;
}

LevelDifficultySnapshot LevelDifficultySnapshot::ResolveForLoad(const std::optional<LevelDifficultySnapshot>& current,
                                                                int32_t level, int32_t id, int32_t modeNow,
                                                                const std::optional<std::string>& version,
                                                                bool& changed) {
    // Example: a snapshot of level 12, id 40, mode 1 is kept for a load of (12, 40) even if
    // modeNow is 2. A load of (12, 41) gets a new snapshot with mode 2.
    if (current && current->Matches(level, id)) {
        changed = false;
        return *current;
    }
    changed = true;
    // The values fill the fields in declaration order, so reordering the three int32 fields would
    // mix them up without a compile error.
    return LevelDifficultySnapshot{level, id, modeNow, version.value_or("")};
}

std::string LevelDifficultySnapshot::ToString() const {
    return platform::Format("level={0} levelId={1} mode={2} version={3}", orderLevel, levelId,
                            LevelModeTypeName(mode), version);
}
