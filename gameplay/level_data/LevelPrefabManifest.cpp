/*
 * Answers whether a level template name stands in a text list, one name per line, read from the
 * resources on the first query. Both queries go through EnsureLoaded, which fills one shared
 * state, and Invalidate resets that state so the next query reads the list again.
 */
#include "gameplay/level_data/LevelPrefabManifest.h"

#include <filesystem>
#include <optional>
#include <unordered_set>

#include "gameplay/level_data/LevelDesignText.h"
#include "platform/engine/Debug.h"
#include "platform/engine/RecordAsset.h"
#include "platform/engine/Resources.h"

namespace {

struct ManifestState {
    bool loaded = false;
    std::optional<std::unordered_set<std::string>> names;  // none when the asset is missing
};

ManifestState& State() {
    static ManifestState state;
    return state;
}

}  // namespace

void LevelPrefabManifest::EnsureLoaded() {
    ManifestState& state = State();
    if (state.loaded) return;
    // Set before the load is tried, so a missing list is looked for and warned about once, not on
    // every query.
    state.loaded = true;
    state.names.reset();
    platform::EnsureRecordAssetRegistered<LevelPrefabManifestText>();
    // Asked first so a build without the list logs only the warning below, not a loader error.
    LevelPrefabManifestText* asset = nullptr;
    if (std::filesystem::exists(platform::Resources::FileFor(ResourcePath)))
        asset = platform::Resources::Load<LevelPrefabManifestText>(ResourcePath);
    if (!asset) {
        platform::Debug::LogWarning(
            "[LevelPrefabManifest] Missing Resources/LevelPrefabManifest.txt, fallback to Resources.Load");
        return;
    }
    std::unordered_set<std::string> names;
    const std::string& text = asset->text;
    size_t start = 0;
    // With "A\nB" (size 3) start goes 0, 2, 4 and the loop ends; the last name needs no newline
    // after it.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = LevelDesignText::Trim(std::string_view(text).substr(start, end - start));
        if (!line.empty()) names.insert(std::move(line));
        start = end + 1;
    }
    // An empty file still stores a set, so IsAvailable is true while Contains is false for every
    // name.
    state.names = std::move(names);
    // The names are kept; the asset itself is not needed again this run.
    platform::Resources::UnloadAsset(asset);
}

bool LevelPrefabManifest::IsAvailable() {
    EnsureLoaded();
    return State().names.has_value();
}

bool LevelPrefabManifest::Contains(std::string_view templateName) {
    EnsureLoaded();
    const ManifestState& state = State();
    return state.names && state.names->count(std::string(templateName)) > 0;
}

void LevelPrefabManifest::Invalidate() {
    State() = ManifestState{};
}
