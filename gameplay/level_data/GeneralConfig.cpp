/*
 * Maps order positions to level ids and level ids to level data. OnMapValue rebuilds both caches
 * from the asset's lists, trying the design set first, then the flow version, then the base lists,
 * and applies the remote overrides last. The getters read only those caches, so they answer
 * properly only once OnMapValue has run. SyncDesignSet repeats the mapping when the remote design
 * set has changed, and Current falls back to a generated catalogue when the asset cannot be
 * loaded.
 */
#include "gameplay/level_data/GeneralConfig.h"

#include <filesystem>

#include "gameplay/TempData.h"
#include "gameplay/level_data/LevelBalanceOverrideService.h"
#include "gameplay/level_data/LevelDifficultySnapshot.h"
#include "gameplay/level_data/LevelProgressionOverrideApplier.h"
#include "gameplay/level_data/LevelProgressionOverrideParser.h"
#include "gameplay/level_data/LevelProgressionOverrideState.h"
#include "gameplay/level_data/LevelSetCatalog.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/RecordAsset.h"
#include "platform/engine/Resources.h"
#include "platform/text/Format.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"

namespace {

constexpr const char* KeyDesignSet = "level_design_set";
constexpr const char* KeyFlowVer = "level_flow_ver";

}  // namespace

void GeneralConfig::EnsureRegistered() {
    platform::EnsureRecordAssetRegistered<GeneralConfig>();
}

GeneralConfig* GeneralConfig::Current() {
    EnsureRegistered();
    // Once the built-in catalogue exists it keeps being served, and the asset is not tried again
    // while it lives.
    if (GeneralConfig* builtIn = builtIn_.Get()) return builtIn;
    if (GeneralConfig* loaded = platform::Resources::Load<GeneralConfig>(Path)) return loaded;
    // The resource folder has logged why. Without a catalogue every position would be level 0.
    builtIn_ = CreateBuiltIn();
    platform::Debug::LogError("[GeneralConfig] " + std::string(Path) +
                              " is missing or broken: playing the built-in catalogue (" +
                              std::to_string(builtIn_->TotalLevel()) + " levels, position n plays level n)");
    return builtIn_.Get();
}

GeneralConfig* GeneralConfig::CreateBuiltIn() {
    // The shipped level files Level1, Level2, ... up to the first one missing; at least Level1,
    // so a load of a folder without levels reports the missing file rather than a level 0.
    int32_t count = 1;
    // Each pass tests the file after the current count, so a gap ends the search: with levels 1,
    // 2, 3 and 5 present the count is 3.
    while (count < kMaxBuiltInLevels && std::filesystem::is_regular_file(platform::Resources::FileFor(
                                            LevelTemplates::Prefix + std::to_string(count + 1))))
        ++count;
    auto* config = platform::ScriptableObject::CreateInstance<GeneralConfig>();
    config->SetName("GeneralConfig (built-in)");
    for (int32_t id = 1; id <= count; ++id) {
        config->levels.push_back({id, 0});
        config->levelOrder.push_back({id, id});
    }
    // The getters read the caches, not the lists just filled, so without this call the new
    // catalogue would report no levels.
    config->OnMapValue();
    return config;
}

// Pairs each suffix with pointers to members, so one static table serves any instance through
// this->*.
const std::array<GeneralConfig::DesignSetLists, 4>& GeneralConfig::DesignSetLevelLists() {
    static const std::array<DesignSetLists, 4> lists{{
        {"H", "levelOrderH", &GeneralConfig::levelsH, &GeneralConfig::levelOrderH},
        {"K", "levelOrderK", &GeneralConfig::levelsK, &GeneralConfig::levelOrderK},
        {"T", "levelOrderT", &GeneralConfig::levelsT, &GeneralConfig::levelOrderT},
        {"G", "levelOrderG", &GeneralConfig::levelsG, &GeneralConfig::levelOrderG},
    }};
    return lists;
}

// Stops at the first repeated id and keeps what was added before it: ids 1, 2, 2, 3 leave 1 and 2
// mapped, and 3 is missing.
bool GeneralConfig::AddLevels(const std::vector<LevelData>& list, const char* listName) {
    for (const LevelData& level : list) {
        if (!cacheLevels_.TryAdd(level.id, level)) {
            platform::Debug::LogError("[GeneralConfig] Level id " + std::to_string(level.id) +
                                      " is listed twice in " + listName +
                                      "; the rest of the list is not mapped.");
            return false;
        }
    }
    return true;
}

bool GeneralConfig::AddOrder(const std::vector<LevelOrder>& list, const char* listName) {
    for (const LevelOrder& order : list) {
        if (!cacheLevelOrder_.TryAdd(order.index, order)) {
            platform::Debug::LogError("[GeneralConfig] Order position " + std::to_string(order.index) +
                                      " is listed twice in " + listName +
                                      "; the rest of the list is not mapped.");
            return false;
        }
    }
    return true;
}

void GeneralConfig::OnMapValue() {
    cacheLevels_.Clear();
    cacheLevelOrder_.Clear();
    activeOrderSetId_ = DefaultOrderSetId;

    const int32_t designSet =
        TempData::IsLevelValidate ? TempData::ValidateLevelDesignSet : CV_Data::GetIntData(KeyDesignSet);
    // Kept even when no list of that set can be mapped. SyncDesignSet compares against this
    // number, so an unusable set does not cause a new mapping on every call.
    activeDesignSet_ = designSet;

    // The flow version counts only when the design set gave no order; GeneralConfigLastFlow is
    // left as it was otherwise.
    if (!TryMapDesignSetLists(designSet)) {
        const int32_t flow =
            TempData::IsLevelValidate ? TempData::ValidateLevelFlow : CV_Data::GetIntData(KeyFlowVer);
        TempData::GeneralConfigLastFlow = flow;
        MapFlowVersion(flow);
    }

    // Levels and order fall back separately. A design set with an order but no levels of its own
    // plays its order over the base levels.
    if (cacheLevels_.Empty()) AddLevels(levels, "levels");
    if (cacheLevelOrder_.Empty()) {
        AddOrder(levelOrder, "levelOrder");
        // MapFlowVersion may have named its set while adding nothing, which happens when the flow
        // order and the base order are both empty.
        activeOrderSetId_ = DefaultOrderSetId;
    }

    // The developer tools' validation mode checks the sheets' own tables: no remote override then.
    if (TempData::IsLevelValidate) return;
    ApplyProgressionOverrides();
    RebuildBalanceOverrides();
}

// Reads the remote text, parses it against the running set and writes the accepted changes into
// the two caches. The asset's own lists stay untouched, so the next OnMapValue starts again from
// the original values.
void GeneralConfig::ApplyProgressionOverrides() {
    try {
        const std::optional<std::string> raw = CV_Data::GetStringData(LevelProgressionOverrideParser::RemoteKey);
        const LevelDesignSetTable designSets = LevelSetCatalog::BuildDesignSetTable(levelDesignSets);
        // Set before parsing because the lookup below and TryGetSetData both go by this name.
        progressionSetId_ = ProgressionTargetSets::ResolveRunningSet(&designSets, activeDesignSet_);

        // Only the running set can be changed; the parser drops entries for the others silently.
        const CacheSetData setData(*this, TotalLevel());
        const std::string runningSet = progressionSetId_;
        // Hands out the address of a local, so it may be used only during the Parse call.
        auto provider = [&setData, &runningSet](const std::string& name) -> const IProgressionSetData* {
            return name == runningSet ? &setData : nullptr;
        };
        const std::vector<std::string> knownSets = ProgressionTargetSets::Names(&designSets);
        // A missing remote value is parsed as empty text, so that case takes the same path and
        // still replaces the stored state.
        ProgressionOverrideConfig config =
            LevelProgressionOverrideParser::Parse(raw ? std::string_view(*raw) : std::string_view(), provider,
                                                  LevelProgressionOverrideState::PrefabExists, false, &knownSets);

        // Without a player record nothing has been entered yet: no position and no snapshots.
        int32_t currentIndex = 0;
        std::optional<LevelDifficultySnapshot> difficultySnapshot;
        const LevelProgressionSnapshot* progressionSnapshot = nullptr;
        if (const GameData* data = GameData::Instance()) {
            // The size is this catalogue's own: the one in the configuration cache may be the
            // previous load, or this very asset half built.
            currentIndex = TempData::GetOrderIndex(data->level, TotalLevel());
            difficultySnapshot =
                LevelDifficultySnapshot::ForOrderLevel(LevelDifficultySnapshot::Load(), data->level);
            if (!data->levelProgressionSnapshot.IsEmpty()) progressionSnapshot = &data->levelProgressionSnapshot;
        }

        ProgressionApplyResult result = LevelProgressionOverrideApplier::Apply(
            progressionSetId_, &config, cacheLevelOrder_, cacheLevels_, progressionSnapshot, currentIndex,
            LevelProgressionOverrideState::PrefabExists, difficultySnapshot ? &*difficultySnapshot : nullptr);
        // Comes last because Apply still needs the config that is moved away here. If an earlier
        // step throws, the state of the previous mapping stays in place.
        LevelProgressionOverrideState::Set(std::move(config), std::move(result));
    } catch (...) {
        // The tables keep what was written up to the failure.
        platform::Debug::LogError(platform::Format("[LevelProgression] Apply override failed: {0}",
                                                   platform::ExceptionMessage(std::current_exception())));
    }
}

// Has its own try block, so a failure here cannot escape from OnMapValue, and it still runs when
// the progression overrides have failed.
void GeneralConfig::RebuildBalanceOverrides() {
    try {
        LevelBalanceOverrideService::RebuildSessionCache();
    } catch (...) {
        // The configuration of the previous rebuild stays in force.
        platform::Debug::LogError(platform::Format("[LevelBalance] Rebuild session cache failed: {0}",
                                                   platform::ExceptionMessage(std::current_exception())));
    }
}

// False sends OnMapValue on to the flow version: for set 0, a number without a suffix, a suffix
// without lists or an empty order. All of these are found before anything is added, so the caches
// are still empty then.
bool GeneralConfig::TryMapDesignSetLists(int32_t designSet) {
    if (designSet == 0) return false;
    std::string suffix;
    if (!LevelSetCatalog::BuildDesignSetTable(levelDesignSets).TryGetSuffix(designSet, suffix)) return false;
    for (const DesignSetLists& entry : DesignSetLevelLists()) {
        if (suffix != entry.suffix) continue;
        const std::vector<LevelOrder>& order = this->*entry.orderList;
        if (order.empty()) return false;
        AddLevels(this->*entry.levelList, entry.suffix);
        AddOrder(order, entry.listName);
        activeOrderSetId_ = suffix;
        platform::Debug::Log(
            platform::Format("[LevelDesign] level_design_set = {0} -> dung order bo {1} ({2})", designSet,
                             suffix, entry.listName));
        // Also returned when a repeated id cut a list short; the results of AddLevels and AddOrder
        // are not looked at.
        return true;
    }
    return false;
}

void GeneralConfig::MapFlowVersion(int32_t flow) {
    const std::vector<LevelData>* flowLevels = nullptr;
    const std::vector<LevelOrder>* flowOrder = nullptr;
    const char* setId = nullptr;
    if (flow == 2) {
        flowLevels = &levelsB;
        flowOrder = &levelOrderB;
        setId = "B";
    } else if (flow == 3) {
        flowLevels = &levelsC;
        flowOrder = &levelOrderC;
        setId = "C";
    } else {
        // Any other flow leaves the caches empty, and OnMapValue then fills them from the base
        // lists.
        return;
    }
    // Lists of another length than the base ones are an unfinished flow: the base lists serve.
    if (flowLevels->size() == levels.size()) AddLevels(*flowLevels, flow == 2 ? "levelsB" : "levelsC");
    // Checked apart from the levels, and the set id follows the order alone. With 200 base
    // entries, 200 in levelsB and 150 in levelOrderB, B's levels are played in the base order
    // under the default id.
    if (flowOrder->size() == levelOrder.size()) {
        AddOrder(*flowOrder, flow == 2 ? "levelOrderB" : "levelOrderC");
        activeOrderSetId_ = setId;
    }
}

// Returns true only when the caches were rebuilt, after which pointers from GetLevelData are no
// longer valid. A change of the flow version alone is not noticed here.
bool GeneralConfig::SyncDesignSet() {
    if (TempData::IsLevelValidate) return false;
    const int32_t remote = CV_Data::GetIntData(KeyDesignSet);
    if (remote == activeDesignSet_) return false;
    platform::Debug::Log(platform::Format("[LevelDesign] level_design_set {0} -> {1}, nap lai order",
                                          activeDesignSet_, remote));
    OnMapValue();
    return true;
}

// Counts order positions, not distinct levels, so a level placed twice counts twice.
int32_t GeneralConfig::TotalLevel() const {
    return cacheLevelOrder_.Count();
}

int32_t GeneralConfig::GetRealLevelByOrder(int32_t levelIndex) const {
    const LevelOrder* order = cacheLevelOrder_.Find(levelIndex);
    if (!order) {
        platform::Debug::LogWarning("[GeneralConfig] No level at order position " +
                                    std::to_string(levelIndex));
        // 0 stands for no level, so callers have to check for it before loading.
        return 0;
    }
    return order->levelId;
}

// Walks the whole order and returns the first position found for a level listed more than once. An
// unknown level gives 1, which cannot be told apart from a real first position.
int32_t GeneralConfig::GetOrderByRealLevel(int32_t realLevelId) const {
    for (const LevelOrder& order : cacheLevelOrder_)
        if (order.levelId == realLevelId) return order.index;
    return 1;
}

// Null for an unknown id. The pointer leads into the cache and must not be kept across OnMapValue,
// which clears it.
const GeneralConfig::LevelData* GeneralConfig::GetLevelData(int32_t levelId) const {
    return cacheLevels_.Find(levelId);
}

int32_t GeneralConfig::GetLevelModeType(int32_t levelId) const {
    const LevelData* level = GetLevelData(levelId);
    if (!level) {
        platform::Debug::LogWarning("[GeneralConfig] No level data for level id " + std::to_string(levelId));
        return 0;
    }
    return level->levelModeType;
}

std::optional<GeneralConfig::CacheSetData> GeneralConfig::TryGetSetData(const std::string& setId) const {
    // Only the running set is held in the caches, so other names get nothing. In validation mode
    // OnMapValue returns before renewing this name, which then keeps its earlier value.
    if (setId != progressionSetId_) return std::nullopt;
    return CacheSetData(*this, TotalLevel());
}
