/*
 * Chooses between two stage lists and serves stages, thresholds, key pictures and key templates
 * from the loaded asset. Stage readers go through GetActiveStages, so a switch of list reaches
 * them on their next call. Thresholds and pictures are derived tables: Init sorts the lists before
 * building them, Thresholds rebuilds its table when the active list differs, and GetKeyIcon runs
 * Init when the picture table is empty.
 */
#include "events/seasonal/TokenCollectionConfig.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "events/StageThresholds.h"
#include "framework/kit/PoolManager.h"
#include "gameplay/model/KeyToken.h"
#include "platform/engine/Debug.h"
#include "platform/engine/RecordAsset.h"
#include "platform/engine/Resources.h"
#include "player_data/record/GameData.h"

void TokenCollectionConfig::EnsureRegistered() {
    platform::EnsureRecordAssetRegistered<TokenCollectionConfig>();
}

TokenCollectionConfig* TokenCollectionConfig::Instance() {
    EnsureRegistered();
    return Quickfen::SingletonSO<TokenCollectionConfig>::Instance();
}

void TokenCollectionConfig::Init() {
    // Sorting comes first because GetStage finds an entry by position and the thresholds are built
    // from the list in its order.
    StageThresholds::SortByStage(stages);
    StageThresholds::SortByStage(stageWhenStartCardAlbum);
    BuildThresholds();
    BuildIcons();
}

bool TokenCollectionConfig::IsCardCollectionFeature() const {
    // Calling an unset std::function throws, so the hook is tested first and an unset one reads as
    // inactive.
    return TokenCollectionCardAlbum::isCardCollectionFeature && TokenCollectionCardAlbum::isCardCollectionFeature();
}

bool TokenCollectionConfig::ShouldUseAdjustedStages() const {
    if (cardConfig.empty()) return false;
    const GameData* record = GameData::Instance();
    if (!record || !record->IsShowTutDone() || !record->IsClaimFreeStartSeason()) return false;
    return IsCardCollectionFeature();
}

bool TokenCollectionConfig::IsUsingAdjustedStages() const {
    return !stageWhenStartCardAlbum.empty() && ShouldUseAdjustedStages();
}

const std::vector<TokenStageEntry>& TokenCollectionConfig::ResolveActiveStages(
    bool useAdjusted, const std::vector<TokenStageEntry>& base, const std::vector<TokenStageEntry>& adjusted) {
    // The result refers to one of the two arguments, so both lists must outlive its use; a
    // temporary would leave it dangling.
    return useAdjusted && !adjusted.empty() ? adjusted : base;
}

const std::vector<TokenStageEntry>& TokenCollectionConfig::GetActiveStages() const {
    return ResolveActiveStages(IsUsingAdjustedStages(), stages, stageWhenStartCardAlbum);
}

const TokenStageEntry* TokenCollectionConfig::GetStage(int32_t stage) const {
    const std::vector<TokenStageEntry>& active = GetActiveStages();
    // The stage is checked against the list's size and then used as a position: stage 3 is entry
    // 2. The entries' own stage numbers are not consulted.
    if (stage < 1 || stage > static_cast<int32_t>(active.size())) return nullptr;
    return &active[static_cast<size_t>(stage - 1)];
}

const TokenStageEntry* TokenCollectionConfig::GetStageLast() const {
    const std::vector<TokenStageEntry>& active = GetActiveStages();
    return active.empty() ? nullptr : &active.back();
}

PackCardData* TokenCollectionConfig::GetPackCardDataByRewardType(Reward::Type type) const {
    if (cardConfig.empty() || !TokenCollectionCardAlbum::packCardData) return nullptr;
    return TokenCollectionCardAlbum::packCardData(type);
}

const std::vector<int32_t>& TokenCollectionConfig::Thresholds() {
    // Checked on every call because the active list can change without Init being run. The size
    // test also catches a list that grew or shrank while the choice stayed the same. The returned
    // reference is to the member, so a later rebuild changes what the caller sees.
    if (!thresholdsBuilt_ || thresholdsUseAdjustedStages_ != IsUsingAdjustedStages() ||
        thresholds_.size() != GetActiveStages().size()) {
        BuildThresholds();
    }
    return thresholds_;
}

std::string TokenCollectionConfig::GetKeyIcon(int32_t keyId, KeyIconType iconType) {
    if (icons_.empty()) Init();
    auto found = icons_.find(keyId);
    const auto index = static_cast<size_t>(iconType);
    // A key with one picture has size 1, so asking for Double, index 1, gives an empty string
    // rather than reading past the end.
    if (found == icons_.end() || index >= found->second.size()) return {};
    return found->second[index];
}

void TokenCollectionConfig::BuildThresholds() {
    // The choice is recorded together with the table, as Thresholds compares it with the current
    // one to tell whether the table is stale.
    thresholdsUseAdjustedStages_ = IsUsingAdjustedStages();
    thresholds_ = StageThresholds::Cumulative(GetActiveStages());
    thresholdsBuilt_ = true;
}

void TokenCollectionConfig::BuildIcons() {
    // emplace never overwrites, so without clearing first a rebuild would keep the old pictures.
    icons_.clear();
    // The first key type with an id wins.
    for (const KeyType& key : keyTypes) icons_.emplace(key.id, key.icon);
}

void TokenCollectionConfig::SetupKeyToken(int32_t prewarm) {
    PoolManager* pools = PoolManager::Instance();
    if (!pools) return;
    // A negative prewarm counts as zero. With 4, each pool gets 4 copies ahead and a limit of 8.
    const int32_t ahead = std::max(0, prewarm);
    for (const KeyType& key : keyTypes) {
        if (key.tokenPrefab.empty()) continue;
        platform::GameObject* tokenTemplate = platform::Resources::Load<platform::GameObject>(key.tokenPrefab);
        if (!tokenTemplate) {
            platform::Debug::LogError("TokenCollectionConfig: no key token template '" + key.tokenPrefab +
                                      "' for key " + std::to_string(key.id));
            // One template that fails to load skips only its own key; the remaining keys still get
            // their pools.
            continue;
        }
        pools->Register<KeyToken>(GetKeyTokenPoolKey(key.id), tokenTemplate, ahead, 2 * ahead);
    }
}

platform::GameObject* TokenCollectionConfig::GetKeyVfxHomePrefab(int32_t keyId) const {
    for (const KeyType& key : keyTypes) {
        if (key.id != keyId) continue;
        // The first key type with the id decides, as for its pictures.
        return key.vfxHomePrefab.empty() ? nullptr
                                         : platform::Resources::Load<platform::GameObject>(key.vfxHomePrefab);
    }
    return nullptr;
}
